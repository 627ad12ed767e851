/*
 * Maps names to views of the registered bytes, which are not copied and must therefore outlive
 * their use.
 */
#include "platform/framework/resources.h"

#include <map>

#include "platform/framework/sysutils.h"

namespace platform {

namespace {
// Built on first call, so static registrations in any file find it ready.
std::map<std::string, std::span<const uint8_t>>& Registry() {
  static std::map<std::string, std::span<const uint8_t>> registry;
  return registry;
}
}  // namespace

TResourceRegistration::TResourceRegistration(const char* name, const uint8_t* begin, const uint8_t* end) {
  // A repeated name replaces the earlier bytes.
  Registry()[name] = std::span<const uint8_t>(begin, end);
}

std::span<const uint8_t> FindResource(const std::string& name) {
  auto it = Registry().find(name);
  if (it == Registry().end()) throw EReadError("Resource " + name + " not found");
  return it->second;
}

}  // namespace platform
