// The one failure of quorvane-art: a message for the user, printed once, exit status 1.
#pragma once

#include <stdexcept>

namespace art {

class TArtError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace art
