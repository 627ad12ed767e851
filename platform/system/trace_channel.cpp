/*
 * Works out where the trace socket lives, prepares a private directory for it and provides the
 * channel that uses it. The environment is read anew on each call, so the directory prepared and
 * the socket path agree only while the variables stay unchanged.
 */
#include "platform/system/trace_channel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/framework/sysutils.h"
#include "platform/system/local_socket_channel.h"

namespace platform {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::string TraceDirectory() {
  if (std::string dir = Variable(kTraceDirectoryVariable); !dir.empty()) return dir;
  // A relative path is passed over here, while the variable above is taken as it stands.
  if (std::string dir = Variable("XDG_RUNTIME_DIR"); dir.starts_with('/')) return dir;
  std::string temp = Variable("TMPDIR");
  if (!temp.starts_with('/')) temp = "/tmp";
  // The user id keeps users of a shared temporary directory apart: user 1000 without TMPDIR gets
  // /tmp/quorvane-1000.
  return temp + "/quorvane-" + std::to_string(geteuid());
}

std::string TraceSocketPath() { return TraceDirectory() + "/" + kTraceSocketName; }

void PrepareTraceDirectory() {
  const std::string dir = TraceDirectory();
  // A directory that already exists is accepted here and judged by the checks below.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    throw EInvalidOperation("Cannot make " + dir + ": " + std::strerror(errno));
  }
  struct stat status {};
  // lstat looks at a symbolic link itself, not its target, so a link to a directory is refused.
  if (::lstat(dir.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    throw EInvalidOperation(dir + " is not a directory");
  }
  // A directory others can enter or write to would let them take the name or reach the socket.
  if (status.st_uid != geteuid() || (status.st_mode & 0077) != 0) {
    throw EInvalidOperation(dir + " must belong to this user and be closed to others (mode 0700)");
  }
}

TMessageChannel& TraceChannel() {
  static TLocalSocketChannel channel(&TraceSocketPath, kTraceReplyTimeout);
  return channel;
}

}  // namespace platform
