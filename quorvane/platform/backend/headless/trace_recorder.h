/// @file
/// The headless backend's trace channel: instead of going to a viewer's socket, each trace line
/// is kept and handed to a callback, so scripts and tests see them in the order they are sent.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/platform/system/message_channel.h"

namespace quorvane {
inline namespace platform {

/// The headless backend's trace channel: every line sent is kept, in order, and told to OnLine;
/// every send is acknowledged. Safe to use from any thread.
class TTraceRecorder final : public TMessageChannel {
 public:
  /// Keeps the message's text (TraceText: up to its zero byte), tells OnLine, and acknowledges.
  bool Send(std::string_view data) override;

  /// The texts of every line sent so far, in order.
  std::vector<std::string> Lines() const;
  /// Forgets every line kept so far.
  void Clear();
  /// Called with each line's text as it is sent, on the sending thread.
  std::function<void(const std::string& text)> OnLine;

 private:
  mutable std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

}  // namespace platform
}  // namespace quorvane
