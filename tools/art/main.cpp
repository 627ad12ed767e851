// quorvane-art: draws the game's pictures and palette and writes the image library, and on
// request contact sheets for review.
//   quorvane-art --out assets/images.iml [--sheet sheet.png] [--scale N] [--scene scene.png]
//   [--verbose]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/art/art_set.h"
#include "tools/art/contact_sheet.h"
#include "tools/art/library_writer.h"

namespace {

struct TOptions {
  std::string out;
  std::string sheet;
  std::string scene;
  int scale = 1;
  int picture = -1;  // the sheet shows only this picture
  bool verbose = false;
};

TOptions Parse(int argc, char** argv) {
  TOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error("missing value after " + arg);
      return argv[++i];
    };
    if (arg == "--out")
      o.out = value();
    else if (arg == "--sheet")
      o.sheet = value();
    else if (arg == "--scene")
      o.scene = value();
    else if (arg == "--scale")
      o.scale = std::atoi(value().c_str());
    else if (arg == "--picture")
      o.picture = std::atoi(value().c_str());
    else if (arg == "--verbose")
      o.verbose = true;
    else
      throw std::runtime_error("unknown argument " + arg);
  }
  if (o.scale < 1 || o.scale > 8) throw std::runtime_error("--scale must be 1 to 8");
  if (o.out.empty() && o.sheet.empty() && o.scene.empty()) {
    throw std::runtime_error(
        "usage: quorvane-art --out FILE.iml [--sheet FILE.png] [--scale N] [--picture N] [--scene "
        "FILE.png] [--verbose]");
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    TOptions o = Parse(argc, argv);
    art::TArtSet set = art::DrawArtSet(o.verbose ? stderr : nullptr);
    // Review sheets are written even for a broken set, to show what is wrong.
    if (!o.sheet.empty()) {
      std::vector<art::TIndexedImage> shown = set.pictures;
      if (o.picture >= 0 && o.picture < static_cast<int>(shown.size()))
        shown = {set.pictures[o.picture]};
      art::WriteContactSheet(o.sheet, art::Palette(), shown, o.scale);
    }
    if (!o.scene.empty())
      art::WriteSceneMock(o.scene, art::Palette(), set.pictures, 10, 0, 20, o.scale);
    for (const std::string& problem : set.problems)
      std::fprintf(stderr, "quorvane-art: %s\n", problem.c_str());
    if (!set.problems.empty()) return 1;
    if (!o.out.empty()) art::WriteFile(o.out, art::BuildLibrary(art::Palette(), set.Named()));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvane-art: %s\n", e.what());
    return 1;
  }
}
