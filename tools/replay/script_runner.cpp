#include "tools/replay/script_runner.h"

#include <map>
#include <sstream>
#include <stdexcept>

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

uint16_t ParseKey(const std::string& text) {
  static const std::map<std::string, uint16_t> names = {
      {"Escape", VK_ESCAPE}, {"End", VK_END},   {"Left", VK_LEFT},    {"Up", VK_UP},
      {"Right", VK_RIGHT},   {"Down", VK_DOWN}, {"Delete", VK_DELETE}};
  if (auto it = names.find(text); it != names.end()) return it->second;
  size_t used = 0;
  unsigned long code = 0;
  try {
    code = std::stoul(text, &used, 10);
  } catch (const std::logic_error&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || code > 0xFFFF) throw TScriptError("unknown key '" + text + "'");
  return static_cast<uint16_t>(code);
}

uint32_t ParseResultCode(const std::string& text) {
  size_t used = 0;
  unsigned long long code = 0;
  try {
    code = std::stoull(text, &used, 0);  // 0x887601C2 or decimal
  } catch (const std::logic_error&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || code > UINT32_MAX) throw TScriptError("invalid result code '" + text + "'");
  return static_cast<uint32_t>(code);
}

int64_t ParseCount(const std::vector<std::string>& args, size_t index) {
  if (args.size() <= index) return 1;
  size_t used = 0;
  long long count = -1;
  try {
    count = std::stoll(args[index], &used, 10);
  } catch (const std::logic_error&) {
    used = 0;
  }
  if (used == 0 || used != args[index].size() || count < 0) {
    throw TScriptError("invalid count '" + args[index] + "'");
  }
  return count;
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
  try {
    Application->CreateForm(Form1);
    if (!imageFile.empty()) Form1->UseImageFile(imageFile);
  } catch (...) {
    Finish();
    throw;
  }
}

