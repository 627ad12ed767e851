// Where trace lines go: the socket of the trace viewer, found by a fixed name in the user's
// private runtime directory. The sender and the viewer both find it here. A trace message is
// its text followed by one zero byte.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "quorvane/platform/system/message_channel.h"

namespace quorvane {
inline namespace platform {

// Names another directory for the viewer's socket (a test's own, say) when set.
inline constexpr const char* kTraceDirectoryVariable = "QUORVANE_TRACE_DIR";
inline constexpr const char* kTraceSocketName = "quorvane-trace.sock";
// How long a trace line may wait for the viewer's acknowledgement before it is dropped.
inline constexpr std::chrono::milliseconds kTraceReplyTimeout{250};

// $QUORVANE_TRACE_DIR when set; else $XDG_RUNTIME_DIR, the user's private runtime directory,
// when it is an absolute path; else quorvane-<uid> in $TMPDIR or /tmp, which the viewer makes
// private to the user (PrepareTraceDirectory).
std::string TraceDirectory();
std::string TraceSocketPath();
// For the viewer: makes the directory if it is missing (mode 0700) and checks that it is a
// directory of this user closed to everyone else; EInvalidOperation with the reason otherwise.
void PrepareTraceDirectory();

// The text of a trace message: its bytes up to the zero byte that ends it (all of them if a
// sender left it out).
std::string TraceText(std::string_view message);

// The socket channel at TraceSocketPath(), looked up at each line: where trace lines go unless
// the installed backend keeps them itself (SystemServices().TraceChannel(), which senders use).
TMessageChannel& TraceChannel();

}  // namespace platform
}  // namespace quorvane
