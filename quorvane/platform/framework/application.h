/// @file
/// The application object: the message queue and loop, the idle, message and exception
/// events, its own window for posted messages, the main form, and the tick schedule of the
/// TTimer components.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "quorvane/platform/framework/classes.h"
#include "quorvane/platform/framework/events.h"
#include "quorvane/platform/framework/messages.h"

namespace quorvane {
inline namespace platform {

struct TBackendEvent;

/// What the application asks of its main form: input goes to its window, it is shown when the
/// loop starts, and it is told when the program gains or loses activation. TForm is one; the
/// application needs nothing more of it.
class TMainWindow {
 public:
  /// The window input and the form's messages go to.
  virtual HWND Handle() = 0;
  /// Shows the window; Run calls it before the loop starts.
  virtual void Show() = 0;
  /// The program gained (true) or lost (false) activation.
  virtual void SetActive(bool active) = 0;

 protected:
  ~TMainWindow() = default;
};

/// What the tick schedule asks of a timer (TTimer is one): the window its ticks go to, whether
/// it has something to call, and the period of its ticks.
class TScheduledTimer {
 public:
  /// The window its WM_TIMER messages go to.
  virtual HWND Handle() const = 0;
  /// Whether it has a handler to call: only then does it tick.
  virtual bool Running() const = 0;
  /// The time between its ticks.
  virtual int64_t PeriodMicroseconds() const = 0;

 protected:
  ~TScheduledTimer() = default;
};

/// The idle event: Done true on entry; set it false to be called again without waiting.
using TIdleEvent = TEvent<void(TObject* Sender, bool& Done)>;
/// The message event: sees every queued message first; set Handled to stop its dispatch.
using TMessageEvent = TEvent<void(TMsg& Msg, bool& Handled)>;
/// The exception event: handles an exception raised while a message was dispatched.
using TExceptionEvent = TEvent<void(TObject* Sender, const Exception& E)>;
/// A window's message handler.
using TWndMethod = std::function<void(TMsg&)>;

/// The application: the message queue and loop, the idle, message and exception events, its own
/// window for posted messages, and the tick schedule of the TTimer components. A program makes
/// one, as Application, with a backend installed; it owns the forms made with CreateForm and
/// frees them when it goes. Its loop runs on the thread that made it.
class TApplication : public TComponent {
 public:
  QUORVANE_CLASS_NAME(TApplication)

  /// An application with its own window; owner is normally null.
  explicit TApplication(TComponent* owner = nullptr);
  /// Frees the forms first, then clears Application when it is this one.
  ~TApplication() override;

  /// Nothing to do; kept for the system's program skeleton.
  void Initialize() {}
  /// Creates a form owned by the application; the first one made becomes the main form.
  template <class T>
  void CreateForm(T*& reference) {
    reference = nullptr;
    T* form = new T(this);
    if (m_mainForm == nullptr) m_mainForm = form;
    reference = form;
  }
  /// The first form CreateForm made, or null.
  TMainWindow* MainForm() const { return m_mainForm; }
  /// The program's name as its message boxes show it; the program sets it.
  const std::string& Title() const { return m_title; }
  /// Sets Title.
  void SetTitle(const std::string& title) { m_title = title; }

  /// Shows the main form, then turns the loop until Terminate. An exception raised in the
  /// idle or message event leaves Run: nobody catches it here.
  void Run();
  /// Ends Run after the current turn of the loop; closing the main form calls it.
  void Terminate();
  /// Whether Terminate was called.
  bool Terminated() const { return m_terminated; }

  /// One turn of the loop: one queued message, else the idle event, then a wait for input
  /// while Done is still true.
  void HandleMessage();
  /// Takes one queued message, offers it to OnMessage and dispatches it unless handled;
  /// false when the queue was empty. Input and due timer ticks are queued first.
  bool ProcessMessage();
  /// Handles every queued message, also those posted while doing so.
  void ProcessMessages();
  /// Calls the idle event with Done true on entry and returns Done.
  bool Idle();

  /// An exception raised while a message was dispatched: the exception event, or the default
  /// report while it is empty. EAbort is silent.
  void HandleException(TObject* sender, const Exception& exception);
  /// The default report: standard error and the backend's box.
  void ShowException(const Exception& exception);

  /// The application's own window, for posted messages.
  HWND Handle() const { return m_handle; }
  /// A new window whose messages go to method.
  HWND AllocateHWnd(TWndMethod method);
  /// Forgets a window; messages still queued for it are dropped when taken.
  void DeallocateHWnd(HWND handle);
  /// Queues a message for a window; callable from any thread. A post from another thread than
  /// the application's wakes the backend's wait; the application's own thread is not waiting.
  void PostMessage(HWND handle, uint32_t message, uintptr_t wParam, intptr_t lParam);
  /// Whether a message waits in the queue.
  bool HasQueuedMessages() const;

  /// TTimer bookkeeping: a timer is scheduled while it is enabled with an interval, and ticks
  /// while it also has something to call. Scheduling starts its period again from now.
  void ScheduleTimer(TScheduledTimer* timer);
  /// Takes the timer off the schedule.
  void RemoveTimer(TScheduledTimer* timer);
  /// Queues one tick for every scheduled timer, whatever the clock says.
  void PostTimerTicks();

  /// Called when the queue is empty (HandleMessage); a TDGCScreen takes it for its flip loop.
  TIdleEvent OnIdle;
  /// Offered every message before dispatch; a TDGCScreen takes it while the display is open.
  TMessageEvent OnMessage;
  /// Handles exceptions raised in dispatch; a TDGCScreen takes it while the display is open.
  TExceptionEvent OnException;

 private:
  struct TTimerSlot {
    int64_t Due = 0;
    bool Pending = false;
  };

  void WndProc(TMsg& msg);
  void Dispatch(TMsg& msg);
  void PumpBackendEvents();
  void PostPointerEvent(HWND form, const TBackendEvent& event);
  void PostDueTimers();
  int64_t NextTimerDeadline() const;
  bool TakeMessage(TMsg& msg);

  /// Wakes the backend's wait, unless called on the application's own thread.
  void WakeFromOtherThread() const;

  const std::thread::id m_thread = std::this_thread::get_id();  ///< the one that runs the loop
  TMainWindow* m_mainForm = nullptr;
  std::string m_title;
  bool m_terminated = false;
  HWND m_handle = 0;
  HWND m_nextHandle = 1;
  std::map<HWND, TWndMethod> m_windows;
  mutable std::mutex m_queueMutex;
  std::deque<TMsg> m_queue;
  std::map<TScheduledTimer*, TTimerSlot> m_timers;
  TShiftState m_buttonsHeld = 0;           ///< the pointer's buttons, as ssLeft, ssRight, ssMiddle
  int32_t m_pointerX = 0, m_pointerY = 0;  ///< where the pointer was last, for the wheel
};

/// The one application object of the program.
extern TApplication* Application;

/// Queues a message for a window of the application.
void PostMessage(HWND handle, uint32_t message, uintptr_t wParam, intptr_t lParam);

/// Runs code and hands whatever it throws to the application's exception handling, as the
/// framework does around every dispatched message.
void GuardedCall(TObject* sender, const std::function<void()>& code);

}  // namespace platform
}  // namespace quorvane
