// From a photo of any shape to the quarter: the largest centred window of the
// quarter's aspect, then resampled to the quarter's size.
#pragma once
#include "platform/formats/Pixels.h"

namespace ff::pack {

struct Crop {
  int x = 0, y = 0, w = 0, h = 0;
};

// The largest window of aspect aspectW:aspectH centred in a w x h picture.
Crop CenterCrop(int w, int h, int aspectW, int aspectH);

// The frame a photo gets unless the player frames it: the largest window of
// the quarter's aspect, centred across a wide photo; down a tall one (a
// portrait, as phones take them) it keeps the upper part, where the head
// is: a tenth of the spare height above it, the rest below.
Crop FaceCrop(int w, int h, int aspectW, int aspectH);

// Resamples each axis on its own: a shrinking axis averages the source area
// each output pixel covers (no aliasing on fine detail such as hair), a
// growing one interpolates linearly.
Pixels Resize(const Pixels& in, const Crop& from, int w, int h);

// The largest of 8, 4 and 2 that a w x h photo can be shrunk by before it is
// fitted while its centre crop stays at least minW x minH, else 1. Decoders
// that can shrink as they decode (libjpeg, the browser's) use it.
int Reduction(int w, int h, int minW, int minH);
// The same, while the whole photo also keeps at least `keepSide` pixels on
// its long side (all of them, when it has fewer): for a photo kept whole
// beside the picture made from it. keepSide 0 is Reduction.
int Reduction(int w, int h, int minW, int minH, int keepSide);

// FaceCrop then Resize.
Pixels FitQuarter(const Pixels& in, int w, int h);

}  // namespace ff::pack
