// A private directory of the test's own for the trace viewer's socket, named through
// QUORVANE_TRACE_DIR while it lives, so no real viewer and no parallel test run is reached.
#pragma once

#include <stdlib.h>

#include <string>

#include "quorvane/platform/system/trace_channel.h"
#include "tests/support/scratch_folder.h"

class TTraceDirectory {
 public:
  TTraceDirectory() { ::setenv(quorvane::kTraceDirectoryVariable, m_folder.Path().c_str(), 1); }
  ~TTraceDirectory() { ::unsetenv(quorvane::kTraceDirectoryVariable); }
  TTraceDirectory(const TTraceDirectory&) = delete;
  TTraceDirectory& operator=(const TTraceDirectory&) = delete;

  std::string Path() const { return m_folder.Path(); }

 private:
  testing_support::TScratchFolder m_folder{"trace"};
};
