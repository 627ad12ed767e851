// Bytes from outside in messages: nothing reaches the terminal as a control byte or an escape
// sequence, and nothing else changes.
#include "quorvane/platform/system/message_text.h"

#include <gtest/gtest.h>

namespace quorvane {
inline namespace platform {
namespace {

using namespace std::string_literals;

struct TTextCase {
  std::string Bytes;
  std::string Printable;
  std::string OneLine;
};

const TTextCase kCases[] = {
    {"plain words 42", "plain words 42", "plain words 42"},
    {"", "", ""},
    {"a\nb", "a\\x0ab", "a\\x0ab"},
    {"\x1b[31mred", "\\x1b[31mred", "\\x1b[31mred"},
    {"nul\0cut"s, "nul\\x00cut", "nul\\x00cut"},
    {"tab\tdel\x7f", "tab\\x09del\\x7f", "tab\\x09del\\x7f"},
    {"say \"C:\\\"", "say \\x22C:\\x5c\\x22", "say \"C:\\\""},
    {"caf\xc3\xa9", "caf\\xc3\\xa9", "caf\xc3\xa9"},
};

TEST(MessageTextTest, EscapesWhatMustNotReachTheTerminal) {
  for (const TTextCase& c : kCases) {
    EXPECT_EQ(Printable(c.Bytes), c.Printable) << c.Printable;
    EXPECT_EQ(Quoted(c.Bytes), "\"" + c.Printable + "\"") << c.Printable;
    EXPECT_EQ(OneLine(c.Bytes), c.OneLine) << c.Printable;
  }
}

}  // namespace
}  // namespace platform
}  // namespace quorvane
