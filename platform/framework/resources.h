// Bytes built into the program (the asset, the form's stored description), found by name.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Throws EReadError naming the resource when no resource of that name was built in.
std::span<const uint8_t> FindResource(const std::string& name);

// Made by the build for each embedded file (cmake/QuorvaneEmbed.cmake).
struct TResourceRegistration {
  TResourceRegistration(const char* name, const uint8_t* begin, const uint8_t* end);
};

}  // namespace platform
