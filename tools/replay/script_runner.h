// Runs the real game on the headless backend, one parsed script command at a time: a table
// holds each command kind's handler.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "game/game_state.h"
#include "platform/backend/headless/headless_backend.h"
#include "tools/replay/script_parser.h"

namespace replay {

using TBackendEventKind = platform::TBackendEvent::TKind;

// A command that failed on the system's account (a shot that cannot be written): the run
// fails, which is not the script's fault.
QUORVANE_EXCEPTION(TRunFailure, platform::Exception);

class TScriptRunner {
 public:
  // Prints its JSON lines to out. The application and the game's form are made here, the form
  // on the pictures of imageFile unless it is empty (TForm1::UseImageFile).
  TScriptRunner(platform::THeadlessBackend& backend, std::ostream& out,
                const std::string& imageFile = "");
  ~TScriptRunner();
  TScriptRunner(const TScriptRunner&) = delete;
  TScriptRunner& operator=(const TScriptRunner&) = delete;

  // Runs one command; false once the run has ended (the form closed), and then nothing more
  // runs. A command the game cannot carry out (a shot before any frame) throws TScriptError, a
  // shot the system does not let be written TRunFailure; an exception that ends the game's run
  // passes through after the forms are destroyed.
  bool Run(const TScriptCommand& command);
  // Parses one line of a script and runs it; a malformed line throws TScriptError.
  bool RunLine(const std::string& line);
  // The run ends: the forms and their components are destroyed.
  void Finish();

 private:
  using THandler = void (TScriptRunner::*)(const TScriptCommand& command);
  static THandler Handler(TCommandKind kind);

  void Show(const TScriptCommand& command);
  void Activate(const TScriptCommand& command);
  void Deactivate(const TScriptCommand& command);
  void Down(const TScriptCommand& command);
  void Up(const TScriptCommand& command);
  void Tick(const TScriptCommand& command);
  void Hires(const TScriptCommand& command);
  void Idle(const TScriptCommand& command);
  void Lose(const TScriptCommand& command);
  void Fail(const TScriptCommand& command);
  void Shot(const TScriptCommand& command);
  void State(const TScriptCommand& command);
  void Push(TBackendEventKind kind, uint16_t key = 0);
  void Settle();

  platform::THeadlessBackend& m_backend;
  std::ostream& m_out;
};

// One printed event with its text, a JSON line: {"trace":"Flip Failed"}.
std::string EventLine(std::string_view name, const std::string& text);

// The state command's JSON line: every field of state by its name, in the order declared.
std::string StateLine(const TGameState& state);

}  // namespace replay
