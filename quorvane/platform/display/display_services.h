/// @file
/// The display layer's slot for what it takes from the backend: where the driver shows its
/// picture (the display output) and the driver's probe. A backend fills this slot (TBackend
/// derives from TDisplayServices, and TBackendInstallation installs it here); while none is
/// installed, the null services stand in: an output that shows nothing and never waits, and
/// a probe that fails nothing and records nothing.
///
/// A new backend overrides DisplayOutput; DriverProbe defaults to the null probe, which leaves
/// the driver unobserved. A device object takes both once, when DirectDrawCreate makes it, and
/// talks to those for its whole life: the services must outlive every driver object made
/// while they are installed.
#pragma once

#include "quorvane/platform/display/display_output.h"
#include "quorvane/platform/display/driver_probe.h"

namespace quorvane {
inline namespace platform {

/// What the display layer takes from the backend: the display output and the driver's probe.
/// TBackend derives from it.
class TDisplayServices {
 public:
  /// The services are installed by reference: they outlive their installation.
  virtual ~TDisplayServices() = default;
  /// Where the driver shows its picture.
  virtual TDisplayOutput& DisplayOutput() = 0;
  /// What the driver asks before and tells after each operation: the null probe unless the
  /// backend injects faults or keeps records (the headless one).
  virtual TDriverProbe& DriverProbe();
};

/// The output that shows nothing and never waits, for backends that have no output.
TDisplayOutput& NullDisplayOutput();
/// The probe that fails nothing and records nothing, for backends that observe no driver.
TDriverProbe& NullDriverProbe();

/// The installed display services, or the null services while none are.
TDisplayServices& DisplayServices();

/// For the backend installation only: makes services the installed ones (nullptr: the null
/// services) and returns those installed before.
TDisplayServices* ExchangeDisplayServices(TDisplayServices* services);

}  // namespace platform
}  // namespace quorvane
