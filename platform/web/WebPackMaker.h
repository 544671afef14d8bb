// The page's pack builder: the pack tool's own rules run one photo at a time
// (PackMakerSteps, seen through app/PackMaking.h), with the browser as the
// decoder. The photos the player picked or dropped stay File objects in the
// page; the folder the build reads holds only their names (and names.csv,
// title.txt), so a folder of camera photos is never copied into memory. For
// each photo the page reads its first bytes (the builder checks size and
// kind), then decodes it with createImageBitmap, honouring its orientation,
// and hands back the pixels; between photos the page draws frames, so the
// progress shows. Nothing leaves the page.
//
// A shared pack's zip is read by the game's own importer a share per frame,
// with the browser's DecompressionStream("deflate-raw") for deflated entries.
// The zip stays the File the player picked: the importer reads it a slice of
// a few megabytes at a time (Blob.slice), so a zip of hundreds of megabytes
// is never held whole.
//
// Supports: JPEG and PNG as the browser decodes them (and whatever else it
// decodes, once the builder's check of the first bytes has let it through:
// only JPEG and PNG do). Does not support: a second build while one runs.
#pragma once
#include <memory>

#include "app/PackMaking.h"

namespace ff::web {

// The page's builder; the page's answers (ff_pack_head and the rest) go to
// the last one made, while it lives.
std::unique_ptr<PackMaker> MakeWebPackMaker();

}  // namespace ff::web
