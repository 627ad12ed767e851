// The one failure of quorvane-art: a message for the user, printed once, exit status 1.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace art {

class TArtError : public std::exception {
 public:
  explicit TArtError(std::string message) : m_message(std::move(message)) {}
  const char* what() const noexcept override { return m_message.c_str(); }

 private:
  std::string m_message;
};

}  // namespace art
