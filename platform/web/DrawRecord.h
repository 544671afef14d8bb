// The draw record: one command of the draw list as the page receives it, a
// row of floats in the wasm heap. WebCanvas fills the fields by name, and
// js/draw.js reads them by the same names (REC.x, REC.stride), along with
// the command kinds (KIND.text) and the flag bits (FLAG.lifted): the web
// build writes the page's script with the numbers given here in place of
// those names (DrawScript.h), so the two sides cannot drift apart.
#pragma once
#include <cstddef>
#include <string_view>

#include "platform/engine/DrawList.h"

namespace ff::web {

// The fields, in the order they lie in a record.
#define FF_DRAW_RECORD_FIELDS(FIELD)                                                 \
  FIELD(kind)                     /* DrawCmd::Kind */                                \
  FIELD(x) FIELD(y) FIELD(w) FIELD(h) /* the box, in canvas pixels */                \
  FIELD(r) FIELD(g) FIELD(b) FIELD(a) /* the colour, alpha included */               \
  FIELD(radius) FIELD(shadow) FIELD(fill) FIELD(size)                                \
  FIELD(flags)                    /* DrawFlag bits */                                \
  FIELD(align) FIELD(width)                                                          \
  FIELD(first) FIELD(count)       /* a polyline's points, in pairs of floats */      \
  FIELD(textAt) FIELD(textLen)    /* a label's bytes in the frame's text */          \
  FIELD(picture)                  /* an image's picture id (WebCanvas), 0 for none */

struct DrawRecord {
#define FF_DRAW_RECORD_MEMBER(name) float name;
  FF_DRAW_RECORD_FIELDS(FF_DRAW_RECORD_MEMBER)
#undef FF_DRAW_RECORD_MEMBER
};

// Floats per record.
constexpr int kDrawStride = sizeof(DrawRecord) / sizeof(float);
static_assert(sizeof(DrawRecord) == kDrawStride * sizeof(float), "a record is floats only, with no padding");

// The bits of `flags`.
enum DrawFlag : int {
  kDrawBold = 1,
  kDrawFade = 2,    // a polyline fades out towards its first point
  kDrawLifted = 4,  // part of what a finger drags
};

// A name the page's script uses, and its number.
struct DrawName {
  std::string_view name;
  int value;
};

// REC.name: where each field lies in a record, and the record's length.
inline constexpr DrawName kDrawFields[] = {
#define FF_DRAW_RECORD_OFFSET(name) {#name, static_cast<int>(offsetof(DrawRecord, name) / sizeof(float))},
    FF_DRAW_RECORD_FIELDS(FF_DRAW_RECORD_OFFSET)
#undef FF_DRAW_RECORD_OFFSET
    {"stride", kDrawStride},
};

// KIND.name: the value of `kind` for each sort of command.
inline constexpr DrawName kDrawKinds[] = {
    {"rect", DrawCmd::kRect}, {"image", DrawCmd::kImage}, {"text", DrawCmd::kText}, {"polyline", DrawCmd::kPolyline}};

// FLAG.name: the bits of `flags`.
inline constexpr DrawName kDrawFlags[] = {{"bold", kDrawBold}, {"fade", kDrawFade}, {"lifted", kDrawLifted}};

}  // namespace ff::web
