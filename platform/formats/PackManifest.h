// The pack manifest (a pack folder's manifest.json): what the pack builder
// writes and the game reads back.
#pragma once

namespace ff::manifest {

// The size the board draws each photo's quarter at, and what a manifest
// without its own "quarter" means.
inline constexpr int kQuarterW = 336;
inline constexpr int kQuarterH = 264;

}  // namespace ff::manifest
