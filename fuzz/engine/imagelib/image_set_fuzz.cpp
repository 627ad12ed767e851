// Feeds arbitrary bytes to TDGCImages::LoadFromStream. A read either fails with one of the
// library's exceptions, leaving the set empty, or gives a set that writes back the bytes it
// consumed and copies into another set unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "quorvane/engine/imagelib/image_set.h"

using namespace quorvane;

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckReadSet(const TDGCImages& images, const uint8_t* data, int64_t consumed) {
  quorvane::TMemoryStream written;
  images.SaveToStream(written);
  Check(static_cast<int64_t>(written.Bytes().size()) == consumed);
  Check(std::memcmp(written.Memory(), data, static_cast<size_t>(consumed)) == 0);

  TDGCImages copy;
  copy.Assign(&images);
  quorvane::TMemoryStream copied;
  copy.SaveToStream(copied);
  Check(copied.Bytes() == written.Bytes());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quorvane::TReadOnlyMemoryStream stream(data, static_cast<int64_t>(size));
  TDGCImages images;
  try {
    images.LoadFromStream(stream);
  } catch (const quorvane::Exception&) {
    Check(images.ImageCount() == 0 && !images.HasTable());
    return 0;
  }
  Check(images.ImageCount() > 0 && images.HasTable());
  CheckReadSet(images, data, stream.Position());
  return 0;
}
