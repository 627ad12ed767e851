/*
 * Drives the game from parsed script commands and prints what happens as JSON lines. Run looks up
 * the member function for a command's kind and calls it; most handlers queue events or fire timers
 * and then settle, so that their effects are printed before the next command starts. Reports,
 * beeps and traces come back through callbacks set on the backend. The global Application doubles
 * as the run's state: once it is null the run is over and further commands are turned away.
 */
#include "tools/replay/script_runner.h"

#include <concepts>
#include <iterator>
#include <sstream>
#include <type_traits>
#include <utility>

#include "game/form1.h"
#include "game/game_state.h"
#include "platform/framework/application.h"
#include "platform/system/multimedia_timer.h"
#include "tools/json/json_string.h"

using namespace platform;

namespace replay {

std::string EventLine(std::string_view name, const std::string& text) {
  return "{\"" + std::string(name) + "\":" + tools::JsonString(text) + "}\n";
}

namespace {

// A field's value in JSON: an action by its name, a flag as true or false, the key ring as an
// array, a count as its number.
void WriteJsonValue(std::ostream& out, std::integral auto value) {
  // bool is integral too and would print as 1 or 0 without its own branch. The unary plus in the
  // other one promotes a uint8_t to int, so that it prints as a number and not as a character.
  if constexpr (std::is_same_v<decltype(value), bool>)
    out << (value ? "true" : "false");
  else
    out << +value;
}

void WriteJsonValue(std::ostream& out, TCharAction action) {
  out << '"' << ActionName(action) << '"';
}

void WriteJsonValue(std::ostream& out, std::span<const uint16_t, 4> keys) {
  char separator = '[';
  for (const uint16_t key : keys) out << std::exchange(separator, ',') << key;
  out << ']';
}

}  // namespace

std::string StateLine(const TGameState& state) {
  std::ostringstream line;
  // exchange hands out '{' before the first field and ',' before each later one, so no field needs
  // to know its place.
  char separator = '{';
  VisitGameStateFields(state, [&](std::string_view name, auto value) {
    line << std::exchange(separator, ',') << '"' << name << "\":";
    WriteJsonValue(line, value);
  });
  line << "}\n";
  return line.str();
}

TScriptRunner::TScriptRunner(THeadlessBackend& backend, std::ostream& out,
                             const std::string& imageFile)
    : m_backend(backend), m_out(out) {
  // What a user would see or hear, printed as it happens.
  m_backend.OnReport = [this](const std::string& className, const std::string& message) {
    m_out << EventLine("exception", message);
  };
  m_backend.OnBeep = [this] { m_out << "{\"beep\":1}\n"; };
  m_backend.TraceChannel().OnLine = [this](const std::string& text) {
    m_out << EventLine("trace", text);
  };
  Application = new TApplication();
  Application->Initialize();
  // A constructor that throws gets no destructor call, so the application is ended here before the
  // exception goes on.
  try {
    Application->CreateForm(Form1);
    if (!imageFile.empty()) Form1->UseImageFile(imageFile);
  } catch (...) {
    Finish();
    throw;
  }
}

TScriptRunner::~TScriptRunner() {
  // The forms go while the callbacks are still set, so anything reported during their destruction
  // is printed. The callbacks hold this and must not stay on the backend, which is only borrowed.
  Finish();
  m_backend.OnBeep = nullptr;
  m_backend.OnReport = nullptr;
  m_backend.TraceChannel().OnLine = nullptr;
}

void TScriptRunner::Finish() {
  if (Application != nullptr) Free(Application);
  Form1 = nullptr;
}

bool TScriptRunner::RunLine(const std::string& line) {
  // Tested before parsing: after the end even a malformed line gives false instead of throwing. A
  // blank line in a live run gives true.
  if (Application == nullptr) return false;
  const std::optional<TScriptCommand> command = ParseScriptLine(line);
  return command ? Run(*command) : true;
}

bool TScriptRunner::Run(const TScriptCommand& command) {
  if (Application == nullptr) return false;
  try {
    (this->*Handler(command.Kind))(command);
  } catch (const TScriptError&) {
    // The script's fault leaves the application and its forms alive; TRunFailure and everything
    // else take the branch below.
    throw;
  } catch (...) {
    // Whatever leaves the game's loop ends the run, the forms going first.
    Finish();
    throw;
  }
  // The command that closes the form already returns false itself, with the forms destroyed.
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
      {.Kind = TCommandKind::Tick, .Run = &TScriptRunner::Tick},
      {.Kind = TCommandKind::Hires, .Run = &TScriptRunner::Hires},
      {.Kind = TCommandKind::Idle, .Run = &TScriptRunner::Idle},
      {.Kind = TCommandKind::Lose, .Run = &TScriptRunner::Lose},
      {.Kind = TCommandKind::Fail, .Run = &TScriptRunner::Fail},
      {.Kind = TCommandKind::Shot, .Run = &TScriptRunner::Shot},
      {.Kind = TCommandKind::State, .Run = &TScriptRunner::State},
  };
  static_assert(std::size(handlers) == CommandKindCount);
  // Handler indexes the table by kind without searching: Fail is 9, so handlers[9] must be Fail's
  // entry. A swapped pair stops the build here.
  static_assert(
      [] {
        for (size_t i = 0; i < std::size(handlers); ++i)
          if (size_t(handlers[i].Kind) != i) return false;
        return true;
      }(),
      "one handler for each command kind, in the order of TCommandKind");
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

void TScriptRunner::Tick(const TScriptCommand& command) {
  // Each round is settled before the next, and termination is tested first: if the form closes in
  // round 2 of 5, rounds 3 to 5 are not run.
  for (int64_t i = command.Count; i > 0 && !Application->Terminated(); --i) {
    Application->PostTimerTicks();
    Settle();
  }
}

void TScriptRunner::Hires(const TScriptCommand& command) {
  // Unlike Tick, the whole count goes down in one call, with a single settling after it.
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
  m_backend.DriverProbe().FailNext(command.Operation, command.Code,
                                   static_cast<int>(command.Count));
}

void TScriptRunner::Shot(const TScriptCommand& command) {
  try {
    m_backend.DisplayOutput().WriteFrame(command.File);
  } catch (const EFOpenError& e) {
    // A file that cannot be opened is the system's failure and ends the run; other exceptions
    // blame the script and leave the game running.
    throw TRunFailure("shot: " + e.Message());
  } catch (const Exception& e) {
    throw TScriptError("shot: " + e.Message());
  }
}

void TScriptRunner::Push(TBackendEventKind kind, uint16_t key) {
  m_backend.Push(TBackendEvent{.Kind = kind, .Key = key});
  Settle();
}

// After every command the loop handles all queued messages, those posted meanwhile too.
void TScriptRunner::Settle() { Application->ProcessMessages(); }

void TScriptRunner::State(const TScriptCommand&) { m_out << StateLine(GameState); }

}  // namespace replay
