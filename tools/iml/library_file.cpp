#include "tools/iml/library_file.h"

#include "quorvane/platform/framework/streams.h"
#include "tools/iml/file_io.h"
#include "tools/tool_error.h"

using namespace quorvane;

namespace iml {
namespace {

// Takes what is written at its end: into bytes when given, else only counting. The library's
// bytes are made in place, in one block of their exact size, without a copy.
class TAppendStream : public quorvane::TStream {
 public:
  explicit TAppendStream(std::vector<uint8_t>* bytes) : m_bytes(bytes) {}
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void* buffer, int64_t count) override {
    const auto* from = static_cast<const uint8_t*>(buffer);
    if (m_bytes != nullptr) m_bytes->insert(m_bytes->end(), from, from + count);
    m_size += count;
    return count;
  }
  int64_t Seek(int64_t, int) override { return m_size; }  // the position is always the end

 private:
  std::vector<uint8_t>* m_bytes;
  int64_t m_size = 0;
};

}  // namespace

void LoadLibraryFile(const std::string& path, TDGCImages& images) {
  int64_t fileSize = 0;
  const std::optional<TLibraryProblem> problem =
      ReadNamingRefusedMemory(path, [&] { return ReadLibraryFile(path, images, fileSize); });
  if (problem) throw tools::TToolError(path + ": not a valid image library: " + problem->Text());
}

int64_t LibrarySize(const TDGCImages& images) {
  TAppendStream counter(nullptr);
  images.SaveToStream(counter);
  return counter.Position();
}

std::vector<uint8_t> LibraryBytes(const TDGCImages& images) {
  std::vector<uint8_t> bytes;
  bytes.reserve(size_t(LibrarySize(images)));
  TAppendStream stream(&bytes);
  images.SaveToStream(stream);
  return bytes;
}

ImgHdr ImageAt(const TDGCImages& images, int32_t index) {
  ImgHdr record;
  images.GetImage(index, record);
  return record;
}

}  // namespace iml
