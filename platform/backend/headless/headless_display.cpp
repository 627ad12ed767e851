// The headless display: frame capture, virtual vertical blanks and the driver probe.
#include "platform/backend/headless/headless_display.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/framework/sysutils.h"

namespace platform {
namespace {

constexpr const char* kUnknownOperation = "Unknown display driver operation \"%s\"";
constexpr const char* kNoFrame = "The display has shown no frame yet";
constexpr const char* kCannotWriteFrame = "Cannot write the frame to \"%s\"";

// A unique_ptr does not call its deleter on null, so a failed fopen never reaches fclose.
struct TFileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// Writes rows of palette indexes as an 8-bit indexed PNG; false on any libpng or file error.
bool WriteIndexedPng(FILE* file, const THeadlessFrame& frame) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // One test covers both failures: info is also null when png is, and libpng accepts a null png
  // here.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // An error in a libpng call below jumps back here with a nonzero value, so this must come before
  // the first of them. The jump runs no destructors: keep objects that need one out of the rest of
  // this function.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(frame.Width), png_uint_32(frame.Height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  // The palette goes out in full, as pixels may hold any index from 0 to 255.
  for (int i = 0; i < 256; ++i)
    colours[i] = {frame.Palette[i].peRed, frame.Palette[i].peGreen, frame.Palette[i].peBlue};
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  // Rows are stored without padding: at a width of 320, row 2 starts at byte 640.
  for (int32_t y = 0; y < frame.Height; ++y)
    png_write_row(png, frame.Pixels.data() + size_t(y) * size_t(frame.Width));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// Only a reference is kept, so the clock must outlive the display.
THeadlessDisplay::THeadlessDisplay(TVirtualClock& clock) : m_clock(clock) {}

// Replaces any fault still pending for the operation; a count of 0 or less cancels it. With a
// count of 2, Enter returns code twice and then DD_OK again.
void THeadlessDisplay::FailNext(TDriverOperation operation, TDDResult code, int count) {
  std::lock_guard lock(m_mutex);
  m_faults[size_t(operation)] = {code, count > 0 ? count : 0};
}

void THeadlessDisplay::FailNext(std::string_view operationName, TDDResult code, int count) {
  const std::optional<TDriverOperation> operation = FindDriverOperation(operationName);
  if (!operation) throw EConvertError(FormatText(kUnknownOperation, {operationName}));
  // The other overload takes the lock; m_mutex is not recursive, so it must not be held here.
  FailNext(*operation, code, count);
}

void THeadlessDisplay::LoseSurfaces() { LoseAllSurfaces(); }

int THeadlessDisplay::Calls(TDriverOperation operation) const {
  std::lock_guard lock(m_mutex);
  return m_calls[size_t(operation)];
}

int THeadlessDisplay::Releases(uint32_t objectId) const {
  std::lock_guard lock(m_mutex);
  // Looks the id up without adding it: an object never released gives 0.
  const auto found = m_releases.find(objectId);
  return found == m_releases.end() ? 0 : found->second;
}

std::vector<TDisplayEvent> THeadlessDisplay::Events() const {
  std::lock_guard lock(m_mutex);
  // Returns a copy made under the lock, so a caller can walk it while the driver goes on
  // recording.
  return m_events;
}

std::vector<TPalette> THeadlessDisplay::PaletteSettings() const {
  std::vector<TPalette> settings;
  // Events locks and copies, so this loop needs no lock of its own.
  for (const TDisplayEvent& event : Events())
    if (event.Kind == TDisplayEventKind::PaletteSet) settings.push_back(event.Palette);
  return settings;
}

int THeadlessDisplay::VerticalBlanks() const {
  std::lock_guard lock(m_mutex);
  return int(m_verticalBlanks);
}

int THeadlessDisplay::Flips() const {
  int flips = 0;
  // The comparison adds 1 for a flip and 0 for anything else.
  for (const TDisplayEvent& event : Events()) flips += event.Kind == TDisplayEventKind::Flip;
  return flips;
}

// Pending faults, the frame, the mode and the counts of presents and vertical blanks stay as they
// are. WaitForVerticalBlank works out its steps from the blank count.
void THeadlessDisplay::ClearRecord() {
  std::lock_guard lock(m_mutex);
  m_events.clear();
  m_calls.fill(0);
  m_releases.clear();
}

bool THeadlessDisplay::ModeSet() const {
  std::lock_guard lock(m_mutex);
  return m_modeSet;
}

// Keeps the last mode's width after RestoreDisplayMode, which clears only the flag; ModeSet tells
// whether it still applies. The height behaves the same.
int32_t THeadlessDisplay::ModeWidth() const {
  std::lock_guard lock(m_mutex);
  return m_modeWidth;
}

int32_t THeadlessDisplay::ModeHeight() const {
  std::lock_guard lock(m_mutex);
  return m_modeHeight;
}

bool THeadlessDisplay::HasFrame() const {
  std::lock_guard lock(m_mutex);
  return m_hasFrame;
}

THeadlessFrame THeadlessDisplay::Frame() const {
  std::lock_guard lock(m_mutex);
  if (!m_hasFrame) throw EInvalidOperation(kNoFrame);
  return m_frame;
}

int THeadlessDisplay::Presents() const {
  std::lock_guard lock(m_mutex);
  return m_presents;
}

void THeadlessDisplay::WriteFrame(const std::string& fileName) const {
  // Works on a copy, so the lock is not held during the file writing. With no frame yet this
  // throws before the file is opened, and an existing file stays untouched.
  const THeadlessFrame frame = Frame();
  std::unique_ptr<FILE, TFileCloser> file(std::fopen(fileName.c_str(), "wb"));
  // The flush pushes out what stdio still buffers, so a write that fails only then is reported
  // too.
  if (!file || !WriteIndexedPng(file.get(), frame) || std::fflush(file.get()) != 0)
    throw EFOpenError(FormatText(kCannotWriteFrame, {fileName}));
}

void THeadlessDisplay::SetDisplayMode(int32_t width, int32_t height) {
  std::lock_guard lock(m_mutex);
  m_modeSet = true;
  m_modeWidth = width;
  m_modeHeight = height;
}

void THeadlessDisplay::RestoreDisplayMode() {
  std::lock_guard lock(m_mutex);
  m_modeSet = false;
}

// Packs the rows as it copies them. With a width of 320 and a pitch of 328, row 3 is read from
// byte 984 and stored at 960. The lock is held throughout, so Frame cannot return a half copied
// picture.
void THeadlessDisplay::Present(const uint8_t* pixels, int32_t width, int32_t height,
                               int32_t pitch, const TPalette& palette) {
  std::lock_guard lock(m_mutex);
  m_frame.Width = width;
  m_frame.Height = height;
  m_frame.Pixels.resize(size_t(width) * size_t(height));
  for (int32_t y = 0; y < height; ++y)
    std::copy_n(pixels + intptr_t(y) * pitch, width, m_frame.Pixels.data() + size_t(y) * size_t(width));
  m_frame.Palette = palette;
  m_hasFrame = true;
  ++m_presents;
}

// Moves the clock to the next refresh: n refreshes are exactly n / 60 s, the steps alternating
// between 16,666 and 16,667 microseconds.
void THeadlessDisplay::WaitForVerticalBlank() {
  std::lock_guard lock(m_mutex);
  // Each step is the difference of two rounded down totals, so the lost fractions do not add up:
  // the first three steps are 16,666, 16,667 and 16,667, together exactly 50,000.
  const int64_t before = m_verticalBlanks * 1'000'000 / RefreshesPerSecond;
  ++m_verticalBlanks;
  m_clock.Advance(m_verticalBlanks * 1'000'000 / RefreshesPerSecond - before);
}

TDDResult THeadlessDisplay::Enter(TDriverOperation operation) {
  std::lock_guard lock(m_mutex);
  // Counted before the fault is looked up, so calls made to fail are in Calls as well.
  ++m_calls[size_t(operation)];
  TFault& fault = m_faults[size_t(operation)];
  if (fault.Remaining == 0) return DD_OK;
  --fault.Remaining;
  return fault.Code;
}

void THeadlessDisplay::Released(uint32_t objectId) {
  std::lock_guard lock(m_mutex);
  // The first release of an id creates its entry at 0 before adding 1.
  ++m_releases[objectId];
}

void THeadlessDisplay::Record(TDisplayEventKind kind, const TPalette& palette) {
  std::lock_guard lock(m_mutex);
  m_events.push_back({kind, palette});
}

}  // namespace platform
