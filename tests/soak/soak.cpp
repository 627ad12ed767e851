// quorvane-soak [--frames N] [--seed S] [--script FILE]: drives the real game on the headless
// backend for N frames with a seeded random mix of keys, timer ticks, focus changes, lost
// display memory and driver failures, and checks as it goes that the program ends only on a
// failure that ends it, that the game state stays within the fighter's tables, that the frame
// shown after a restore equals one composed after a clean restore, and that memory use stays
// flat. A failed check writes the quorvane-replay script of the run so far and exits 1.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "game/form1.h"
#include "tests/soak/soak_game.h"
#include "tests/support/trace_directory.h"

using namespace quorvane;
using namespace soak;

namespace {

using enum TDriverOperation;

// Met while a frame is composed and flipped. GetDC's and ReleaseDC's results are not looked
// at: after a failed GetDC the canvas has no device context and the frame-rate text raises;
// after a failed ReleaseDC the device context stays out, the back buffer stays locked and the
// flip fails.
constexpr TFaultKind kFrameFaults[] = {
    {.Operation = Flip, .Code = DDERR_SURFACELOST, .MayEnd = false},
    {.Operation = BltFast, .Code = DDERR_SURFACELOST, .MayEnd = false},
    {.Operation = ReleaseDC, .Code = DDERR_GENERIC, .MayEnd = true},
    {.Operation = ReleaseDC, .Code = DDERR_SURFACELOST, .MayEnd = true},
    {.Operation = Flip, .Code = DDERR_GENERIC, .MayEnd = true},
    {.Operation = BltFast, .Code = DDERR_GENERIC, .MayEnd = true},
    {.Operation = GetDC, .Code = DDERR_SURFACELOST, .MayEnd = true},
    {.Operation = GetDC, .Code = DDERR_GENERIC, .MayEnd = true},
};

// Met while lost display memory is restored and the image surfaces are made again. A surface
// whose description could not be read has no row pitch to copy its image with: that raises.
// Unlock's result is not looked at: a surface left locked makes the next draw from it fail.
constexpr TFaultKind kRestoreFaults[] = {
    {.Operation = Lock, .Code = DDERR_SURFACELOST, .MayEnd = false},
    {.Operation = Lock, .Code = DDERR_GENERIC, .MayEnd = false},
    {.Operation = Unlock, .Code = DDERR_GENERIC, .MayEnd = true},
    {.Operation = GetSurfaceDesc, .Code = DDERR_GENERIC, .MayEnd = true},
    {.Operation = Restore, .Code = DDERR_GENERIC, .MayEnd = true},
    {.Operation = Restore, .Code = DDERR_WRONGMODE, .MayEnd = true},
    {.Operation = CreateSurface, .Code = DDERR_OUTOFMEMORY, .MayEnd = true},
    {.Operation = SetColorKey, .Code = DDERR_GENERIC, .MayEnd = true},
    {.Operation = SetEntries, .Code = DDERR_GENERIC, .MayEnd = true},
};

// Met by the fade that Escape starts: a failed vertical-blank wait stops it and the game goes
// on; the palette's results are not looked at.
constexpr TFaultKind kFadeFaults[] = {
    {.Operation = WaitForVerticalBlank, .Code = DDERR_GENERIC, .MayEnd = true},
    {.Operation = GetEntries, .Code = DDERR_GENERIC, .MayEnd = false},
    {.Operation = SetEntries, .Code = DDERR_GENERIC, .MayEnd = false},
};

// Met while the display opens at the first activation (an activation handler: reported, and
// the game goes on, if it can).
constexpr TFaultKind kStartupFaults[] = {
    {.Operation = DirectDrawCreate, .Code = DDERR_GENERIC, .MayEnd = true},
    {.Operation = SetCooperativeLevel, .Code = DDERR_NOEXCLUSIVEMODE, .MayEnd = true},
    {.Operation = SetDisplayMode, .Code = DDERR_INVALIDMODE, .MayEnd = true},
    {.Operation = CreateSurface, .Code = DDERR_OUTOFMEMORY, .MayEnd = true},
    {.Operation = GetAttachedSurface, .Code = DDERR_NOTFOUND, .MayEnd = true},
    {.Operation = GetDisplayMode, .Code = DDERR_GENERIC, .MayEnd = true},
    {.Operation = CreatePalette, .Code = DDERR_GENERIC, .MayEnd = true},
    {.Operation = SetPalette, .Code = DDERR_GENERIC, .MayEnd = true},
    {.Operation = Blt, .Code = DDERR_SURFACELOST, .MayEnd = false},
    {.Operation = Blt, .Code = DDERR_GENERIC, .MayEnd = true},
    {.Operation = Flip, .Code = DDERR_GENERIC, .MayEnd = true},
    {.Operation = FlipToGDISurface, .Code = DDERR_GENERIC, .MayEnd = false},
    {.Operation = WaitForVerticalBlank, .Code = DDERR_GENERIC, .MayEnd = true},
    {.Operation = Lock, .Code = DDERR_GENERIC, .MayEnd = false},
    {.Operation = SetColorKey, .Code = DDERR_GENERIC, .MayEnd = true},
};

constexpr uint16_t kGameKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_END, VK_DELETE};

