#include "platform/system/beep.h"

#include "platform/framework/backend.h"

namespace platform {

void MessageBeep(unsigned) { Backend().Beep(); }

}  // namespace platform
