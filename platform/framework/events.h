/// @file
/// Events: a callback bound to a receiver, as the framework's method references are. An event
/// remembers the method's name so that stored descriptions can write it back.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace platform {

class TObject;

template <class Signature>
class TEvent;

template <class R, class... Args>
class TEvent<R(Args...)> {
 public:
  using Code = std::function<R(Args...)>;

  TEvent() = default;
  TEvent(Code code, const void* receiver, std::string methodName)
      : m_code(std::move(code)), m_receiver(receiver), m_methodName(std::move(methodName)) {}

  explicit operator bool() const { return static_cast<bool>(m_code); }
  R operator()(Args... args) const { return m_code(std::forward<Args>(args)...); }

  const void* Receiver() const { return m_receiver; }
  const std::string& MethodName() const { return m_methodName; }
  /// Clears code and receiver.
  void Clear() { *this = TEvent(); }

 private:
  Code m_code;
  const void* m_receiver = nullptr;
  std::string m_methodName;
};

/// Binds a member function of receiver: MakeEvent(this, &TForm1::FormActivate, "FormActivate").
template <class T, class R, class... Args>
TEvent<R(Args...)> MakeEvent(T* receiver, R (T::*method)(Args...), std::string methodName) {
  return TEvent<R(Args...)>(
      [receiver, method](Args... args) -> R {
        return (receiver->*method)(std::forward<Args>(args)...);
      },
      receiver, std::move(methodName));
}

using TNotifyEvent = TEvent<void(TObject* Sender)>;

}  // namespace platform
