#include "quorvane/engine/imagelib/library_problem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "quorvane/platform/files/regular_file.h"
#include "quorvane/platform/framework/streams.h"

namespace quorvane {

namespace {

// The set's texts for an empty table and an empty pixel block speak of memory, which is not
// what went wrong in a stored library: these say what the file holds.
constexpr const char* kNoTableText = "TDGCImage: GemMem Failed for FImages";
constexpr const char* kNoBitsText = "TDGCImage: GemMem Failed for ImgHdr.Bits";

// Remembers the reads the image set makes. The set reads a library as the header, then per
// image its 20-byte header and its pixel block, each in one read; so the number of a read names
// the part it was for, and a size check that fails before a read concerns the next part.
// The bytes are read where they are, not copied: a library may be large.
class TTrackingStream : public platform::TStream {
 public:
  explicit TTrackingStream(platform::TStream& read) : m_read(read) {}

  int64_t Read(void* buffer, int64_t count) override {
    m_lastStart = Position();
    ++m_reads;
    const int64_t read = m_read.Read(buffer, count);
    m_lastShort = read != count;
    if (count == kImgHdrStoredSize && read == count) std::memcpy(m_lastSize, buffer, 8);
    return read;
  }
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t offset, int origin) override { return m_read.Seek(offset, origin); }

  // Where a failure of the given kind lies: a short read or a refused size concerns the part
  // being read or about to be read; any other refusal concerns the part just read.
  TLibraryProblem Locate(bool readError, const std::string& message) {
    const bool nextPart = readError && !m_lastShort && m_reads > 0;
    const int part = nextPart ? m_reads : std::max(m_reads - 1, 0);
    const int64_t offset = nextPart ? Position() : m_lastStart;
    std::string text = message + Meaning(message, part);
    if (readError) text += "; the file is " + std::to_string(Size()) + " bytes long";
    return {.Offset = offset, .Part = PartName(part), .Message = text};
  }

 private:
  static std::string PartName(int read) {
    if (read == 0) return "library header";
    return ImageName(read) + (read % 2 == 1 ? " header" : " pixels");
  }
  static std::string ImageName(int read) { return "image " + std::to_string((read - 1) / 2); }

  std::string Meaning(const std::string& message, int part) const {
    if (message == kNoTableText) return " (a library with no images)";
    if (message != kNoBitsText || (m_lastSize[0] != 0 && m_lastSize[1] != 0)) return "";
    const char* side = m_lastSize[0] == 0 ? "width" : "height";
    return " (" + ImageName(part) + " has " + side + " 0)";
  }

  platform::TStream& m_read;
  int64_t m_lastStart = 0;
  int m_reads = 0;
  bool m_lastShort = false;
  int32_t m_lastSize[2] = {};  // width and height of the last image header read
};

// A regular file read a part at a time as the set asks for it: a file that is no library is
// told by its header before the rest is read or any memory is taken for it. A read the system
// fails is no fault of the bytes: TFileError passes through.
class TRegularFileReader : public platform::TStream {
 public:
  explicit TRegularFileReader(const std::string& path)
      : m_path(path), m_file(platform::OpenRegularFileOrThrow(path)) {
    struct stat status {};
    if (::fstat(m_file.Get(), &status) == 0) m_size = status.st_size;
  }

  // Small parts (image headers, small images) come from a block read ahead; large ones go
  // straight into the caller's block.
  int64_t Read(void* buffer, int64_t count) override {
    auto* into = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    while (done < count) {
      const int64_t ahead = m_aheadStart + int64_t(m_ahead.size()) - m_position;
      if (m_position >= m_aheadStart && ahead > 0) {
        const int64_t take = std::min(count - done, ahead);
        std::memcpy(into + done, m_ahead.data() + (m_position - m_aheadStart), size_t(take));
        done += take;
        m_position += take;
      } else if (count - done >= kReadAhead) {
        const int64_t read =
            platform::ReadUpTo(m_file.Get(), m_position, into + done, count - done, m_path);
        done += read;
        m_position += read;
        break;
      } else {
        m_ahead.resize(size_t(kReadAhead));
        m_ahead.resize(size_t(
            platform::ReadUpTo(m_file.Get(), m_position, m_ahead.data(), kReadAhead, m_path)));
        m_aheadStart = m_position;
        if (m_ahead.empty()) break;
      }
    }
    return done;
  }
  int64_t Write(const void*, int64_t) override { return 0; }
  // The position is kept here, and the size as the file had it when opened: the set asks for
  // both before each part, which then costs no system call.
  int64_t Seek(int64_t offset, int origin) override {
    const int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? m_position : m_size;
    m_position = std::max<int64_t>(0, base + offset);
    return m_position;
  }

 private:
  static constexpr int64_t kReadAhead = 65536;

  std::string m_path;
  platform::TFileHandle m_file;
  int64_t m_size = 0;
  int64_t m_position = 0;
  std::vector<uint8_t> m_ahead;  // the file's bytes from m_aheadStart on
  int64_t m_aheadStart = 0;
};

}  // namespace

std::string TLibraryProblem::Text() const {
  return "byte " + std::to_string(Offset) + " (" + Part + "): " + Message;
}

std::optional<TLibraryProblem> ReadLibrary(const std::vector<uint8_t>& bytes, TDGCImages& images) {
  platform::TReadOnlyMemoryStream stream(bytes.data(), int64_t(bytes.size()));
  return ReadLibrary(stream, images);
}

std::optional<TLibraryProblem> ReadLibraryFile(const std::string& path, TDGCImages& images,
                                               int64_t& fileSize) {
  TRegularFileReader file(path);
  fileSize = file.Size();
  return ReadLibrary(file, images);
}

std::optional<TLibraryProblem> ReadLibrary(platform::TStream& read, TDGCImages& images) {
  TTrackingStream stream(read);
  try {
    images.LoadFromStream(stream);
  } catch (const platform::EReadError& e) {
    return stream.Locate(true, e.Message());
  } catch (const platform::EOutOfMemory&) {
    throw;
  } catch (const platform::Exception& e) {
    return stream.Locate(false, e.Message());
  }
  return std::nullopt;
}

}  // namespace quorvane
