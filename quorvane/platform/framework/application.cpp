/*
 * Runs the program's message loop. Backend events and due timer ticks become entries in one locked
 * queue, and each turn takes the oldest, offers it to OnMessage and then calls the handler
 * registered for its window. With the queue empty the idle event runs, and the loop may then wait
 * in the backend, with the next timer deadline as a limit. Exceptions from window handlers go to
 * HandleException, while those from the idle and message events leave the loop.
 */
#include "quorvane/platform/framework/application.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "quorvane/platform/framework/backend.h"

namespace quorvane {
inline namespace platform {

TApplication* Application = nullptr;

void PostMessage(HWND handle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (Application != nullptr) Application->PostMessage(handle, message, wParam, lParam);
}

// Application must be set before code can throw. The bad_alloc handler stands before that of its
// base std::exception, or it would never be reached. What the exception event itself throws leaves
// this function.
void GuardedCall(TObject* sender, const std::function<void()>& code) {
  try {
    code();
  } catch (const Exception& e) {
    Application->HandleException(sender, e);
  } catch (const std::bad_alloc&) {
    Application->HandleException(sender, EOutOfMemory(kOutOfMemoryText));
  } catch (const std::exception& e) {
    // Only the standard library's own (std::out_of_range...): every failure of ours is an
    // Exception already.
    Application->HandleException(sender, Exception(e.what()));
  }
}

TApplication::TApplication(TComponent* owner) : TComponent(owner) {
  // Handles start at 1, so 0 stays free to mean no window. The handler captures this and lives in
  // the application's own map.
  m_handle = AllocateHWnd([this](TMsg& msg) { WndProc(msg); });
}

TApplication::~TApplication() {
  // The forms go before the application's own state: their components still talk to it.
  DestroyComponents();
  if (Application == this) Application = nullptr;
}

void TApplication::Run() {
  if (m_mainForm != nullptr) m_mainForm->Show();
  while (!m_terminated) HandleMessage();
}

void TApplication::Terminate() {
  m_terminated = true;
  WakeFromOtherThread();
}

void TApplication::WakeFromOtherThread() const {
  if (std::this_thread::get_id() != m_thread) Backend().Wake();
}

void TApplication::HandleMessage() {
  if (ProcessMessage()) return;
  // The queue is checked again after the idle event because a message its handler posted from this
  // thread wakes nothing; waiting then would leave it lying.
  if (Idle() && !m_terminated && !HasQueuedMessages()) Backend().WaitForEvents(NextTimerDeadline());
}

bool TApplication::ProcessMessage() {
  PumpBackendEvents();
  PostDueTimers();
  TMsg msg;
  if (!TakeMessage(msg)) return false;
  // Ends the loop without being offered to OnMessage or dispatched.
  if (msg.message == WM_QUIT) {
    m_terminated = true;
    return true;
  }
  bool handled = false;
  // Not guarded: an exception in the message event ends the run.
  if (OnMessage) OnMessage(msg, handled);
  if (!handled) Dispatch(msg);
  return true;
}

void TApplication::ProcessMessages() {
  while (!m_terminated && ProcessMessage()) {
  }
}

bool TApplication::Idle() {
  bool done = true;
  // Not guarded: an exception in the idle event ends the run.
  if (OnIdle) OnIdle(this, done);
  return done;
}

void TApplication::Dispatch(TMsg& msg) {
  auto it = m_windows.find(msg.hwnd);
  // A message for a window freed since it was queued ends here, as does input posted to handle 0
  // while there is no main form.
  if (it == m_windows.end()) return;
  // The window procedure may free its own window: call a copy.
  TWndMethod method = it->second;
  GuardedCall(this, [&] { method(msg); });
}

void TApplication::WndProc(TMsg& msg) {
  if (msg.message == WM_ACTIVATEAPP && m_mainForm != nullptr) {
    m_mainForm->SetActive((msg.wParam & 0xFF) != 0);
  }
}

void TApplication::HandleException(TObject* sender, const Exception& exception) {
  // Tested before the exception event, so that a handler never sees an EAbort or a class derived
  // from it.
  if (dynamic_cast<const EAbort*>(&exception) != nullptr) return;
  if (OnException) {
    OnException(sender, exception);
  } else {
    ShowException(exception);
  }
}

void TApplication::ShowException(const Exception& exception) {
  std::fprintf(stderr, "%s: %s\n", exception.ClassName(), exception.FullText().c_str());
  Backend().ReportException(exception.ClassName(), exception.Message());
}

HWND TApplication::AllocateHWnd(TWndMethod method) {
  // Handles count up instead of reusing a freed one, so a message still queued for an old window
  // cannot reach a newer one.
  const HWND handle = m_nextHandle++;
  m_windows[handle] = std::move(method);
  return handle;
}

void TApplication::DeallocateHWnd(HWND handle) { m_windows.erase(handle); }

void TApplication::PostMessage(HWND handle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  {
    // The lock ends with this block, before the backend is woken, so Wake does not run with the
    // queue held.
    std::lock_guard lock(m_queueMutex);
    m_queue.push_back(TMsg{.hwnd = handle, .message = message, .wParam = wParam, .lParam = lParam});
  }
  WakeFromOtherThread();
}

bool TApplication::HasQueuedMessages() const {
  std::lock_guard lock(m_queueMutex);
  return !m_queue.empty();
}

bool TApplication::TakeMessage(TMsg& msg) {
  std::lock_guard lock(m_queueMutex);
  if (m_queue.empty()) return false;
  msg = m_queue.front();
  m_queue.pop_front();
  // Pending is cleared when the tick is taken, not after its handler has run, so a slow handler
  // can have one further tick queued meanwhile. Handle is called under the queue lock here and
  // must not post a message.
  if (msg.message == WM_TIMER) {
    for (auto& [timer, slot] : m_timers) {
      if (timer->Handle() == msg.hwnd) slot.Pending = false;
    }
  }
  return true;
}

void TApplication::PumpBackendEvents() {
  TBackendEvent event;
  while (Backend().PollEvent(event)) {
    // Looked up afresh for each event; activation goes to the application's own window instead,
    // whose WndProc passes it to the main form.
    const HWND form = m_mainForm != nullptr ? m_mainForm->Handle() : 0;
    switch (event.Kind) {
      case TBackendEvent::KeyDown: PostMessage(form, WM_KEYDOWN, event.Key, event.Shift); break;
      case TBackendEvent::KeyUp: PostMessage(form, WM_KEYUP, event.Key, event.Shift); break;
      case TBackendEvent::Activate: PostMessage(m_handle, WM_ACTIVATEAPP, 1, 0); break;
      case TBackendEvent::Deactivate: PostMessage(m_handle, WM_ACTIVATEAPP, 0, 0); break;
      case TBackendEvent::CloseRequest: PostMessage(form, WM_CLOSE, 0, 0); break;
      case TBackendEvent::Typed: PostMessage(form, WM_CHAR, event.Character, 0); break;
      case TBackendEvent::PointerMove:
      case TBackendEvent::PointerDown:
      case TBackendEvent::PointerUp:
      case TBackendEvent::Wheel: PostPointerEvent(form, event); break;
    }
  }
}

// The buttons held come with every pointer message, as the modifier keys do: a button's own
// down message counts it held already, its up message no longer. The wheel turns where the
// pointer was last.
void TApplication::PostPointerEvent(HWND form, const TBackendEvent& event) {
  struct TButtonMessages {
    TShiftStateFlag Held;
    uint32_t Down, Up;
  };
  static constexpr TButtonMessages kButtons[] = {
      {.Held = ssLeft, .Down = WM_LBUTTONDOWN, .Up = WM_LBUTTONUP},
      {.Held = ssRight, .Down = WM_RBUTTONDOWN, .Up = WM_RBUTTONUP},
      {.Held = ssMiddle, .Down = WM_MBUTTONDOWN, .Up = WM_MBUTTONUP}};
  // The table is indexed by the event's button number, so its order must match the backend's; a
  // number above Middle falls back to the left button.
  const TButtonMessages& button =
      kButtons[event.Button <= TBackendEvent::Middle ? event.Button : 0];
  if (event.Kind != TBackendEvent::Wheel) {
    m_pointerX = event.X;
    m_pointerY = event.Y;
  }
  // Only the modifier keys are taken from the event; the buttons come from m_buttonsHeld, which
  // the cases below keep up to date.
  const auto keys = TShiftState(event.Shift & (ssShift | ssAlt | ssCtrl));
  const intptr_t point = PointParam(m_pointerX, m_pointerY);
  switch (event.Kind) {
    case TBackendEvent::PointerDown:
      m_buttonsHeld |= button.Held;
      PostMessage(form, button.Down, keys | m_buttonsHeld, point);
      break;
    case TBackendEvent::PointerUp:
      m_buttonsHeld &= ~button.Held;
      PostMessage(form, button.Up, keys | m_buttonsHeld, point);
      break;
    case TBackendEvent::Wheel:
      // The turn goes into bits 16 to 31, clamped to what 16 signed bits hold. The step through
      // uint16_t stops a negative sign from spreading upwards: -120 becomes 0xFF88, then
      // 0xFF880000 with the keys and buttons below it.
      PostMessage(
          form, WM_MOUSEWHEEL,
          (uintptr_t(uint16_t(int16_t(std::clamp(event.WheelDelta, -32768, 32767)))) << 16) | keys |
              m_buttonsHeld,
          point);
      break;
    default: PostMessage(form, WM_MOUSEMOVE, keys | m_buttonsHeld, point); break;
  }
}

// Timers ---------------------------------------------------------------------------------

void TApplication::ScheduleTimer(TScheduledTimer* timer) {
  const int64_t now = Backend().Clock().NowMicroseconds();
  m_timers[timer] = TTimerSlot{.Due = now + timer->PeriodMicroseconds(), .Pending = false};
}

// The schedule holds plain pointers, so a timer must be taken off before it is destroyed.
void TApplication::RemoveTimer(TScheduledTimer* timer) { m_timers.erase(timer); }

void TApplication::PostTimerTicks() {
  for (auto& [timer, slot] : m_timers) {
    // Neither Due nor Pending changes here, so repeated calls queue repeated ticks instead of
    // merging them.
    if (timer->Running()) PostMessage(timer->Handle(), WM_TIMER, 0, 0);
  }
}

void TApplication::PostDueTimers() {
  if (!Backend().TimersFollowClock() || m_timers.empty()) return;
  const int64_t now = Backend().Clock().NowMicroseconds();
  for (auto& [timer, slot] : m_timers) {
    if (now < slot.Due || slot.Pending) continue;
    // Like the system's timer, ticks that fall due while one is still queued coalesce.
    const int64_t period = timer->PeriodMicroseconds();
    // The next tick counts from the last due time, so small delays do not add up; after a long
    // delay it counts from now, without a burst of missed ticks. With period 100 and Due 1000, a
    // call at 1050 gives 1100, one at 1250 gives 1350.
    slot.Due += period;
    if (slot.Due <= now) slot.Due = now + period;
    // Due has already moved on, so a timer that gains a handler later does not find a backlog of
    // old ticks.
    if (!timer->Running()) continue;
    slot.Pending = true;
    PostMessage(timer->Handle(), WM_TIMER, 0, 0);
  }
}

int64_t TApplication::NextTimerDeadline() const {
  // The result is a point on the backend's clock, not a duration; -1 means that no timer limits
  // the wait.
  if (!Backend().TimersFollowClock()) return -1;
  int64_t deadline = -1;
  for (const auto& [timer, slot] : m_timers) {
    if (timer->Running() && (deadline < 0 || slot.Due < deadline)) deadline = slot.Due;
  }
  return deadline;
}

}  // namespace platform
}  // namespace quorvane