// How likely each event is before a frame.
struct TMix {
  double Key = 0.35;
  double Tick = 0.30;
  double HiRes = 0.01;
  double Deactivate = 0.002;
  double Reactivate = 0.1;  // each frame while inactive
  double Lose = 0.002;
  double FrameFault = 0.004;
  double RestoreFault = 0.002;
  double Escape = 0.0002;
  double StartupFault = 0.3;  // each start of the game
};

constexpr int64_t kEarlyFrame = 10'000;
constexpr int64_t kMaxResidentGrowthKiB = 512;
// AddressSanitizer keeps freed blocks in its quarantine (up to 256 MB) to catch their later use,
// so there the resident size grows with every block freed, not with what the run keeps: the
// growth is checked in the builds without it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentSizeCheck = false;
#else
constexpr bool kResidentSizeCheck = true;
#endif

struct TOptions {
  int64_t Frames = 100'000;
  uint32_t Seed = std::random_device{}();
  std::string Script = "soak-failure.replay";
};

struct TCounts {
  int64_t Frames = 0, FramesShown = 0, Keys = 0, Ticks = 0, HiRes = 0, Deactivations = 0;
  int64_t Losses = 0, Restores = 0, RestoreChecks = 0, RestoresWithBlankImage = 0, Beeps = 0;
  int64_t EndedRestarts = 0, EscapeRestarts = 0, FailedStartups = 0;
  std::map<std::string, int64_t> Endings;  // by exception
};

// Freed heap is given back to the system first, so that the figure follows the memory in use
// rather than what the allocator keeps cached after the game's many starts.
int64_t ResidentKiB() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE) / 1024;
}

class TSoak {
 public:
  explicit TSoak(const TOptions& options)
      : m_options(options), m_random(options.Seed), m_script(options.Script), m_game(m_script) {}

  bool Run();
  void Print() const;

 private:
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[std::uniform_int_distribution<size_t>(0, N - 1)(m_random)];
  }

  void StartGame();
  void RandomEvents();
  void KeyEvent();
  void Escape();
  void IdleFrame();
  void CheckRestoredFrame(const TGameState& before);
  bool Examine(const TStepOutcome& outcome, int animationSteps = 0);
  void NoteRestores(const TStepOutcome& outcome);
  void CheckState();
  void Fail(const std::string& what);
  bool Failed() const { return !m_failure.empty(); }

  TOptions m_options;
  std::mt19937 m_random;
  TMix m_mix;
  TReplayScript m_script;
  TSoakGame m_game;
  TCounts m_counts;
  TReach m_reach;
  std::set<uint16_t> m_held;
  bool m_inactive = false;
  bool m_restoreCheckPending = false;
  // A fault that may end the program was met and reported, and the game went on: what it left
  // half made (an image surface table with empty entries, say) may end the program later.
  bool m_faultCarried = false;
  int64_t m_frame = 0;
  int64_t m_residentEarly = 0, m_residentEnd = 0;
  std::string m_failure;
};

bool TSoak::Run() {
  for (m_frame = 1; m_frame <= m_options.Frames && !Failed(); ++m_frame) {
    if (!m_game.Running()) StartGame();
    if (!Failed()) RandomEvents();
    if (!Failed()) IdleFrame();
    if (m_frame == kEarlyFrame) m_residentEarly = ResidentKiB();
  }
  m_residentEnd = ResidentKiB();
  if (!Failed() && kResidentSizeCheck && m_options.Frames >= kEarlyFrame &&
      m_residentEnd - m_residentEarly > kMaxResidentGrowthKiB) {
    Fail("resident size grew by " + std::to_string(m_residentEnd - m_residentEarly) +
         " KiB from frame 10000 to the end");
  }
  m_game.Stop();
  if (!Failed()) m_script.Discard();
  return !Failed();
}

// A start that fails is allowed only on a fault met: the program then starts once more.
void TSoak::StartGame() {
  while (!Failed()) {
    const bool withFault = Chance(m_mix.StartupFault);
    const TFaultKind* fault = withFault ? &Pick(kStartupFaults) : nullptr;
    const TStepOutcome outcome =
        m_game.Start("quorvane-soak --seed " + std::to_string(m_options.Seed) +
                         ": the game started at frame " + std::to_string(m_frame),
                     fault);
    m_held.clear();
    m_inactive = false;
    m_faultCarried = false;
    m_reach = {};
    if (!Examine(outcome)) continue;  // ended on a fault that ends it: started again
    if (m_game.FullyOpen()) return;
    if (outcome.FaultsMet == 0) return Fail("the game did not open, with no fault met");
    ++m_counts.FailedStartups;
  }
}

