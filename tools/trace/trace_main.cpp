// quorvane-trace [--json]: the trace viewer. It listens on the trace channel and prints each
// line it receives with a timestamp, until Ctrl+C (SIGINT) or SIGTERM; its socket goes with it.
#include <signal.h>

#include <iostream>
#include <string>

#include "quorvane/platform/system/command_line.h"
#include "quorvane/platform/system/local_socket_listener.h"
#include "quorvane/platform/system/run_main.h"
#include "quorvane/platform/system/trace_channel.h"
#include "tools/trace/trace_line.h"

using namespace quorvane;

namespace {

constexpr const char* kUsage = "usage: quorvane-trace [--json] | -h | --help | --version\n";
// How often the loop looks for a stop request that came between two waits.
constexpr int kStopCheckMs = 200;

volatile sig_atomic_t g_stopRequested = 0;

void RequestStop(int) { g_stopRequested = 1; }

// Without SA_RESTART, so a signal also ends the wait for a sender at once.
void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

// Prints every message until a stop is asked for, or the output is gone.
void PrintLines(TLocalSocketListener& listener, bool json) {
  while (!g_stopRequested) {
    const auto message = listener.Receive(kStopCheckMs);
    if (!message) continue;
    const auto now = std::chrono::system_clock::now();
    const std::string text = trace::TraceText(*message);
    std::cout << (json ? trace::FormatJsonLine(now, text) : trace::FormatPlainLine(now, text))
              << std::endl;
    if (!std::cout) return;
    listener.Acknowledge();
  }
}

int Listen(const std::vector<std::string>& args) {
  bool json = false;
  const TOption options[] = {
      {.Name = "--json", .Take = [&json](const std::string&) { return json = true; }},
  };
  ParseCommandLine(args, {.Options = options});
  CatchStopSignals();
  PrepareTraceDirectory();
  TLocalSocketListener listener(TraceSocketPath());
  if (!json) std::cerr << "quorvane-trace: listening at " << listener.Path() << "\n";
  PrintLines(listener, json);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return RunMain("quorvane-trace", kUsage, [&] { return Listen(Arguments(argc, argv)); });
}
