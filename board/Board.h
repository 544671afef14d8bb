// The board's two numberings: option slots 1..6 with their home positions
// (local positions in the option objects' parent, z = 0), and quarters 1..4
// as reported by the quarter zones (10 = over no quarter).
#pragma once
#include <array>

#include "platform/engine/Math.h"

namespace ff {

class Behaviour;
class Object;

namespace board {

inline constexpr std::array<Vec3, 6> kHome = {{
    {-142, -298, 0}, {161, -298, 0}, {-143, -417, 0}, {161, -417, 0}, {-143, -538, 0}, {161, -538, 0}}};

inline constexpr int kNoQuarter = 10;

// The strip above the board has always put slot 1 one unit further left.
inline constexpr std::array<Vec3, 6> kHomeFromTop = {{
    {-143, -298, 0}, {161, -298, 0}, {-143, -417, 0}, {161, -417, 0}, {-143, -538, 0}, {161, -538, 0}}};

// Puts the option of `slot` (1..6) at its home; any other slot moves nothing.
void SendHome(const std::array<Object*, 6>& options, int slot, const std::array<Vec3, 6>& home = kHome);

// The quarter (1..4) whose zone lies under most of `name`, a name's box as
// drawn; 0 when it touches none. Zones follow the photos as drawn, so a name
// let go a little off a photo still counts for the photo it overlaps.
int QuarterUnder(const Rect& name, const std::array<const Object*, 4>& zones);

// A quarter zone's contact with another object: only options count.
void ReportQuarter(Behaviour& zone, Object& other, int quarter, bool entered);

}  // namespace board
}  // namespace ff
