#include "tools/replay/script_runner.h"

#include <map>
#include <sstream>
#include <stdexcept>

#include "game/form1.h"
#include "game/game_state.h"
#include "platform/framework/application.h"
#include "platform/system/multimedia_timer.h"
#include "tools/replay/json.h"

using namespace platform;

namespace replay {

uint16_t ParseKey(const std::string& text) {
  static const std::map<std::string, uint16_t> names = {
      {"Escape", VK_ESCAPE}, {"End", VK_END},     {"Left", VK_LEFT},     {"Up", VK_UP},
      {"Right", VK_RIGHT},   {"Down", VK_DOWN},   {"Delete", VK_DELETE}};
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

TScriptRunner::TScriptRunner(THeadlessBackend& backend, std::ostream& out) : m_backend(backend), m_out(out) {
  m_backend.OnReport = [this](const std::string& className, const std::string& message) {
    m_out << "{\"exception\":" << JsonString(message) << "}\n";
  };
  m_backend.OnBeep = [this] { m_out << "{\"beep\":1}\n"; };
  Application = new TApplication();
  Application->Initialize();
  try {
    Application->CreateForm(Form1);
  } catch (...) {
    Finish();
    throw;
  }
}

TScriptRunner::~TScriptRunner() {
  Finish();
  m_backend.OnBeep = nullptr;
  m_backend.OnReport = nullptr;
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
  try {
    RunCommand(command, args);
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

void TScriptRunner::RunCommand(const std::string& command, const std::vector<std::string>& args) {
  auto push = [&](TBackendEvent::TKind kind, uint16_t key = 0) {
    m_backend.Push(TBackendEvent{kind, key, 0});
    Settle();
  };
  auto requireKey = [&] {
    if (args.size() != 1) throw TScriptError(command + " needs one key");
    return ParseKey(args[0]);
  };
  if (command == "show") {
    Application->MainForm()->Show();
    Settle();
  } else if (command == "activate") {
    push(TBackendEvent::Activate);
  } else if (command == "deactivate") {
    push(TBackendEvent::Deactivate);
  } else if (command == "down") {
    push(TBackendEvent::KeyDown, requireKey());
  } else if (command == "up") {
    push(TBackendEvent::KeyUp, requireKey());
  } else if (command == "tick") {
    for (int64_t i = ParseCount(args, 0); i > 0 && !Application->Terminated(); --i) {
      Application->PostTimerTicks();
      Settle();
    }
  } else if (command == "hires") {
    FirePeriodicTimers(ParseCount(args, 0));
    Settle();
  } else if (command == "idle") {
    for (int64_t i = ParseCount(args, 0); i > 0 && !Application->Terminated(); --i) {
      Application->Idle();
      Settle();
    }
  } else if (command == "lose") {
    m_backend.DriverProbe().LoseSurfaces();
    Settle();
  } else if (command == "fail") {
    if (args.size() < 2 || args.size() > 3) throw TScriptError("fail needs OP CODE [N]");
    const int64_t count = ParseCount(args, 2);
    if (count > INT32_MAX) throw TScriptError("invalid count '" + args[2] + "'");
    try {
      m_backend.DriverProbe().FailNext(args[0], ParseResultCode(args[1]), static_cast<int>(count));
    } catch (const EConvertError&) {
      throw TScriptError("unknown driver operation '" + args[0] + "'");
    }
  } else if (command == "shot") {
    if (args.size() != 1) throw TScriptError("shot needs a file name");
    try {
      m_backend.DisplayOutput().WriteFrame(args[0]);
    } catch (const Exception& e) {
      throw TScriptError("shot: " + e.Message());
    }
  } else if (command == "state") {
    PrintState();
  } else {
    throw TScriptError("unknown command '" + command + "'");
  }
}

// After every command the loop handles all queued messages, those posted meanwhile too.
void TScriptRunner::Settle() { Application->ProcessMessages(); }

void TScriptRunner::PrintState() {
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
