/// @file
/// The display layer's slot for what it takes from the backend: where the driver shows its
/// picture (the display output) and the driver's probe. A backend fills this slot (TBackend
/// derives from TDisplayServices, and TBackendInstallation installs it here); while none is
/// installed, the null services stand in: an output that shows nothing and never waits, and
/// a probe that fails nothing and records nothing.
//
/// A new backend overrides DisplayOutput; DriverProbe defaults to the null probe, which leaves
/// the driver unobserved. A device object takes both once, when DirectDrawCreate makes it, and
/// talks to those for its whole life: the services must outlive every driver object made
/// while they are installed.
#pragma once

#include "platform/display/display_output.h"
#include "platform/display/driver_probe.h"

namespace platform {

class TDisplayServices {
 public:
  virtual ~TDisplayServices() = default;

  virtual TDisplayOutput& DisplayOutput() = 0;
  virtual TDriverProbe& DriverProbe();
};

/// The null objects, for backends that have no output or observe no driver.
TDisplayOutput& NullDisplayOutput();
TDriverProbe& NullDriverProbe();

/// The installed display services, or the null services while none are.
TDisplayServices& DisplayServices();

/// For the backend installation only: makes services the installed ones (nullptr: the null
/// services) and returns those installed before.
TDisplayServices* ExchangeDisplayServices(TDisplayServices* services);

}  // namespace platform
