// JSON strings of any bytes: well-formed UTF-8 stands as it is, so a reader decodes "café" as
// written; controls and bytes that start no character are escaped, so the literal is valid.
#include "quorvane/platform/system/json_string.h"

#include <gtest/gtest.h>

#include "quorvane/platform/system/utf8.h"

namespace quorvane {
inline namespace platform {
namespace {

using namespace std::string_literals;

TEST(JsonStringTest, PassesUtf8AndEscapesControlsAndStrayBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "\"plain\""},
      {"say \"C:\\\"", "\"say \\\"C:\\\\\\\"\""},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
       "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
      {"a\nb\0c\x7f"s, "\"a\\u000ab\\u0000c\\u007f\""},
      {"\xc2\x9b", "\"\\u009b\""},                    // C1, a character
      {"caf\xe9", "\"caf\\u00e9\""},                  // Latin-1, no UTF-8
      {"\xe2\x82", "\"\\u00e2\\u0082\""},             // cut short
      {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},  // a surrogate
  };
  for (const auto& [text, json] : cases) EXPECT_EQ(JsonString(text), json) << json;
}

TEST(Utf8Test, ReadsWellFormedCharactersOnly) {
  const struct {
    std::string Bytes;
    size_t Length;
    char32_t CodePoint;
  } cases[] = {
      {"A", 1, U'A'},
      {"\xc3\xa9", 2, 0xe9},
      {"\xe2\x82\xac", 3, 0x20ac},
      {"\xf4\x8f\xbf\xbf", 4, 0x10ffff},
      {"\xf4\x90\x80\x80", 0, 0},  // past U+10FFFF
      {"\xc0\xaf", 0, 0},          // an overlong '/'
      {"\xe0\x80\xaf", 0, 0},      // another
      {"\xed\xb0\x80", 0, 0},      // a surrogate
      {"\x80", 0, 0},              // a continuation byte alone
      {"\xf0\x9f\x98", 0, 0},      // cut short
      {"\xc3"
       "A",
       0, 0},  // not continued
  };
  for (const auto& c : cases) {
    char32_t codePoint = 0;
    const size_t length = Utf8CharLength(c.Bytes, 0, codePoint);
    EXPECT_EQ(length, c.Length) << testing::PrintToString(c.Bytes);
    if (length != 0) EXPECT_EQ(codePoint, c.CodePoint);
  }
}

}  // namespace
}  // namespace platform
}  // namespace quorvane
