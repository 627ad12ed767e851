// TTimer: a component whose OnTimer runs on the main thread every Interval milliseconds,
// from the application's loop, never faster than 64 ticks a second.
#pragma once

#include <cstdint>

#include "platform/framework/application.h"
#include "platform/framework/classes.h"
#include "platform/framework/messages.h"

namespace platform {

// The finest period the loop's timers keep: 1/64 s, the pace the system timer has always had.
constexpr int64_t kMinimumTimerPeriodMicroseconds = 15625;

class TTimer : public TComponent, public TScheduledTimer {
 public:
  QUORVANE_CLASS_NAME(TTimer)

  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  uint32_t Interval() const { return m_interval; }
  void SetInterval(uint32_t milliseconds);
  // The period ticks actually come at.
  int64_t PeriodMicroseconds() const override;
  // Ticking: enabled, with an interval and something to call.
  bool Running() const override {
    return m_enabled && m_interval > 0 && static_cast<bool>(OnTimer);
  }

  HWND Handle() const override { return m_handle; }

  TNotifyEvent OnTimer;

  void DefinePublished(TPropList& list) override;
  void Loaded() override;

 private:
  void Update();

  bool m_enabled = true;
  uint32_t m_interval = 1000;
  HWND m_handle = 0;
};

}  // namespace platform
