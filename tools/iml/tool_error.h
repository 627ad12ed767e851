// The one failure of quorvane-iml: a message for the user, printed once, exit status 1.
#pragma once

#include <stdexcept>
#include <string>

namespace iml {

class TToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace iml
