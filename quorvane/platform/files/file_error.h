// The one failure of the file helpers: a line for the user that names the file and the reason.
#pragma once

#include <string>

#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
inline namespace platform {

// A path as failure lines show it: as it is, or '' when it is empty and would vanish from the
// line ("cannot open '': No such file or directory").
inline std::string ShownPath(const std::string& path) { return path.empty() ? "''" : path; }

class TFileError : public Exception {
 public:
  // Message() is "cannot write PATH: REASON"; Reason() the part behind the file's name, for
  // callers that name the file in their own words.
  TFileError(const std::string& message, std::string reason = "")
      : Exception(message), m_reason(reason.empty() ? message : std::move(reason)) {}
  const std::string& Reason() const { return m_reason; }
  const char* ClassName() const noexcept override { return "TFileError"; }

 private:
  std::string m_reason;
};

}  // namespace platform
}  // namespace quorvane
