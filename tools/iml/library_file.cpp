#include "tools/iml/library_file.h"

#include "platform/framework/streams.h"
#include "tools/iml/file_io.h"
#include "tools/iml/tool_error.h"

namespace iml {
namespace {

// Remembers the reads the image set makes. The set reads a library as the header, then per
// image its 20-byte header and its pixel block, each in one read; so the number of a read names
// the part it was for, and a size check that fails before a read concerns the next part.
class TTrackingStream : public platform::TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;

  int64_t Read(void* buffer, int64_t count) override {
    m_lastStart = Position();
    m_lastCount = count;
    ++m_reads;
    const int64_t read = TMemoryStream::Read(buffer, count);
    m_lastShort = read != count;
    return read;
  }

  // Where a failure of the given kind lies: a short read or a refused size concerns the part
  // being read or about to be read; any other refusal concerns the part just read.
  TLibraryProblem Locate(bool readError, const std::string& message) {
    const bool nextPart = readError && !m_lastShort && m_reads > 0;
    const int part = nextPart ? m_reads : std::max(m_reads - 1, 0);
    const int64_t offset = nextPart ? Position() : m_lastStart;
    std::string text = message;
    if (readError) text += "; the file is " + std::to_string(Size()) + " bytes long";
    return {.Offset = offset, .Part = PartName(part), .Message = text};
  }

 private:
  static std::string PartName(int read) {
    if (read == 0) return "library header";
    const std::string image = "image " + std::to_string((read - 1) / 2);
    return image + (read % 2 == 1 ? " header" : " pixels");
  }

  int64_t m_lastStart = 0;
  int64_t m_lastCount = 0;
  int m_reads = 0;
  bool m_lastShort = false;
};

}  // namespace

std::string TLibraryProblem::Text() const {
  return "byte " + std::to_string(Offset) + " (" + Part + "): " + Message;
}

std::optional<TLibraryProblem> ReadLibrary(const std::vector<uint8_t>& bytes, TDGCImages& images) {
  TTrackingStream stream(bytes);
  try {
    images.LoadFromStream(stream);
  } catch (const platform::EReadError& e) {
    return stream.Locate(true, e.Message());
  } catch (const platform::Exception& e) {
    return stream.Locate(false, e.Message());
  }
  return std::nullopt;
}

void LoadLibraryFile(const std::string& path, TDGCImages& images) {
  const std::optional<TLibraryProblem> problem = ReadLibrary(ReadRegularFile(path), images);
  if (problem) throw TToolError(path + ": not a valid image library: " + problem->Text());
}

std::vector<uint8_t> LibraryBytes(const TDGCImages& images) {
  platform::TMemoryStream stream;
  images.SaveToStream(stream);
  return stream.Bytes();
}

ImgHdr ImageAt(const TDGCImages& images, int32_t index) {
  ImgHdr record;
  images.GetImage(index, record);
  return record;
}

}  // namespace iml
