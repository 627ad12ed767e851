/*
 * Runs a program's body and turns the exceptions it catches into printed text and an exit status.
 * Command-line exits go to Answer, which picks the stream and the status; failures become one line
 * through WriteFailureLine and give status 1.
 */
#include "platform/system/run_main.h"

#include <iostream>
#include <new>

#include "platform/system/command_line.h"
#include "platform/system/message_text.h"
#include "platform/system/sysutils.h"
#include "quorvane/program_info.h"

namespace platform {
namespace {

int Answer(TCommandLineExit::TReason reason, std::string_view program, std::string_view usage,
           std::ostream& out, std::ostream& err) {
  switch (reason) {
    case TCommandLineExit::Refused: err << usage; return 2;
    case TCommandLineExit::Help: out << usage; break;
    case TCommandLineExit::Version: out << program << " " << quorvane::kVersion << "\n"; break;
  }
  // The answer is what was asked for, unless it could not be given.
  out.flush();
  // The flush makes a failed buffered write show in the stream's state before this test, so help
  // sent to a full disk gives 1, not 0.
  return out ? 0 : 1;
}

}  // namespace

int RunMain(std::string_view program, std::string_view usage, const std::function<int()>& body,
            std::ostream& out, std::ostream& err) {
  // Exception and std::bad_alloc derive from std::exception, so their handlers must stand before
  // the general one to be reached.
  try {
    return body();
  } catch (const TCommandLineExit& exit) {
    return Answer(exit.Reason(), program, usage, out, err);
  } catch (const Exception& e) {
    WriteFailureLine(err, program, e.Message());
  } catch (const std::bad_alloc&) {
    WriteFailureLine(err, program, kOutOfMemoryText);
  } catch (const std::exception& e) {
    WriteFailureLine(err, program, e.what());
  }
  return 1;
}

int RunMain(std::string_view program, std::string_view usage, const std::function<int()>& body) {
  return RunMain(program, usage, body, std::cout, std::cerr);
}

void WriteFailureLine(std::ostream& err, std::string_view who, std::string_view message) {
  err << who << ": " << OneLine(message) << "\n";
}

}  // namespace platform
