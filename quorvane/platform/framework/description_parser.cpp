/*
 * Parses the text of a stored description into TObjectNode trees and formats single values back
 * into that text. The parser is a recursive descent over one string view with a position and a
 * line counter; it looks one character ahead to choose the kind of a value and stops at the first
 * error, naming the line. FormatValue and QuoteString are its counterpart: what they write,
 * ParseValue must read back as the same value, so a change to one side needs the same change on
 * the other.
 */
#include <cctype>

#include "quorvane/platform/framework/description_tree.h"
#include "quorvane/platform/system/sysutils.h"
#include "quorvane/platform/system/whole_number.h"

namespace quorvane {
inline namespace platform {
namespace description {

namespace {

// Objects nest as deep as this: the parser and the reader recurse once a level, so a deeper
// description would exhaust the stack instead of failing.
constexpr int kMaxNesting = 64;

class TParser {
 public:
  explicit TParser(std::string_view text) : m_text(text) {}

  TObjectNode ParseRoot() {
    TObjectNode root = ParseObject(1);
    SkipSpace();
    if (m_pos < m_text.size()) Fail("text after the last 'end'");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { FailAtLine(m_line, what); }

  void SkipSpace() {
    while (m_pos < m_text.size()) {
      const char c = m_text[m_pos];
      if (c == '\n') ++m_line;
      // The cast matters here and in the other character tests: these functions are undefined for
      // negative values, which a plain char above 127 may have.
      if (!std::isspace(static_cast<unsigned char>(c))) break;
      ++m_pos;
    }
  }

  // Skips white space first, so Peek sees the start of the next token. Inside strings and numbers
  // the code reads m_text directly, where a space must count.
  bool AtEnd() { return SkipSpace(), m_pos >= m_text.size(); }
  char Peek() { return AtEnd() ? '\0' : m_text[m_pos]; }

  void Expect(char c) {
    if (Peek() != c) Fail(std::string("'") + c + "' expected");
    ++m_pos;
  }

  // A dot is accepted after the first character, so "Font.Color" comes back as one word and is
  // split only by the reader.
  std::string Identifier() {
    SkipSpace();
    const size_t start = m_pos;
    while (m_pos < m_text.size() &&
           (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_' ||
            (m_pos > start && m_text[m_pos] == '.'))) {
      ++m_pos;
    }
    if (m_pos == start) Fail("name expected");
    return std::string(m_text.substr(start, m_pos - start));
  }

  TObjectNode ParseObject(int depth) {
    TObjectNode node;
    if (Identifier() != "object") Fail("'object' expected");
    node.Line = m_line;
    // The root is level 1, so 64 levels pass and an object at level 65 fails before its contents
    // are read.
    if (depth > kMaxNesting)
      Fail("objects nested deeper than " + std::to_string(kMaxNesting) + " levels");
    // "object Name: TClass", or "object TClass" for a component without a name.
    node.ClassName = Identifier();
    // The first word is taken for the class until a colon shows that it was the name.
    if (Peek() == ':') {
      ++m_pos;
      node.Name = node.ClassName;
      node.ClassName = Identifier();
    }
    for (;;) {
      if (AtEnd()) Fail("'end' expected");
      const size_t mark = m_pos;
      const int line = m_line;
      const std::string word = Identifier();
      // "end" and "object" are recognised before the '=' is looked for, so neither can be the name
      // of a property.
      if (word == "end") return node;
      if (word == "object") {
        // Goes back to the word "object", because ParseObject reads it itself.
        m_pos = mark;
        m_line = line;
        node.Children.push_back(ParseObject(depth + 1));
        continue;
      }
      Expect('=');
      // The line was saved before the value was read: a binary value may span several lines, and
      // errors should name the one where the property starts.
      node.Properties.push_back(TPropertyLine{word, ParseValue(), line});
    }
  }

  TValue ParseValue() {
    const char c = Peek();
    if (c == '\'' || c == '#') return ParseString();
    if (c == '[') return ParseSet();
    if (c == '{') return ParseBinary();
    if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return ParseInteger();
    TValue value;
    value.Kind = TValue::IdentifierValue;
    value.Text = Identifier();
    return value;
  }

  TValue ParseInteger() {
    TValue value;
    value.Kind = TValue::IntegerValue;
    const size_t start = m_pos;
    if (m_text[m_pos] == '-') ++m_pos;
    while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])))
      ++m_pos;
    const std::optional<int64_t> number = WholeNumber<int64_t>(m_text.substr(start, m_pos - start));
    if (!number) Fail("invalid number");
    value.Integer = *number;
    return value;
  }

  // Joins quoted runs and character codes that touch each other: 'It''s'#10'ok' is one string with
  // a line feed in it. A space between two pieces ends the string.
  TValue ParseString() {
    TValue value;
    value.Kind = TValue::StringValue;
    for (;;) {
      if (m_pos < m_text.size() && m_text[m_pos] == '\'') {
        for (++m_pos;; ++m_pos) {
          if (m_pos >= m_text.size() || m_text[m_pos] == '\n') Fail("unterminated string");
          if (m_text[m_pos] == '\'') {
            // Two quotes inside a run stand for one; the extra step here skips the first, the
            // loop's own the second.
            if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\'') {
              value.Text += '\'';
              ++m_pos;
              continue;
            }
            ++m_pos;
            break;
          }
          value.Text += m_text[m_pos];
        }
      } else if (m_pos < m_text.size() && m_text[m_pos] == '#') {
        ++m_pos;
        int code = 0;
        const size_t start = m_pos;
        // Stops as soon as the code exceeds 255, so a long row of digits cannot overflow: "#2560"
        // ends at 256 and is refused.
        while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])) &&
               code < 256) {
          code = code * 10 + (m_text[m_pos++] - '0');
        }
        if (m_pos == start || code > 255) Fail("invalid character code");
        value.Text += static_cast<char>(code);
      } else {
        return value;
      }
    }
  }

  TValue ParseSet() {
    TValue value;
    value.Kind = TValue::SetValue;
    Expect('[');
    if (Peek() == ']') return ++m_pos, value;
    for (;;) {
      // A name must follow each comma, so "[a,]" fails while "[]" has already returned above.
      value.Items.push_back(Identifier());
      if (Peek() == ']') return ++m_pos, value;
      Expect(',');
    }
  }

  TValue ParseBinary() {
    TValue value;
    value.Kind = TValue::BinaryValue;
    Expect('{');
    int high = -1;
    for (;;) {
      // AtEnd skips white space before each digit, so the digits may be broken across lines
      // anywhere, even within a byte.
      if (AtEnd()) Fail("'}' expected");
      const char c = m_text[m_pos++];
      if (c == '}') break;
      const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                        : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                        : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                                                                    : -1;
      if (digit < 0) Fail("hexadecimal digit expected");
      // The first digit of a pair waits in high until the second arrives: "4F" gives 4 * 16 + 15 =
      // 79.
      if (high < 0) {
        high = digit;
      } else {
        value.Bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
        high = -1;
      }
    }
    if (high >= 0) Fail("odd number of hexadecimal digits");
    return value;
  }

  std::string_view m_text;
  size_t m_pos = 0;
  int m_line = 1;
};

