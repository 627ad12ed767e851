// Trace lines kept in memory for the headless backend.
#include "quorvane/platform/backend/headless/trace_recorder.h"

#include "quorvane/platform/system/trace_channel.h"

namespace quorvane {
inline namespace platform {

bool TTraceRecorder::Send(std::string_view data) {
  std::string text = TraceText(data);
  {
    const std::lock_guard lock(m_mutex);
    m_lines.push_back(text);
  }
  if (OnLine) OnLine(text);
  return true;
}

std::vector<std::string> TTraceRecorder::Lines() const {
  const std::lock_guard lock(m_mutex);
  return m_lines;
}

void TTraceRecorder::Clear() {
  const std::lock_guard lock(m_mutex);
  m_lines.clear();
}

}  // namespace platform
}  // namespace quorvane
