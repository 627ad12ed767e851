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
    // The C1 controls, as a character (U+009B opens an escape sequence) or a raw byte, and
    // bytes that start no character never reach a terminal as they are.
    {"\xc2\x9b[31mred", "\\xc2\\x9b[31mred", "\\xc2\\x9b[31mred"},
    {"\x9b[31m", "\\x9b[31m", "\\x9b[31m"},
    {"\xff\xe2\x82 \xc0\xaf", "\\xff\\xe2\\x82 \\xc0\\xaf", "\\xff\\xe2\\x82 \\xc0\\xaf"},
    {"\xe2\x82\xac \xf0\x9f\x98\x80", "\\xe2\\x82\\xac \\xf0\\x9f\\x98\\x80",
     "\xe2\x82\xac \xf0\x9f\x98\x80"},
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
