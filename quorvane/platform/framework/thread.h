/// @file
/// The framework's thread object: Execute runs on a thread of its own once started; the
/// Terminated flag asks it to leave; freeing the object waits for the thread's end. Threads are
/// never killed: a thread ends by returning from Execute.
#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace quorvane {
inline namespace platform {

/// The framework's thread object: derive from it and put the thread's body in Execute, which
/// runs on a thread of its own once Start is called. Terminate asks the body to return;
/// freeing the object waits for the thread's end. Threads are never killed.
class TThread {
 public:
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;
  /// If the thread runs: sets Terminated and waits, without limit, until Execute has returned.
  /// A suspended (never started) object is simply freed. By the time this runs the derived
  /// part is gone, so a derived class whose Execute uses its own fields, or needs waking to see
  /// Terminated, ends the thread itself first (Terminate, wake it, WaitFor) in its destructor.
  /// Never from the thread itself.
  virtual ~TThread();

  /// Runs Execute on a new thread. Once only: EInvalidOperation on a second call. A system that
  /// will not start another thread raises EOutOfResources "cannot start PURPOSE: reason".
  void Start();
  /// Start, by its older name.
  void Resume() { Start(); }
  /// Sets Terminated; Execute is expected to look at it and return.
  void Terminate() { m_terminated.store(true); }
  /// Returns once Execute has returned. EInvalidOperation from the thread itself or when the
  /// thread was never started (it would wait forever).
  void WaitFor();

  /// Whether Terminate was called: Execute should return.
  bool Terminated() const { return m_terminated.load(); }
  /// True once Start has run: the thread is running or has ended.
  bool Started() const { return m_started.load(); }
  /// True once Execute has returned (or raised).
  bool Finished() const { return m_finished.load(); }
  /// The exception that left Execute, if any; read it after WaitFor.
  std::exception_ptr FatalException() const { return m_fatalException; }

  /// Makes a thread object and starts it at once: the C++ form of creating a thread not
  /// suspended (a base constructor cannot start Execute, the derived part being unbuilt).
  template <class T, class... Args>
  static std::unique_ptr<T> CreateStarted(Args&&... args) {
    auto thread = std::make_unique<T>(std::forward<Args>(args)...);
    thread->Start();
    return thread;
  }

 protected:
  /// Created suspended: nothing runs until Start.
  TThread() = default;
  /// The thread's body.
  virtual void Execute() = 0;
  /// What the thread is for, as a failure to start it names it ("the high-resolution timer's
  /// thread").
  virtual std::string Purpose() const { return "a thread"; }

 private:
  void Run();

  std::atomic<bool> m_terminated{false};
  std::atomic<bool> m_started{false};
  std::atomic<bool> m_finished{false};
  std::atomic<std::thread::id> m_threadId;  ///< set by the thread before Execute
  std::exception_ptr m_fatalException;      ///< written by the thread before it ends
  std::mutex m_mutex;                       ///< Start, WaitFor and the destructor
  std::thread m_thread;
};

}  // namespace platform
}  // namespace quorvane
