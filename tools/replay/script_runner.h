// Runs the real game on the headless backend, one script command at a time.
#pragma once

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"

namespace replay {

class TScriptRunner {
 public:
  // Prints its JSON lines to out. The application and the game's form are made here.
  TScriptRunner(platform::THeadlessBackend& backend, std::ostream& out);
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
  void RunCommand(const std::string& command, const std::vector<std::string>& args);
  void Settle();
  void PrintState();

  platform::THeadlessBackend& m_backend;
  std::ostream& m_out;
};

struct TScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A key by decimal code or by name (Escape End Left Up Right Down Delete).
uint16_t ParseKey(const std::string& text);
// A driver result code, hexadecimal (0x...) or decimal.
uint32_t ParseResultCode(const std::string& text);
// A count argument, default 1 when absent.
int64_t ParseCount(const std::vector<std::string>& args, size_t index);

}  // namespace replay
