/// @file
/// TDGCImageLib: the image library component. It owns one image set, publishes it as Images,
/// fills it from a library file, remembers that file and reads it again on demand.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "quorvane/engine/imagelib/image_set.h"
#include "quorvane/platform/framework/classes.h"

namespace quorvane {

/// The image library component: put one on a form, fill it from a library file (made with
/// quorvane-iml) or from a stored description, and hand it to TDGCScreen::SetImageLibrary.
/// It owns one image set (Images), remembers the file it was read from and reads it again on
/// demand, which is how the screen restores image surfaces of a file-based library.
class TDGCImageLib : public platform::TComponent {
 public:
  QUORVANE_CLASS_NAME(TDGCImageLib)

  /// An empty library owned by owner (which may be null).
  explicit TDGCImageLib(platform::TComponent* owner);
  /// Frees the owned set.
  ~TDGCImageLib() override;

  /// The owned set; it lives as long as the component and is never replaced.
  TDGCImages* Images() { return m_images.get(); }
  /// Images, to look at.
  const TDGCImages* Images() const { return m_images.get(); }
  /// Copies value deeply into the owned set; nil fails with EConvertError. FileName stays.
  void SetImages(const TDGCImages* value) { m_images->Assign(value); }
  /// The number of images in the set.
  int32_t Count() const { return m_images->ImageCount(); }

  /// Reads the set from the file and remembers the name only once the read succeeded: a failed
  /// load leaves the component not file-based, also when it was before. Raises what the
  /// loader raises: with the default one, EFOpenError when the file cannot be opened, and
  /// EReadError or Exception when its bytes are not a library (TDGCImages::LoadFromStream).
  void LoadFromFile(const std::string& fileName);
  /// How LoadFromFile and Reload read the file into the set: TDGCImages::LoadFromFile unless a
  /// program sets its own, which may check more and name the file in its failures.
  using TLoader = std::function<void(TDGCImages& images, const std::string& fileName)>;
  /// Sets the loader of LoadFromFile and Reload; an empty one puts the default back.
  void SetLoader(TLoader loader) { m_loader = std::move(loader); }
  /// Reads the remembered file again; raises Exception "LoadFromFile must be called first" when
  /// there is none, and what LoadFromFile raises.
  void Reload();
  /// Whether the set was last filled by a LoadFromFile that succeeded.
  bool FileBased() const { return !m_fileName.empty(); }
  /// The file LoadFromFile last read, empty while not file-based.
  const std::string& FileName() const { return m_fileName; }

  /// The published Images property (stored as the set's raw bytes).
  void DefinePublished(platform::TPropList& list) override;

 private:
  std::unique_ptr<TDGCImages> m_images;
  std::string m_fileName;
  TLoader m_loader;
};

}  // namespace quorvane
