// The four commands: a library built from WAV files and a list, listed, checked, and taken
// apart into WAV files again.
#include "tools/sound/sound_commands.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <sstream>

#include "quorvane/engine/audio/sound_set.h"
#include "quorvane/engine/audio/wav_file.h"
#include "quorvane/platform/files/regular_file.h"
#include "quorvane/platform/files/staged_file.h"
#include "quorvane/platform/system/command_line.h"
#include "quorvane/platform/system/message_text.h"
#include "quorvane/platform/system/run_main.h"
#include "tools/tool_error.h"

using namespace quorvane;

namespace sound {
namespace {

using TPositional = std::vector<std::string>;
using THandler = int (*)(const TPositional&, std::ostream&);

// The list of a folder's sounds that build reads and export writes.
constexpr const char* kListName = "sounds.txt";

std::vector<uint8_t> Bytes(const TDGCSounds& sounds) {
  // The library is serialised in memory first, so the target file is not touched until all its
  // bytes exist.
  TMemoryStream stream;
  sounds.SaveToStream(stream);
  return stream.Bytes();
}

std::vector<uint8_t> Bytes(const TSound& sound) {
  TMemoryStream stream;
  WriteWav(sound, stream);
  return stream.Bytes();
}

// Reads the regular file path with read (over its bytes); a failure names the file. The file
// is read whole: its size bounds the memory, and the format's limits what is made of it.
template <class TRead>
void ReadFile(const std::string& path, TRead read) {
  // Outside the try: a failure to read the file itself passes on as thrown, and only what read
  // throws gets the path put in front. bytes has to outlive the stream that reads from it.
  const std::vector<uint8_t> bytes = ReadRegularFile(path);
  TReadOnlyMemoryStream stream(bytes.data(), int64_t(bytes.size()));
  // Refused memory is caught ahead of the general handler, in both forms it can take, so that it
  // gets the fixed message instead of the exception's own.
  try {
    read(stream);
  } catch (const EOutOfMemory&) {
    throw tools::TToolError(path + ": " + kReadMemoryRefused);
  } catch (const std::bad_alloc&) {
    throw tools::TToolError(path + ": " + kReadMemoryRefused);
  } catch (const Exception& e) {
    throw tools::TToolError(path + ": " + e.Message());
  }
}

void LoadLibrary(const std::string& path, TDGCSounds& sounds) {
  ReadFile(path, [&](TStream& stream) { sounds.LoadFromStream(stream); });
}

// A sound's name as a file name: the name itself where it makes a plain one.
std::string FileName(const TSound& sound, int32_t index) {
  // With '/' and a leading '.' excluded, the name stays a single entry of the folder. Excluding
  // '#' and line breaks matters as well, because export writes the name as a line of the list and
  // build would skip or split it. "door_1" passes, while "a/b" and "" are refused.
  const bool plain = !sound.Name.empty() && sound.Name[0] != '.' &&
                     sound.Name.find_first_not_of(
                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                         "0123456789_-.") == std::string::npos;
  if (!plain) {
    throw tools::TToolError("sound " + std::to_string(index) + " " + Quoted(sound.Name) +
                            ": its name makes no plain file name");
  }
  // The suffix is added even to a name that already ends in it: "x.wav" becomes "x.wav.wav", and
  // build takes off one suffix to get "x.wav" back.
  return sound.Name + ".wav";
}

// The list's lines: a WAV file's name in the folder each, in the library's order; blank lines
// and lines starting with '#' say nothing.
std::vector<std::string> ListedFiles(const std::string& listPath) {
  std::istringstream text(ReadRegularTextFile(listPath));
  std::vector<std::string> files;
  for (std::string line; std::getline(text, line);) {
    // getline removes only the '\n', so a list with CRLF line ends leaves a '\r' on each line. It
    // goes before the blank test, which would otherwise take an empty CRLF line for a file name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.find('/') != std::string::npos) {
      throw tools::TToolError(listPath + ": " + Quoted(line) + " is not a file of the folder");
    }
    files.push_back(line);
  }
  return files;
}

int RunBuild(const TPositional& args, std::ostream& out) {
  const std::string& dir = args[0];
  TDGCSounds sounds;
  for (const std::string& file : ListedFiles(dir + "/" + kListName)) {
    const std::string path = dir + "/" + file;
    // "door.wav" gives the sound name "door". A file called just ".wav" keeps its whole name,
    // since cutting four characters would leave nothing, and the match is case-sensitive, so
    // "door.WAV" stays as it is.
    std::string name =
        file.size() > 4 && file.ends_with(".wav") ? file.substr(0, file.size() - 4) : file;
    ReadFile(path, [&](TStream& stream) { sounds.Add(ReadWav(stream, std::move(name))); });
  }
  // Reached only when every listed WAV has been read and added; a bad one throws earlier and
  // leaves the output file as it was.
  WriteFileAtomically(args[1], Bytes(sounds));
  out << args[1] << ": " << sounds.Count() << " sounds\n";
  return 0;
}

int RunList(const TPositional& args, std::ostream& out) {
  TDGCSounds sounds;
  LoadLibrary(args[0], sounds);
  out << sounds.Count() << " sounds\n";
  char line[200];
  for (int32_t i = 0; i < sounds.Count(); ++i) {
    const TSound& s = sounds.Sound(i);
    // The length is frames over rate: 22050 frames at 44100 Hz print as 0.500 s. The division is
    // done in double, since an integer one would drop the fraction.
    std::snprintf(line, sizeof(line), "%3d  %-20s  %6d Hz  %s  %2d-bit  %9lld frames  %8.3f s\n", i,
                  Quoted(s.Name).c_str(), s.SampleRate, s.Channels == 1 ? "mono  " : "stereo",
                  s.BitsPerSample, static_cast<long long>(s.Frames()),
                  double(s.Frames()) / s.SampleRate);
    out << line;
  }
  return 0;
}

int RunCheck(const TPositional& args, std::ostream& out) {
  const std::string& path = args[0];
  // Does not go through LoadLibrary: an invalid library is this command's answer, printed to out
  // with status 1, and the stream is needed afterwards to tell how far the library reached.
  const std::vector<uint8_t> bytes = ReadRegularFile(path);
  TReadOnlyMemoryStream stream(bytes.data(), int64_t(bytes.size()));
  TDGCSounds sounds;
  try {
    sounds.LoadFromStream(stream);
  } catch (const EReadError& e) {
    out << path << ": not valid: " << e.Message() << " (the file is " << bytes.size()
        << " bytes long)\n";
    return 1;
  }
  out << path << ": valid, " << sounds.Count() << " sounds, " << stream.Position() << " bytes";
  // Trailing bytes are reported but do not make the file invalid. In a file of 1000 bytes whose
  // library ends at 960, the line says 960 bytes followed by 40, and the status is still 0.
  if (stream.Remaining() > 0) {
    out << ", followed by " << stream.Remaining() << " bytes that are not part of it";
  }
  out << "\n";
  return 0;
}

// Every file is made before the first is written: a library whose names make no files changes
// nothing in the folder.
int RunExport(const TPositional& args, std::ostream& out) {
  TDGCSounds sounds;
  LoadLibrary(args[0], sounds);
  std::vector<std::string> files;
  std::string list;
  for (int32_t i = 0; i < sounds.Count(); ++i) {
    files.push_back(FileName(sounds.Sound(i), i));
    // The name just added counts itself, so 1 means unique. With sounds "a", "b", "a" the count
    // reaches 2 at index 2 and the export stops, where the third file would have replaced the
    // first.
    if (std::count(files.begin(), files.end(), files.back()) > 1) {
      throw tools::TToolError("sound " + std::to_string(i) + ": a second sound named " +
                              Quoted(sounds.Sound(i).Name));
    }
    // Lines follow the library's index order, which is what lets build restore the same order.
    list += files.back() + "\n";
  }
  for (int32_t i = 0; i < sounds.Count(); ++i) {
    WriteFileAtomically(args[1] + "/" + files[size_t(i)], Bytes(sounds.Sound(i)));
  }
  // Written last, so a failed WAV write leaves no new list naming files that were not made.
  WriteFileAtomically(args[1] + "/" + kListName,
                      std::span(reinterpret_cast<const uint8_t*>(list.data()), list.size()));
  out << args[1] << ": " << sounds.Count() << " WAV files and " << kListName << "\n";
  return 0;
}

struct TCommand {
  const char* Name;
  const char* Arguments;
  // The exact number of operands. Run passes it as both minimum and maximum, which is why the
  // handlers index args without checking its size.
  size_t Positional;
  THandler Handler;
  const char* Purpose;
};

// The one table behind both the usage text and the lookup: a command added here appears in both.
constexpr TCommand kCommands[] = {
    {"build", "DIR FILE", 2, RunBuild,
     "a library from the WAV files DIR/sounds.txt lists, one a line, in order"},
    {"list", "FILE", 1, RunList, "one line per sound: name, rate, channels, bits, length"},
    {"check", "FILE", 1, RunCheck, "whether FILE is a valid library, or its first problem"},
    {"export", "FILE DIR", 2, RunExport,
     "one WAV file per sound, named after it, and the sounds.txt that builds it again"},
};

std::string Usage() {
  std::ostringstream usage;
  usage << "usage: quorvane-sound COMMAND ARGUMENTS\n";
  for (const TCommand& command : kCommands) {
    usage << "  quorvane-sound " << command.Name << " " << command.Arguments << "\n      "
          << command.Purpose << "\n";
  }
  usage << "  quorvane-sound -h | --help | --version\n      this usage, or the version\n";
  return usage.str();
}

const TCommand& FindCommand(const std::string& name) {
  for (const TCommand& command : kCommands) {
    if (name == command.Name) return command;
  }
  // Must not return: there is no command left to hand back.
  RefuseCommandLine();
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunMain(
      "quorvane-sound", Usage(),
      [&] {
        // The number of operands depends on the command, so this first parse takes one word or
        // more. The second parse, over the words after the command, enforces the count: "build DIR
        // FILE" leaves two, as build requires.
        const std::vector<std::string> words =
            ParseCommandLine(args, {.MinOperands = 1, .MaxOperands = SIZE_MAX});
        const TCommand& command = FindCommand(words[0]);
        const std::vector<std::string> operands =
            ParseCommandLine(std::span(words).subspan(1), {.MinOperands = command.Positional,
                                                           .MaxOperands = command.Positional,
                                                           .AnswersRequests = false});
        return command.Handler(operands, out);
      },
      out, err);
}

}  // namespace sound
