// A private directory of the test's own for the trace viewer's socket, named through
// QUORVANE_TRACE_DIR while it lives, so no real viewer and no parallel test run is reached.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/system/trace_channel.h"

class TTraceDirectory {
 public:
  TTraceDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-trace-test-XXXXXX").string();
    m_path = ::mkdtemp(pattern.data());
    ::setenv(platform::kTraceDirectoryVariable, m_path.c_str(), 1);
  }
  ~TTraceDirectory() {
    ::unsetenv(platform::kTraceDirectoryVariable);
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TTraceDirectory(const TTraceDirectory&) = delete;
  TTraceDirectory& operator=(const TTraceDirectory&) = delete;

  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};
