// The multimedia timer: timeSetEvent / timeKillEvent, a periodic callback on a thread of the
// timer's own. A timer's periods are paced as the system services installed when it starts
// say (TSystemServices::PeriodicTimerPacing): by a clock, or manually through
// FirePeriodicTimers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quorvane/platform/system/clock.h"

namespace quorvane {
inline namespace platform {

// timeSetEvent's flags. Only periodic timers calling a function are offered.
inline constexpr uint32_t TIME_ONESHOT = 0;
inline constexpr uint32_t TIME_PERIODIC = 1;
inline constexpr uint32_t TIME_CALLBACK_FUNCTION = 0;
inline constexpr uint32_t TIME_KILL_SYNCHRONOUS = 0x100;  // accepted: every kill is synchronous

// The longest period timeSetEvent takes, as the system's timer reports it.
inline constexpr uint32_t MaxTimerDelayMs = 1'000'000;

// timeKillEvent's results.
inline constexpr uint32_t TIMERR_NOERROR = 0;
inline constexpr uint32_t MMSYSERR_INVALPARAM = 11;

// The callback's five values: the timer's identifier, a message (always 0), the user value
// given to timeSetEvent, and two reserved values (always 0). It runs on the timer's own
// thread and must not throw.
using TTimeCallback = void (*)(uint32_t timerId, uint32_t message, void* user, uintptr_t reserved1,
                               uintptr_t reserved2);

// Calls callback every delayMs milliseconds, the first time delayMs after this call, until
// timeKillEvent. Periods are drift-free: the k-th falls due at start + k * delayMs; a callback
// that overruns later deadlines is followed at once by one call for all of them. resolutionMs
// is accepted and not needed. Returns the timer's identifier (never reused while the program
// runs), or 0 when delayMs is outside 1..MaxTimerDelayMs (as a negative interval cast to
// unsigned is), callback is empty or flags ask for anything but a periodic function callback.
uint32_t timeSetEvent(uint32_t delayMs, uint32_t resolutionMs, TTimeCallback callback, void* user,
                      uint32_t flags);

// Stops the timer: no callback begins afterwards. Called from any other thread it returns
// once no callback of the timer runs any more. Called from inside the timer's own callback it
// returns at once, and that callback is the timer's last. MMSYSERR_INVALPARAM for an
// identifier that is not running.
uint32_t timeKillEvent(uint32_t timerId);

// Manual pacing only (EInvalidOperation otherwise): runs n periods of every running timer
// started in manual pacing, in
// order of period, and within a period in order of timer identifier, each on its timer's own
// thread, and returns when they have run. A period has run once its callback has returned and
// the waiter of every auto-reset event it set is waiting again (see TPeriodicTimer::FirePeriods):
// a callback that wakes a worker counts when the worker has handled the tick. A timer killed
// meanwhile runs no more periods. Not from inside a timer callback.
void FirePeriodicTimers(int64_t n);

// How many timers run (started and not killed).
size_t ActivePeriodicTimerCount();

}  // namespace platform
}  // namespace quorvane
