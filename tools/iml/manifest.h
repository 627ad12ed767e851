// library.txt: what an exported folder's PNGs cannot carry, so that import rebuilds the library
// byte for byte. One fact a line, "#" lines are comments:
//   signature IL10                 the four signature bytes as stored
//   reserved 0                     Reserved, decimal
//   flags 0 0101...                the palette's flags bytes from entry 0, hexadecimal
//   image 00-_char01n.png 085f...  an image's PNG and its 12 stored name bytes (length first)
//   fill 3 00ff                    the fill bytes of the image's row 3, when not all 0
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "quorvane/engine/imagelib/image_format.h"
#include "quorvane/platform/system/message_text.h"

namespace iml {

struct TRowFill {
  int32_t Row = 0;
  std::vector<uint8_t> Bytes;
  int Line = 0;  // where it stands in the manifest, for messages
};

struct TManifestImage {
  std::string File;
  quorvane::TImageName Name;
  std::vector<TRowFill> Fills;
  int Line = 0;
};

struct TManifest {
  std::array<char, 4> Signature = {};
  int32_t Reserved = 0;
  std::array<uint8_t, 256> Flags = {};
  std::vector<TManifestImage> Images;
};

inline constexpr const char* kManifestFileName = "library.txt";

std::string FormatManifest(const TManifest& manifest);

// TToolError naming fileName and the line for a malformed line, and the missing fact when a
// signature, reserved or flags line is missing.
TManifest ParseManifest(const std::string& text, const std::string& fileName);

using quorvane::Printable;
using quorvane::Quoted;

}  // namespace iml
