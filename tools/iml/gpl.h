// GIMP palette files (.gpl): written by export for paint programs, read for --palette.
#pragma once

#include <string>
#include <vector>

#include "quorvane/platform/system/palette_entry.h"
#include "tools/iml/file_io.h"

namespace iml {

// All 256 entries, one "R G B<tab>Index N" line each.
std::string FormatGpl(const quorvane::TPalette& palette, const std::string& name);

// The colours of a .gpl file in order (1 to 256 of them, all opaque); TToolError naming the
// file and the line when it is not one.
std::vector<TRgba> ParseGpl(const std::string& text, const std::string& fileName);

}  // namespace iml
