/*
 * Fills one owned image set through an installed loader or the set's own file reader. The
 * remembered file name doubles as the mark of a successful load, and Reload takes the same path
 * with it. Loads refill the same set object, so pointers to it stay valid.
 */
#include "quorvane/engine/imagelib/image_lib.h"

namespace quorvane {

namespace {
constexpr const char* kNoFile = "LoadFromFile must be called first";
}  // namespace

TDGCImageLib::TDGCImageLib(platform::TComponent* owner)
    : TComponent(owner), m_images(std::make_unique<TDGCImages>()) {}

TDGCImageLib::~TDGCImageLib() = default;

void TDGCImageLib::LoadFromFile(const std::string& fileName) {
  // A copy first: Reload passes m_fileName itself, which is forgotten before the read.
  const std::string name = fileName;
  // Cleared before the read, so an exception from either loader leaves no name for Reload to use.
  m_fileName.clear();
  if (m_loader) {
    m_loader(*m_images, name);
  } else {
    m_images->LoadFromFile(name);
  }
  m_fileName = name;
}

void TDGCImageLib::Reload() {
  if (m_fileName.empty()) throw platform::Exception(kNoFile);
  LoadFromFile(m_fileName);
}

void TDGCImageLib::DefinePublished(platform::TPropList& list) {
  TComponent::DefinePublished(list);
  list.Object<TDGCImageLib>(
      "Images", [](TDGCImageLib& lib) -> platform::TPersistent* { return lib.Images(); });
}

}  // namespace quorvane
