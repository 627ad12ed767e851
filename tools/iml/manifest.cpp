/*
 * Writes a library's manifest as lines of text and parses such text back. FormatManifest prints
 * the facts in a fixed order. ParseManifest hands the text to a TManifestReader, which splits each
 * line into words, looks the first one up in a keyword table and calls its handler. The handlers
 * fill one shared TManifest and note which required facts have come, so an incomplete text is
 * refused at the end. Order matters in two places: flags lines must continue one another from
 * entry 0, and a fill line belongs to the image line read last.
 */
#include "tools/iml/manifest.h"

#include <cstring>
#include <functional>
#include <map>
#include <sstream>

#include "quorvane/platform/system/whole_number.h"
#include "tools/tool_error.h"

using namespace quorvane;

namespace iml {
namespace {

// Must divide 256: FormatManifest writes this many entries on each line and does not shorten the
// last one.
constexpr int kFlagsPerLine = 32;

// Two digits a byte, high half first and no separators: 0x5f gives "5f", the form ParseHex reads.
std::string Hex(const uint8_t* bytes, size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

// Empty text succeeds with no bytes, so callers that need at least one check for that themselves.
// After a false return, bytes may be partly filled.
bool ParseHex(const std::string& text, std::vector<uint8_t>& bytes) {
  if (text.size() % 2 != 0) return false;
  bytes.resize(text.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const std::optional<uint8_t> byte = quorvane::WholeNumber<uint8_t>(text.substr(2 * i, 2), 16);
    if (!byte) return false;
    bytes[i] = *byte;
  }
  return true;
}

// On failure value keeps what it held.
bool ParseInt(const std::string& text, int32_t& value) {
  const std::optional<int32_t> number = quorvane::WholeNumber<int32_t>(text);
  if (number) value = *number;
  return number.has_value();
}

// One line being read: its words and where it stands.
struct TLine {
  // Words[0] is the keyword, the arguments follow.
  std::vector<std::string> Words;
  int Number = 0;
};

// Serves one text only: the manifest, the two "have" marks and the flags count are not reset
// between calls of Read.
class TManifestReader {
 public:
  explicit TManifestReader(std::string fileName) : m_fileName(std::move(fileName)) {}

  TManifest Read(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) ReadLine(line, number);
    // Checked only after the last line, so signature, reserved and flags lines may come in any
    // order. With flags up to entry 191 read, the message names entries 192 to 255.
    if (!m_haveSignature) Missing("signature");
    if (!m_haveReserved) Missing("reserved");
    if (m_flagsRead != 256)
      Missing("flags", " (entries " + std::to_string(m_flagsRead) + " to 255)");
    if (m_manifest.Images.empty()) Missing("image");
    return m_manifest;
  }

 private:
  using THandler = void (TManifestReader::*)(const TLine&);
  struct TKeyword {
    // Arguments does not count the keyword itself; Form is the pattern quoted when the count is
    // wrong.
    const char* Word;
    size_t Arguments;
    THandler Handler;
    const char* Form;
  };
  static const TKeyword kKeywords[5];

  void ReadLine(std::string text, int number) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    TLine line{.Words = {}, .Number = number};
    std::istringstream words(text);
    // Whitespace separates the words, so a file name with a space in it counts as two and fails
    // the count below.
    for (std::string word; words >> word;) line.Words.push_back(word);
    // Words read by >> are never empty, so the first one has a character to look at.
    if (line.Words.empty() || line.Words[0][0] == '#') return;
    for (const TKeyword& keyword : kKeywords) {
      if (line.Words[0] != keyword.Word) continue;
      // Handlers index Words[1] and Words[2] without a check of their own; this count is what
      // allows it.
      if (line.Words.size() != keyword.Arguments + 1)
        Bad(line, std::string("expected \"") + keyword.Form + "\"");
      (this->*keyword.Handler)(line);
      return;
    }
    Bad(line, "unknown line " + Quoted(line.Words[0]));
  }

  // Any four characters are taken. A second signature line replaces the first, as a second
  // reserved line does.
  void Signature(const TLine& line) {
    if (line.Words[1].size() != 4) Bad(line, "the signature is four characters");
    std::memcpy(m_manifest.Signature.data(), line.Words[1].data(), 4);
    m_haveSignature = true;
  }

  void Reserved(const TLine& line) {
    if (!ParseInt(line.Words[1], m_manifest.Reserved))
      Bad(line, "reserved is a 32-bit decimal number");
    m_haveReserved = true;
  }

  void Flags(const TLine& line) {
    int32_t first = 0;
    std::vector<uint8_t> bytes;
    // Equality with the running count refuses gaps, repeats and negative starts at once.
    if (!ParseInt(line.Words[1], first) || first != m_flagsRead) {
      Bad(line, "flags must continue at entry " + std::to_string(m_flagsRead));
    }
    // Keeps the copy inside the 256 entries: once all are read, first is 256 and a single further
    // byte makes 257.
    if (!ParseHex(line.Words[2], bytes) || bytes.empty() || first + bytes.size() > 256) {
      Bad(line, "flags take two hexadecimal digits an entry, up to entry 255");
    }
    std::memcpy(m_manifest.Flags.data() + first, bytes.data(), bytes.size());
    m_flagsRead += static_cast<int>(bytes.size());
  }

