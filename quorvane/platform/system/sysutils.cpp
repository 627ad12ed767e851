/*
 * Raises the framework's out-of-memory exception and fills fixed texts with arguments.
 */
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
inline namespace platform {

void OutOfMemoryError() { throw EOutOfMemory(kOutOfMemoryText); }

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string result;
  auto next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    // With no argument left a "%s" stays as written; surplus arguments are dropped, and inserted
    // text is not scanned again.
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next != args.end()) {
      result += *next++;
      ++i;
    } else {
      result += format[i];
    }
  }
  return result;
}

}  // namespace platform
}  // namespace quorvane
