/// @file
/// Published properties: the properties a class offers to stored descriptions by name. Each
/// class lists its own in DefinePublished with the typed builders below; the reader and the
/// writer see only TPropInfo.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quorvane/platform/framework/events.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
inline namespace platform {

class TPersistent;
class TComponent;

/// The kinds of published property.
enum class TPropKind { Integer, String, Enumeration, Set, Boolean, Component, Event, Object };

/// One published property: its name, its kind, and how to get and set it on an object of its
/// class.
struct TPropInfo {
  std::string Name;                     ///< the name stored descriptions use
  TPropKind Kind = TPropKind::Integer;  ///< what it holds
  /// Identifiers of an enumeration's values or a set's elements, in ordinal order.
  std::vector<std::string> Identifiers;
  /// Named values of an integer (colour names): written by name, read by name or number.
  std::vector<std::pair<std::string, int64_t>> Constants;
  /// Integer, enumeration and Boolean values equal to the default are not written.
  std::optional<int64_t> Default;

  /// The getter and setter of an Integer, Enumeration (ordinal), Set (bit per element) or
  /// Boolean (0 or 1).
  ///@{
  std::function<int64_t(TPersistent&)> GetOrdinal;
  std::function<void(TPersistent&, int64_t)> SetOrdinal;
  ///@}
  /// The getter and setter of a String property.
  ///@{
  std::function<std::string(TPersistent&)> GetString;
  std::function<void(TPersistent&, const std::string&)> SetString;
  ///@}
  /// The getter and setter of a Component reference.
  ///@{
  std::function<TComponent*(TPersistent&)> GetComponent;
  std::function<void(TPersistent&, TComponent*)> SetComponent;
  ///@}
  /// Event: the bound method's name when the root is its receiver, else empty; binding looks
  /// the method up in root.
  ///@{
  std::function<std::string(TPersistent&, const TComponent* root)> GetMethodName;
  std::function<void(TPersistent&, TComponent& root, const std::string&)> BindMethod;
  ///@}
  /// Object: a persistent sub-object whose own properties are stored under "Name.".
  std::function<TPersistent*(TPersistent&)> GetObject;

  /// The ordinal of identifier among Identifiers (an exact match), or -1.
  int IdentifierIndex(const std::string& identifier) const;
};

/// The published properties of a class, base class first, as DefinePublished lists them.
class TPropList {
 public:
  /// Every property, in the order added.
  const std::vector<TPropInfo>& Items() const { return m_items; }
  /// The property named exactly name, or null.
  const TPropInfo* Find(const std::string& name) const;
  /// Adds a property made by hand.
  void Add(TPropInfo info) { m_items.push_back(std::move(info)); }
  /// The property added last, to refine what a builder made.
  TPropInfo& Last() { return m_items.back(); }

  /// An integer read and written through get and set; a value equal to defaultValue is not
  /// written.
  ///@{
  template <class T>
  void Integer(std::string name, std::function<int64_t(T&)> get,
               std::function<void(T&, int64_t)> set,
               std::optional<int64_t> defaultValue = std::nullopt);
  ///@}
  /// A Boolean read and written through get and set; a value equal to defaultValue is not
  /// written.
  ///@{
  template <class T>
  void Boolean(std::string name, std::function<bool(T&)> get, std::function<void(T&, bool)> set,
               std::optional<bool> defaultValue = std::nullopt);
  ///@}
  /// A string read and written through get and set.
  ///@{
  template <class T>
  void String(std::string name, std::function<std::string(T&)> get,
              std::function<void(T&, const std::string&)> set);
  ///@}
  /// Enumeration of identifiers in ordinal order, read and written as an ordinal.
  ///@{
  template <class T>
  void Enumeration(std::string name, std::vector<std::string> identifiers,
                   std::function<int64_t(T&)> get, std::function<void(T&, int64_t)> set,
                   std::optional<int64_t> defaultValue = std::nullopt);
  ///@}
  /// Set of identifiers, read and written as a bit mask (bit n for identifier n).
  ///@{
  template <class T>
  void Set(std::string name, std::vector<std::string> identifiers, std::function<int64_t(T&)> get,
           std::function<void(T&, int64_t)> set,
           std::optional<int64_t> defaultValue = std::nullopt);
  ///@}
  /// A reference to another component, stored by its name.
  ///@{
  template <class T>
  void Component(std::string name, std::function<TComponent*(T&)> get,
                 std::function<void(T&, TComponent*)> set);
  ///@}
  /// An event member, stored as the name of a method of the root component; binding a
  /// method of another signature raises EReadError "Method M does not fit event E".
  ///@{
  template <class T, class Signature>
  void Event(std::string name, TEvent<Signature> T::*member);
  ///@}
  /// An event behind accessors, for a component that guards its event against the threads
  /// that call it.
  ///@{
  template <class T, class Signature>
  void Event(std::string name, std::function<TEvent<Signature>(T&)> get,
             std::function<void(T&, const TEvent<Signature>&)> set);
  ///@}
  /// A persistent sub-object owned by the object, whose own properties are stored under
  /// "Name.".
  ///@{
  template <class T>
  void Object(std::string name, std::function<TPersistent*(T&)> get);
  ///@}

 private:
  std::vector<TPropInfo> m_items;
};

/// The class of the object a property is applied to; a mismatch is a programming error.
///@{
template <class T>
T& PropertyOwner(TPersistent& object) {
  return dynamic_cast<T&>(object);
}
///@}

template <class T>
void TPropList::Integer(std::string name, std::function<int64_t(T&)> get,
                        std::function<void(T&, int64_t)> set, std::optional<int64_t> defaultValue) {
  TPropInfo info;
  info.Name = std::move(name);
  info.Kind = TPropKind::Integer;
  info.Default = defaultValue;
  info.GetOrdinal = [get](TPersistent& o) { return get(PropertyOwner<T>(o)); };
  info.SetOrdinal = [set](TPersistent& o, int64_t v) { set(PropertyOwner<T>(o), v); };
  Add(std::move(info));
}

template <class T>
void TPropList::Boolean(std::string name, std::function<bool(T&)> get,
                        std::function<void(T&, bool)> set, std::optional<bool> defaultValue) {
  TPropInfo info;
  info.Name = std::move(name);
  info.Kind = TPropKind::Boolean;
  info.Identifiers = {"False", "True"};
  if (defaultValue) info.Default = *defaultValue ? 1 : 0;
  info.GetOrdinal = [get](TPersistent& o) -> int64_t { return get(PropertyOwner<T>(o)) ? 1 : 0; };
  info.SetOrdinal = [set](TPersistent& o, int64_t v) { set(PropertyOwner<T>(o), v != 0); };
  Add(std::move(info));
}

template <class T>
void TPropList::String(std::string name, std::function<std::string(T&)> get,
                       std::function<void(T&, const std::string&)> set) {
  TPropInfo info;
  info.Name = std::move(name);
  info.Kind = TPropKind::String;
  info.GetString = [get](TPersistent& o) { return get(PropertyOwner<T>(o)); };
  info.SetString = [set](TPersistent& o, const std::string& v) { set(PropertyOwner<T>(o), v); };
  Add(std::move(info));
}

template <class T>
void TPropList::Enumeration(std::string name, std::vector<std::string> identifiers,
                            std::function<int64_t(T&)> get, std::function<void(T&, int64_t)> set,
                            std::optional<int64_t> defaultValue) {
  TPropInfo info;
  info.Name = std::move(name);
  info.Kind = TPropKind::Enumeration;
  info.Identifiers = std::move(identifiers);
  info.Default = defaultValue;
  info.GetOrdinal = [get](TPersistent& o) { return get(PropertyOwner<T>(o)); };
  info.SetOrdinal = [set](TPersistent& o, int64_t v) { set(PropertyOwner<T>(o), v); };
  Add(std::move(info));
}

template <class T>
void TPropList::Set(std::string name, std::vector<std::string> identifiers,
                    std::function<int64_t(T&)> get, std::function<void(T&, int64_t)> set,
                    std::optional<int64_t> defaultValue) {
  Enumeration<T>(std::move(name), std::move(identifiers), std::move(get), std::move(set),
                 defaultValue);
  m_items.back().Kind = TPropKind::Set;
}

template <class T>
void TPropList::Component(std::string name, std::function<TComponent*(T&)> get,
                          std::function<void(T&, TComponent*)> set) {
  TPropInfo info;
  info.Name = std::move(name);
  info.Kind = TPropKind::Component;
  info.GetComponent = [get](TPersistent& o) { return get(PropertyOwner<T>(o)); };
  info.SetComponent = [set](TPersistent& o, TComponent* v) { set(PropertyOwner<T>(o), v); };
  Add(std::move(info));
}

/// Defined in classes.h's companion: looking a method up needs TComponent.
std::any FindRootMethod(TComponent& root, const std::string& methodName);

template <class T, class Signature>
void TPropList::Event(std::string name, TEvent<Signature> T::*member) {
  Event<T, Signature>(
      std::move(name), [member](T& o) { return o.*member; },
      [member](T& o, const TEvent<Signature>& event) { o.*member = event; });
}

template <class T, class Signature>
void TPropList::Event(std::string name, std::function<TEvent<Signature>(T&)> get,
                      std::function<void(T&, const TEvent<Signature>&)> set) {
  TPropInfo info;
  info.Name = name;
  info.Kind = TPropKind::Event;
  info.GetMethodName = [get](TPersistent& o, const TComponent* root) -> std::string {
    const TEvent<Signature> event = get(PropertyOwner<T>(o));
    return event && event.Receiver() == static_cast<const void*>(root) ? event.MethodName()
                                                                       : std::string();
  };
  info.BindMethod = [set, name](TPersistent& o, TComponent& root, const std::string& methodName) {
    std::any method = FindRootMethod(root, methodName);
    auto* event = std::any_cast<TEvent<Signature>>(&method);
    if (event == nullptr) {
      throw EReadError("Method " + methodName + " does not fit event " + name);
    }
    set(PropertyOwner<T>(o), *event);
  };
  Add(std::move(info));
}

template <class T>
void TPropList::Object(std::string name, std::function<TPersistent*(T&)> get) {
  TPropInfo info;
  info.Name = std::move(name);
  info.Kind = TPropKind::Object;
  info.GetObject = [get](TPersistent& o) { return get(PropertyOwner<T>(o)); };
  Add(std::move(info));
}

}  // namespace platform
}  // namespace quorvane