  // The 12 name bytes are copied as they stand. A length byte above 11 is not refused here, so
  // such a name survives the round trip.
  void Image(const TLine& line) {
    std::vector<uint8_t> name;
    if (!ParseHex(line.Words[2], name) || name.size() != sizeof(TImageName)) {
      Bad(line, "the name is 24 hexadecimal digits: its length byte and 11 character bytes");
    }
    // The system takes a name up to its first NUL byte: another file than the one listed.
    if (line.Words[1].find_first_of(std::string("/\0", 2)) != std::string::npos)
      Bad(line, "the file is a name in the folder, without \"/\" or a NUL byte");
    TManifestImage image{.File = line.Words[1], .Name = {}, .Fills = {}, .Line = line.Number};
    std::memcpy(&image.Name, name.data(), sizeof(TImageName));
    m_manifest.Images.push_back(std::move(image));
  }

  // The picture is not decoded yet, so only the general limits are checked here. Whether the row
  // exists and takes this many bytes is checked by PutFills during import, which uses the stored
  // line number in its message.
  void Fill(const TLine& line) {
    TRowFill fill{.Row = 0, .Bytes = {}, .Line = line.Number};
    // Comes first because the fill is attached to Images.back(), which needs an image to exist.
    if (m_manifest.Images.empty()) Bad(line, "a fill line belongs after its image line");
    if (!ParseInt(line.Words[1], fill.Row) || fill.Row < 0) Bad(line, "the row is a number from 0");
    if (!ParseHex(line.Words[2], fill.Bytes) || fill.Bytes.empty() || fill.Bytes.size() > 3) {
      Bad(line, "a row has 1 to 3 fill bytes, two hexadecimal digits each");
    }
    m_manifest.Images.back().Fills.push_back(std::move(fill));
  }

  // Never returns, so the handlers go on after their checks as if the values were good.
  [[noreturn]] void Bad(const TLine& line, const std::string& problem) const {
    throw tools::TToolError(m_fileName + " line " + std::to_string(line.Number) + ": " + problem);
  }
  [[noreturn]] void Missing(const std::string& word, const std::string& detail = "") const {
    throw tools::TToolError(m_fileName + ": no \"" + word + "\" line" + detail);
  }

  std::string m_fileName;
  TManifest m_manifest;
  bool m_haveSignature = false;
  bool m_haveReserved = false;
  // Entries read so far, and therefore also the entry the next flags line must start with.
  int m_flagsRead = 0;
};

// The argument counts must cover every word its handler reads. A new keyword also needs the array
// size raised here and in the class.
const TManifestReader::TKeyword TManifestReader::kKeywords[5] = {
    {"signature", 1, &TManifestReader::Signature, "signature XXXX"},
    {"reserved", 1, &TManifestReader::Reserved, "reserved N"},
    {"flags", 2, &TManifestReader::Flags, "flags FIRST HEX"},
    {"image", 2, &TManifestReader::Image, "image FILE NAMEHEX"},
    {"fill", 2, &TManifestReader::Fill, "fill ROW HEX"},
};

}  // namespace

std::string FormatManifest(const TManifest& manifest) {
  std::ostringstream out;
  out << "# quorvane-iml: what the PNGs beside this file cannot carry. With it, import rebuilds\n"
         "# the library byte for byte; edit the pictures, keep this file.\n";
  out << "signature " << std::string(manifest.Signature.data(), 4) << "\nreserved "
      << manifest.Reserved << "\n";
  // Gives eight lines starting at 0, 32 and so on up to 224, the unbroken run that the reader
  // demands.
  for (int first = 0; first < 256; first += kFlagsPerLine) {
    out << "flags " << first << " " << Hex(manifest.Flags.data() + first, kFlagsPerLine) << "\n";
  }
  for (size_t i = 0; i < manifest.Images.size(); ++i) {
    const TManifestImage& image = manifest.Images[i];
    // For human readers only: the parser skips it and takes the name from the hexadecimal digits
    // of the image line.
    out << "# image " << i << ": " << Quoted(image.Name.Str()) << "\n";
    out << "image " << image.File << " "
        << Hex(reinterpret_cast<const uint8_t*>(&image.Name), sizeof(TImageName)) << "\n";
    // Must directly follow their own image line, or the reader would attach them to another image.
    for (const TRowFill& fill : image.Fills)
      out << "fill " << fill.Row << " " << Hex(fill.Bytes.data(), fill.Bytes.size()) << "\n";
  }
  return out.str();
}

// A fresh reader for each call, so nothing carries over from an earlier text; fileName serves the
// messages only.
TManifest ParseManifest(const std::string& text, const std::string& fileName) {
  return TManifestReader(fileName).Read(text);
}

}  // namespace iml
