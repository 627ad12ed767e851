// A trace viewer for tests: a real listener on the trace socket of a private directory,
// taking and acknowledging lines on a thread of its own until it is destroyed.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/local_socket_listener.h"
#include "platform/system/trace_channel.h"
#include "tests/engine/trace/trace_directory.h"

class TTraceReceiver {
 public:
  TTraceReceiver() : m_listener(platform::TraceSocketPath()), m_thread([this] { Run(); }) {}
  ~TTraceReceiver() {
    m_stop = true;
    m_thread.join();
  }
  TTraceReceiver(const TTraceReceiver&) = delete;
  TTraceReceiver& operator=(const TTraceReceiver&) = delete;

  // The texts received so far, the zero byte after each taken off. SendTrace returns only
  // once its line was acknowledged, so a line sent before this call is in the list.
  std::vector<std::string> Lines() {
    std::lock_guard lock(m_mutex);
    return m_lines;
  }
  void Clear() {
    std::lock_guard lock(m_mutex);
    m_lines.clear();
  }

 private:
  void Run() {
    while (!m_stop) {
      std::optional<std::string> message = m_listener.Receive(20);
      if (!message) continue;
      {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(message->substr(0, message->find('\0')));
      }
      m_listener.Acknowledge();
    }
  }

  TTraceDirectory m_directory;
  platform::TLocalSocketListener m_listener;
  std::mutex m_mutex;
  std::vector<std::string> m_lines;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};
