/// @file
/// TDGCImageLib: the image library component. It owns one image set, publishes it as Images,
/// fills it from a library file, remembers that file and reads it again on demand.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/imagelib/image_set.h"
#include "platform/framework/classes.h"

class TDGCImageLib : public platform::TComponent {
 public:
  QUORVANE_CLASS_NAME(TDGCImageLib)

  explicit TDGCImageLib(platform::TComponent* owner);
  ~TDGCImageLib() override;

  /// The owned set; it lives as long as the component and is never replaced.
  TDGCImages* Images() const { return m_images.get(); }
  /// Copies value deeply into the owned set; nil fails with EConvertError. FileName stays.
  void SetImages(const TDGCImages* value) { m_images->Assign(value); }
  int32_t Count() const { return m_images->ImageCount(); }

  /// Reads the set from the file and remembers the name only once the read succeeded: a failed
  /// load leaves the component not file-based, also when it was before.
  void LoadFromFile(const std::string& fileName);
  /// How LoadFromFile and Reload read the file into the set: TDGCImages::LoadFromFile unless a
  /// program sets its own, which may check more and name the file in its failures.
  using TLoader = std::function<void(TDGCImages& images, const std::string& fileName)>;
  void SetLoader(TLoader loader) { m_loader = std::move(loader); }
  /// Reads the remembered file again; "LoadFromFile must be called first" when there is none.
  void Reload();
  bool FileBased() const { return !m_fileName.empty(); }
  const std::string& FileName() const { return m_fileName; }

  void DefinePublished(platform::TPropList& list) override;

 private:
  std::unique_ptr<TDGCImages> m_images;
  std::string m_fileName;
  TLoader m_loader;
};
