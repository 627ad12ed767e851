// The options table, checked before anything is drawn, and the drawing and writing they ask for.
#include "tools/art/art_command_line.h"

#include <iostream>
#include <optional>

#include "quorvane/platform/files/staged_file.h"
#include "quorvane/platform/system/command_line.h"
#include "quorvane/platform/system/run_main.h"
#include "quorvane/platform/system/whole_number.h"
#include "tools/art/art_pictures.h"
#include "tools/art/art_set.h"
#include "tools/art/contact_sheet.h"
#include "tools/art/library_writer.h"

namespace art {
namespace {

// Turns a command line into a TOptions and then into files. Run lets the table's callbacks fill
// the options, and the same table supplies the usage text, so an option added there is both parsed
// and listed. Make then draws the whole set once, and the sheet, the scene and the library are all
// written from that one set.
constexpr const char* kProgram = "quorvane-art";

// The number in text if it is one whole decimal number from low to high.
std::optional<int> Number(const std::string& text, int low, int high) {
  const std::optional<int> value = quorvane::WholeNumber<int>(text);
  // Both ends are allowed: with 1 to 8, "8" gives 8, while "0" and "9" give nothing.
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

// The table of options, each filling its part of options.
std::vector<quorvane::TOption> OptionTable(TOptions& o) {
  // The callbacks keep a reference to o, so the options must outlive the table. Each returns
  // whether its value was usable; an empty file name gives false.
  return {
      {.Name = "--out",
       .Value = "FILE.iml",
       .Take = [&o](const std::string& v) { return !(o.Out = v).empty(); },
       .Purpose = "writes the image library"},
      {.Name = "--sheet",
       .Value = "FILE.png",
       .Take = [&o](const std::string& v) { return !(o.Sheet = v).empty(); },
       .Purpose = "writes every picture side by side on grey, for review"},
      {.Name = "--picture",
       .Value = "N",
       .Take =
           [&o](const std::string& v) {
             // A bad number is stored as -1, which elsewhere means all pictures, so the result
             // must be tested here to tell the two apart.
             return (o.Picture = Number(v, 0, GameImageCount - 1).value_or(-1)) >= 0;
           },
       .Purpose = "the sheet shows only picture N"},
      {.Name = "--scene",
       .Value = "FILE.png",
       .Take = [&o](const std::string& v) { return !(o.Scene = v).empty(); },
       .Purpose = "writes a mock of the game's frame"},
      {.Name = "--scale",
       .Value = "N",
       .Take = [&o](const std::string& v) { return (o.Scale = Number(v, 1, 8).value_or(0)) > 0; },
       .Purpose = "magnifies the sheet and the scene N times (1 to 8)"},
      {.Name = "--verbose",
       .Take = [&o](const std::string&) { return o.Verbose = true; },
       .Purpose = "prints how each picture was fitted"},
  };
}

}  // namespace

int Make(const TOptions& options, std::ostream& err) {
  const TArtSet set = DrawArtSet(options.Verbose ? &err : nullptr);
  if (!options.Sheet.empty()) {
    std::vector<TIndexedImage> shown = set.Pictures;
    // The index is not checked here; it relies on the range the option table enforces, so other
    // callers must keep Picture below the set's size.
    if (options.Picture >= 0) shown = {set.Pictures[options.Picture]};
    WriteContactSheet(options.Sheet, Palette(), shown, options.Scale);
  }
  if (!options.Scene.empty())
    WriteSceneMock(options.Scene, Palette(), set.Pictures, BackdropImage, StandingImage,
                   OverlayImage, options.Scale);
  for (const std::string& problem : set.Problems)
    quorvane::WriteFailureLine(err, kProgram, problem);
  if (!set.Problems.empty()) return 1;
  // The library comes last, so an exception while writing the sheet or scene leaves it unwritten.
  if (!options.Out.empty())
    quorvane::WriteFileAtomically(options.Out, BuildLibrary(Palette(), set.Named()));
  return 0;
}

int Run(const std::vector<std::string>& args, std::ostream& err) {
  TOptions options;
  const std::vector<quorvane::TOption> table = OptionTable(options);
  const std::string usage =
      "usage: quorvane-art OPTIONS (at least one of --out, --sheet, --scene)\n" +
      quorvane::OptionList(table);
  return quorvane::RunMain(
      kProgram, usage,
      [&] {
        // Parsing happens inside the callable, so its exceptions pass through RunMain just as
        // Make's do.
        quorvane::ParseCommandLine(args, {.Options = table, .AnswersRequests = false});
        // Options such as --verbose or --scale 2 alone name no output, so they are refused before
        // any drawing.
        if (options.Out.empty() && options.Sheet.empty() && options.Scene.empty())
          quorvane::RefuseCommandLine();
        return Make(options, err);
      },
      std::cout, err);
}

}  // namespace art
