/// @file
/// Events: a callback bound to a receiver, as the framework's method references are. An event
/// remembers the method's name so that stored descriptions can write it back.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace quorvane {
inline namespace platform {

class TObject;

template <class Signature>
class TEvent;

/// An event property: the handler a component calls (OnFlip, OnKeyDown...), with the object
/// it belongs to and the method's name, which stored descriptions write. Empty by default;
/// make one with MakeEvent.
template <class R, class... Args>
class TEvent<R(Args...)> {
 public:
  /// The handler's code.
  using Code = std::function<R(Args...)>;

  /// An empty event.
  TEvent() = default;
  /// An event calling code, bound to receiver's method methodName.
  TEvent(Code code, const void* receiver, std::string methodName)
      : m_code(std::move(code)), m_receiver(receiver), m_methodName(std::move(methodName)) {}

  /// Whether a handler is set.
  explicit operator bool() const { return static_cast<bool>(m_code); }
  /// Calls the handler, which must be set; what it raises passes through.
  R operator()(Args... args) const { return m_code(std::forward<Args>(args)...); }

  /// The object whose method the handler calls, or null.
  const void* Receiver() const { return m_receiver; }
  /// The method's name, as stored descriptions write it.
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

/// The plain event: the handler is told only which object calls it.
using TNotifyEvent = TEvent<void(TObject* Sender)>;

}  // namespace platform
}  // namespace quorvane
