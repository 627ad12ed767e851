// Where trace lines go and what one carries; plain system calls only, below the framework.
#include "quorvane/platform/system/trace_channel.h"

#include <unistd.h>

#include <cstdlib>

#include "quorvane/platform/system/local_socket_channel.h"

namespace quorvane {
inline namespace platform {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable reads like an empty one, so callers test only the text.
  return value != nullptr ? value : "";
}

}  // namespace

std::string TraceDirectory() {
  if (std::string dir = Variable(kTraceDirectoryVariable); !dir.empty()) return dir;
  // A relative path is passed over: it would name a different place in each working directory.
  if (std::string dir = Variable("XDG_RUNTIME_DIR"); dir.starts_with('/')) return dir;
  std::string temp = Variable("TMPDIR");
  if (!temp.starts_with('/')) temp = "/tmp";
  // The effective user id keeps users apart in a shared directory: uid 1000 without TMPDIR gives
  // /tmp/quorvane-1000.
  return temp + "/quorvane-" + std::to_string(geteuid());
}

std::string TraceSocketPath() { return TraceDirectory() + "/" + kTraceSocketName; }

std::string TraceText(std::string_view message) {
  // Without a zero byte find returns npos, and substr then takes the whole message.
  return std::string(message.substr(0, message.find('\0')));
}

TMessageChannel& TraceChannel() {
  static TLocalSocketChannel channel(&TraceSocketPath, kTraceReplyTimeout);
  return channel;
}

}  // namespace platform
}  // namespace quorvane
