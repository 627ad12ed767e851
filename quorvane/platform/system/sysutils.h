/// @file
/// The exception classes of the framework. Every failure the system reports is one of these,
/// carrying its fixed English text.
#pragma once

#include <exception>
#include <string>

namespace quorvane {
inline namespace platform {

/// The base of every failure the system reports: an exception carrying its fixed English text.
/// Catch it (by const reference) around whatever calls the engine; ClassName names the class
/// as reports show it.
class Exception : public std::exception {
 public:
  /// An exception with message as its text.
  explicit Exception(std::string message) : m_message(std::move(message)) {}
  /// The message, for code that catches std::exception.
  const char* what() const noexcept override { return m_message.c_str(); }
  /// The message.
  const std::string& Message() const noexcept { return m_message; }
  /// The class name as the system's reports show it ("EReadError").
  virtual const char* ClassName() const noexcept { return "Exception"; }
  /// What is known beyond the fixed text, for a reader: why a file could not be opened, which
  /// file a read failed in. Empty where nothing more is known.
  const std::string& Detail() const noexcept { return m_detail; }
  /// Sets Detail: code that knows more adds it before passing the exception on.
  void SetDetail(std::string detail) { m_detail = std::move(detail); }
  /// What a failure line shows: the message, then the detail in parentheses where there is one.
  std::string FullText() const {
    return m_detail.empty() ? m_message : m_message + " (" + m_detail + ")";
  }

 private:
  std::string m_message;
  std::string m_detail;
};

/// Declares an exception class with its system name: QUORVANE_EXCEPTION(EReadError, EStreamError).
/// Base may be qualified (platform::Exception) where the macro is used outside the namespace.
#define QUORVANE_EXCEPTION(Name, Base)                                \
  class Name : public Base {                                          \
   public:                                                            \
    using BaseClass = Base;                                           \
    using BaseClass::BaseClass;                                       \
    const char* ClassName() const noexcept override { return #Name; } \
  }

/// A stream failed: the base of the three below.
QUORVANE_EXCEPTION(EStreamError, Exception);
/// A read found fewer bytes than it needed, or bytes that mean nothing.
QUORVANE_EXCEPTION(EReadError, EStreamError);
/// A write could not store every byte.
QUORVANE_EXCEPTION(EWriteError, EStreamError);
/// A file could not be opened.
QUORVANE_EXCEPTION(EFOpenError, EStreamError);
/// A value could not be converted or assigned ("Cannot assign a X to a Y").
QUORVANE_EXCEPTION(EConvertError, Exception);
/// The heap could not meet a request ("Out of memory").
QUORVANE_EXCEPTION(EOutOfMemory, Exception);
/// The system has no room for what was asked of it, other than memory: a thread, for one.
QUORVANE_EXCEPTION(EOutOfResources, Exception);
/// A call was made in a state that does not allow it.
QUORVANE_EXCEPTION(EInvalidOperation, Exception);
/// The silent exception: it ends what raised it and is reported nowhere.
QUORVANE_EXCEPTION(EAbort, Exception);
/// A checked typecast to a class the object is not of.
QUORVANE_EXCEPTION(EInvalidCast, Exception);

/// The framework's out-of-memory failure: EOutOfMemory with this text.
inline constexpr const char* kOutOfMemoryText = "Out of memory";
/// Raises EOutOfMemory "Out of memory".
[[noreturn]] void OutOfMemoryError();

/// Fills each "%s" of a fixed text with the next argument, in order.
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace platform
}  // namespace quorvane