void TSoak::RandomEvents() {
  if (Chance(m_mix.Key)) KeyEvent();
  if (m_game.Running() && Chance(m_mix.Tick)) ++m_counts.Ticks, Examine(m_game.Tick(), 1);
  if (m_game.Running() && Chance(m_mix.HiRes)) ++m_counts.HiRes, Examine(m_game.HiResPeriod());
  if (m_game.Running() && m_inactive && Chance(m_mix.Reactivate)) {
    m_inactive = false;
    Examine(m_game.Activate());
  } else if (m_game.Running() && !m_inactive && Chance(m_mix.Deactivate)) {
    m_inactive = true;
    ++m_counts.Deactivations;
    Examine(m_game.Deactivate());
  }
  if (m_game.Running() && Chance(m_mix.Lose)) ++m_counts.Losses, Examine(m_game.Lose());
  if (m_game.Running() && Chance(m_mix.FrameFault)) m_game.Arm(Pick(kFrameFaults), 1);
  if (m_game.Running() && Chance(m_mix.RestoreFault)) {
    m_game.Arm(Pick(kRestoreFaults), 1);
    ++m_counts.Losses;
    Examine(m_game.Lose());
  }
  if (m_game.Running() && Chance(m_mix.Escape)) Escape();
}

// A held key mostly goes up (or repeats); a free one mostly goes down.
void TSoak::KeyEvent() {
  if (!m_game.Running()) return;
  const uint16_t key = Pick(kGameKeys);
  const bool held = m_held.contains(key);
  const bool down = held ? Chance(0.2) : Chance(0.9);
  ++m_counts.Keys;
  if (down) {
    m_held.insert(key);
    Examine(m_game.KeyDown(key), 1);
  } else {
    m_held.erase(key);
    Examine(m_game.KeyUp(key));
  }
}

// Half the time the fade fails: the game then goes on.
void TSoak::Escape() {
  if (Chance(0.5)) m_game.Arm(Pick(kFadeFaults), 1);
  Examine(m_game.KeyDown(VK_ESCAPE), 1);
}

void TSoak::IdleFrame() {
  if (!m_game.Running()) return;
  const bool check = m_restoreCheckPending && !m_game.FaultsArmed() && m_game.FlipLoopOn();
  const TGameState before = GameState;
  const TStepOutcome outcome = m_game.Idle();
  ++m_counts.Frames;
  m_counts.FramesShown += outcome.Presents;
  if (!Examine(outcome)) return;
  if (check && outcome.Presents == 1 && outcome.Restores == 0 && outcome.FaultsMet == 0)
    CheckRestoredFrame(before);
}

// The frame just shown, the first whole one after a restore, against the same state composed
// after a restore that met no fault; GameState then goes on from the frame shown.
void TSoak::CheckRestoredFrame(const TGameState& before) {
  m_restoreCheckPending = false;
  ++m_counts.RestoreChecks;
  const THeadlessFrame shown = m_game.Frame();
  const TGameState after = GameState;
  const TStepOutcome reference = m_game.FrameAfterCleanRestore(before);
  if (reference.Ended || reference.Beeps + reference.Reports > 0 || reference.Restores != 1 ||
      reference.Presents < 1)
    return Fail("composing the reference frame after a clean restore failed: " +
                reference.Exception);
  const THeadlessFrame expected = m_game.Frame();
  GameState = after;
  size_t differing = 0;
  for (size_t i = 0; i < shown.Pixels.size() && i < expected.Pixels.size(); ++i)
    differing += shown.Pixels[i] != expected.Pixels[i];
  const bool samePalette = shown.Palette == expected.Palette;
  if (differing == 0 && samePalette && shown.Pixels.size() == expected.Pixels.size()) return;
  m_game.WriteFrame("soak-expected.png");
  m_script.Command("shot soak-shown.png  # compare with soak-expected.png");
  Fail("the frame shown after a restore differs from one composed after a clean restore: " +
       std::to_string(differing) + " pixels" + (samePalette ? "" : ", and the palette"));
}

