/*
 * Shows a text in the backend's message box under the application's title, or an empty one while
 * Application is null.
 */
#include "quorvane/platform/framework/dialogs.h"

#include "quorvane/platform/framework/application.h"
#include "quorvane/platform/framework/backend.h"

namespace quorvane {
inline namespace platform {

void ShowMessage(const std::string& text) {
  Backend().ShowMessageBox(Application != nullptr ? Application->Title() : "", text);
}

}  // namespace platform
}  // namespace quorvane
