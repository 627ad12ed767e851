// The few JSON lines the replay prints.
#pragma once

#include <string>

namespace replay {

// A JSON string literal of text.
std::string JsonString(const std::string& text);

}  // namespace replay
