/*
 * Makes the folder an export writes into and holds it under a flock while the export runs. The
 * constructor alternates between making the missing folders and trying to lock the result, because
 * the folder can vanish between the two steps. The folders made are recorded outermost first and
 * removed in reverse order unless Keep is called.
 */
#include "tools/iml/export_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "quorvane/platform/files/file_error.h"
#include "quorvane/platform/system/run_main.h"
#include "tools/tool_error.h"

namespace iml {
namespace {

namespace fs = std::filesystem;

// How often a waiting export tries the lock again.
constexpr std::chrono::milliseconds kRetryInterval{20};

// " (process PID)" for the process holding the flock on the file or folder status describes, as
// /proc/locks lists it ("1: FLOCK  ADVISORY  WRITE PID MAJ:MIN:INODE 0 EOF", numbers of the
// device in hex); empty when it cannot be told.
std::string LockHolder(const struct stat& status) {
  // Written as /proc/locks writes it, so that plain string comparison finds the entry: major 8,
  // minor 1 and inode 1234 give "08:01:1234".
  char device[64];
  std::snprintf(device, sizeof device, "%02x:%02x:%llu", ::major(status.st_dev),
                ::minor(status.st_dev), static_cast<unsigned long long>(status.st_ino));
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream words(line);
    std::string number, kind, advisory, access, pid, file;
    words >> number >> kind;
    // A waiting entry has "->" behind its number, which shifts the other fields by one word, so it
    // is told apart before they are read.
    if (kind == "->") continue;  // a process waiting for the lock, not holding it
    words >> advisory >> access >> pid >> file;
    if (kind == "FLOCK" && file == device) return " (process " + pid + ")";
  }
  return "";
}

// Rounds down to whole seconds: 1500 ms gives "1 s".
std::string Seconds(std::chrono::milliseconds wait) {
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(wait).count()) + " s";
}

}  // namespace

TMadeFolders::~TMadeFolders() {
  if (m_kept) return;
  // A child has to go before its parent, since rmdir refuses a folder that is not empty. The
  // result is ignored, so a folder that has gained other content simply stays.
  for (auto folder = m_folders.rbegin(); folder != m_folders.rend(); ++folder)
    ::rmdir((*folder)->Path().c_str());
}

void TMadeFolders::MakeMissing(const fs::path& dir) {
  const auto fail = [&](const std::string& reason) {
    throw tools::TToolError("cannot make the folder " + quorvane::ShownPath(dir.string()) + ": " +
                            reason);
  };
  std::vector<fs::path> missing;
  struct stat status {};
  // Climbs from dir to the nearest path that exists. For a/b/c where only a exists, missing
  // becomes a/b/c, a/b, and the loop below walks it backwards to make a/b first.
  for (fs::path folder = dir; !folder.empty(); folder = folder.parent_path()) {
    if (::stat(folder.c_str(), &status) == 0) break;
    if (errno != ENOENT) fail(std::strerror(errno));
    missing.push_back(folder);
    // The root is its own parent, so without this the climb would not end there.
    if (folder == folder.parent_path()) break;
  }
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
    // Covers both the mkdir and its registration: an interrupt between them would leave a folder
    // that nothing removes.
    const quorvane::TInterruptsDeferred deferred;
    if (::mkdir(folder->c_str(), 0777) == 0) {
      m_folders.push_back(std::make_unique<quorvane::TRemovedOnInterrupt>(
          folder->string(), quorvane::TRemovedOnInterrupt::TKind::Folder));
    } else if (errno != EEXIST) {  // another export may have made it meanwhile
      fail(std::strerror(errno));
    }
  }
  // EEXIST is also what mkdir gives when a plain file has the name, so the kind is checked here.
  // stat follows links, so a link to a folder will do.
  if (::stat(dir.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) fail("a file has that name");
}

void TMadeFolders::Keep() {
  m_kept = true;
  m_folders.clear();
}

TExportFolder::TExportFolder(const fs::path& dir, std::chrono::milliseconds wait,
                             std::ostream& notes)
    : m_dir(dir) {
  // Fixed once, so that all attempts together share one wait rather than each starting a new one.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // Attempts count from 0, so the error comes after the 101st lock on a folder that was no longer
  // at its path.
  for (int attempt = 0;; ++attempt) {
    m_made.MakeMissing(m_dir);
    if (Lock(deadline, wait, notes)) return;
    // The export that held the lock had made the folder, failed and removed it.
    if (attempt == 100)
      throw tools::TToolError("the folder " + quorvane::ShownPath(m_dir.string()) +
                              " keeps being removed");
  }
}

bool TExportFolder::Lock(std::chrono::steady_clock::time_point deadline,
                         std::chrono::milliseconds wait, std::ostream& notes) {
  const std::string dir = quorvane::ShownPath(m_dir.string());
  m_lock = quorvane::TFileHandle(::open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat locked {
  }, current{};
  if (!m_lock || ::fstat(m_lock.Get(), &locked) != 0)
    throw tools::TToolError("cannot open the folder " + dir +
                            " to lock it: " + std::strerror(errno));
  // Polls with LOCK_NB instead of blocking, so that the deadline can be checked between tries.
  while (::flock(m_lock.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK)
      throw tools::TToolError("cannot lock the folder " + dir + ": " + std::strerror(errno));
    const std::string holder = LockHolder(locked);
    // Checked only after a try has failed, so a wait of 0 still takes a free lock.
    if (std::chrono::steady_clock::now() >= deadline) {
      throw tools::TToolError("another export" + holder + " still holds the folder " + dir +
                              " after " + Seconds(wait) + "; --wait SECONDS waits longer");
    }
    // A member rather than a local, so the note appears once even when the constructor calls Lock
    // again.
    if (!m_toldWaiting) {
      quorvane::WriteFailureLine(notes, "quorvane-iml",
                                 "waiting for another export" + holder +
                                     " to finish with the folder " + dir + " (at most " +
                                     Seconds(wait) + ")");
      notes.flush();
      m_toldWaiting = true;
    }
    std::this_thread::sleep_for(kRetryInterval);
  }
  // The lock belongs to the folder that was opened, not to its path. If the former holder removed
  // that folder, the path now names nothing or a different folder, and the device and inode
  // numbers show it; the constructor then starts over.
  return ::stat(m_dir.c_str(), &current) == 0 && current.st_dev == locked.st_dev &&
         current.st_ino == locked.st_ino;
}

}  // namespace iml
