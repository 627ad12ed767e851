// The folder an export writes into: made as needed and held by one export at a time.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <vector>

#include "quorvane/platform/files/interrupt_cleanup.h"
#include "quorvane/platform/system/file_handle.h"

namespace iml {

// The folders an export made, outermost first. Unless kept, they go again, deepest first and
// each only when empty, when this object ends and on an interrupt alike.
class TMadeFolders {
 public:
  TMadeFolders() = default;
  ~TMadeFolders();
  TMadeFolders(const TMadeFolders&) = delete;
  TMadeFolders& operator=(const TMadeFolders&) = delete;

  // mkdir for dir and each missing parent, outermost first, each registered as it is made. A
  // folder another program makes meanwhile is taken as it is. Throws TToolError "cannot make
  // the folder DIR: reason".
  void MakeMissing(const std::filesystem::path& dir);
  // What was made stays.
  void Keep();

 private:
  std::vector<std::unique_ptr<quorvane::TRemovedOnInterrupt>> m_folders;
  bool m_kept = false;
};

// The export's folder, made as needed and held under an advisory lock (flock) on the folder's
// own descriptor, so that exports into one folder run one at a time and nothing is left in the
// folder for the lock. A second export says on notes that it waits, and for which process, and
// gives up with TToolError once wait has passed.
class TExportFolder {
 public:
  TExportFolder(const std::filesystem::path& dir, std::chrono::milliseconds wait,
                std::ostream& notes);

  // The export is in place: the folders it made stay.
  void Keep() { m_made.Keep(); }

 private:
  // Locks the folder at its path, waiting until deadline; false when the folder locked is no
  // longer the one at the path.
  bool Lock(std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds wait,
            std::ostream& notes);

  std::filesystem::path m_dir;
  TMadeFolders m_made;  // a member, so that a constructor that throws still removes them
  quorvane::TFileHandle m_lock;
  bool m_toldWaiting = false;
};

}  // namespace iml
