/// @file
/// Runs a program on the headless backend, one parsed script command at a time: a table holds
/// each command kind's handler, and the program adds commands of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "quorvane/platform/backend/headless/headless_backend.h"
#include "quorvane/platform/backend/headless/script_parser.h"
#include "quorvane/platform/framework/run_program.h"
#include "quorvane/platform/system/rect.h"

namespace quorvane {
inline namespace platform {

/// A command that failed on the system's account (a shot that cannot be written): the run
/// fails, which is not the script's fault.
QUORVANE_EXCEPTION(TRunFailure, Exception);

/// A program's own script command, by its name: it prints what it has to say on out.
using TProgramCommands = std::map<std::string, std::function<void(std::ostream& out)>>;

/// Runs one program's script commands: makes the application and the program's forms, runs
/// each command on them and the headless backend, and frees them when the run ends.
class TScriptRunner {
 public:
  /// Prints its JSON lines to out. The application and the program's forms are made here
  /// (program.CreateForms), with its title and interface handed on as RunProgram does; the
  /// backend must be installed for the runner's life. backend and out must outlive the runner.
  TScriptRunner(THeadlessBackend& backend, std::ostream& out, const TProgram& program,
                TProgramCommands commands = {});
  virtual ~TScriptRunner();
  TScriptRunner(const TScriptRunner&) = delete;
  TScriptRunner& operator=(const TScriptRunner&) = delete;

  /// What the program's scripts may say: its keys' names and its own commands.
  const TScriptSyntax& Syntax() const { return m_syntax; }

  /// Runs one command; false once the run has ended (the form closed), and then nothing more
  /// runs. A command the program cannot carry out (a shot before any frame) throws
  /// TScriptError, a shot the system does not let be written TRunFailure; an exception that
  /// ends the program's run passes through after the forms are destroyed.
  bool Run(const TScriptCommand& command);
  /// Parses one line of a script and runs it; a malformed line throws TScriptError.
  bool RunLine(const std::string& line);
  /// The run ends: the forms and their components are destroyed.
  void Finish();

 private:
  using TBackendEventKind = TBackendEvent::TKind;
  using THandler = void (TScriptRunner::*)(const TScriptCommand& command);
  static THandler Handler(TCommandKind kind);

  void Show(const TScriptCommand& command);
  void Activate(const TScriptCommand& command);
  void Deactivate(const TScriptCommand& command);
  void Down(const TScriptCommand& command);
  void Up(const TScriptCommand& command);
  void Type(const TScriptCommand& command);
  void Mouse(const TScriptCommand& command);
  void MouseDown(const TScriptCommand& command);
  void MouseUp(const TScriptCommand& command);
  void Wheel(const TScriptCommand& command);
  void Tick(const TScriptCommand& command);
  void Hires(const TScriptCommand& command);
  void Idle(const TScriptCommand& command);
  void Lose(const TScriptCommand& command);
  void Fail(const TScriptCommand& command);
  void Shot(const TScriptCommand& command);
  void ProgramCommand(const TScriptCommand& command);
  void Push(TBackendEventKind kind, uint16_t key = 0);
  void Push(const TBackendEvent& event);
  TRect PointerBounds() const;
  void Settle();

  THeadlessBackend& m_backend;
  std::ostream& m_out;
  TProgramCommands m_commands;
  TScriptSyntax m_syntax;
  TPoint m_pointer;  // where the last mouse line put the pointer
};

/// One printed event with its text, a JSON line: {"trace":"Flip Failed"}.
std::string EventLine(std::string_view name, const std::string& text);

}  // namespace platform
}  // namespace quorvane
