/// @file
/// TDGCAudio: the sound component as far as the screen relies on it. A form holding a screen
/// leaves the component's start-up to the screen, which runs it on every activation of the
/// form. This engine plays no sound: the start-up only records that it ran.
#pragma once

#include <cstdint>

#include "quorvane/platform/framework/classes.h"

namespace quorvane {

/// The sound component as far as the screen relies on it: a form holding a screen leaves its
/// start-up to the screen, which runs it on every activation of the form. It plays no sound.
class TDGCAudio : public platform::TComponent {
 public:
  QUORVANE_CLASS_NAME(TDGCAudio)

  /// A component owned by owner, not started.
  explicit TDGCAudio(platform::TComponent* owner) : TComponent(owner) {}

  /// The sound component's start-up, run by the screen on each activation of its form.
  void Startup() { ++m_startups; }
  /// How often the start-up ran.
  int32_t Startups() const { return m_startups; }

 private:
  int32_t m_startups = 0;
};

}  // namespace quorvane