// Counts what the step did and checks it; false when the program ended or closed (it has been
// started again then).
bool TSoak::Examine(const TStepOutcome& outcome, int animationSteps) {
  m_counts.Beeps += outcome.Beeps;
  m_counts.Restores += outcome.Restores;
  NoteRestores(outcome);
  if (outcome.Beeps + outcome.Reports > 0 && outcome.FaultsMet == 0)
    Fail("a failure was reported with no fault met");
  if (outcome.Ended) {
    if (!outcome.MetFaultThatMayEnd && !m_faultCarried)
      Fail("the program ended on " + outcome.Exception + " with no fault met that ends it");
    ++m_counts.EndedRestarts;
    ++m_counts.Endings[outcome.Exception];
    return false;
  }
  if (outcome.Closed) {
    ++m_counts.EscapeRestarts;
    return false;
  }
  m_faultCarried |= outcome.MetFaultThatMayEnd;
  m_reach.AnimationSteps += animationSteps;
  CheckState();
  return true;
}

// A restore remakes every image surface, so it also ends whatever an earlier fault left half
// made. One that met a failed Lock left that image's surface blank, as the engine does by
// design: its frame is not compared.
void TSoak::NoteRestores(const TStepOutcome& outcome) {
  if (outcome.Restores == 0) return;
  m_faultCarried = outcome.MetFaultThatMayEnd;
  m_restoreCheckPending = !outcome.MetLockFault;
  m_counts.RestoresWithBlankImage += outcome.MetLockFault;
}

void TSoak::CheckState() {
  if (Failed()) return;
  const std::string violation = StateViolation(m_reach);
  if (!violation.empty()) return Fail("GameState: " + violation);
  if (AtStartingPlace()) m_reach = {.Anchored = true, .AnimationSteps = 0};
}

void TSoak::Fail(const std::string& what) {
  if (Failed()) return;
  m_failure = what;
  if (m_game.Running()) m_script.Command("state");
  m_script.Comment("failed at frame " + std::to_string(m_frame) + ": " + what);
  std::fprintf(stderr, "quorvane-soak: FAILED at frame %lld: %s\n", (long long)m_frame,
               what.c_str());
  std::fprintf(stderr, "quorvane-soak: replay the run with quorvane-replay %s\n",
               m_script.Finish().c_str());
}

void TSoak::Print() const {
  const TCounts& c = m_counts;
  std::printf("seed %u\n", m_options.Seed);
  std::printf("frames %lld (shown %lld); keys %lld, ticks %lld, hires periods %lld\n",
              (long long)c.Frames, (long long)c.FramesShown, (long long)c.Keys, (long long)c.Ticks,
              (long long)c.HiRes);
  std::printf(
      "focus lost %lld; display memory lost %lld; restores %lld (%lld frames checked, "
      "%lld with an image left blank by a failed Lock)\n",
      (long long)c.Deactivations, (long long)c.Losses, (long long)c.Restores,
      (long long)c.RestoreChecks, (long long)c.RestoresWithBlankImage);
  std::printf("faults met by kind:\n");
  for (const auto& [kind, count] : m_game.FaultsMet())
    std::printf("  %-34s %lld\n", kind.c_str(), (long long)count);
  std::printf(
      "beeps %lld; restarts %lld after an exception, %lld after Escape; failed starts %lld\n",
      (long long)c.Beeps, (long long)c.EndedRestarts, (long long)c.EscapeRestarts,
      (long long)c.FailedStartups);
  for (const auto& [exception, count] : c.Endings)
    std::printf("  ended on %-40s %lld\n", exception.c_str(), (long long)count);
  std::printf("resident KiB at frame %lld: %lld; at the end: %lld\n", (long long)kEarlyFrame,
              (long long)m_residentEarly, (long long)m_residentEnd);
}

bool ParseOptions(int argc, char** argv, TOptions& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    char* end = nullptr;
    const unsigned long long number = std::strtoull(value.c_str(), &end, 10);
    const bool numeric = !value.empty() && *end == '\0';
    if (name == "--frames" && numeric)
      options.Frames = int64_t(number);
    else if (name == "--seed" && numeric && number <= UINT32_MAX)
      options.Seed = uint32_t(number);
    else if (name == "--script")
      options.Script = value;
    else
      return false;
  }
  return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  if (!ParseOptions(argc, argv, options)) {
    std::fputs("usage: quorvane-soak [--frames N] [--seed S] [--script FILE]\n", stderr);
    return 2;
  }
  std::printf("quorvane-soak --seed %u --frames %lld\n", options.Seed, (long long)options.Frames);
  std::fflush(stdout);
  // The screen's trace lines go to a directory of our own where no viewer listens.
  const TTraceDirectory traceDirectory;
  RegisterGameClasses();
  const auto started = std::chrono::steady_clock::now();
  TSoak soak(options);
  const bool passed = soak.Run();
  soak.Print();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  std::printf("%s in %.1f s\n", passed ? "passed" : "FAILED", took.count());
  return passed ? 0 : 1;
}
