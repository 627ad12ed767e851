// Palette entries, read and written in ranges.
#include "quorvane/platform/display/soft_palette.h"

#include <algorithm>

namespace quorvane {
// Keeps one palette's entries and copies ranges of them out to callers or in from them. Both calls
// first pass m_state->Enter, which can force a result before the arguments are looked at, then
// share one range check.
inline namespace platform {
namespace {

bool ValidRange(uint32_t flags, uint32_t start, uint32_t count, const void* entries) {
  // The order matters: start <= 256 keeps the unsigned 256 - start from wrapping, and no start +
  // count is formed that could overflow. Start 250 takes up to 6 entries; start 256 only a count
  // of 0.
  return flags == 0 && entries != nullptr && start <= 256 && count <= 256 - start;
}

}  // namespace

TSoftPalette::TSoftPalette(std::shared_ptr<TDisplayState> state, const TPaletteEntry* entries)
    : TRefCounted(std::move(state)) {
  std::copy_n(entries, m_entries.size(), m_entries.begin());
}

TDDResult TSoftPalette::GetEntries(uint32_t flags, uint32_t start, uint32_t count,
                                   TPaletteEntry* entries) {
  if (TDDResult forced = m_state->Enter(TDriverOperation::GetEntries)) return forced;
  if (!ValidRange(flags, start, count, entries)) return DDERR_INVALIDPARAMS;
  std::copy_n(m_entries.begin() + start, count, entries);
  return DD_OK;
}

TDDResult TSoftPalette::SetEntries(uint32_t flags, uint32_t start, uint32_t count,
                                   const TPaletteEntry* entries) {
  if (TDDResult forced = m_state->Enter(TDriverOperation::SetEntries)) return forced;
  if (!ValidRange(flags, start, count, entries)) return DDERR_INVALIDPARAMS;
  std::copy_n(entries, count, m_entries.begin() + start);
  // Changing a palette that is not the display's needs neither an event nor a redraw.
  if (m_state->IsDisplayPalette(m_entries)) {
    m_state->Record(TDisplayEventKind::PaletteSet);
    m_state->Present();
  }
  return DD_OK;
}

}  // namespace platform
}  // namespace quorvane
