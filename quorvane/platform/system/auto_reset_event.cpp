// The auto-reset event on a mutex and a condition variable, and the settle scopes that
// manually paced timers use to wait for the waiters their callbacks woke.
#include "quorvane/platform/system/auto_reset_event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quorvane {
inline namespace platform {

struct TAutoResetEvent::TState {
  std::mutex mutex;
  std::condition_variable signal;   // waiters: a signal came
  std::condition_variable settled;  // settle scopes: a waiter blocked, or the event is gone
  bool signaled = false;
  bool closed = false;
  int blocked = 0;     // waiters blocked now
  uint64_t taken = 0;  // signals consumed so far
};

namespace {

thread_local TEventSettleScope* t_settleScope = nullptr;

}  // namespace

TAutoResetEvent::TAutoResetEvent() : m_state(std::make_shared<TState>()) {}

TAutoResetEvent::~TAutoResetEvent() {
  {
    std::lock_guard lock(m_state->mutex);
    m_state->closed = true;
  }
  m_state->settled.notify_all();
}

void TAutoResetEvent::Set() {
  {
    std::lock_guard lock(m_state->mutex);
    m_state->signaled = true;
    if (t_settleScope) t_settleScope->m_noted.push_back({m_state, m_state->taken});
  }
  m_state->signal.notify_one();
}

TWaitResult TAutoResetEvent::Wait(uint32_t timeoutMs) {
  TState& state = *m_state;
  std::unique_lock lock(state.mutex);
  if (!state.signaled) {
    if (timeoutMs == 0) return TWaitResult::wrTimeout;
    ++state.blocked;
    state.settled.notify_all();
    auto signaled = [&state] { return state.signaled; };
    if (timeoutMs == INFINITE) {
      state.signal.wait(lock, signaled);
    } else {
      state.signal.wait_for(lock, std::chrono::milliseconds(timeoutMs), signaled);
    }
    --state.blocked;
    if (!state.signaled) return TWaitResult::wrTimeout;
  }
  state.signaled = false;
  ++state.taken;
  return TWaitResult::wrSignaled;
}

TEventSettleScope::TEventSettleScope() : m_outer(t_settleScope) { t_settleScope = this; }

TEventSettleScope::~TEventSettleScope() { t_settleScope = m_outer; }

void TEventSettleScope::WaitUntilSettled() {
  for (const TNoted& noted : m_noted) {
    TAutoResetEvent::TState& state = *noted.state;
    std::unique_lock lock(state.mutex);
    state.settled.wait(lock, [&] {
      return state.closed ||
             (state.taken > noted.takenBefore && !state.signaled && state.blocked > 0);
    });
  }
  m_noted.clear();
}

}  // namespace platform
}  // namespace quorvane
