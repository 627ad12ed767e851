#include "engine/timer/timer_thread.h"

#include "engine/timer/hi_res_timer.h"
#include "platform/system/auto_reset_event.h"

using namespace platform;

TTimerThread::~TTimerThread() {
  if (!Started()) return;
  Terminate();
  Timer->m_event.Set();
  WaitFor();
}

// Every wait is followed by a look at Terminated, and every call by a new wait: a manually
// paced period counts as run once the worker waits again, so the worker must get back to its
// wait after each tick, also while disabling is under way.
void TTimerThread::Execute() {
  m_threadId.store(std::this_thread::get_id());
  for (;;) {
    Timer->m_event.Wait(INFINITE);
    if (Terminated()) return;
    Timer->Tick();
  }
}
