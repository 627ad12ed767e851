/*
 * Turns an enabled flag and an interval into an entry on the application's timer schedule. Both
 * setters and Loaded lead to Update, which adds or removes that entry. Ticks return as WM_TIMER
 * messages to the window made in the constructor, and its handler calls OnTimer.
 */
#include "quorvane/platform/framework/timers.h"

#include <algorithm>

namespace quorvane {
inline namespace platform {

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  // Ticks come from the application's loop: without it a timer could never tick.
  if (Application == nullptr)
    throw EInvalidOperation("A TTimer needs the application object: create it first");
  m_handle = Application->AllocateHWnd([this](TMsg& msg) {
    // A message that arrives while the timer is disabled, or has no interval or handler, is
    // dropped.
    if (msg.message == WM_TIMER && Running()) OnTimer(this);
  });
  Update();
}

TTimer::~TTimer() {
  if (Application != nullptr) {
    Application->RemoveTimer(this);
    Application->DeallocateHWnd(m_handle);
  }
}

void TTimer::SetEnabled(bool enabled) {
  m_enabled = enabled;
  Update();
}

void TTimer::SetInterval(uint32_t milliseconds) {
  m_interval = milliseconds;
  Update();
}

int64_t TTimer::PeriodMicroseconds() const {
  // Multiplied in 64 bits, as large intervals overflow 32. 10 ms gives 10000, raised to 15625; 16
  // ms stays 16000.
  return std::max<int64_t>(int64_t{m_interval} * 1000, kMinimumTimerPeriodMicroseconds);
}

void TTimer::Update() {
  // While a description is read, the schedule waits for all properties: OnTimer may come last.
  if (IsLoading() || Application == nullptr) return;
  if (m_enabled && m_interval > 0) {
    Application->ScheduleTimer(this);
  } else {
    Application->RemoveTimer(this);
  }
}

void TTimer::Loaded() {
  TComponent::Loaded();
  Update();
}

void TTimer::DefinePublished(TPropList& list) {
  TComponent::DefinePublished(list);
  list.Boolean<TTimer>(
      "Enabled", [](TTimer& t) { return t.m_enabled; }, [](TTimer& t, bool v) { t.SetEnabled(v); },
      true);
  list.Integer<TTimer>(
      "Interval", [](TTimer& t) -> int64_t { return t.m_interval; },
      [](TTimer& t, int64_t v) {
        // Checked before the cast: 4294967296 would narrow to 0 and stop the ticks.
        if (v < 0 || v > UINT32_MAX) throw EInvalidOperation("Invalid timer interval");
        t.SetInterval(static_cast<uint32_t>(v));
      },
      1000);
  list.Event<TTimer>("OnTimer", &TTimer::OnTimer);
}

}  // namespace platform
}  // namespace quorvane
