// The game's pictures by their index in its image library, the one home of these numbers: the
// game draws by them, the art tool paints them in this order, the benchmarks and the tests find
// them by them.
#pragma once

#include <cstdint>

// The fighter's pictures are images 0 to FighterImageCount - 1; GameState.Sprite is one of them.
inline constexpr int32_t FighterImageCount = 20;
// The fighter at rest.
inline constexpr int32_t StandingImage = 0;
// One of the fighter's pictures (the middle of his dash) that is also tiled, drifting, behind
// the whole frame.
inline constexpr int32_t BackdropImage = 10;
// The foreground, the tree and the ledge, tiled transparent over the frame from its top left.
inline constexpr int32_t OverlayImage = 20;
// The images the game draws, the overlay the last: a library with fewer will not do.
inline constexpr int32_t GameImageCount = OverlayImage + 1;
