// The picture's size by name, kept in a one-word file.
#include "game/picture_size_setting.h"

#include <cstdlib>
#include <sstream>
#include <system_error>

#include "quorvane/platform/files/file_error.h"
#include "quorvane/platform/files/regular_file.h"
#include "quorvane/platform/files/staged_file.h"

namespace quorvane {
namespace {

struct TSizeName {
  const char* Name;
  TPictureSize Size;
};

constexpr TSizeName kSizeNames[] = {
    {"best", TPictureSize::Best}, {"whole", TPictureSize::Whole}, {"fill", TPictureSize::Fill}};

}  // namespace

std::optional<TPictureSize> PictureSizeNamed(const std::string& name) {
  for (const TSizeName& entry : kSizeNames)
    if (name == entry.Name) return entry.Size;
  return std::nullopt;
}

std::filesystem::path PictureSizeFile() {
  std::filesystem::path folder;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    folder = config;
  else if (const char* home = std::getenv("HOME"); home && *home)
    folder = std::filesystem::path(home) / ".config";
  else
    return {};
  return folder / "quorvane" / "picture-size";
}

// Read and written as every file on a user's word is: only a regular file is read (a FIFO
// there must not hold the start up), and the file is replaced whole.
TPictureSize KeptPictureSize(const std::filesystem::path& file) {
  std::string name;
  try {
    if (!file.empty()) std::istringstream(ReadRegularTextFile(file.string())) >> name;
  } catch (const TFileError&) {
    // No file, or none that reads: nothing kept.
  }
  return PictureSizeNamed(name).value_or(TPictureSize::Best);
}

bool KeepPictureSize(const std::filesystem::path& file, TPictureSize size) {
  if (file.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  std::string text;
  for (const TSizeName& entry : kSizeNames)
    if (entry.Size == size) text = std::string(entry.Name) + "\n";
  try {
    WriteFileAtomically(file.string(),
                        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  } catch (const TFileError&) {
    return false;
  }
  return true;
}

}  // namespace quorvane
