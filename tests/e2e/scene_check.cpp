// Checks a screenshot of the game the way a player looks at it. Status 0 when the check holds,
// 1 with one line on standard error when it does not, 2 for a wrong command line.
//   scene-check scene SHOT ART REFERENCE [--fighter-at X | --fighter-past X]
//       (--fighter-at: standing at X and his start height; --fighter-past: standing right of X)
//       SHOT shows the game: letterboxed picture, frame-rate box, tree, fighter, backdrop; ART
//       is a folder from `quorvane-iml export`, REFERENCE a frame from `quorvane-replay`.
//   scene-check black SHOT        the whole screen is black
//   scene-check same SHOT SHOT    the two screens are alike, pixel for pixel
//   scene-check changed SHOT SHOT the two screens differ
//   scene-check brightest SHOT    prints the brightest colour channel's value on the screen
//   scene-check lit SHOT          prints the rectangle around every pixel that is not black,
//                                 LEFT TOP RIGHT BOTTOM (right and bottom one past the edge)
//   scene-check pixel SHOT X Y    prints the colour of the screen's pixel (X, Y): R G B
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene_checks.h"

namespace {

using TArgs = std::vector<std::string>;

// The fighter's start place is (X, 300); the X to expect comes from the command line.
constexpr int32_t kStartY = 300;

struct TFighterExpectation {
  enum { Anywhere, At, Past } Kind = Anywhere;
  int32_t X = 0;
};

TFighterExpectation ParseFighter(const TArgs& args) {
  if (args.size() == 3) return {};
  const int32_t x = std::atoi(args[4].c_str());
  if (args[3] == "--fighter-at") return {.Kind = TFighterExpectation::At, .X = x};
  if (args[3] == "--fighter-past") return {.Kind = TFighterExpectation::Past, .X = x};
  throw std::invalid_argument(args[3]);
}

std::string Scene(const TArgs& args) {
  const TFighterExpectation expected = ParseFighter(args);
  std::string note;
  const TPicture picture = PictureOnScreen(ReadPicture(args[0]), note);
  const TArt art = ReadArt(args[1]);
  const TTextBox box = CheckFrameRateBox(picture, ReadPicture(args[2]), note);
  CheckForeground(picture, art, box, note);
  const TPlace fighter = FindStandingFighter(picture, art, box, note);
  CheckBackdrop(picture, art, box, fighter, note);
  if (expected.Kind == TFighterExpectation::At && (fighter.X != expected.X || fighter.Y != kStartY))
    throw TCheckFailed("the fighter is not at his start place (" + note + ")");
  if (expected.Kind == TFighterExpectation::Past && fighter.X <= expected.X)
    throw TCheckFailed("the fighter is not past X " + std::to_string(expected.X) + " (" + note +
                       ")");
  return note;
}

std::string Black(const TArgs& args) {
  const TPicture screen = ReadPicture(args[0]);
  const auto lit = std::count_if(screen.Pixels.begin(), screen.Pixels.end(),
                                 [](const TRgb& p) { return !(p == TRgb{}); });
  if (lit != 0) throw TCheckFailed(std::to_string(lit) + " pixels are not black");
  return "the screen is black";
}

int64_t DifferentPixels(const TArgs& args) {
  const TPicture first = ReadPicture(args[0]), second = ReadPicture(args[1]);
  if (first.Width != second.Width || first.Height != second.Height)
    throw TCheckFailed("the screens differ in size");
  int64_t different = 0;
  for (size_t i = 0; i < first.Pixels.size(); ++i)
    different += !(first.Pixels[i] == second.Pixels[i]);
  return different;
}

std::string Same(const TArgs& args) {
  const int64_t different = DifferentPixels(args);
  if (different != 0) throw TCheckFailed(std::to_string(different) + " pixels differ");
  return "the screens are alike";
}

std::string Brightest(const TArgs& args) {
  const TPicture screen = ReadPicture(args[0]);
  int brightest = 0;
  for (const TRgb& p : screen.Pixels)
    brightest = std::max({brightest, int(p.Red), int(p.Green), int(p.Blue)});
  return std::to_string(brightest);
}

std::string Lit(const TArgs& args) {
  const TPicture screen = ReadPicture(args[0]);
  int32_t left = screen.Width, top = screen.Height, right = 0, bottom = 0;
  for (int32_t y = 0; y < screen.Height; ++y) {
    for (int32_t x = 0; x < screen.Width; ++x) {
      if (screen.At(x, y) == TRgb{}) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (right == 0) throw TCheckFailed("the screen is black");
  return std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
         std::to_string(bottom);
}

std::string Changed(const TArgs& args) {
  const int64_t different = DifferentPixels(args);
  if (different == 0) throw TCheckFailed("the screens are alike");
  return std::to_string(different) + " pixels differ";
}

std::string Pixel(const TArgs& args) {
  const TPicture screen = ReadPicture(args[0]);
  const int32_t x = std::atoi(args[1].c_str()), y = std::atoi(args[2].c_str());
  if (x < 0 || y < 0 || x >= screen.Width || y >= screen.Height)
    throw TCheckFailed("(" + args[1] + ", " + args[2] + ") is off the screen");
  const TRgb colour = screen.At(x, y);
  return std::to_string(colour.Red) + " " + std::to_string(colour.Green) + " " +
         std::to_string(colour.Blue);
}

struct TCommand {
  const char* Name;
  size_t MinArgs, MaxArgs;
  std::string (*Run)(const TArgs&);
};

constexpr TCommand kCommands[] = {
    {.Name = "scene", .MinArgs = 3, .MaxArgs = 5, .Run = &Scene},
    {.Name = "black", .MinArgs = 1, .MaxArgs = 1, .Run = &Black},
    {.Name = "same", .MinArgs = 2, .MaxArgs = 2, .Run = &Same},
    {.Name = "changed", .MinArgs = 2, .MaxArgs = 2, .Run = &Changed},
    {.Name = "brightest", .MinArgs = 1, .MaxArgs = 1, .Run = &Brightest},
    {.Name = "lit", .MinArgs = 1, .MaxArgs = 1, .Run = &Lit},
    {.Name = "pixel", .MinArgs = 3, .MaxArgs = 3, .Run = &Pixel},
};

}  // namespace

int main(int argc, char** argv) {
  const TArgs args(argv + std::min(argc, 2), argv + argc);
  const std::string name = argc > 1 ? argv[1] : "";
  const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [&](const TCommand& c) { return name == c.Name; });
  if (command == std::end(kCommands) || args.size() < command->MinArgs ||
      args.size() > command->MaxArgs || args.size() == 4) {
    std::fprintf(
        stderr,
        "usage: scene-check scene SHOT ART REFERENCE [--fighter-at X|--fighter-past X]\n"
        "       scene-check black SHOT | same SHOT SHOT | changed SHOT SHOT | brightest SHOT |\n"
        "                   lit SHOT\n");
    return 2;
  }
  try {
    std::printf("%s\n", command->Run(args).c_str());
    return 0;
  } catch (const std::invalid_argument&) {
    std::fprintf(stderr, "scene-check: unknown option\n");
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
    return 1;
  }
}
