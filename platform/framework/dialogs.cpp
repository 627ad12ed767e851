#include "platform/framework/dialogs.h"

#include "platform/framework/backend.h"

namespace platform {

void ShowMessage(const std::string& text) { Backend().ShowMessageBox(text); }

}  // namespace platform
