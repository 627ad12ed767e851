#include "tests/soak/soak_state.h"

#include <array>
#include <sstream>

#include "game/pictures.h"

namespace soak {
namespace {

// The fighter's reach, from the moves: walking goes 9 pixels a step either way; a dash and a
// forward jump 15 across; the rising attack 10 across, with no clamp at the left edge, so
// repeated ones facing left take him ever further below 0. Walking up stops at 220.
constexpr int32_t kStartX = 40;
constexpr int32_t kStartY = 300;
constexpr int64_t kMaxStride = 15;
constexpr int64_t kWalkStride = 9;
constexpr int32_t kWalkUpTopY = 220;
// The jump's heights run from -20 (its first row) up to 206; the rising attack's up to 255.
// Starting to walk sets -10.
constexpr int32_t kLowestJumpHeight = -20;
constexpr int32_t kHighestJumpHeight = 255;

// The last FrameStep each action can stand at: the length of a busy action's table, the walk
// cycle's length for the free ones (0 only before the first activation).
struct TStepRange {
  TCharAction Action;
  int16_t First;
  int16_t Last;
};
constexpr std::array<TStepRange, 9> kStepRanges = {{
    {acStand, 0, 5},
    {acWalk, 0, 5},
    {acWalkUp, 0, 5},
    {acWalkDown, 0, 5},
    {acDash, 1, 10},
    {acJump, 1, 11},
    {acJumpForward, 1, 11},
    {acAttack, 1, 3},
    {acRisingAttack, 1, 11},
}};

template <typename T>
bool Within(T value, int64_t low, int64_t high) {
  return value >= low && value <= high;
}

std::string Describe(const char* field, int64_t value, int64_t low, int64_t high) {
  std::ostringstream text;
  text << field << " " << value << " is outside " << low << ".." << high;
  return text.str();
}

std::string TableViolation() {
  const TGameState& s = GameState;
  const auto action = static_cast<size_t>(s.Action);
  if (action >= kStepRanges.size()) return Describe("Action", int64_t(action), 0, 8);
  const TStepRange& steps = kStepRanges[action];
  if (!Within(s.FrameStep, steps.First, steps.Last))
    return std::string("FrameStep of ") + ActionName(s.Action) + ": " +
           Describe("FrameStep", s.FrameStep, steps.First, steps.Last);
  if (!Within(s.Sprite, 0, FighterImageCount - 1))
    return Describe("Sprite", s.Sprite, 0, FighterImageCount - 1);
  if (!Within(s.KeyHistoryIndex, 0, 3)) return Describe("KeyHistoryIndex", s.KeyHistoryIndex, 0, 3);
  if (!Within(s.JumpHeight, kLowestJumpHeight, kHighestJumpHeight))
    return Describe("JumpHeight", s.JumpHeight, kLowestJumpHeight, kHighestJumpHeight);
  return {};
}

std::string ReachViolation(const TReach& reach) {
  if (!reach.Anchored) return {};
  const TGameState& s = GameState;
  const int64_t across = kMaxStride * reach.AnimationSteps;
  if (!Within(s.X, kStartX - across, kStartX + across))
    return Describe("X", s.X, kStartX - across, kStartX + across);
  const int64_t down = kStartY + kWalkStride * reach.AnimationSteps;
  if (!Within(s.Y, kWalkUpTopY, down)) return Describe("Y", s.Y, kWalkUpTopY, down);
  return {};
}

}  // namespace

bool AtStartingPlace() { return GameState.X == kStartX && GameState.Y == kStartY; }

std::string StateViolation(const TReach& reach) {
  std::string violation = TableViolation();
  if (violation.empty()) violation = ReachViolation(reach);
  return violation;
}

}  // namespace soak
