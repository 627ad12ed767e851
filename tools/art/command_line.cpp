// The options table, checked before anything is drawn, and the drawing and writing they ask for.
#include "tools/art/command_line.h"

#include <charconv>
#include <new>
#include <optional>

#include "platform/system/sysutils.h"
#include "tools/art/art_error.h"
#include "tools/art/art_set.h"
#include "tools/art/contact_sheet.h"
#include "tools/art/library_writer.h"
#include "tools/art/pictures.h"

namespace art {
namespace {

// The number in `text` if it is one whole decimal number from `low` to `high`.
std::optional<int> Number(const std::string& text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no leading blank or plus sign, and reports empty text or a number too big for
  // int as an error. Testing stop against end refuses trailing characters, so 5x fails although 5
  // was read.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < low || value > high) return std::nullopt;
  return value;
}

// Takes an option's value into the options; false when the value does not fit.
using TTake = bool (*)(TOptions&, const std::string&);

struct TOption {
  const char* Name;
  const char* Value;  // nullptr for a flag
  TTake Take;
  const char* Purpose;
};

// Each row feeds both PrintUsage and FindOption, so a new option needs only a row here. The
// lambdas must stay free of captures to convert to TTake.
constexpr TOption kOptions[] = {
    {"--out", "FILE.iml", [](TOptions& o, const std::string& v) { return !(o.Out = v).empty(); },
     "writes the image library"},
    {"--sheet", "FILE.png",
     [](TOptions& o, const std::string& v) { return !(o.Sheet = v).empty(); },
     "writes every picture side by side on grey, for review"},
    {"--picture", "N",
     [](TOptions& o, const std::string& v) {
       // A refused value becomes -1 and so fails the test; with 21 images, 20 passes and 21 does
       // not. Make relies on this range when it indexes the pictures.
       return (o.Picture = Number(v, 0, GameImageCount - 1).value_or(-1)) >= 0;
     },
     "the sheet shows only picture N"},
    {"--scene", "FILE.png",
     [](TOptions& o, const std::string& v) { return !(o.Scene = v).empty(); },
     "writes a mock of the game's frame"},
    {"--scale", "N",
     [](TOptions& o, const std::string& v) { return (o.Scale = Number(v, 1, 8).value_or(0)) > 0; },
     "magnifies the sheet and the scene N times (1 to 8)"},
    {"--verbose", nullptr, [](TOptions& o, const std::string&) { return o.Verbose = true; },
     "prints how each picture was fitted"},
};

void PrintUsage(std::ostream& err) {
  err << "usage: quorvane-art OPTIONS (at least one of --out, --sheet, --scene)\n";
  for (const TOption& option : kOptions) {
    err << "  " << option.Name << (option.Value ? std::string(" ") + option.Value : "")
        << "\n      " << option.Purpose << "\n";
  }
}

const TOption* FindOption(const std::string& name) {
  for (const TOption& option : kOptions) {
    if (name == option.Name) return &option;
  }
  return nullptr;
}

// Walks the arguments once, left to right; a repeated option overwrites its earlier value, so the
// last one wins. An unknown name, a missing value or a refused value ends the parse with nullopt,
// which Run answers with the usage text.
std::optional<TOptions> Parse(const std::vector<std::string>& args) {
  TOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const TOption* option = FindOption(args[i]);
    // The check for a following argument must come before the ++i below, which would otherwise
    // read past the end.
    if (!option || (option->Value && i + 1 >= args.size())) return std::nullopt;
    if (!option->Take(options, option->Value ? args[++i] : std::string())) return std::nullopt;
  }
  // --picture, --scale and --verbose only modify an output, so without a file to write they count
  // as a usage error.
  if (options.Out.empty() && options.Sheet.empty() && options.Scene.empty()) return std::nullopt;
  return options;
}

}  // namespace

// Sheet and scene are written before the problems are reported, so a set that breaks a rule can
// still be looked at. The library comes last and only when Problems is empty.
int Make(const TOptions& options, std::ostream& err) {
  const TArtSet set = DrawArtSet(options.Verbose ? &err : nullptr);
  if (!options.Sheet.empty()) {
    std::vector<TIndexedImage> shown = set.Pictures;
    if (options.Picture >= 0) shown = {set.Pictures[options.Picture]};
    WriteContactSheet(options.Sheet, Palette(), shown, options.Scale);
  }
  if (!options.Scene.empty())
    WriteSceneMock(options.Scene, Palette(), set.Pictures, BackdropImage, StandingImage,
                   OverlayImage, options.Scale);
  for (const std::string& problem : set.Problems) err << "quorvane-art: " << problem << "\n";
  if (!set.Problems.empty()) return 1;
  if (!options.Out.empty()) WriteFile(options.Out, BuildLibrary(Palette(), set.Named()));
  return 0;
}

// Returns 0 on success, 1 when the set has problems or a caught exception ends the work, and 2
// when the arguments do not parse.
int Run(const std::vector<std::string>& args, std::ostream& err) {
  const std::optional<TOptions> options = Parse(args);
  if (!options) {
    PrintUsage(err);
    return 2;
  }
  try {
    return Make(*options, err);
  } catch (const TArtError& e) {
    err << "quorvane-art: " << e.what() << "\n";
  } catch (const std::bad_alloc&) {
    err << "quorvane-art: " << platform::kOutOfMemoryText << "\n";
  }
  return 1;
}

}  // namespace art
