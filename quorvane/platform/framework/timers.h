/// @file
/// TTimer: a component whose OnTimer runs on the main thread every Interval milliseconds,
/// from the application's loop, never faster than 64 ticks a second.
#pragma once

#include <cstdint>

#include "quorvane/platform/framework/application.h"
#include "quorvane/platform/framework/classes.h"
#include "quorvane/platform/framework/messages.h"

namespace quorvane {
inline namespace platform {

/// The finest period the loop's timers keep: 1/64 s, the pace the system timer has always had.
constexpr int64_t kMinimumTimerPeriodMicroseconds = 15625;

/// A timer component: calls OnTimer every Interval milliseconds while it is enabled. Its ticks
/// come as WM_TIMER messages from the application's loop, so the application object must exist
/// before a timer is made.
class TTimer : public TComponent, public TScheduledTimer {
 public:
  QUORVANE_CLASS_NAME(TTimer)

  /// An enabled timer of 1000 ms owned by owner, with a window for its ticks;
  /// EInvalidOperation when there is no application object yet.
  explicit TTimer(TComponent* owner);
  /// Takes the timer off the schedule and gives its window back.
  ~TTimer() override;

  /// Whether the timer is enabled (true when made).
  bool Enabled() const { return m_enabled; }
  /// Enables or disables the timer; enabling it starts its period again from now.
  void SetEnabled(bool enabled);
  /// The time between ticks in milliseconds (1000 when made); 0 stops the ticks.
  uint32_t Interval() const { return m_interval; }
  /// Sets the time between ticks; an enabled timer starts its period again from now.
  void SetInterval(uint32_t milliseconds);
  /// The period ticks actually come at: the interval, never below
  /// kMinimumTimerPeriodMicroseconds.
  int64_t PeriodMicroseconds() const override;
  /// Ticking: enabled, with an interval and something to call.
  bool Running() const override {
    return m_enabled && m_interval > 0 && static_cast<bool>(OnTimer);
  }

  /// The window the timer's WM_TIMER messages go to, made with the timer.
  HWND Handle() const override { return m_handle; }

  /// Called on every tick, with the timer as Sender.
  TNotifyEvent OnTimer;

  /// The published Enabled, Interval and OnTimer.
  void DefinePublished(TPropList& list) override;
  /// Schedules the timer, if it is enabled with an interval, once a stored description's
  /// properties are all read.
  void Loaded() override;

 private:
  void Update();

  bool m_enabled = true;
  uint32_t m_interval = 1000;
  HWND m_handle = 0;
};

}  // namespace platform
}  // namespace quorvane
