/*
 * Drives one run of the game at a time, a step per call. The steps go through Run, which records
 * the command, performs the action and builds the outcome from the backend's counters before and
 * after it. Arm hands a fault to the driver probe and keeps a matching count in m_armed, which
 * CountFaultsMet lowers after each step. A step that ends or closes the program also tears it
 * down, so Running must hold before the next one.
 */
#include "tests/soak/soak_game.h"

#include <algorithm>
#include <cstdio>

#include "game/form1.h"
#include "game/game_info.h"
#include "quorvane/platform/framework/application.h"
#include "quorvane/platform/system/multimedia_timer.h"

using namespace quorvane;

namespace soak {
namespace {

// The text is both the key in m_faultsMet and part of the script's fail command. The code prints
// as eight hex digits, so 10 gives 0x0000000A.
std::string FaultName(const TFaultKind& fault) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", unsigned(fault.Code));
  return std::string(DriverOperationName(fault.Operation)) + " " + code;
}

}  // namespace

std::string KeyName(uint16_t key) {
  for (const TGameKey& entry : GameKeys)
    if (entry.Key == key) return std::string(entry.Name);
  return std::to_string(key);
}

TStepOutcome TSoakGame::Start(const std::string& header, const TFaultKind* startupFault) {
  Stop();
  GameState = {};
  m_backend = std::make_unique<THeadlessBackend>();
  m_installation.emplace(*m_backend);
  m_script.Restart(header);
  Application = new TApplication();
  Application->Initialize();
  Application->CreateForm(Form1);
  const TStepOutcome shown = Run("show", [] {
    Application->MainForm()->Show();
    Application->ProcessMessages();
  });
  // If showing the form threw or closed the program, Run has already called Stop; m_backend is
  // then null and Arm would dereference it.
  if (!Running()) return shown;
  if (startupFault != nullptr) Arm(*startupFault, 1);
  return Activate();
}

void TSoakGame::Stop() {
  if (Application != nullptr) Free(Application);
  Form1 = nullptr;
  // The installation was built on *m_backend, so it goes first. The armed counts belong to this
  // backend's probe and go with it, while m_faultsMet stays and adds up over all starts.
  m_installation.reset();
  m_backend.reset();
  m_armed.clear();
}

bool TSoakGame::FullyOpen() const {
  if (!Running() || Form1 == nullptr) return false;
  const TDGCScreen& screen = *Form1->DGCScreen1;
  return screen.DisplayOpen() && screen.FrontSurface() != nullptr &&
         screen.BackSurface() != nullptr && screen.HasImageSurfaces() && screen.FlippingEnabled();
}

bool TSoakGame::FlipLoopOn() const { return Running() && bool(Application->OnIdle); }

TStepOutcome TSoakGame::KeyDown(uint16_t key) {
  return Push("down " + KeyName(key), {.Kind = TBackendEvent::KeyDown, .Key = key});
}

TStepOutcome TSoakGame::KeyUp(uint16_t key) {
  return Push("up " + KeyName(key), {.Kind = TBackendEvent::KeyUp, .Key = key});
}

TStepOutcome TSoakGame::Deactivate() {
  return Push("deactivate", {.Kind = TBackendEvent::Deactivate});
}

TStepOutcome TSoakGame::Activate() { return Push("activate", {.Kind = TBackendEvent::Activate}); }

TStepOutcome TSoakGame::Tick() {
  return Run("tick 1", [this] {
    Application->PostTimerTicks();
    Settle();
  });
}

TStepOutcome TSoakGame::HiResPeriod() {
  return Run("hires 1", [this] {
    FirePeriodicTimers(1);
    Settle();
  });
}

TStepOutcome TSoakGame::Idle() {
  return Run("idle 1", [this] {
    Application->Idle();
    Settle();
  });
}

TStepOutcome TSoakGame::Lose() {
  return Run("lose", [this] {
    m_backend->DriverProbe().LoseSurfaces();
    Settle();
  });
}

void TSoakGame::Arm(const TFaultKind& fault, int count) {
  m_backend->DriverProbe().FailNext(fault.Operation, fault.Code, count);
  m_armed[fault.Operation] = {.Fault = fault, .Remaining = count};
  m_script.Command("fail " + FaultName(fault) + " " + std::to_string(count));
}

