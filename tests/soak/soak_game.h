// The real game on the headless backend, driven one step at a time as quorvane-replay drives
// it, each step written to the replay script. A step reports what it met: driver faults,
// restores, beeps, reports, frames shown, and whether the program ended on an exception or
// closed. A program that ended is torn down as the framework does (forms first); Start makes a
// new one, with a fresh backend and GameState as at program start.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/game_state.h"
#include "quorvane/platform/backend/headless/headless_backend.h"
#include "tests/soak/soak_script.h"
#include "tests/soak/soak_state.h"

namespace soak {

// A driver failure the game can meet, and whether meeting it may end the program: the failure
// raises where nobody catches it (the flip loop or the restore in the screen's message hook).
// Results the engine does not look at, and lost surfaces that it restores, never may.
struct TFaultKind {
  quorvane::TDriverOperation Operation;
  quorvane::TDDResult Code;
  bool MayEnd;
};

struct TStepOutcome {
  bool Ended = false;  // an exception left the loop: the program ended
  std::string Exception;
  bool Closed = false;  // the main form closed
  int FaultsMet = 0;
  bool MetFaultThatMayEnd = false;
  bool MetLockFault = false;
  int Beeps = 0;
  int Reports = 0;
  int Restores = 0;  // successful ones
  int Presents = 0;
};

// The game's keys as the replay script names them.
std::string KeyName(uint16_t key);

class TSoakGame {
 public:
  explicit TSoakGame(TReplayScript& script) : m_script(script) {}
  ~TSoakGame() { Stop(); }
  TSoakGame(const TSoakGame&) = delete;
  TSoakGame& operator=(const TSoakGame&) = delete;

  // A new program: the form made, shown and activated; startupFault, when given, is armed
  // before the activation.
  TStepOutcome Start(const std::string& header, const TFaultKind* startupFault);
  void Stop();
  bool Running() const { return m_backend != nullptr; }
  // The display open with its surfaces and image surfaces, and frames enabled.
  bool FullyOpen() const;
  // The flip loop is hooked: the next idle turn makes a frame.
  bool FlipLoopOn() const;

  TStepOutcome KeyDown(uint16_t key);
  TStepOutcome KeyUp(uint16_t key);
  TStepOutcome Tick();
  TStepOutcome HiResPeriod();
  TStepOutcome Idle();
  TStepOutcome Lose();
  TStepOutcome Deactivate();
  TStepOutcome Activate();
  // The next count calls of the fault's operation fail with its code.
  void Arm(const TFaultKind& fault, int count);
  bool FaultsArmed() const;

  // What the display shows now.
  quorvane::THeadlessFrame Frame() const;
  void WriteFrame(const std::string& fileName) const;
  // Outside the script: the display memory lost and a frame made (which restores it, with no
  // fault armed), then state put in place and one frame composed from it. The frame shown is
  // then the reference; GameState is left as that frame left it.
  TStepOutcome FrameAfterCleanRestore(const TGameState& state);

  // How often each kind of fault was met, by "Operation CODE".
  const std::map<std::string, int64_t>& FaultsMet() const { return m_faultsMet; }

 private:
  struct TArmed {
    TFaultKind Fault{};
    int Remaining = 0;
  };

  TStepOutcome Run(const std::string& command, const std::function<void()>& action);
  TStepOutcome Push(const std::string& command, quorvane::TBackendEvent event);
  void CountFaultsMet(TStepOutcome& outcome);
  void Settle();

  TReplayScript& m_script;
  std::unique_ptr<quorvane::THeadlessBackend> m_backend;
  std::optional<quorvane::TBackendInstallation> m_installation;
  std::map<quorvane::TDriverOperation, TArmed> m_armed;
  std::map<std::string, int64_t> m_faultsMet;
};

}  // namespace soak
