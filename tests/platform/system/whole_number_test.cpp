// Numbers read from people's text: the whole text is the number, within the type's range, or
// there is none.
#include "quorvane/platform/system/whole_number.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quorvane {
inline namespace platform {
namespace {

struct TNumberCase {
  const char* Text;
  int Base;
  std::optional<int64_t> Signed;  // as int64_t
  std::optional<uint8_t> Byte;    // as uint8_t
};

const TNumberCase kCases[] = {
    {"0", 10, 0, 0},
    {"255", 10, 255, 255},
    {"256", 10, 256, std::nullopt},
    {"-0", 10, 0, std::nullopt},
    {"-12", 10, -12, std::nullopt},
    {"010", 10, 10, 10},
    {"9223372036854775807", 10, INT64_MAX, std::nullopt},
    {"9223372036854775808", 10, std::nullopt, std::nullopt},
    {"-9223372036854775808", 10, INT64_MIN, std::nullopt},
    {"ff", 16, 255, 255},
    {"FF", 16, 255, 255},
    {"0x1", 16, std::nullopt, std::nullopt},
    {"", 10, std::nullopt, std::nullopt},
    {"-", 10, std::nullopt, std::nullopt},
    {"+5", 10, std::nullopt, std::nullopt},
    {" 5", 10, std::nullopt, std::nullopt},
    {"5 ", 10, std::nullopt, std::nullopt},
    {"5x", 10, std::nullopt, std::nullopt},
    {"1e3", 10, std::nullopt, std::nullopt},
};

TEST(WholeNumberTest, TheWholeTextIsTheNumberOrThereIsNone) {
  for (const TNumberCase& c : kCases) {
    EXPECT_EQ(WholeNumber<int64_t>(c.Text, c.Base), c.Signed) << c.Text;
    EXPECT_EQ(WholeNumber<uint8_t>(c.Text, c.Base), c.Byte) << c.Text;
  }
}

}  // namespace
}  // namespace platform
}  // namespace quorvane
