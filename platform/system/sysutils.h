/// @file
/// The exception classes of the framework. Every failure the system reports is one of these,
/// carrying its fixed English text.
#pragma once

#include <exception>
#include <string>

namespace platform {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : m_message(std::move(message)) {}
  const char* what() const noexcept override { return m_message.c_str(); }
  const std::string& Message() const noexcept { return m_message; }
  /// The class name as the system's reports show it ("EReadError").
  virtual const char* ClassName() const noexcept { return "Exception"; }

 private:
  std::string m_message;
};

// Declares an exception class with its system name: QUORVANE_EXCEPTION(EReadError, EStreamError).
// Base may be qualified (platform::Exception) where the macro is used outside the namespace.
#define QUORVANE_EXCEPTION(Name, Base)                                \
  class Name : public Base {                                          \
   public:                                                            \
    using BaseClass = Base;                                           \
    using BaseClass::BaseClass;                                       \
    const char* ClassName() const noexcept override { return #Name; } \
  }

QUORVANE_EXCEPTION(EStreamError, Exception);
QUORVANE_EXCEPTION(EReadError, EStreamError);
QUORVANE_EXCEPTION(EWriteError, EStreamError);
QUORVANE_EXCEPTION(EFOpenError, EStreamError);
QUORVANE_EXCEPTION(EConvertError, Exception);
QUORVANE_EXCEPTION(EOutOfMemory, Exception);
QUORVANE_EXCEPTION(EInvalidOperation, Exception);
QUORVANE_EXCEPTION(EAbort, Exception);
/// A checked typecast to a class the object is not of.
QUORVANE_EXCEPTION(EInvalidCast, Exception);

/// The framework's out-of-memory failure: EOutOfMemory with this text.
inline constexpr const char* kOutOfMemoryText = "Out of memory";
[[noreturn]] void OutOfMemoryError();

/// Fills each "%s" of a fixed text with the next argument, in order.
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace platform
