// The framework's thread object: suspended creation, Execute on a thread of its own,
// Terminated, WaitFor, and a destructor that waits for the thread's end.
#include "quorvane/platform/framework/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>

#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
inline namespace platform {
namespace {

// What a test thread saw; owned by the test so it outlives the thread object.
struct TThreadLog {
  std::atomic<int> runs = 0;
  std::thread::id thread;
  std::latch started{1};
  std::atomic<bool> sawTerminated = false;
  std::atomic<bool> ended = false;
};

// Runs until asked to terminate, touching only the log and the base's own state.
class TLoopThread : public TThread {
 public:
  explicit TLoopThread(TThreadLog& log) : m_log(log) {}

 protected:
  void Execute() override {
    // The base destructor may end this loop after the derived part is gone: from here on
    // only the log (held in a local) and the base are touched.
    TThreadLog& log = m_log;
    ++log.runs;
    log.thread = std::this_thread::get_id();
    log.started.count_down();
    while (!Terminated()) std::this_thread::yield();
    log.sawTerminated = true;
    log.ended = true;
  }

 private:
  TThreadLog& m_log;
};

TEST(ThreadTest, NothingRunsUntilStartedThenExecuteRunsOnceOnItsOwnThread) {
  TThreadLog log;
  TLoopThread thread(log);
  EXPECT_EQ(log.runs, 0);  // created suspended: there is no thread yet
  EXPECT_FALSE(thread.Finished());
  EXPECT_FALSE(thread.Started());
  thread.Start();
  EXPECT_TRUE(thread.Started());
  log.started.wait();
  EXPECT_FALSE(thread.Terminated());
  thread.Terminate();
  thread.WaitFor();
  EXPECT_TRUE(thread.Finished());
  EXPECT_TRUE(log.sawTerminated);
  EXPECT_EQ(log.runs, 1);
  EXPECT_NE(log.thread, std::this_thread::get_id());
  EXPECT_FALSE(thread.FatalException());
  thread.WaitFor();  // a second wait returns at once
}

TEST(ThreadTest, FreeingARunningThreadSetsTerminatedAndWaitsForItsEnd) {
  TThreadLog log;
  auto thread = TThread::CreateStarted<TLoopThread>(log);
  log.started.wait();
  thread.reset();
  EXPECT_TRUE(log.sawTerminated);
  EXPECT_TRUE(log.ended);
}

TEST(ThreadTest, FreeingASuspendedThreadRunsNothing) {
  TThreadLog log;
  { TLoopThread thread(log); }
  EXPECT_EQ(log.runs, 0);
}

TEST(ThreadTest, MisusesAreRefused) {
  TThreadLog log;
  TLoopThread thread(log);
  EXPECT_THROW(thread.WaitFor(), EInvalidOperation);  // never started: it would wait forever
  thread.Resume();
  EXPECT_THROW(thread.Start(), EInvalidOperation);
  thread.Terminate();
  thread.WaitFor();
  EXPECT_THROW(thread.Start(), EInvalidOperation);  // a finished thread does not run again
  EXPECT_EQ(log.runs, 1);
}

class TSelfWaitingThread : public TThread {
 public:
  bool refused = false;

 protected:
  void Execute() override {
    try {
      WaitFor();
    } catch (const EInvalidOperation&) {
      refused = true;
    }
    throw std::runtime_error("left Execute");
  }
};

TEST(ThreadTest, ExecuteCannotWaitForItselfAndItsExceptionIsKept) {
  TSelfWaitingThread thread;
  thread.Start();
  thread.WaitFor();
  EXPECT_TRUE(thread.refused);
  ASSERT_TRUE(thread.FatalException());
  EXPECT_THROW(std::rethrow_exception(thread.FatalException()), std::runtime_error);
  EXPECT_TRUE(thread.Finished());
}

}  // namespace
}  // namespace platform
}  // namespace quorvane