TScriptRunner::~TScriptRunner() {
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
  if (Application == nullptr) return false;
  std::istringstream words(line.substr(0, line.find('#')));
  std::string command;
  if (!(words >> command)) return true;
  std::vector<std::string> args;
  for (std::string arg; words >> arg;) args.push_back(arg);
  const TCommand& found = FindCommand(command, args.size());
  try {
    (this->*found.Run)(args);
  } catch (const TScriptError&) {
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

std::span<const TScriptRunner::TCommand> TScriptRunner::Commands() {
  static constexpr TCommand commands[] = {
      {.Name = "show", .Usage = "", .MinArgs = 0, .MaxArgs = 0, .Run = &TScriptRunner::Show},
      {.Name = "activate",
       .Usage = "",
       .MinArgs = 0,
       .MaxArgs = 0,
       .Run = &TScriptRunner::Activate},
      {.Name = "deactivate",
       .Usage = "",
       .MinArgs = 0,
       .MaxArgs = 0,
       .Run = &TScriptRunner::Deactivate},
      {.Name = "down", .Usage = "K", .MinArgs = 1, .MaxArgs = 1, .Run = &TScriptRunner::Down},
      {.Name = "up", .Usage = "K", .MinArgs = 1, .MaxArgs = 1, .Run = &TScriptRunner::Up},
      {.Name = "tick", .Usage = "[N]", .MinArgs = 0, .MaxArgs = 1, .Run = &TScriptRunner::Tick},
      {.Name = "hires", .Usage = "[N]", .MinArgs = 0, .MaxArgs = 1, .Run = &TScriptRunner::Hires},
      {.Name = "idle", .Usage = "[N]", .MinArgs = 0, .MaxArgs = 1, .Run = &TScriptRunner::Idle},
      {.Name = "lose", .Usage = "", .MinArgs = 0, .MaxArgs = 0, .Run = &TScriptRunner::Lose},
      {.Name = "fail",
       .Usage = "OP CODE [N]",
       .MinArgs = 2,
       .MaxArgs = 3,
       .Run = &TScriptRunner::Fail},
      {.Name = "shot", .Usage = "FILE", .MinArgs = 1, .MaxArgs = 1, .Run = &TScriptRunner::Shot},
      {.Name = "state", .Usage = "", .MinArgs = 0, .MaxArgs = 0, .Run = &TScriptRunner::State},
  };
  return commands;
}

// "show, activate, ..., down K, ..., fail OP CODE [N], ..."
std::string TScriptRunner::CommandList() {
  std::string list;
  for (const TCommand& command : Commands()) {
    if (!list.empty()) list += ", ";
    list += command.Name;
    if (!command.Usage.empty()) (list += ' ') += command.Usage;
  }
  return list;
}

const TScriptRunner::TCommand& TScriptRunner::FindCommand(const std::string& name,
                                                          size_t argCount) {
  for (const TCommand& command : Commands()) {
    if (command.Name != name) continue;
    if (argCount < command.MinArgs || argCount > command.MaxArgs)
      throw TScriptError("wrong number of arguments to '" + name +
                         "'; the commands are: " + CommandList());
    return command;
  }
  throw TScriptError("unknown command '" + name + "'; the commands are: " + CommandList());
}

void TScriptRunner::Show(const TArgs&) {
  Application->MainForm()->Show();
  Settle();
}

void TScriptRunner::Activate(const TArgs&) { Push(TBackendEvent::Activate); }

void TScriptRunner::Deactivate(const TArgs&) { Push(TBackendEvent::Deactivate); }

void TScriptRunner::Down(const TArgs& args) { Push(TBackendEvent::KeyDown, ParseKey(args[0])); }

void TScriptRunner::Up(const TArgs& args) { Push(TBackendEvent::KeyUp, ParseKey(args[0])); }

void TScriptRunner::Tick(const TArgs& args) {
  for (int64_t i = ParseCount(args, 0); i > 0 && !Application->Terminated(); --i) {
    Application->PostTimerTicks();
    Settle();
  }
}

void TScriptRunner::Hires(const TArgs& args) {
  FirePeriodicTimers(ParseCount(args, 0));
  Settle();
}

void TScriptRunner::Idle(const TArgs& args) {
  for (int64_t i = ParseCount(args, 0); i > 0 && !Application->Terminated(); --i) {
    Application->Idle();
    Settle();
  }
}

void TScriptRunner::Lose(const TArgs&) {
  m_backend.DriverProbe().LoseSurfaces();
  Settle();
}

void TScriptRunner::Fail(const TArgs& args) {
  const int64_t count = ParseCount(args, 2);
  if (count > INT32_MAX) throw TScriptError("invalid count '" + args[2] + "'");
  try {
    m_backend.DriverProbe().FailNext(args[0], ParseResultCode(args[1]), static_cast<int>(count));
  } catch (const EConvertError&) {
    throw TScriptError("unknown driver operation '" + args[0] + "'");
  }
}

void TScriptRunner::Shot(const TArgs& args) {
  try {
    m_backend.DisplayOutput().WriteFrame(args[0]);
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

void TScriptRunner::State(const TArgs&) {
  const TGameState& s = GameState;
  auto flag = [](bool value) { return value ? "true" : "false"; };
  m_out << "{\"X\":" << s.X << ",\"Y\":" << s.Y << ",\"FrameStep\":" << s.FrameStep << ",\"Sprite\":" << s.Sprite
        << ",\"Action\":\"" << ActionName(s.Action) << "\",\"JumpHeight\":" << s.JumpHeight
        << ",\"FacingRight\":" << flag(s.FacingRight) << ",\"KeyHistory\":[" << s.KeyHistory[0] << ","
        << s.KeyHistory[1] << "," << s.KeyHistory[2] << "," << s.KeyHistory[3]
        << "],\"KeyHistoryIndex\":" << s.KeyHistoryIndex << ",\"LeftHeld\":" << flag(s.LeftHeld)
        << ",\"RightHeld\":" << flag(s.RightHeld) << ",\"UpHeld\":" << flag(s.UpHeld)
        << ",\"DownHeld\":" << flag(s.DownHeld) << ",\"DeleteHeld\":" << flag(s.DeleteHeld)
        << ",\"EndHeld\":" << flag(s.EndHeld) << ",\"ScrollX\":" << s.ScrollX << ",\"ScrollY\":" << s.ScrollY
        << ",\"FrameCount\":" << s.FrameCount.load() << ",\"FramesPerSecond\":" << s.FramesPerSecond.load()
        << "}\n";
}

}  // namespace replay
