#include "quorvane/platform/system/run_main.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>

#include "quorvane/platform/system/command_line.h"
#include "quorvane/platform/system/message_text.h"
#include "quorvane/platform/system/sysutils.h"
#include "quorvane/program_info.h"

namespace quorvane {
inline namespace platform {
namespace {

int Answer(TCommandLineExit::TReason reason, std::string_view program, std::string_view usage,
           std::ostream& out, std::ostream& err) {
  switch (reason) {
    case TCommandLineExit::Refused: err << usage; return 2;
    case TCommandLineExit::Help: out << usage; break;
    case TCommandLineExit::Version: out << program << " " << quorvane::kVersion << "\n"; break;
  }
  return 0;
}

// The reason a write failed, as the system gave it, where it gave one just now.
std::string Reason(int error) {
  return error != 0 ? std::string(": ") + std::strerror(error) : std::string();
}

// A run succeeds only if what it wrote reached its output: a full disk must not pass for a
// finished job. True when the output was written; false after one line on err saying not.
bool OutputWritten(std::string_view program, std::ostream& out, std::ostream& err) {
  // A stream that failed earlier flushes nothing now, and the system's reason went with the
  // write that failed: the line has the reason only when this flush is what failed.
  errno = 0;
  if (out.flush()) return true;
  WriteFailureLine(err, program, std::string(kOutputLostText) + Reason(errno));
  return false;
}

}  // namespace

int RunMain(std::string_view program, std::string_view usage, const std::function<int()>& body,
            std::ostream& out, std::ostream& err) {
  int status = 1;
  try {
    status = body();
  } catch (const TCommandLineExit& exit) {
    status = Answer(exit.Reason(), program, usage, out, err);
  } catch (const Exception& e) {
    WriteFailureLine(err, program, e.Message());
  } catch (const std::bad_alloc&) {
    WriteFailureLine(err, program, kOutOfMemoryText);
  } catch (const std::exception& e) {
    WriteFailureLine(err, program, e.what());
  }
  if (status == 0 && !OutputWritten(program, out, err)) return 1;
  return status;
}

int RunMain(std::string_view program, std::string_view usage, const std::function<int()>& body) {
  const int status = RunMain(program, usage, body, std::cout, std::cerr);
  if (status != 0) return status;
  // std::cout writes through C's stdout (printf's too), whose last bytes leave at its flush;
  // a file on a network disk may report its failure only when closed, which closing a copy of
  // the descriptor shows without closing the program's own standard output.
  errno = 0;
  const int copy = ::dup(STDOUT_FILENO);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout) && (copy < 0 || ::close(copy) == 0))
    return 0;
  WriteFailureLine(std::cerr, program, std::string(kOutputLostText) + Reason(errno));
  return 1;
}

void WriteFailureLine(std::ostream& err, std::string_view who, std::string_view message) {
  err << who << ": " << OneLine(message) << "\n";
}

}  // namespace platform
}  // namespace quorvane
