// TTimerThread: the high-resolution timer's worker. It waits on the timer's event and runs
// one OnTimer call per completed wait until it is terminated.
#pragma once

#include <atomic>
#include <thread>

#include "platform/framework/thread.h"

class THiResTimer;

class TTimerThread final : public platform::TThread {
 public:
  // Created suspended; Start runs it.
  explicit TTimerThread(THiResTimer* timer) : Timer(timer) {}
  // Ends a running worker the safe way: sets Terminated, wakes it through the timer's event
  // and waits for it. A handler that is running is finished first; none begins afterwards.
  ~TTimerThread() override;

  // The timer it serves; set before the thread starts, never changed.
  THiResTimer* const Timer;

  // True on the worker's own thread, where the timer must not be enabled or disabled.
  bool IsCurrentThread() const { return m_threadId.load() == std::this_thread::get_id(); }

 protected:
  void Execute() override;

 private:
  std::atomic<std::thread::id> m_threadId;
};
