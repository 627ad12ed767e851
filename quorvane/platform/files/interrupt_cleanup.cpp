#include "quorvane/platform/files/interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <initializer_list>
#include <utility>

namespace quorvane {
inline namespace platform {

// The newest registration first; read by the handler, changed only with the signals blocked.
struct TInterruptList {
  static inline TRemovedOnInterrupt* Newest = nullptr;

  static void Link(TRemovedOnInterrupt& entry) {
    const TInterruptsDeferred deferred;
    entry.m_older = Newest;
    if (Newest != nullptr) Newest->m_newer = &entry;
    Newest = &entry;
    entry.m_linked = true;
  }

  static void Unlink(TRemovedOnInterrupt& entry) {
    const TInterruptsDeferred deferred;
    if (!entry.m_linked) return;
    if (entry.m_newer != nullptr) entry.m_newer->m_older = entry.m_older;
    if (entry.m_older != nullptr) entry.m_older->m_newer = entry.m_newer;
    if (Newest == &entry) Newest = entry.m_older;
    entry.m_newer = entry.m_older = nullptr;
    entry.m_linked = false;
  }

  // Async-signal-safe: reads the list and calls unlink and rmdir only.
  static void RemoveAll() {
    for (const TRemovedOnInterrupt* entry = Newest; entry != nullptr; entry = entry->m_older) {
      if (entry->m_kind == TRemovedOnInterrupt::TKind::File) {
        ::unlink(entry->m_path.c_str());
      } else {
        ::rmdir(entry->m_path.c_str());
      }
    }
  }
};

namespace {
// SA_RESETHAND has put back the default action and the signal stays blocked while this runs, so
// raising it again ends the program by that signal once the handler returns.
void OnInterrupt(int signal) {
  TInterruptList::RemoveAll();
  ::raise(signal);
}
}  // namespace

void RemoveRegisteredPathsOnInterrupt() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESETHAND;
    action.sa_mask = InterruptSignals();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction previous {};
      // A signal the caller's parent set to be ignored (nohup) stays ignored.
      if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
      sigaction(signal, &action, nullptr);
    }
    return true;
  }();
  (void)installed;
}

TRemovedOnInterrupt::TRemovedOnInterrupt(std::string path, TKind kind)
    : m_path(std::move(path)), m_kind(kind) {
  TInterruptList::Link(*this);
}

TRemovedOnInterrupt::~TRemovedOnInterrupt() { TInterruptList::Unlink(*this); }

void TRemovedOnInterrupt::Release() { TInterruptList::Unlink(*this); }

}  // namespace platform
}  // namespace quorvane
