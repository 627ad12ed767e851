/// @file
/// Files and folders a program is in the middle of making, removed when it is ended by SIGINT,
/// SIGTERM or SIGHUP, so that Ctrl+C, a closed terminal or a kill leaves no temporary file and
/// no half-made folder behind. Registered paths are kept in a list the signal handler walks with
/// async-signal-safe calls only (unlink, rmdir); the list changes only while those signals are
/// blocked, so the handler never sees it half changed.
#pragma once

#include <string>

#include "quorvane/platform/system/interrupt_signals.h"

namespace quorvane {
inline namespace platform {

/// Installs the handler for SIGINT, SIGTERM and SIGHUP (once; later calls do nothing). On a
/// signal it removes every registered path, newest first (a folder's files before the folder,
/// which goes only when empty), then lets the signal end the program as it would have, so its
/// status is the signal's. Programs that do not call it keep the signals' default actions.
void RemoveRegisteredPathsOnInterrupt();

/// One path registered for removal while this object lives; registration ends with it or with
/// Release. Moving never happens: hold it by value or in a std::unique_ptr.
class TRemovedOnInterrupt {
 public:
  /// What the path names, which decides how it is removed.
  enum class TKind {
    File,   ///< a file, unlinked
    Folder  ///< a folder, removed only if it is empty by then
  };
  /// Registers path, a file or a folder as kind says, as the newest registration.
  TRemovedOnInterrupt(std::string path, TKind kind);
  /// Ends the registration; the path itself is left as it is.
  ~TRemovedOnInterrupt();
  TRemovedOnInterrupt(const TRemovedOnInterrupt&) = delete;
  TRemovedOnInterrupt& operator=(const TRemovedOnInterrupt&) = delete;

  /// The registered path.
  const std::string& Path() const { return m_path; }

  /// Ends the registration early: the path is to stay (it was put in place, or is removed now).
  void Release();

 private:
  friend struct TInterruptList;
  std::string m_path;
  TKind m_kind;
  bool m_linked = false;
  TRemovedOnInterrupt* m_newer = nullptr;
  TRemovedOnInterrupt* m_older = nullptr;
};

}  // namespace platform
}  // namespace quorvane
