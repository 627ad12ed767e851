/*
 * Passes a message for the user to whichever backend is installed when it is called.
 */
#include "platform/framework/dialogs.h"

#include "platform/framework/application.h"
#include "platform/framework/backend.h"

namespace platform {

void ShowMessage(const std::string& text) {
  Backend().ShowMessageBox(Application != nullptr ? Application->Title() : "", text);
}

}  // namespace platform
