#include "quorvane/engine/trace/send_trace.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "quorvane/platform/system/system_services.h"

namespace quorvane {

void SendTrace(const std::string& Text) {
  char buffer[kMaxTraceText + 1];
  const size_t length = std::min(Text.size(), kMaxTraceText);
  std::memcpy(buffer, Text.data(), length);
  buffer[length] = '\0';
  // Whether the viewer took it is not looked at: a missing or silent viewer loses the line.
  platform::SystemServices().TraceChannel().Send(std::string_view(buffer, length + 1));
}

}  // namespace quorvane
