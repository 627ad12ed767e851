// A folder of a test's own under the system's temporary folder: mkdtemp gives it a name no other
// test, preset or run at the same time can have, and it goes with everything in it when the
// object does.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace testing_support {

class TScratchFolder {
 public:
  // The folder is "quorvane-PURPOSE-" and six random characters, so that one left behind by a
  // crash says whose it was. Throws when the system cannot make it.
  explicit TScratchFolder(const std::string& purpose = "test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("quorvane-" + purpose + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot make the scratch folder " + pattern + ": " +
                               std::strerror(errno));
    m_root = pattern;
  }
  ~TScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::filesystem::path& Root() const { return m_root; }
  // The folder itself, or name (which may hold slashes) inside it.
  std::string Path() const { return m_root.string(); }
  std::string Path(const std::string& name) const { return (m_root / name).string(); }

 private:
  std::filesystem::path m_root;
};

}  // namespace testing_support
