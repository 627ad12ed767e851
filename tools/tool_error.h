// The one failure of the tools' own work (quorvane-iml, quorvane-art): a message for the user,
// which RunMain prints once as "PROGRAM: message", with exit status 1.
#pragma once

#include "quorvane/platform/system/sysutils.h"

namespace tools {

QUORVANE_EXCEPTION(TToolError, quorvane::Exception);

}  // namespace tools
