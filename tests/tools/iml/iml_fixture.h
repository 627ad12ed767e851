// Shared by the quorvane-iml tests: a scratch folder per test, running the tool in process,
// files in and out, and the PNGs a paint program might hand back.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "quorvane/engine/imagelib/image_set.h"
#include "tests/support/scratch_folder.h"
#include "tools/iml/file_io.h"
#include "tools/iml/iml_commands.h"

// PNGs forged byte by byte, for files no paint program would make.
inline void PutChunk(std::vector<uint8_t>& png, const char* type,
                     const std::vector<uint8_t>& data) {
  const uint32_t size = uint32_t(data.size());
  for (int shift = 24; shift >= 0; shift -= 8) png.push_back(uint8_t(size >> shift));
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  const uint32_t crc = uint32_t(::crc32(0, png.data() + start, uInt(png.size() - start)));
  for (int shift = 24; shift >= 0; shift -= 8) png.push_back(uint8_t(crc >> shift));
}

// A well-formed PNG header declaring width x height pixels of the colour type (8 bits a
// channel; a palette of 256 entries for type 3; interlace 1 for Adam7), followed by one
// compressed byte of data.
inline std::vector<uint8_t> HugePng(uint32_t width, uint32_t height, uint8_t colourType,
                                    uint8_t interlace) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  for (uint32_t value : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(uint8_t(value >> shift));
  header.insert(header.end(), {8, colourType, 0, 0, interlace});
  PutChunk(png, "IHDR", header);
  if (colourType == 3) PutChunk(png, "PLTE", std::vector<uint8_t>(768, 0x40));
  const uint8_t row[1] = {0};
  std::vector<uint8_t> deflated(64);
  uLongf size = deflated.size();
  ::compress2(deflated.data(), &size, row, 1, 9);
  deflated.resize(size);
  PutChunk(png, "IDAT", deflated);
  PutChunk(png, "IEND", {});
  return png;
}

struct ImlResult {
  int Status = 0;
  std::string Out;
  std::string Err;
};

class ImlTest : public ::testing::Test {
 public:
  std::string Path(const std::string& name) const { return (m_dir / name).string(); }

  static ImlResult Iml(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = iml::Run(args, out, err);
    return {.Status = status, .Out = out.str(), .Err = err.str()};
  }

  static std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  static void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
  }
  static std::string ReadText(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
  }

  static void LoadSet(const std::string& path, quorvane::TDGCImages& images) {
    images.LoadFromFile(path);
  }

  // A true-colour PNG with alpha: width x height pixels of four bytes R, G, B, A.
  static void WriteRgbaPng(const std::string& path, int width, int height,
                           const std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
        << image.message;
  }

  // An 8-bit indexed PNG with the given 256-entry palette.
  static void WriteIndexedPng(const std::string& path, int width, int height,
                              const std::vector<uint8_t>& indexes,
                              const quorvane::TPalette& palette) {
    WriteBytes(path, quorvane::EncodeIndexedPng(width, height, indexes,
                                                quorvane::PngPalette(palette, true)));
  }

  const testing_support::TScratchFolder m_scratch{"iml"};
  const std::filesystem::path& m_dir = m_scratch.Root();
};
