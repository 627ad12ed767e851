// quorvane-art's command line: what it refuses, with the usage text and status 2, before any
// drawing starts.
#include "tools/art/art_command_line.h"

#include <gmock/gmock.h>

#include <sstream>

namespace {

using testing::HasSubstr;

// The arguments go to Run directly, without a program name in front, so the empty row is a call
// with no arguments.
TEST(ArtCommandLine, RefusesWhatItDoesNotTakeWithTheUsage) {
  // The rows cover a missing or empty value, a number out of range or with trailing text, and a
  // bad option after a complete one.
  const std::vector<std::vector<std::string>> refused = {
      {},
      {"--verbose"},
      {"--out"},
      {"--out", ""},
      {"--out", "x.iml", "--colour"},
      {"--sheet", "s.png", "--scale", "0"},
      {"--sheet", "s.png", "--scale", "9"},
      {"--sheet", "s.png", "--scale", "2x"},
      {"--sheet", "s.png", "--picture", "21"},
      {"--sheet", "s.png", "--picture", "-1"},
      {"x.iml"},
  };
  for (const auto& args : refused) {
    // Fresh for each row, so an earlier row's usage text cannot satisfy a later check.
    std::ostringstream err;
    EXPECT_EQ(art::Run(args, err), 2) << testing::PrintToString(args);
    EXPECT_THAT(err.str(), HasSubstr("usage: quorvane-art")) << testing::PrintToString(args);
    EXPECT_THAT(err.str(), HasSubstr("--scene FILE.png"));
  }
}

}  // namespace
