// The player's choice of how big the desktop window shows the picture: its names on the
// command line, and the file that keeps it between runs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "quorvane/platform/display/picture_size.h"

namespace quorvane {

// "best", "whole" or "fill"; nothing for any other name.
std::optional<TPictureSize> PictureSizeNamed(const std::string& name);

// The file that keeps the choice: quorvane/picture-size in $XDG_CONFIG_HOME, or in
// $HOME/.config without it; empty when neither is set.
std::filesystem::path PictureSizeFile();

// The choice kept in file; Best when there is none, or the file holds no size's name.
TPictureSize KeptPictureSize(const std::filesystem::path& file);

// Keeps size in file, making its folder; false when it cannot be written (the choice then
// holds for this run only).
bool KeepPictureSize(const std::filesystem::path& file, TPictureSize size);

}  // namespace quorvane
