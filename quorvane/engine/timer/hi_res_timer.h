/// @file
/// THiResTimer: a component that raises OnTimer every Interval milliseconds on a worker thread
/// of its own. The periodic timer's callback only signals an event; the worker (TTimerThread)
/// waits on it and calls the handler, so a slow handler merges ticks instead of piling them up.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "quorvane/platform/framework/classes.h"
#include "quorvane/platform/framework/thread.h"
#include "quorvane/platform/system/auto_reset_event.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {

/// What a high-resolution timer raises when its periodic timer cannot start.
class EHiResTimer : public platform::Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EHiResTimer"; }
};

class TTimerThread;

/// A component that calls OnTimer every Interval milliseconds on a worker thread of its own.
/// The periodic timer's callback only signals an event; the worker (TTimerThread) waits on it
/// and calls the handler, so a slow handler merges ticks instead of piling them up. The timer
/// owns its worker; the handler runs on the worker's thread, never on the main one.
class THiResTimer : public platform::TComponent {
 public:
  QUORVANE_CLASS_NAME(THiResTimer)

  /// A disabled timer owned by owner, with Interval and Resolution 100.
  explicit THiResTimer(platform::TComponent* owner);
  /// Disabled first: the periodic timer and the worker have ended before the event goes.
  ~THiResTimer() override;

  /// Whether the timer runs (the published Enabled).
  bool Enabled() const { return m_enabled; }
  /// Main thread only. True starts a worker and the periodic timer (EHiResTimer "Unable to
  /// create a timer" when that cannot start, Enabled staying False); False stops both and returns
  /// once the worker has ended. No OnTimer call begins once disabling has begun; one already
  /// running is waited for. In design mode True only shows "Set to True in Form's OnShow event".
  /// Called from the timer's own handler it raises EInvalidOperation instead.
  void SetEnabled(bool value);
  /// The period in milliseconds (the published Interval). Read when enabling: a change while
  /// enabled takes effect at the next enabling.
  int32_t Interval() const { return m_interval; }
  /// Sets Interval, for the next enabling.
  void SetInterval(int32_t milliseconds) { m_interval = milliseconds; }
  /// The accuracy asked of the periodic timer in milliseconds (the published Resolution);
  /// read when enabling.
  int32_t Resolution() const { return m_resolution; }
  /// Sets Resolution, for the next enabling.
  void SetResolution(int32_t milliseconds) { m_resolution = milliseconds; }
  /// The handler called on every tick, on the worker's thread. Read by the worker at every
  /// tick, so a change takes effect at the next tick. Guarded: it may be changed from any
  /// thread while the timer runs.
  platform::TNotifyEvent OnTimer() const;
  /// Sets OnTimer; from any thread, taking effect at the next tick.
  void SetOnTimer(const platform::TNotifyEvent& handler);

  /// The worker while enabled, else null.
  const TTimerThread* Worker() const { return m_worker.get(); }

  /// Enabled, Interval, Resolution and OnTimer; a stored Interval or Resolution outside 32 bits
  /// raises EReadError.
  void DefinePublished(platform::TPropList& list) override;

 private:
  friend class TTimerThread;

  /// The periodic timer's callback: signals the event of the timer given as user value.
  static void TimerCallback(uint32_t timerId, uint32_t message, void* user, uintptr_t, uintptr_t);
  void Enable();
  void Disable();
  void RequireControllingThread() const;
  /// The worker's tick: calls OnTimer unless disabling has begun.
  void Tick();

  uint32_t m_timerId = 0;
  bool m_enabled = false;
  int32_t m_interval = 100;
  int32_t m_resolution = 100;
  mutable std::mutex m_handlerMutex;  ///< OnTimer and m_ticking
  platform::TNotifyEvent m_onTimer;
  bool m_ticking = false;  ///< cleared when disabling begins
  platform::TAutoResetEvent m_event;
  std::unique_ptr<TTimerThread> m_worker;
};

/// The timer's worker. It waits on the timer's event and runs one OnTimer call per completed
/// wait until it is terminated.
class TTimerThread final : public platform::TThread {
 public:
  /// Created suspended; Start runs it.
  explicit TTimerThread(THiResTimer* timer) : Timer(timer) {}
  /// Ends a running worker the safe way: sets Terminated, wakes it through the timer's event
  /// and waits for it. A handler that is running is finished first; none begins afterwards.
  ~TTimerThread() override;

  /// The timer it serves; set before the thread starts, never changed.
  THiResTimer* const Timer;

  /// True on the worker's own thread, where the timer must not be enabled or disabled.
  bool IsCurrentThread() const { return m_threadId.load() == std::this_thread::get_id(); }

 protected:
  void Execute() override;
  /// "the high-resolution timer's thread"
  std::string Purpose() const override { return "the high-resolution timer's thread"; }

 private:
  std::atomic<std::thread::id> m_threadId;
};

}  // namespace quorvane
