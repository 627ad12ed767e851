/*
 * Writes a palette as GIMP palette text and reads such text back into opaque colours. Reading
 * checks the first line for the format's name, skips header, comment and blank lines wherever they
 * stand, and takes each other line as a colour or fails with its number.
 */
#include "tools/iml/gpl.h"

#include <cstdio>
#include <sstream>

#include "quorvane/platform/system/message_text.h"
#include "tools/tool_error.h"

namespace iml {
namespace {

constexpr const char* kGplMagic = "GIMP Palette";

bool IsHeaderLine(const std::string& line) {
  return line.empty() || line[0] == '#' || line.rfind("Name:", 0) == 0 ||
         line.rfind("Columns:", 0) == 0;
}

// "R G B" with an optional name behind; false unless three values of 0 to 255 lead the line.
bool ParseColour(const std::string& line, TRgba& colour) {
  std::istringstream in(line);
  int rgb[3];
  if (!(in >> rgb[0] >> rgb[1] >> rgb[2])) return false;
  for (int value : rgb) {
    if (value < 0 || value > 255) return false;
  }
  // The character behind the third number must end it: "1 2 3.5" reads 1, 2, 3 and is then refused
  // for the '.', while "1 2 3" followed by a tab and a name passes.
  const int next = in.get();
  if (next != std::char_traits<char>::eof() && next != ' ' && next != '\t' && next != '\r')
    return false;
  colour = {uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]), 255};
  return true;
}

}  // namespace

std::string FormatGpl(const quorvane::TPalette& palette, const std::string& name) {
  // The name comes from the library's file name, which may hold a newline: it stays on its line.
  std::string text =
      std::string(kGplMagic) + "\nName: " + quorvane::Printable(name) + "\nColumns: 16\n#\n";
  // With three-digit values a line is 22 characters and the terminator, well within the buffer.
  char line[40];
  for (int i = 0; i < 256; ++i) {
    std::snprintf(line, sizeof(line), "%3d %3d %3d\tIndex %d\n", palette[i].peRed,
                  palette[i].peGreen, palette[i].peBlue, i);
    text += line;
  }
  return text;
}

std::vector<TRgba> ParseGpl(const std::string& text, const std::string& fileName) {
  std::istringstream in(text);
  std::string line;
  // Only the start of the line is compared, so a trailing '\r' does no harm.
  if (!std::getline(in, line) || line.rfind(kGplMagic, 0) != 0) {
    throw tools::TToolError(fileName +
                            " line 1: not a GIMP palette (it must start with \"GIMP Palette\")");
  }
  std::vector<TRgba> colours;
  // The first line is already consumed, so counting starts at 2; skipped lines count as well,
  // which keeps the number true to the file.
  for (int number = 2; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsHeaderLine(line)) continue;
    TRgba colour;
    if (!ParseColour(line, colour)) {
      throw tools::TToolError(fileName + " line " + std::to_string(number) +
                              ": not a colour \"R G B\" of 0 to 255");
    }
    // Tested before adding, so the 256th colour is kept and the error names the line of the 257th.
    if (colours.size() == 256)
      throw tools::TToolError(fileName + " line " + std::to_string(number) +
                              ": more than 256 colours");
    colours.push_back(colour);
  }
  if (colours.empty()) throw tools::TToolError(fileName + ": the palette holds no colour");
  return colours;
}

}  // namespace iml
