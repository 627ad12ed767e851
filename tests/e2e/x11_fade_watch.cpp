// Watches a window fade to black until it goes away: samples the screen under it over and over,
// and follows the brightest colour channel seen while the window was still mapped. Succeeds
// when that brightness fell step by step through several levels to near black.
// Usage: x11-fade-watch WINDOW_ID SECONDS; prints "watching" once it has sampled the screen,
// then the brightness levels it saw.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tests/e2e/x11_program.h"

namespace {

constexpr unsigned long kNearBlack = 40;
constexpr size_t kLevelsForAFade = 3;

// Every 8th pixel of every 8th row: the game's smallest bright part (the frame-rate box, 2x
// scaled) still falls on the grid.
constexpr int kSampleStep = 8;

// The whole screen, read again by each Take through shared memory. A plain XGetImage sends the
// screen's 5 MB down the socket, some 50 ms a sample here and several times that on a loaded
// machine: too slow to see the last, darkest quarter second of the fade before the window goes.
// Through shared memory a sample takes about a millisecond.
class TScreenSnapshot {
 public:
  explicit TScreenSnapshot(Display* display) : m_display(display) {
    if (!XShmQueryExtension(display)) {
      std::fprintf(stderr, "x11-fade-watch: the X server has no shared-memory images (MIT-SHM)\n");
      std::exit(1);
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    m_image = XShmCreateImage(display, attributes.visual, attributes.depth, ZPixmap, nullptr,
                              &m_segment, attributes.width, attributes.height);
    if (m_image != nullptr)
      m_segment.shmid =
          shmget(IPC_PRIVATE, size_t(m_image->bytes_per_line) * m_image->height, IPC_CREAT | 0600);
    if (m_image == nullptr || m_segment.shmid < 0) {
      std::fprintf(stderr, "x11-fade-watch: cannot make a shared-memory image of the screen\n");
      std::exit(1);
    }
    m_segment.shmaddr = m_image->data = static_cast<char*>(shmat(m_segment.shmid, nullptr, 0));
    m_segment.readOnly = False;
    const bool attached = m_segment.shmaddr != reinterpret_cast<char*>(-1) && AttachToServer();
    // Removed now, so that no way out leaves it behind: it goes once both sides detach.
    shmctl(m_segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
      std::fprintf(stderr, "x11-fade-watch: the X server cannot share an image of the screen\n");
      std::exit(1);
    }
  }
  ~TScreenSnapshot() {
    XShmDetach(m_display, &m_segment);
    XSync(m_display, False);
    shmdt(m_segment.shmaddr);
    m_image->data = nullptr;
    XDestroyImage(m_image);
  }
  TScreenSnapshot(const TScreenSnapshot&) = delete;
  TScreenSnapshot& operator=(const TScreenSnapshot&) = delete;

  // The screen as it is now, or null when the server could not give it.
  XImage* Take() {
    return XShmGetImage(m_display, DefaultRootWindow(m_display), m_image, 0, 0, AllPlanes)
               ? m_image
               : nullptr;
  }

 private:
  static inline bool s_attachRefused = false;
  static int RefuseAttach(Display*, XErrorEvent*) {
    s_attachRefused = true;
    return 0;
  }
  bool AttachToServer() {
    const auto previous = XSetErrorHandler(&RefuseAttach);
    XShmAttach(m_display, &m_segment);
    XSync(m_display, False);
    XSetErrorHandler(previous);
    return !s_attachRefused;
  }

  Display* m_display;
  XShmSegmentInfo m_segment{};
  XImage* m_image = nullptr;
};

unsigned long Brightest(XImage* image) {
  unsigned long brightest = 0;
  const unsigned long masks[] = {image->red_mask, image->green_mask, image->blue_mask};
  for (int y = 0; y < image->height; y += kSampleStep) {
    for (int x = 0; x < image->width; x += kSampleStep) {
      const unsigned long pixel = XGetPixel(image, x, y);
      for (unsigned long mask : masks) brightest = std::max(brightest, Channel(pixel, mask));
    }
  }
  return brightest;
}

// True once the window is unmapped or destroyed: each event the server sent before the last
// round trip has arrived by now.
bool Gone(Display* display, Window window) {
  XEvent event;
  while (XCheckWindowEvent(display, window, StructureNotifyMask, &event))
    if (event.type == UnmapNotify || event.type == DestroyNotify) return true;
  return false;
}

int ReportErrorsQuietly(Display*, XErrorEvent*) { return 0; }

struct TWatch {
  std::vector<unsigned long> Levels;  // each change of the brightest channel, in order
  bool Brightened = false;
};

// Samples the screen until the window goes away or the deadline passes.
TWatch WatchUntilGone(Display* display, Window window,
                      std::chrono::steady_clock::time_point deadline) {
  TScreenSnapshot screen(display);
  XSetErrorHandler(&ReportErrorsQuietly);
  XSelectInput(display, window, StructureNotifyMask);
  TWatch watch;
  std::vector<unsigned long>& levels = watch.Levels;
  while (std::chrono::steady_clock::now() < deadline) {
    XImage* image = screen.Take();
    if (image == nullptr || Gone(display, window)) break;
    const unsigned long level = Brightest(image);
    if (!levels.empty() && level > levels.back()) watch.Brightened = true;
    if (levels.empty()) {
      std::printf("watching\n");  // the caller waits for this before it starts the fade
      std::fflush(stdout);
    }
    if (levels.empty() || level != levels.back()) levels.push_back(level);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return watch;
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = OpenDisplayOrExit(argc, "x11-fade-watch", "WINDOW_ID SECONDS");
  const Window window = std::strtoul(argv[1], nullptr, 10);
  const TWatch watch = WatchUntilGone(
      display, window, std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2])));
  XCloseDisplay(display);
  std::printf("brightest channel while the window was there:");
  for (unsigned long level : watch.Levels) std::printf(" %lu", level);
  std::printf("\n");
  const bool faded = !watch.Brightened && watch.Levels.size() >= kLevelsForAFade &&
                     watch.Levels.back() <= kNearBlack;
  if (!faded) std::fprintf(stderr, "x11-fade-watch: the window did not fade to black\n");
  return faded ? 0 : 1;
}
