/*
 * Forwards each beep to the system services, whatever its type.
 */
#include "platform/system/beep.h"

#include "platform/system/system_services.h"

namespace platform {

void MessageBeep(unsigned) { SystemServices().Beep(); }

}  // namespace platform
