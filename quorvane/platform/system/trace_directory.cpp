// The viewer's side of the trace channel's directory: made private to the user before the
// viewer takes the name.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "quorvane/platform/system/sysutils.h"
#include "quorvane/platform/system/trace_channel.h"

namespace quorvane {
inline namespace platform {

void PrepareTraceDirectory() {
  const std::string dir = TraceDirectory();
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    throw EInvalidOperation("Cannot make " + dir + ": " + std::strerror(errno));
  }
  struct stat status {};
  if (::lstat(dir.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    throw EInvalidOperation(dir + " is not a directory");
  }
  // A directory others can enter or write to would let them take the name or reach the socket.
  if (status.st_uid != geteuid() || (status.st_mode & 0077) != 0) {
    throw EInvalidOperation(dir + " must belong to this user and be closed to others (mode 0700)");
  }
}

}  // namespace platform
}  // namespace quorvane
