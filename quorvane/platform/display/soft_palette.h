// The software driver's palette: 256 entries, every one settable. It is the display's while it
// is attached to the primary; then every change of its entries is shown at once.
#pragma once

#include "quorvane/platform/display/soft_objects.h"

namespace quorvane {
inline namespace platform {

class TSoftPalette final : public TRefCounted<IDirectDrawPalette> {
 public:
  TSoftPalette(std::shared_ptr<TDisplayState> state, const TPaletteEntry* entries);

  TDDResult GetEntries(uint32_t flags, uint32_t start, uint32_t count,
                       TPaletteEntry* entries) override;
  TDDResult SetEntries(uint32_t flags, uint32_t start, uint32_t count,
                       const TPaletteEntry* entries) override;

  const TPalette& Entries() const { return m_entries; }

 private:
  ~TSoftPalette() override = default;

  TPalette m_entries{};
};

}  // namespace platform
}  // namespace quorvane
