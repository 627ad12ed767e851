// The commands every program's scripts have, run on the headless backend, and the program's own.
#include "quorvane/platform/backend/headless/script_runner.h"

#include <iterator>
#include <utility>

#include "quorvane/platform/framework/application.h"
#include "quorvane/platform/framework/forms.h"
#include "quorvane/platform/system/json_string.h"
#include "quorvane/platform/system/multimedia_timer.h"

namespace quorvane {
// Drives one program on the headless backend, turning each parsed script command into backend
// events, timer ticks or driver faults, and printing what comes back as JSON lines. The
// constructor hooks the backend's reports to the output stream, then starts the program; Run looks
// up the command's handler in a table and calls it. Handlers that queue input or timer work then
// let the message loop drain, so one command's effects are complete before the next begins. The
// global Application is the shared state: while it is null, Run and RunLine refuse to do anything.
inline namespace platform {

// Only text is escaped; name goes into the line as it stands, so it must need no JSON escaping.
std::string EventLine(std::string_view name, const std::string& text) {
  return "{\"" + std::string(name) + "\":" + JsonString(text) + "}\n";
}

TScriptRunner::TScriptRunner(THeadlessBackend& backend, std::ostream& out, const TProgram& program,
                             TProgramCommands commands)
    : m_backend(backend), m_out(out), m_commands(std::move(commands)) {
  m_syntax.Keys = program.Interface.KeyNames;
  // The parser accepts the names of the same map that ProgramCommand looks them up in, listed in
  // the map's sorted order.
  for (const auto& command : m_commands) m_syntax.Commands.push_back(command.first);
  // What a user would see or hear, printed as it happens.
  m_backend.OnReport = [this](const std::string& className, const std::string& message) {
    m_out << EventLine("exception", message);
  };
  m_backend.OnBeep = [this] { m_out << "{\"beep\":1}\n"; };
  m_backend.AudioOutput().OnEvent = [this](const TAudioEvent& event) {
    m_out << AudioEventJson(event) << '\n';
  };
  m_backend.TraceChannel().OnLine = [this](const std::string& text) {
    m_out << EventLine("trace", text);
  };
  // The hooks above are set first, so that what the program reports while its forms are being made
  // is printed too.
  try {
    StartProgram(m_backend, program);
  } catch (...) {
    // A constructor that throws gets no destructor call, so an application already made is freed
    // here.
    Finish();
    throw;
  }
}

TScriptRunner::~TScriptRunner() {
  // The forms go while the hooks are still set, so what they report on destruction is printed. The
  // hooks capture this runner and the backend outlives it, so they are cleared afterwards.
  Finish();
  m_backend.OnBeep = nullptr;
  m_backend.AudioOutput().OnEvent = nullptr;
  m_backend.OnReport = nullptr;
  m_backend.TraceChannel().OnLine = nullptr;
}

void TScriptRunner::Finish() {
  if (Application != nullptr) Free(Application);
}

bool TScriptRunner::RunLine(const std::string& line) {
  // Checked before parsing: once the run has ended, even a malformed line gives false instead of
  // TScriptError.
  if (Application == nullptr) return false;
  const std::optional<TScriptCommand> command = ParseScriptLine(line, m_syntax);
  return command ? Run(*command) : true;
}

bool TScriptRunner::Run(const TScriptCommand& command) {
  if (Application == nullptr) return false;
  try {
    (this->*Handler(command.Kind))(command);
  } catch (const TScriptError&) {
    // A script error leaves the application and its forms alive; a TRunFailure from Shot falls to
    // the next handler and ends the run.
    throw;
  } catch (...) {
    // Whatever leaves the game's loop ends the run, the forms going first.
    Finish();
    throw;
  }
  if (!Application->Terminated()) return true;
  Finish();
  return false;
}

TScriptRunner::THandler TScriptRunner::Handler(TCommandKind kind) {
  struct TEntry {
    TCommandKind Kind;
    THandler Run;
  };
  static constexpr TEntry handlers[] = {
      {.Kind = TCommandKind::Show, .Run = &TScriptRunner::Show},
      {.Kind = TCommandKind::Activate, .Run = &TScriptRunner::Activate},
      {.Kind = TCommandKind::Deactivate, .Run = &TScriptRunner::Deactivate},
      {.Kind = TCommandKind::Down, .Run = &TScriptRunner::Down},
      {.Kind = TCommandKind::Up, .Run = &TScriptRunner::Up},
      {.Kind = TCommandKind::Type, .Run = &TScriptRunner::Type},
      {.Kind = TCommandKind::Mouse, .Run = &TScriptRunner::Mouse},
      {.Kind = TCommandKind::MouseDown, .Run = &TScriptRunner::MouseDown},
      {.Kind = TCommandKind::MouseUp, .Run = &TScriptRunner::MouseUp},
      {.Kind = TCommandKind::Wheel, .Run = &TScriptRunner::Wheel},
      {.Kind = TCommandKind::Tick, .Run = &TScriptRunner::Tick},
      {.Kind = TCommandKind::Hires, .Run = &TScriptRunner::Hires},
      {.Kind = TCommandKind::Idle, .Run = &TScriptRunner::Idle},
      {.Kind = TCommandKind::Lose, .Run = &TScriptRunner::Lose},
      {.Kind = TCommandKind::Fail, .Run = &TScriptRunner::Fail},
      {.Kind = TCommandKind::Shot, .Run = &TScriptRunner::Shot},
      {.Kind = TCommandKind::Program, .Run = &TScriptRunner::ProgramCommand},
  };
  static_assert(std::size(handlers) == CommandKindCount);
  static_assert(
      [] {
        for (size_t i = 0; i < std::size(handlers); ++i)
          if (size_t(handlers[i].Kind) != i) return false;
        return true;
      }(),
      "one handler for each command kind, in the order of TCommandKind");
  // The kind is the index itself, Show being 0 and Program 16, so a new kind needs its entry at
  // the same position in the table as in the enum.
  return handlers[size_t(kind)].Run;
}

void TScriptRunner::Show(const TScriptCommand&) {
  Application->MainForm()->Show();
  Settle();
}

void TScriptRunner::Activate(const TScriptCommand&) { Push(TBackendEvent::Activate); }

void TScriptRunner::Deactivate(const TScriptCommand&) { Push(TBackendEvent::Deactivate); }

void TScriptRunner::Down(const TScriptCommand& command) {
  Push(TBackendEvent::KeyDown, command.Key);
}

void TScriptRunner::Up(const TScriptCommand& command) { Push(TBackendEvent::KeyUp, command.Key); }

void TScriptRunner::Type(const TScriptCommand& command) {
  // The whole text is queued before the loop runs, unlike Push, which settles after each event.
  for (const char32_t character : command.Text)
    m_backend.Push(TBackendEvent{.Kind = TBackendEvent::Typed, .Character = character});
  Settle();
}

// The display's pixels once a mode is set, the main form's before: what a window's pointer
// can reach.
TRect TScriptRunner::PointerBounds() const {
  const THeadlessMode mode = m_backend.DisplayOutput().Mode();
  if (mode.Set) return {0, 0, mode.Width, mode.Height};
  const auto* form = dynamic_cast<const TForm*>(Application->MainForm());
  return form != nullptr ? TRect{0, 0, form->Width(), form->Height()} : TRect{};
}

void TScriptRunner::Mouse(const TScriptCommand& command) {
  const TRect bounds = PointerBounds();
  // Right and Bottom are exclusive: on a 640 x 480 display 639 479 is accepted and 640 0 throws.
  // The throw comes before m_pointer changes, so a refused line leaves the pointer where it was.
  if (command.X >= bounds.Right || command.Y >= bounds.Bottom)
    throw TScriptError("mouse: " + std::to_string(command.X) + " " + std::to_string(command.Y) +
                       " is outside the display (" + std::to_string(bounds.Width()) + " x " +
                       std::to_string(bounds.Height()) + ")");
  m_pointer = {.X = command.X, .Y = command.Y};
  Push({.Kind = TBackendEvent::PointerMove, .X = m_pointer.X, .Y = m_pointer.Y});
}

void TScriptRunner::MouseDown(const TScriptCommand& command) {
  // The command carries no position of its own, so the button event takes that of the last
  // accepted mouse line.
  Push({.Kind = TBackendEvent::PointerDown,
        .X = m_pointer.X,
        .Y = m_pointer.Y,
        .Button = command.Button});
}

void TScriptRunner::MouseUp(const TScriptCommand& command) {
  Push({.Kind = TBackendEvent::PointerUp,
        .X = m_pointer.X,
        .Y = m_pointer.Y,
        .Button = command.Button});
}

void TScriptRunner::Wheel(const TScriptCommand& command) {
  Push({.Kind = TBackendEvent::Wheel, .WheelDelta = command.WheelDelta});
}

void TScriptRunner::Tick(const TScriptCommand& command) {
  // Each tick is settled before the next is posted. If the second of "tick 3" closes the form, the
  // third is never posted; a count of 0 does nothing.
  for (int64_t i = command.Count; i > 0 && !Application->Terminated(); --i) {
    Application->PostTimerTicks();
    Settle();
  }
}

void TScriptRunner::Hires(const TScriptCommand& command) {
  // All the firings are made in one call and the messages handled once after them, not after each
  // as in Tick.
  FirePeriodicTimers(command.Count);
  Settle();
}

void TScriptRunner::Idle(const TScriptCommand& command) {
  for (int64_t i = command.Count; i > 0 && !Application->Terminated(); --i) {
    Application->Idle();
    Settle();
  }
}

void TScriptRunner::Lose(const TScriptCommand&) {
  m_backend.DriverProbe().LoseSurfaces();
  Settle();
}

void TScriptRunner::Fail(const TScriptCommand& command) {
  // This only arms the failure and handles no messages; it shows when a later command reaches the
  // operation. The cast to int loses nothing, as the parser holds counts to kMaxScriptCount,
  // 1,000,000.
  m_backend.DriverProbe().FailNext(command.Operation, command.Code,
                                   static_cast<int>(command.Count));
}

void TScriptRunner::Shot(const TScriptCommand& command) {
  try {
    // The type thrown decides the exit status in RunScript: a file that cannot be opened becomes
    // TRunFailure and 1, while another Exception, such as for a missing frame, becomes
    // TScriptError and 2.
    m_backend.DisplayOutput().WriteFrame(command.File);
  } catch (const EFOpenError& e) {
    throw TRunFailure("shot: " + e.Message());
  } catch (const Exception& e) {
    throw TScriptError("shot: " + e.Message());
  }
}

void TScriptRunner::Push(TBackendEventKind kind, uint16_t key) {
  Push(TBackendEvent{.Kind = kind, .Key = key});
}

void TScriptRunner::Push(const TBackendEvent& event) {
  m_backend.Push(event);
  Settle();
}

// After every command the loop handles all queued messages, those posted meanwhile too.
void TScriptRunner::Settle() { Application->ProcessMessages(); }

void TScriptRunner::ProgramCommand(const TScriptCommand& command) {
  // A name not in the map makes at() throw std::out_of_range, which ends the run through Run.
  m_commands.at(command.Name)(m_out);
}

}  // namespace platform
}  // namespace quorvane