// Printable ASCII goes into quoted runs, every other byte into a code of its own: a, line feed, b
// becomes 'a'#10'b'. A run reopens only after a code, so a closing and an opening quote never meet
// and read as a doubled one.
std::string QuoteString(const std::string& text) {
  std::string out;
  bool open = false;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      if (!open) out += '\'';
      open = true;
      out += c;
      if (c == '\'') out += '\'';
    } else {
      if (open) out += '\'';
      open = false;
      out += '#' + std::to_string(byte);
    }
  }
  if (open) out += '\'';
  // Empty text still needs a pair of quotes, or the line would have no value to parse.
  return out.empty() ? "''" : out;
}

}  // namespace

void FailAtLine(int line, const std::string& what) {
  throw ELineError("Stored description, line " + std::to_string(line) + ": " + what);
}

// The tree holds copies of its strings, so the text need not outlive the call.
TObjectNode Parse(std::string_view text) { return TParser(text).ParseRoot(); }

std::string FormatValue(const TValue& value, const std::string& indent) {
  switch (value.Kind) {
    case TValue::IntegerValue: return std::to_string(value.Integer);
    case TValue::StringValue: return QuoteString(value.Text);
    case TValue::IdentifierValue: return value.Text;
    case TValue::SetValue: {
      std::string out = "[";
      for (size_t i = 0; i < value.Items.size(); ++i) out += (i ? ", " : "") + value.Items[i];
      return out + "]";
    }
    case TValue::BinaryValue: {
      static const char* const hex = "0123456789ABCDEF";
      std::string out = "{";
      for (size_t i = 0; i < value.Bytes.size(); ++i) {
        // Starts a new line every 32 bytes, the first included, so long data stays readable; empty
        // data gives "{}".
        if (i % 32 == 0) out += "\n" + indent + "  ";
        out += hex[value.Bytes[i] >> 4];
        out += hex[value.Bytes[i] & 15];
      }
      return out + "}";
    }
  }
  return {};
}

}  // namespace description
}  // namespace platform
}  // namespace quorvane
