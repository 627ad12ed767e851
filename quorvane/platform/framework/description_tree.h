// The parsed form of a stored description, shared by its reader and its writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
inline namespace platform {
namespace description {

struct TValue {
  enum TKind { IntegerValue, StringValue, IdentifierValue, SetValue, BinaryValue };
  TKind Kind = IntegerValue;
  int64_t Integer = 0;
  std::string Text;                // String, Identifier
  std::vector<std::string> Items;  // Set
  std::vector<uint8_t> Bytes;      // Binary
};

struct TPropertyLine {
  std::string Path;  // "Caption", "Font.Color", "Images.Images"
  TValue Value;
  int Line = 0;
};

struct TObjectNode {
  std::string Name;
  std::string ClassName;
  std::vector<TPropertyLine> Properties;
  std::vector<TObjectNode> Children;
  int Line = 0;
};

// A failure of reading a stored description, naming its line.
class ELineError final : public EReadError {
 public:
  using EReadError::EReadError;
};

// Raises ELineError, an EReadError "Stored description, line N: what": every failure of
// reading a stored description names its line this way.
[[noreturn]] void FailAtLine(int line, const std::string& what);

// Parses a whole description; EReadError with the line number on a syntax error.
TObjectNode Parse(std::string_view text);

// Writes a value as the parser reads it, at the given indentation for continued lines.
std::string FormatValue(const TValue& value, const std::string& indent);

}  // namespace description
}  // namespace platform
}  // namespace quorvane
