// Runs the real game on the headless backend, one script command at a time. The commands are
// a table of name, arguments and handler.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/headless/headless_backend.h"

namespace replay {

using TBackendEventKind = platform::TBackendEvent::TKind;

class TScriptRunner {
 public:
  // Prints its JSON lines to out. The application and the game's form are made here, the form
  // on the pictures of imageFile unless it is empty (TForm1::UseImageFile).
  TScriptRunner(platform::THeadlessBackend& backend, std::ostream& out,
                const std::string& imageFile = "");
  ~TScriptRunner();
  TScriptRunner(const TScriptRunner&) = delete;
  TScriptRunner& operator=(const TScriptRunner&) = delete;

  // Runs one line of a script; false once the run has ended (the form closed). A malformed
  // line throws TScriptError; an exception that ends the game's run passes through after the
  // forms are destroyed.
  bool RunLine(const std::string& line);
  // The run ends: the forms and their components are destroyed.
  void Finish();

 private:
  using TArgs = std::vector<std::string>;
  struct TCommand {
    std::string_view Name;
    std::string_view Usage;  // the arguments as the usage shows them: "K", "[N]", "OP CODE [N]"
    size_t MinArgs = 0;
    size_t MaxArgs = 0;
    void (TScriptRunner::*Run)(const TArgs& args) = nullptr;
  };
  static std::span<const TCommand> Commands();
  static std::string CommandList();
  static const TCommand& FindCommand(const std::string& name, size_t argCount);

  void Show(const TArgs& args);
  void Activate(const TArgs& args);
  void Deactivate(const TArgs& args);
  void Down(const TArgs& args);
  void Up(const TArgs& args);
  void Tick(const TArgs& args);
  void Hires(const TArgs& args);
  void Idle(const TArgs& args);
  void Lose(const TArgs& args);
  void Fail(const TArgs& args);
  void Shot(const TArgs& args);
  void State(const TArgs& args);
  void Push(TBackendEventKind kind, uint16_t key = 0);
  void Settle();

  platform::THeadlessBackend& m_backend;
  std::ostream& m_out;
};

struct TScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One printed event with its text, a JSON line: {"trace":"Flip Failed"}.
std::string EventLine(std::string_view name, const std::string& text);

// A key by decimal code or by name (Escape End Left Up Right Down Delete).
uint16_t ParseKey(const std::string& text);
// A driver result code, hexadecimal (0x...) or decimal.
uint32_t ParseResultCode(const std::string& text);
// A count argument, default 1 when absent.
int64_t ParseCount(const std::vector<std::string>& args, size_t index);

}  // namespace replay
