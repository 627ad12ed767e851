#include "platform/framework/dialogs.h"

#include <cstdio>

#include "platform/framework/backend.h"

namespace platform {

void ShowMessage(const std::string& text) {
  if (Backend() != nullptr) {
    Backend()->ShowMessageBox(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

}  // namespace platform
