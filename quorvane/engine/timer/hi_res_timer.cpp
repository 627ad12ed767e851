#include "quorvane/engine/timer/hi_res_timer.h"

#include <limits>

#include "quorvane/platform/framework/dialogs.h"
#include "quorvane/platform/system/multimedia_timer.h"

namespace quorvane {

namespace {

constexpr const char* kUnableToCreate = "Unable to create a timer";
constexpr const char* kSetInOnShow = "Set to True in Form's OnShow event";
constexpr const char* kFromOwnHandler =
    "A high-resolution timer cannot be enabled or disabled from its own OnTimer handler: do it on "
    "the main "
    "thread";
constexpr const char* kOutOfRange =
    "A high-resolution timer's Interval and Resolution are 32-bit values";

int32_t ToMilliseconds(int64_t value) {
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    throw EReadError(kOutOfRange);
  }
  return static_cast<int32_t>(value);
}

}  // namespace

THiResTimer::THiResTimer(TComponent* owner) : TComponent(owner) {}

THiResTimer::~THiResTimer() {
  // Whatever the design state: a worker must never outlive the timer it reads.
  if (m_enabled) Disable();
}

void THiResTimer::SetEnabled(bool value) {
  if (value && IsDesigning()) {
    ShowMessage(kSetInOnShow);
    return;
  }
  if (value == m_enabled) return;
  // A disabled timer has no worker, also in design mode, where the value is otherwise only
  // recorded: a worker left running would be lost to the next enabling.
  if (value) {
    Enable();
  } else {
    Disable();
  }
}

void THiResTimer::Enable() {
  {
    std::lock_guard lock(m_handlerMutex);
    m_ticking = true;
  }
  m_worker = std::make_unique<TTimerThread>(this);
  m_worker->Start();
  // A negative interval becomes a delay the periodic timer refuses, as the system's does.
  m_timerId =
      timeSetEvent(static_cast<uint32_t>(m_interval), static_cast<uint32_t>(m_resolution),
                   &THiResTimer::TimerCallback, this, TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
  if (m_timerId == 0) {
    Disable();
    throw EHiResTimer(kUnableToCreate);
  }
  m_enabled = true;
}

// The periodic timer is killed before the worker is told to leave: a manually paced period
// that is being fired waits for the worker to come back to its wait, which it does, skipping
// the call, since m_ticking is already clear.
void THiResTimer::Disable() {
  RequireControllingThread();
  {
    std::lock_guard lock(m_handlerMutex);
    m_ticking = false;
  }
  if (m_timerId != 0) timeKillEvent(m_timerId);
  m_timerId = 0;
  m_worker.reset();
  m_enabled = false;
}

void THiResTimer::RequireControllingThread() const {
  if (m_worker && m_worker->IsCurrentThread()) throw EInvalidOperation(kFromOwnHandler);
}

void THiResTimer::TimerCallback(uint32_t, uint32_t, void* user, uintptr_t, uintptr_t) {
  if (user != nullptr) static_cast<THiResTimer*>(user)->m_event.Set();
}

// The call begins under the lock that disabling takes to clear m_ticking, so it either began
// before disabling did or does not happen; the handler itself runs outside the lock.
void THiResTimer::Tick() {
  TNotifyEvent handler;
  {
    std::lock_guard lock(m_handlerMutex);
    if (!m_ticking) return;
    handler = m_onTimer;
  }
  if (handler) handler(this);
}

TNotifyEvent THiResTimer::OnTimer() const {
  std::lock_guard lock(m_handlerMutex);
  return m_onTimer;
}

void THiResTimer::SetOnTimer(const TNotifyEvent& handler) {
  std::lock_guard lock(m_handlerMutex);
  m_onTimer = handler;
}

void THiResTimer::DefinePublished(TPropList& list) {
  TComponent::DefinePublished(list);
  list.Boolean<THiResTimer>(
      "Enabled", [](THiResTimer& t) { return t.m_enabled; },
      [](THiResTimer& t, bool v) { t.SetEnabled(v); }, false);
  list.Integer<THiResTimer>(
      "Interval", [](THiResTimer& t) -> int64_t { return t.m_interval; },
      [](THiResTimer& t, int64_t v) { t.m_interval = ToMilliseconds(v); }, 100);
  list.Integer<THiResTimer>(
      "Resolution", [](THiResTimer& t) -> int64_t { return t.m_resolution; },
      [](THiResTimer& t, int64_t v) { t.m_resolution = ToMilliseconds(v); }, 100);
  list.Event<THiResTimer, void(TObject*)>(
      "OnTimer", [](THiResTimer& t) { return t.OnTimer(); },
      [](THiResTimer& t, const TNotifyEvent& e) { t.SetOnTimer(e); });
}

// The worker ------------------------------------------------------------------------------

TTimerThread::~TTimerThread() {
  if (!Started()) return;
  Terminate();
  Timer->m_event.Set();
  WaitFor();
}

// Every wait is followed by a look at Terminated, and every call by a new wait: a manually
// paced period counts as run once the worker waits again, so the worker must get back to its
// wait after each tick, also while disabling is under way.
void TTimerThread::Execute() {
  m_threadId.store(std::this_thread::get_id());
  for (;;) {
    Timer->m_event.Wait(INFINITE);
    if (Terminated()) return;
    Timer->Tick();
  }
}

}  // namespace quorvane
