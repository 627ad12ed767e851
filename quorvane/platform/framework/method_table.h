// The methods a root component offers to stored descriptions, by name: a form lists its
// event handlers once, and FindMethod hands them out bound to the form.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>

#include "quorvane/platform/framework/events.h"

namespace quorvane {
inline namespace platform {

template <class T>
class TMethodTable {
 public:
  template <class R, class... Args>
  TMethodTable& Add(const std::string& name, R (T::*method)(Args...)) {
    m_methods[name] = [method, name](T* self) { return std::any(MakeEvent(self, method, name)); };
    return *this;
  }
  // The method bound to self, or an empty any.
  std::any Find(T* self, const std::string& name) const {
    auto it = m_methods.find(name);
    return it == m_methods.end() ? std::any() : it->second(self);
  }

 private:
  std::map<std::string, std::function<std::any(T*)>> m_methods;
};

}  // namespace platform
}  // namespace quorvane
