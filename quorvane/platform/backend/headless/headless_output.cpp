// The headless display output: frame capture and virtual vertical blanks.
#include "quorvane/platform/backend/headless/headless_output.h"

#include <algorithm>

#include "quorvane/platform/files/file_error.h"
#include "quorvane/platform/files/png_file.h"
#include "quorvane/platform/files/staged_file.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
inline namespace platform {
namespace {

constexpr const char* kNoFrame = "The display has shown no frame yet";
constexpr const char* kCannotWriteFrame = "Cannot write the frame to \"%s\": %s";

}  // namespace

THeadlessMode THeadlessOutput::Mode() const {
  std::lock_guard lock(m_mutex);
  return m_mode;
}

THeadlessFrame THeadlessOutput::Frame() const {
  std::lock_guard lock(m_mutex);
  if (m_presents == 0) throw EInvalidOperation(kNoFrame);
  return m_frame;
}

int THeadlessOutput::Presents() const {
  std::lock_guard lock(m_mutex);
  return m_presents;
}

int THeadlessOutput::VerticalBlanks() const {
  std::lock_guard lock(m_mutex);
  return int(m_verticalBlanks);
}

void THeadlessOutput::WriteFrame(const std::string& fileName) const {
  const THeadlessFrame frame = Frame();
  // Written whole beside the path and renamed over it: a link at the path is replaced, never
  // written through, and a failed write leaves what was there.
  try {
    WriteFileAtomically(fileName, EncodeIndexedPng(frame.Width, frame.Height, frame.Pixels,
                                                   PngPalette(frame.Palette, false)));
  } catch (const TFileError& e) {
    throw EFOpenError(FormatText(kCannotWriteFrame, {fileName, e.Reason()}));
  }
}

void THeadlessOutput::SetDisplayMode(int32_t width, int32_t height) {
  std::lock_guard lock(m_mutex);
  m_mode = {.Set = true, .Width = width, .Height = height};
}

void THeadlessOutput::RestoreDisplayMode() {
  std::lock_guard lock(m_mutex);
  m_mode.Set = false;
}

void THeadlessOutput::Present(const uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
                              const TPalette& palette) {
  std::lock_guard lock(m_mutex);
  m_frame.Width = width;
  m_frame.Height = height;
  m_frame.Pixels.resize(size_t(width) * size_t(height));
  for (int32_t y = 0; y < height; ++y)
    std::copy_n(pixels + intptr_t(y) * pitch, width,
                m_frame.Pixels.data() + size_t(y) * size_t(width));
  m_frame.Palette = palette;
  ++m_presents;
}

// Moves the clock to the next refresh: n refreshes are exactly n / 60 s, the steps alternating
// between 16,666 and 16,667 microseconds.
void THeadlessOutput::WaitForVerticalBlank() {
  std::lock_guard lock(m_mutex);
  const int64_t before = m_verticalBlanks * 1'000'000 / RefreshesPerSecond;
  ++m_verticalBlanks;
  m_clock.Advance(m_verticalBlanks * 1'000'000 / RefreshesPerSecond - before);
}

}  // namespace platform
}  // namespace quorvane
