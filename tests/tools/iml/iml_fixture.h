// Shared by the quorvane-iml tests: a scratch folder per test, running the tool in process,
// files in and out, and the PNGs a paint program might hand back.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/imagelib/image_set.h"
#include "tools/iml/commands.h"
#include "tools/iml/file_io.h"

struct ImlResult {
  int Status = 0;
  std::string Out;
  std::string Err;
};

class ImlTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "iml-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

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

  static void LoadSet(const std::string& path, TDGCImages& images) { images.LoadFromFile(path); }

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
                              const platform::TPalette& palette) {
    WriteBytes(path, platform::EncodeIndexedPng(width, height, indexes,
                                                 platform::PngPalette(palette, true)));
  }

  std::filesystem::path m_dir;
};