bool TSoakGame::FaultsArmed() const {
  // Entries whose faults are used up stay in the map with Remaining 0, so a non-empty map proves
  // nothing.
  return std::any_of(m_armed.begin(), m_armed.end(),
                     [](const auto& armed) { return armed.second.Remaining > 0; });
}

THeadlessFrame TSoakGame::Frame() const { return m_backend->DisplayOutput().Frame(); }

void TSoakGame::WriteFrame(const std::string& fileName) const {
  m_backend->DisplayOutput().WriteFrame(fileName);
}

TStepOutcome TSoakGame::FrameAfterCleanRestore(const TGameState& state) {
  TStepOutcome outcome = Run({}, [this, &state] {
    m_backend->DriverProbe().LoseSurfaces();
    Application->Idle();
    Settle();
    // Set only after the restoring frame, which may itself change GameState. For the same reason
    // state must refer to a copy, not to GameState.
    GameState = state;
    Application->Idle();
    Settle();
  });
  return outcome;
}

// An empty command runs outside the script.
TStepOutcome TSoakGame::Run(const std::string& command, const std::function<void()>& action) {
  // Must match the text Idle passes. Idle turns are counted instead of written, so three in a row
  // become one "idle 3".
  if (command == "idle 1") {
    m_script.Idle();
  } else if (!command.empty()) {
    m_script.Command(command);
  }
  THeadlessProbe& probe = m_backend->DriverProbe();
  probe.ClearRecord();  // also keeps the probe's record from growing over a long run
  const int beeps = m_backend->Beeps();
  const size_t reports = m_backend->Reports().size();
  const int presents = m_backend->DisplayOutput().Presents();
  TStepOutcome outcome;
  try {
    action();
  } catch (const Exception& e) {
    outcome.Ended = true;
    outcome.Exception = std::string(e.ClassName()) + ": " + e.Message();
  } catch (const std::exception& e) {
    outcome.Ended = true;
    outcome.Exception = std::string("std::exception: ") + e.what();
  }
  // Has to come before Stop below, which clears m_armed and destroys the probe.
  CountFaultsMet(outcome);
  outcome.Beeps = m_backend->Beeps() - beeps;
  outcome.Reports = int(m_backend->Reports().size() - reports);
  outcome.Presents = m_backend->DisplayOutput().Presents() - presents;
  // Ended and Closed are never both set: an exception takes precedence.
  outcome.Closed = !outcome.Ended && Application->Terminated();
  if (outcome.Ended || outcome.Closed) Stop();
  return outcome;
}

TStepOutcome TSoakGame::Push(const std::string& command, TBackendEvent event) {
  return Run(command, [this, event] {
    m_backend->Push(event);
    Settle();
  });
}

// The probe's record was cleared before the step, so its call counts are this step's: the
// first Remaining calls of an armed operation met its fault.
void TSoakGame::CountFaultsMet(TStepOutcome& outcome) {
  const THeadlessProbe& probe = m_backend->DriverProbe();
  int failedRestores = 0;
  for (auto& [operation, armed] : m_armed) {
    // With 3 remaining, 2 calls give met 2 and leave 1; 5 calls give met 3 and leave 0, the last
    // two calls being past the fault.
    const int met = int(std::min<int64_t>(armed.Remaining, probe.Calls(operation)));
    if (met == 0) continue;
    armed.Remaining -= met;
    outcome.FaultsMet += met;
    outcome.MetFaultThatMayEnd |= armed.Fault.MayEnd;
    m_faultsMet[FaultName(armed.Fault)] += met;
    if (operation == TDriverOperation::Restore) failedRestores += met;
    if (operation == TDriverOperation::Lock) outcome.MetLockFault = true;
  }
  // Four Restore calls of which one met a fault count as 3.
  outcome.Restores = int(probe.Calls(TDriverOperation::Restore)) - failedRestores;
}

// After every command the loop handles all queued messages, as quorvane-replay does.
void TSoakGame::Settle() { Application->ProcessMessages(); }

}  // namespace soak
