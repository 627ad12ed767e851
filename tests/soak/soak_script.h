// The quorvane-replay script of the soak's current run of the game, written as the run goes
// (to a file, so that a long run costs no memory): a failing run can be replayed command for
// command. Each new start of the game starts the script again.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace soak {

class TReplayScript {
 public:
  explicit TReplayScript(std::string path) : m_path(std::move(path)) {}

  // A new run of the game: the script so far is dropped; header is its first comment line.
  void Restart(const std::string& header);
  // One command line; consecutive idle turns become one "idle N".
  void Command(const std::string& line);
  void Idle();
  void Comment(const std::string& text);
  // Writes out what is pending and closes the file; returns its path.
  const std::string& Finish();
  // The run passed: the file goes.
  void Discard();

 private:
  void FlushIdle();

  std::string m_path;
  std::ofstream m_file;
  int64_t m_pendingIdle = 0;
};

}  // namespace soak
