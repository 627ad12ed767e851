// Feeds arbitrary bytes to TPngReader the way the importer does: the header first, a picture
// larger than the harness allows refused before any pixel is read, then the pixels. A read
// either fails with TFileError or gives a picture whose pixel block matches its size and kind;
// an indexed picture then writes back and reads again unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "quorvane/platform/files/file_error.h"
#include "quorvane/platform/files/png_file.h"

using namespace quorvane;

namespace {
// Decoded pixels a picture may take here. Deflate lets a few kilobytes stand for hundreds of
// megabytes of pixels, which is the file's right; the callers bound the size from the header,
// and so does this harness, so that libFuzzer's block limit finds only what the reader adds.
constexpr uint64_t kMaxPixelBytes = 16u << 20;

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckPicture(const TPngImage& image, uint32_t width, uint32_t height, bool indexed) {
  Check(image.Width >= 0 && uint32_t(image.Width) == width);
  Check(image.Height >= 0 && uint32_t(image.Height) == height);
  Check(image.Indexed == indexed);
  const uint64_t pixelBytes = indexed ? 1 : 4;
  Check(image.Pixels.size() == uint64_t(width) * height * pixelBytes);
  if (!indexed) {
    Check(image.Palette.empty());
    return;
  }
  Check(!image.Palette.empty() && image.Palette.size() <= 256);
  // What the writer takes back: the same indexes and entries, the transparent ones included.
  const std::vector<uint8_t> again =
      EncodeIndexedPng(image.Width, image.Height, image.Pixels, image.Palette);
  const TPngImage reread = TPngReader(again, "again.png").Read();
  Check(reread.Pixels == image.Pixels && reread.Palette == image.Palette);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    TPngReader reader(std::span<const uint8_t>(data, size), "fuzz.png");
    const uint32_t width = reader.Width(), height = reader.Height();
    const bool indexed = reader.Indexed();
    Check(width > 0 && height > 0);
    if (uint64_t(width) * height * 4 > kMaxPixelBytes) return 0;
    CheckPicture(reader.Read(), width, height, indexed);
  } catch (const TFileError&) {
  }
  return 0;
}
