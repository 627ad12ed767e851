// The thread object over std::thread.
#include "quorvane/platform/framework/thread.h"

#include "quorvane/platform/system/sysutils.h"
#include "quorvane/platform/system/thread_start.h"

namespace quorvane {
inline namespace platform {

namespace {

constexpr const char* kStartedTwice = "Cannot call Start on a running or finished thread";
constexpr const char* kWaitForSelf = "A thread cannot wait for itself";
constexpr const char* kWaitNeverStarted = "Cannot wait for a thread that was never started";

}  // namespace

TThread::~TThread() {
  std::lock_guard lock(m_mutex);
  if (!m_thread.joinable()) return;
  Terminate();
  m_thread.join();
}

void TThread::Start() {
  std::lock_guard lock(m_mutex);
  if (m_thread.joinable() || m_finished.load()) throw EInvalidOperation(kStartedTwice);
  m_thread = StartThread(Purpose(), [this] { Run(); });
  m_started.store(true);
}

void TThread::WaitFor() {
  if (m_threadId.load() == std::this_thread::get_id()) throw EInvalidOperation(kWaitForSelf);
  std::lock_guard lock(m_mutex);
  if (m_thread.joinable()) {
    m_thread.join();
  } else if (!m_finished.load()) {
    throw EInvalidOperation(kWaitNeverStarted);
  }
}

// An exception must not leave the thread (that would end the program): it is kept for the
// owner instead.
void TThread::Run() {
  m_threadId.store(std::this_thread::get_id());
  try {
    Execute();
  } catch (...) {
    m_fatalException = std::current_exception();
  }
  m_finished.store(true);
}

}  // namespace platform
}  // namespace quorvane
