// The multimedia timer functions over a registry of periodic timers by identifier. The
// registry's lock is never held while a timer is stopped or fired, because callbacks may call
// back into these functions.
#include "quorvane/platform/system/multimedia_timer.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "quorvane/platform/system/periodic_timer.h"
#include "quorvane/platform/system/system_services.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
inline namespace platform {

namespace {

constexpr const char* kFireNeedsManual = "Timer periods are fired on demand only in manual pacing";
constexpr const char* kNegativeFireCount = "FirePeriodicTimers needs a count of 0 or more";
constexpr int64_t kMicrosecondsPerMs = 1000;

using TTimerRef = std::shared_ptr<TPeriodicTimer>;

class TTimerRegistry {
 public:
  ~TTimerRegistry();
  uint32_t Add(uint32_t delayMs, TTimeCallback callback, void* user);
  TTimerRef Remove(uint32_t timerId);
  std::vector<TTimerRef> ManualTimers();
  size_t Count();

 private:
  uint32_t NextId();
  std::vector<TTimerRef> TakeFinishedRetired();

  std::mutex m_mutex;
  uint32_t m_lastId = 0;
  std::map<uint32_t, TTimerRef> m_active;
  // Timers killed from their own callback: their worker cannot be joined there, so they wait
  // here until it has ended.
  std::vector<TTimerRef> m_retired;
};

TTimerRegistry& Registry() {
  static TTimerRegistry registry;
  return registry;
}

// Timers still running at exit are stopped; their callbacks may still call in meanwhile.
TTimerRegistry::~TTimerRegistry() {
  std::map<uint32_t, TTimerRef> active;
  {
    std::lock_guard lock(m_mutex);
    active.swap(m_active);
  }
  for (auto& [id, timer] : active) timer->Stop();
}

uint32_t TTimerRegistry::NextId() {
  do ++m_lastId;
  while (m_lastId == 0 || m_active.contains(m_lastId));
  return m_lastId;
}

uint32_t TTimerRegistry::Add(uint32_t delayMs, TTimeCallback callback, void* user) {
  std::vector<TTimerRef> finished;
  std::lock_guard lock(m_mutex);
  finished = TakeFinishedRetired();
  const uint32_t id = NextId();
  auto call = [id, callback, user] { callback(id, 0, user, 0, 0); };
  // A callback that kills its timer at once waits on the lock until the timer is listed.
  TClock* pacing = SystemServices().PeriodicTimerPacing();
  m_active.emplace(id,
                   std::make_shared<TPeriodicTimer>(delayMs * kMicrosecondsPerMs, call, pacing));
  return id;
}

// Hands the timer to the caller to stop, outside the lock.
TTimerRef TTimerRegistry::Remove(uint32_t timerId) {
  std::vector<TTimerRef> finished;
  std::lock_guard lock(m_mutex);
  finished = TakeFinishedRetired();
  auto found = m_active.find(timerId);
  if (found == m_active.end()) return nullptr;
  TTimerRef timer = std::move(found->second);
  m_active.erase(found);
  if (timer->IsWorkerThread()) m_retired.push_back(timer);
  return timer;
}

// Finished timers are freed by the caller after the lock is released.
std::vector<TTimerRef> TTimerRegistry::TakeFinishedRetired() {
  std::vector<TTimerRef> finished;
  std::erase_if(m_retired, [&](TTimerRef& timer) {
    if (!timer->Finished()) return false;
    finished.push_back(std::move(timer));
    return true;
  });
  return finished;
}

// The running timers that started in manual pacing, in order of identifier.
std::vector<TTimerRef> TTimerRegistry::ManualTimers() {
  std::lock_guard lock(m_mutex);
  std::vector<TTimerRef> timers;
  for (auto& [id, timer] : m_active)
    if (timer->IsManual()) timers.push_back(timer);
  return timers;
}

size_t TTimerRegistry::Count() {
  std::lock_guard lock(m_mutex);
  return m_active.size();
}

}  // namespace

uint32_t timeSetEvent(uint32_t delayMs, uint32_t resolutionMs, TTimeCallback callback, void* user,
                      uint32_t flags) {
  if (delayMs == 0 || delayMs > MaxTimerDelayMs || callback == nullptr) return 0;
  if ((flags & ~TIME_KILL_SYNCHRONOUS) != (TIME_PERIODIC | TIME_CALLBACK_FUNCTION)) return 0;
  return Registry().Add(delayMs, callback, user);
}

uint32_t timeKillEvent(uint32_t timerId) {
  TTimerRef timer = Registry().Remove(timerId);
  if (!timer) return MMSYSERR_INVALPARAM;
  timer->Stop();
  return TIMERR_NOERROR;
}

void FirePeriodicTimers(int64_t n) {
  if (n < 0) throw EInvalidOperation(kNegativeFireCount);
  if (SystemServices().PeriodicTimerPacing() != nullptr) throw EInvalidOperation(kFireNeedsManual);
  const std::vector<TTimerRef> timers = Registry().ManualTimers();
  for (int64_t period = 0; period < n; ++period) {
    for (const TTimerRef& timer : timers) timer->FirePeriods(1);
  }
}

size_t ActivePeriodicTimerCount() { return Registry().Count(); }

}  // namespace platform
}  // namespace quorvane
