#include "tools/iml/library_file.h"

#include "platform/framework/streams.h"
#include "tools/iml/file_io.h"
#include "tools/iml/tool_error.h"

namespace iml {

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
