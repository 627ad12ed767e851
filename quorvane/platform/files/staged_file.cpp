#include "quorvane/platform/files/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <utility>

#include "quorvane/platform/files/file_error.h"
#include "quorvane/platform/system/file_handle.h"

namespace quorvane {
inline namespace platform {
namespace {

constexpr int kRandomLetters = 8;

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw TFileError("cannot write " + ShownPath(path) + ": " + reason, reason);
}

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// ".NAME.XXXXXXXX" beside path, NAME cut so that the whole fits the folder's longest name and
// the temporary file's path the longest path, as path itself does.
std::string TemporaryName(const std::string& path, std::mt19937_64& random) {
  const size_t slash = path.rfind('/');
  const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const long folderMax = ::pathconf(Folder(path).c_str(), _PC_NAME_MAX);
  const size_t nameMax = folderMax > 0 ? size_t(folderMax) : size_t(NAME_MAX);
  const size_t added = 2 + kRandomLetters;  // the two dots and the random letters
  size_t room = nameMax - added;
  // PATH_MAX counts the terminating NUL. A folder too deep for even the letters keeps a name
  // the open then refuses, which names the reason.
  const size_t pathRoom = PATH_MAX - 1 - std::min<size_t>(prefix.size() + added, PATH_MAX - 1);
  room = std::min(room, pathRoom);
  if (name.size() > room) name.resize(room);
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix(kRandomLetters, 'x');
  for (char& c : suffix) c = kLetters[random() % (sizeof(kLetters) - 1)];
  return prefix + "." + name + "." + suffix;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    data += written;
    size -= size_t(written);
  }
  return true;
}

// Whether a new file at path can take the place of what is there: nothing, a regular file or a
// link; else the reason ("it is a folder"). existing is what is there (zero when nothing is).
bool CanReplace(const std::string& path, struct stat& existing, std::string& problem) {
  if (::lstat(path.c_str(), &existing) != 0) {
    existing = {};
    if (errno == ENOENT) return true;
    problem = std::strerror(errno);
    return false;
  }
  if (S_ISREG(existing.st_mode) || S_ISLNK(existing.st_mode)) return true;
  problem = S_ISDIR(existing.st_mode) ? "it is a folder" : "it is not a regular file";
  return false;
}

}  // namespace

TStagedFile::TStagedFile(std::string path, std::span<const uint8_t> bytes)
    : m_path(std::move(path)) {
  std::string problem;
  struct stat existing {};
  if (!CanReplace(m_path, existing, problem)) Fail(m_path, problem);
  const bool replacesFile = S_ISREG(existing.st_mode);
  std::random_device seed;
  std::mt19937_64 random((uint64_t(seed()) << 32) ^ seed());
  TFileHandle file;
  for (int attempt = 0; attempt < 100 && !file; ++attempt) {
    m_temporary = TemporaryName(m_path, random);
    const TInterruptsDeferred deferred;  // no interrupt between making the file and registering
    file = TFileHandle(::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file) {
      m_removal =
          std::make_unique<TRemovedOnInterrupt>(m_temporary, TRemovedOnInterrupt::TKind::File);
    } else if (errno != EEXIST) {
      break;
    }
  }
  if (!file) {
    const std::string reason = std::strerror(errno);
    m_temporary.clear();
    Fail(m_path, "cannot create a temporary file beside it: " + reason);
  }
  const bool written = (!replacesFile || ::fchmod(file.Get(), existing.st_mode & 0777) == 0) &&
                       WriteAll(file.Get(), bytes.data(), bytes.size()) && ::fsync(file.Get()) == 0;
  // fsync has reported any failed write by now, so the close's own result adds nothing.
  const int writeErrno = errno;
  file.Reset();
  if (!written) {
    ::unlink(m_temporary.c_str());
    m_temporary.clear();
    m_removal.reset();
    Fail(m_path, std::strerror(writeErrno));
  }
}

// Unlinked before the registration ends: an interrupt in between finds nothing left to remove.
TStagedFile::~TStagedFile() {
  if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
}

TStagedFile::TStagedFile(TStagedFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_temporary(std::exchange(other.m_temporary, {})),
      m_removal(std::move(other.m_removal)) {}

void TStagedFile::Commit() {
  if (::rename(m_temporary.c_str(), m_path.c_str()) != 0) Fail(m_path, std::strerror(errno));
  m_temporary.clear();
  m_removal.reset();
}

void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  TStagedFile(path, bytes).Commit();
}

}  // namespace platform
}  // namespace quorvane
