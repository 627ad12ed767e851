// The animation step. The busy actions play fixed tables indexed by FrameStep (1 is the first
// row); a table's last row ends its action.
#include "game/animation.h"

#include <cstdint>
#include <span>

#include "game/game_state.h"
#include "game/pictures.h"
#include "quorvane/platform/system/assertion.h"

namespace {

constexpr const char* kBadFrameStep =
    "AnimateStep: FrameStep is outside the current action's steps";

constexpr int kWalkCycleLength = 5;
constexpr int16_t kWalkPictureBase = 14;  // the walking pictures are 15 to 19
constexpr int32_t kWalkStride = 9;
constexpr int32_t kWalkUpTopY = 220;
constexpr int32_t kDashStride = 15;
constexpr int32_t kJumpForwardStride = 15;

constexpr int16_t kDashSprites[] = {9, 7, 8, 10, 8, 10, 8, 10, 8, 9};
constexpr int16_t kAttackSprites[] = {1, 2, 3};

enum class THeightChange : uint8_t { Keep, Set, Add };
constexpr int16_t kSpriteUnchanged = -1;

// One frame step of a jump or a rising attack.
struct TAirborneRow {
  THeightChange change;
  int32_t height;       // the new JumpHeight (Set) or the amount added to it (Add)
  int16_t sprite;       // or kSpriteUnchanged
  int32_t forward = 0;  // pixels moved in the facing direction
};

using enum THeightChange;

// acJump and acJumpForward share these rows; acJumpForward also moves after each of them.
constexpr TAirborneRow kJumpRows[] = {
    {Set, -20, 4}, {Set, 20, 6},  {Add, 51, 5},  {Add, 48, 5},  {Add, 45, 5}, {Add, 42, 5},
    {Add, -35, 5}, {Add, -40, 5}, {Add, -45, 5}, {Add, -30, 6}, {Set, 0, 4},
};

// No clamp follows these: step 2 can take X below 0 near the left edge.
constexpr TAirborneRow kRisingAttackRows[] = {
    {Keep, 0, 11},
    {Set, 30, 14, 10},
    {Add, 51, 12},
    {Add, 48, 12},
    {Add, 45, 12},
    {Add, 42, 12},
    {Add, 39, 12},
    {Add, -32, 13},
    {Add, -36, 13},
    {Add, -40, 13},
    {Set, 0, kSpriteUnchanged},
};

// The row of a busy action's table for the current FrameStep.
template <typename Row>
const Row& CurrentRow(std::span<const Row> rows) {
  const int step = GameState.FrameStep;
  QUORVANE_ASSERT(step >= 1 && step <= static_cast<int>(rows.size()), kBadFrameStep);
  return rows[step - 1];
}

template <typename Row>
bool AtLastRow(std::span<const Row> rows) {
  return GameState.FrameStep == static_cast<int>(rows.size());
}

void Advance() { ++GameState.FrameStep; }

void AdvanceInCycle() {
  Advance();
  if (GameState.FrameStep > kWalkCycleLength) GameState.FrameStep = 1;
}

void ClampX() {
  if (GameState.X < 0) GameState.X = 0;
}

// Leaves FrameStep at 0 so that the advance that follows makes it 1 for the next action.
void EndAction() {
  GameState.Action = acStand;
  GameState.FrameStep = 0;
}

void WalkPicture() {
  GameState.Sprite = static_cast<int16_t>(kWalkPictureBase + GameState.FrameStep);
}

void StepWalk() {
  GameState.X += kWalkStride * FacingSign();
  AdvanceInCycle();
  WalkPicture();
  ClampX();
}

// Walking up shows the picture of the step before advancing, unlike walking sideways.
void StepWalkUp() {
  GameState.Y -= kWalkStride;
  WalkPicture();
  AdvanceInCycle();
  if (GameState.Y < kWalkUpTopY) GameState.Y = kWalkUpTopY;
}

// No lower limit: the fighter can walk off the bottom of the screen.
void StepWalkDown() {
  GameState.Y += kWalkStride;
  WalkPicture();
  AdvanceInCycle();
}

void StepDash() {
  const std::span<const int16_t> sprites{kDashSprites};
  const int16_t sprite = CurrentRow(sprites);  // checked before anything moves
  GameState.X += kDashStride * FacingSign();
  GameState.Sprite = sprite;
  if (AtLastRow(sprites)) EndAction();
  ClampX();
  Advance();
}

void ApplyAirborneRow(const TAirborneRow& row) {
  if (row.change == Set) GameState.JumpHeight = row.height;
  if (row.change == Add) GameState.JumpHeight += row.height;
  if (row.sprite != kSpriteUnchanged) GameState.Sprite = row.sprite;
  GameState.X += row.forward * FacingSign();
}

void StepJump() {
  const std::span<const TAirborneRow> rows{kJumpRows};
  ApplyAirborneRow(CurrentRow(rows));
  if (AtLastRow(rows)) EndAction();
  Advance();
  // The last row has already ended the action, so a forward jump does not move on it.
  if (GameState.Action == acJumpForward) GameState.X += kJumpForwardStride * FacingSign();
  ClampX();
}

void StepAttack() {
  const std::span<const int16_t> sprites{kAttackSprites};
  GameState.Sprite = CurrentRow(sprites);
  if (AtLastRow(sprites)) EndAction();
  Advance();
}

void StepRisingAttack() {
  const std::span<const TAirborneRow> rows{kRisingAttackRows};
  ApplyAirborneRow(CurrentRow(rows));
  if (AtLastRow(rows)) EndAction();
  Advance();
}

}  // namespace

int FacingSign() { return GameState.FacingRight ? 1 : -1; }

void AnimateStep() {
  switch (GameState.Action) {
    case acStand: GameState.Sprite = StandingImage; break;
    case acWalk: StepWalk(); break;
    case acWalkUp: StepWalkUp(); break;
    case acWalkDown: StepWalkDown(); break;
    case acDash: StepDash(); break;
    case acJump:
    case acJumpForward: StepJump(); break;
    case acAttack: StepAttack(); break;
    case acRisingAttack: StepRisingAttack(); break;
  }
}
