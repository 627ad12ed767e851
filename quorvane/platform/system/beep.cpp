/*
 * Forwards a beep request to the system services, whatever its type.
 */
#include "quorvane/platform/system/beep.h"

#include "quorvane/platform/system/system_services.h"

namespace quorvane {
inline namespace platform {

void MessageBeep(unsigned) { SystemServices().Beep(); }

}  // namespace platform
}  // namespace quorvane
