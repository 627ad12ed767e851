// The headless runs' script parser: what each line parses to, with a program's key names and
// commands, and where a script's reader reports a malformed line.
#include "quorvane/platform/backend/headless/script_parser.h"

#include <gmock/gmock.h>

#include <sstream>

#include "quorvane/platform/files/regular_file.h"

using namespace quorvane;

namespace {

// A program's syntax, as the game's: its keys by name, and one command of its own.
const TScriptSyntax kSyntax = {.Keys = {{"Escape", 27}, {"End", 35}}, .Commands = {"state"}};

std::optional<TScriptCommand> Parse(std::string_view line) {
  return ParseScriptLine(line, kSyntax);
}

TEST(ScriptParserTest, ALineParsesToItsCommandWithCheckedArguments) {
  const struct {
    const char* line;
    TScriptCommand expected;
  } cases[] = {
      {"show", {.Kind = TCommandKind::Show}},
      {"  state  # now", {.Kind = TCommandKind::Program, .Name = "state"}},
      {"down Escape", {.Kind = TCommandKind::Down, .Key = 27}},
      {"up 65535", {.Kind = TCommandKind::Up, .Key = 65535}},
      {"tick", {.Kind = TCommandKind::Tick, .Count = 1}},
      {"idle 0", {.Kind = TCommandKind::Idle, .Count = 0}},
      {"hires 12", {.Kind = TCommandKind::Hires, .Count = 12}},
      {"idle 1000000", {.Kind = TCommandKind::Idle, .Count = kMaxScriptCount}},
      {"fail Flip 0x887601C2",
       {.Kind = TCommandKind::Fail,
        .Count = 1,
        .Operation = TDriverOperation::Flip,
        .Code = 0x887601C2}},
      {"fail BltFast 0X10 3",
       {.Kind = TCommandKind::Fail,
        .Count = 3,
        .Operation = TDriverOperation::BltFast,
        .Code = 16}},
      // A leading zero is decimal, as documented, not an octal prefix.
      {"fail Lock 010",
       {.Kind = TCommandKind::Fail, .Count = 1, .Operation = TDriverOperation::Lock, .Code = 10}},
      {"shot frame.png\r", {.Kind = TCommandKind::Shot, .File = "frame.png"}},
      {"mouse 0 479", {.Kind = TCommandKind::Mouse, .X = 0, .Y = 479}},
      {"mouse +32767 007", {.Kind = TCommandKind::Mouse, .X = 32767, .Y = 7}},
      {"mousedown", {.Kind = TCommandKind::MouseDown, .Button = TBackendEvent::Left}},
      {"mouseup right", {.Kind = TCommandKind::MouseUp, .Button = TBackendEvent::Right}},
      {"mousedown middle", {.Kind = TCommandKind::MouseDown, .Button = TBackendEvent::Middle}},
      {"wheel -3", {.Kind = TCommandKind::Wheel, .WheelDelta = -360}},
      {"wheel 1000", {.Kind = TCommandKind::Wheel, .WheelDelta = 120000}},
  };
  for (const auto& c : cases) {
    const std::optional<TScriptCommand> parsed = Parse(c.line);
    ASSERT_TRUE(parsed.has_value()) << c.line;
    EXPECT_EQ(parsed->Kind, c.expected.Kind) << c.line;
    EXPECT_EQ(parsed->Key, c.expected.Key) << c.line;
    EXPECT_EQ(parsed->Count, c.expected.Count) << c.line;
    EXPECT_EQ(parsed->Operation, c.expected.Operation) << c.line;
    EXPECT_EQ(parsed->Code, c.expected.Code) << c.line;
    EXPECT_EQ(parsed->File, c.expected.File) << c.line;
    EXPECT_EQ(parsed->Name, c.expected.Name) << c.line;
    EXPECT_EQ(parsed->X, c.expected.X) << c.line;
    EXPECT_EQ(parsed->Y, c.expected.Y) << c.line;
    EXPECT_EQ(parsed->Button, c.expected.Button) << c.line;
    EXPECT_EQ(parsed->WheelDelta, c.expected.WheelDelta) << c.line;
  }
}

// type's text is the rest of the line: spaces inside it stay, a '#' ends it unless escaped.
TEST(ScriptParserTest, TypeTakesTheRestOfTheLineWithItsEscapes) {
  const struct {
    const char* line;
    std::u32string text;
  } cases[] = {
      {"type Ann", U"Ann"},
      {"  type   Ann Lee  # the name\r", U"Ann Lee"},
      {"type Zoë 😀 東京", U"Zoë 😀 東京"},
      {"type \\s two \\#1 c:\\\\d \\s", U"  two #1 c:\\d  "},
      {"type\t\\##", U"#"},
      {"type type", U"type"},
  };
  for (const auto& c : cases) {
    const std::optional<TScriptCommand> parsed = Parse(c.line);
    ASSERT_TRUE(parsed.has_value()) << c.line;
    EXPECT_EQ(parsed->Kind, TCommandKind::Type) << c.line;
    EXPECT_TRUE(parsed->Text == c.text) << c.line;
  }
  // A word that only starts like it is no type line.
  EXPECT_THROW(Parse("typed x"), TScriptError);
}

TEST(ScriptParserTest, BlankAndCommentLinesHoldNoCommand) {
  for (const char* line : {"", " \t\r", "# show", "   #"})
    EXPECT_FALSE(Parse(line).has_value()) << line;
}

TEST(ScriptParserTest, MalformedArgumentsAreNamed) {
  using namespace std::string_literals;
  const struct {
    std::string line;
    std::string message;
  } cases[] = {
      {"down Space", "unknown key 'Space'"},
      // A script's bytes never reach the terminal raw, and a NUL byte cuts nothing.
      {"down \x1b[2J", "unknown key '\\x1b[2J'"},
      {"down A\0B"s, "unknown key 'A\\x00B'"},
      {"tick -1", "invalid count '-1' (0 to 1000000)"},
      {"idle 1000001", "invalid count '1000001' (0 to 1000000)"},
      {"idle 2000000000", "invalid count '2000000000' (0 to 1000000)"},
      {"fail Flip 1 2147483648", "invalid count '2147483648' (0 to 1000000)"},
      {"hires 9223372036854775808", "invalid count '9223372036854775808' (0 to 1000000)"},
      // A long word is cut to its first 40 bytes, escapes counted before they are written.
      {"fly" + std::string(10000, 'y'),
       "unknown command 'fly" + std::string(37, 'y') +
           "'...; the commands are: show, activate, deactivate, "
           "down K, up K, type TEXT, mouse X Y, mousedown [B], "
           "mouseup [B], wheel N, tick [N], hires [N], idle [N], lose, "
           "fail OP CODE [N], shot FILE, state"},
      {"down " + std::string(41, '\x1b'), "unknown key '" +
                                              [] {
                                                std::string shown;
                                                for (int i = 0; i < 40; ++i) shown += "\\x1b";
                                                return shown;
                                              }() +
                                              "'..."},
      {"fail Flip 0x100000000", "invalid result code '0x100000000'"},
      {"fail Flip 08x", "invalid result code '08x'"},
      {"fail Explode 1", "unknown driver operation 'Explode'"},
      {"mouse 1",
       "wrong number of arguments to 'mouse'; the commands are: show, activate, "
       "deactivate, down K, up K, type TEXT, mouse X Y, mousedown [B], mouseup [B], "
       "wheel N, tick [N], hires [N], idle [N], lose, fail OP CODE [N], shot FILE, "
       "state"},
      {"mouse -1 0", "invalid coordinate '-1' (0 to 32767)"},
      {"mouse 0 32768", "invalid coordinate '32768' (0 to 32767)"},
      {"mouse 2147483648 0", "invalid coordinate '2147483648' (0 to 32767)"},
      {"mousedown thumb", "unknown button 'thumb' (left, right or middle)"},
      {"wheel 0", "invalid wheel turn '0' (notches, -1000 to 1000, not 0)"},
      {"wheel 1001", "invalid wheel turn '1001' (notches, -1000 to 1000, not 0)"},
      {"type", "type needs a text to type"},
      {"type   # only a comment", "type needs a text to type"},
      {"type# a comment at once", "type needs a text to type"},
      {"type\r", "type needs a text to type"},
      {"\v\ftype\v", "type needs a text to type"},
      {"type a\\", "type: the text ends in a lone backslash"},
      {"type a\\n", "type: unknown escape \\n (\\\\ types a backslash, \\# a '#', \\s a space)"},
      {"type caf\xc3", "type: the text is not UTF-8 (at byte 4)"},
      {"type \xed\xa0\x80", "type: the text is not UTF-8 (at byte 1)"},  // a surrogate
      {"type \xc0\xaf", "type: the text is not UTF-8 (at byte 1)"},      // overlong '/'
      {"type a\tb",
       "type: a control character at byte 2; Enter, Backspace and the like are "
       "keys (down K, up K)"},
      {"type \xc2\x9b[2J",
       "type: a control character at byte 1; Enter, Backspace and the "
       "like are keys (down K, up K)"},
  };
  for (const auto& c : cases) {
    try {
      Parse(c.line);
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const TScriptError& e) {
      EXPECT_EQ(e.what(), c.message) << c.line;
    }
  }
}

TEST(ScriptParserTest, TheReaderSkipsBlankLinesAndNamesTheMalformedLine) {
  std::istringstream script("show\n\n# comment\ntick 2\n\nfly\nstate\n");
  TScriptReader reader(script, kSyntax);
  EXPECT_EQ(reader.Next()->Kind, TCommandKind::Show);
  EXPECT_EQ(reader.Line(), 1);
  EXPECT_EQ(reader.Next()->Count, 2);
  EXPECT_EQ(reader.Line(), 4);
  EXPECT_THROW(reader.Next(), TScriptError);
  EXPECT_EQ(reader.Line(), 6);
  EXPECT_EQ(reader.Next()->Name, "state");
  EXPECT_FALSE(reader.Next().has_value());
}

// A script is read a line at a time, and no line may outgrow the reader's limit: the line at
// the limit is read, the one past it refused naming the script and the line. A last line
// without its newline is still a line.
TEST(ScriptParserTest, TheReaderRefusesALineLongerThanItsLimitNamingScriptAndLine) {
  const struct {
    std::string script;
    std::vector<TCommandKind> read;
    std::string refusal;  // empty when the whole script is read
  } cases[] = {
      {"show\n#" + std::string(15, 'x') + "\nstate",
       {TCommandKind::Show, TCommandKind::Program},
       ""},
      {"show\n#" + std::string(16, 'x') + "\nstate\n",
       {TCommandKind::Show},
       "s.txt: line 2: longer than 16 bytes, the most a line may hold"},
      {std::string(1000, '\0'),
       {},
       "s.txt: line 1: longer than 16 bytes, the most a line may hold"},
      {"\n\n\nstate\n\n", {TCommandKind::Program}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script.substr(0, 40));
    std::istringstream script(c.script);
    TScriptReader reader(script, kSyntax, "s.txt", 16);
    std::vector<TCommandKind> read;
    try {
      while (const std::optional<TScriptCommand> command = reader.Next())
        read.push_back(command->Kind);
      EXPECT_EQ(c.refusal, "");
    } catch (const TScriptReadError& e) {
      EXPECT_EQ(e.Message(), c.refusal);
    }
    EXPECT_EQ(read, c.read);
  }
}

// The reader stops at a failed read of the file under it with the system's reason, where a
// stream would have taken the failure for the script's end. The process's own memory file
// fails its read at offset 0 (nothing is mapped there).
TEST(ScriptParserTest, AFailedReadEndsTheScriptNamingTheLine) {
  TRegularFileBuffer file("/proc/self/mem");
  std::istream script(&file);
  TScriptReader reader(script, kSyntax, "mem");
  try {
    reader.Next();
    ADD_FAILURE() << "read on";
  } catch (const TScriptReadError& e) {
    EXPECT_EQ(e.Message(), "mem: line 1: cannot read: Input/output error");
  }
}

TEST(ScriptParserTest, AProgramsOwnCommandsAndKeyNamesAreKnownOnlyInItsScripts) {
  const std::string commands =
      "the commands are: show, activate, deactivate, down K, up K, type TEXT, mouse X Y, "
      "mousedown [B], mouseup [B], wheel N, tick [N], hires [N], idle [N], lose, "
      "fail OP CODE [N], shot FILE";
  const struct {
    const char* line;
    const TScriptSyntax* syntax;
    std::string message;
  } cases[] = {
      {"state", nullptr, "unknown command 'state'; " + commands},
      {"state now", &kSyntax, "wrong number of arguments to 'state'; " + commands + ", state"},
      {"down End", nullptr, "unknown key 'End'"},
  };
  const TScriptSyntax none;
  for (const auto& c : cases) {
    try {
      ParseScriptLine(c.line, c.syntax != nullptr ? *c.syntax : none);
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const TScriptError& e) {
      EXPECT_EQ(e.what(), c.message) << c.line;
    }
  }
}

}  // namespace
