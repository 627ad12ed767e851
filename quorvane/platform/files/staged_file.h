/// @file
/// Files written whole. New content goes to a temporary file in the target's folder and is
/// renamed over the target only once complete, so a failure never leaves a half-written file and
/// a symbolic link at the target is replaced, never written through.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "quorvane/platform/files/interrupt_cleanup.h"

namespace quorvane {
inline namespace platform {

/// One file's new content, complete in a temporary file beside the target until Commit.
class TStagedFile {
 public:
  /// Writes bytes to a new temporary file in path's folder (its name never longer than the
  /// folder allows when path's name fits). The new file gets the mode of the regular file it
  /// replaces without the set-user-id, set-group-id and sticky bits, else 0666 under the umask.
  /// A target that exists as anything but a regular file or a link is refused. TFileError
  /// "cannot write PATH: reason".
  TStagedFile(std::string path, std::span<const uint8_t> bytes);
  /// Removes the temporary file unless it was committed. Until then it is also registered for
  /// removal on an interrupt (quorvane/platform/files/interrupt_cleanup.h).
  ~TStagedFile();
  /// Takes over other's temporary file and its registration; other is left with none.
  TStagedFile(TStagedFile&& other) noexcept;
  TStagedFile& operator=(TStagedFile&&) = delete;
  TStagedFile(const TStagedFile&) = delete;
  TStagedFile& operator=(const TStagedFile&) = delete;

  /// Renames the temporary file over the target; TFileError when the system refuses.
  void Commit();

 private:
  std::string m_path;
  std::string m_temporary;  // empty once committed
  std::unique_ptr<TRemovedOnInterrupt> m_removal;
};

/// Replaces path with bytes, or leaves it as it was and throws TFileError.
void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace platform
}  // namespace quorvane
