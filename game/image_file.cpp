#include "game/image_file.h"

using namespace platform;

namespace {
constexpr const char* kTooFewImages = "the library has %s images, the game needs %s";

std::string Named(const std::string& fileName, const std::string& problem) {
  return "--images " + fileName + ": " + problem;
}
}  // namespace

void LoadGameImages(TDGCImageLib& library, const std::string& fileName) {
  try {
    library.LoadFromFile(fileName);
  } catch (const Exception& e) {
    throw Exception(Named(fileName, e.Message()));
  }
  if (library.Count() < GameImageCount) {
    throw Exception(Named(fileName, FormatText(kTooFewImages, {std::to_string(library.Count()),
                                                               std::to_string(GameImageCount)})));
  }
}

void CheckGameImages(const std::string& fileName) {
  TDGCImageLib library(nullptr);
  LoadGameImages(library, fileName);
}
