// The picture's size by name, kept in a one-word file.
#include "game/picture_size.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace quorvane {
namespace {

struct TSizeName {
  const char* Name;
  TPictureSize Size;
};

// One table serves both directions: PictureSizeNamed searches it by name and KeepPictureSize by
// size, so a word that is written also reads back.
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
  // A variable set to nothing counts as unset. With only HOME=/h the result is
  // /h/.config/quorvane/picture-size.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    folder = config;
  else if (const char* home = std::getenv("HOME"); home && *home)
    folder = std::filesystem::path(home) / ".config";
  else
    return {};
  return folder / "quorvane" / "picture-size";
}

TPictureSize KeptPictureSize(const std::filesystem::path& file) {
  std::string name;
  // Takes the first word only; a file that does not open leaves name empty, which matches no entry
  // and gives Best.
  if (!file.empty()) std::ifstream(file) >> name;
  return PictureSizeNamed(name).value_or(TPictureSize::Best);
}

bool KeepPictureSize(const std::filesystem::path& file, TPictureSize size) {
  if (file.empty()) return false;
  // The error is not looked at: without the folder the open below fails and the result is false.
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::trunc);
  for (const TSizeName& entry : kSizeNames)
    if (entry.Size == size) out << entry.Name << '\n';
  // Flushing brings out a failed write before the stream's state becomes the result.
  return bool(out.flush());
}

}  // namespace quorvane
