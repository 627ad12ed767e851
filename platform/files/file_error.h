// The one failure of the file helpers: a line for the user that names the file and the reason.
#pragma once

#include <stdexcept>

namespace platform {

class TFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform
