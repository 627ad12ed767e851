// The "IL10" layout: all integers 32-bit little-endian, rows top first.
#include "tools/art/library_writer.h"

#include <fstream>
#include <stdexcept>

#include "engine/imagelib/image_format.h"

namespace art {
namespace {

void PutInt32(std::vector<uint8_t>& out, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutHeader(std::vector<uint8_t>& out, const TPalette& palette, int32_t count) {
  for (char c : std::string("IL10")) out.push_back(static_cast<uint8_t>(c));
  PutInt32(out, count);
  PutInt32(out, 0);
  for (const TColour& c : palette) {
    out.insert(out.end(), {c.r, c.g, c.b, 1});
  }
}

void PutPicture(std::vector<uint8_t>& out, const TNamedPicture& picture) {
  const TIndexedImage& image = *picture.image;
  if (picture.name.size() > 11)
    throw std::runtime_error("picture name longer than 11 characters: " + picture.name);
  PutInt32(out, image.width);
  PutInt32(out, image.height);
  out.push_back(static_cast<uint8_t>(picture.name.size()));
  std::string name = picture.name;
  name.resize(11, '\0');
  for (char c : name) out.push_back(static_cast<uint8_t>(c));
  const int32_t stride = RowStride(image.width);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) out.push_back(image.At(x, y));
    for (int x = image.width; x < stride; ++x) out.push_back(0);
  }
}

}  // namespace

std::vector<uint8_t> BuildLibrary(const TPalette& palette,
                                  const std::vector<TNamedPicture>& pictures) {
  std::vector<uint8_t> out;
  PutHeader(out, palette, static_cast<int32_t>(pictures.size()));
  for (const TNamedPicture& p : pictures) PutPicture(out, p);
  return out;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace art
