// The headless display output: frame capture and virtual vertical blanks.
#include "platform/backend/headless/headless_output.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/system/sysutils.h"

namespace platform {
namespace {

constexpr const char* kNoFrame = "The display has shown no frame yet";
constexpr const char* kCannotWriteFrame = "Cannot write the frame to \"%s\"";

struct TFileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// Writes rows of palette indexes as an 8-bit indexed PNG; false on any libpng or file error.
bool WriteIndexedPng(FILE* file, const THeadlessFrame& frame) {
  // With no error handlers given, libpng uses its own, which end in a jump to the setjmp point
  // below.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Has to be set before png_init_io and the calls after it, whose errors land here. No object
  // with a destructor may be created further down, as the jump would skip it.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(frame.Width), png_uint_32(frame.Height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // A plain array, which the jump can leave without cleanup.
  png_color colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = {frame.Palette[i].peRed, frame.Palette[i].peGreen, frame.Palette[i].peBlue};
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  for (int32_t y = 0; y < frame.Height; ++y)
    png_write_row(png, frame.Pixels.data() + size_t(y) * size_t(frame.Width));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// Returns flag, width and height together under one lock, so they belong to the same mode.
THeadlessMode THeadlessOutput::Mode() const {
  std::lock_guard lock(m_mutex);
  return m_mode;
}

THeadlessFrame THeadlessOutput::Frame() const {
  std::lock_guard lock(m_mutex);
  // The count of presents doubles as the sign that a frame exists.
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
  // Frame locks for itself and throws before the file is opened, so asking too early creates or
  // empties no file.
  const THeadlessFrame frame = Frame();
  std::unique_ptr<FILE, TFileCloser> file(std::fopen(fileName.c_str(), "wb"));
  // Checked left to right: a failed open stops before the PNG writer, and a failed writer before
  // the flush that forces out buffered bytes.
  if (!file || !WriteIndexedPng(file.get(), frame) || std::fflush(file.get()) != 0)
    throw EFOpenError(FormatText(kCannotWriteFrame, {fileName}));
}

void THeadlessOutput::SetDisplayMode(int32_t width, int32_t height) {
  std::lock_guard lock(m_mutex);
  m_mode = {.Set = true, .Width = width, .Height = height};
}

void THeadlessOutput::RestoreDisplayMode() {
  std::lock_guard lock(m_mutex);
  // Width and Height keep the last mode's values; only Set says whether they are in force.
  m_mode.Set = false;
}

void THeadlessOutput::Present(const uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
                              const TPalette& palette) {
  std::lock_guard lock(m_mutex);
  m_frame.Width = width;
  m_frame.Height = height;
  // Sized for width times height without the source's padding, so the copy must step by pitch on
  // one side and by width on the other.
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
  // Steps come from running totals, not a fixed length: blank 2 moves from 16,666 to 33,333, a
  // step of 16,667, and blank 60 ends on 1,000,000 exactly.
  const int64_t before = m_verticalBlanks * 1'000'000 / RefreshesPerSecond;
  ++m_verticalBlanks;
  m_clock.Advance(m_verticalBlanks * 1'000'000 / RefreshesPerSecond - before);
}

}  // namespace platform
