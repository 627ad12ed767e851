/// @file
/// ShowMessage: a plain message box with an OK button, as the framework offers it.
#pragma once

#include <string>

namespace quorvane {
inline namespace platform {

/// Shows text in a box titled with the application's title through the backend and returns
/// once the user dismissed it; without a backend, standard error has it.
void ShowMessage(const std::string& text);

}  // namespace platform
}  // namespace quorvane
