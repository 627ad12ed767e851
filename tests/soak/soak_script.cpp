/*
 * Writes commands as they come but holds consecutive idle turns as a count, which the next
 * command, comment or Finish writes out first, keeping the order.
 */
#include "tests/soak/soak_script.h"

#include <cstdio>

namespace soak {

void TReplayScript::Restart(const std::string& header) {
  // Zeroed first, or Comment would write the old run's idle turns into the new file.
  m_pendingIdle = 0;
  if (m_file.is_open()) m_file.close();
  m_file.open(m_path, std::ios::trunc);
  Comment(header);
}

void TReplayScript::Command(const std::string& line) {
  FlushIdle();
  m_file << line << '\n';
}

void TReplayScript::Idle() { ++m_pendingIdle; }

void TReplayScript::Comment(const std::string& text) {
  FlushIdle();
  m_file << "# " << text << '\n';
}

void TReplayScript::FlushIdle() {
  if (m_pendingIdle == 0) return;
  m_file << "idle " << m_pendingIdle << '\n';
  m_pendingIdle = 0;
}

const std::string& TReplayScript::Finish() {
  FlushIdle();
  m_file.close();
  return m_path;
}

void TReplayScript::Discard() {
  if (m_file.is_open()) m_file.close();
  std::remove(m_path.c_str());
}

}  // namespace soak
