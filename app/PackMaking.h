// What a front end sees of the pack builder: the interface the app polls a
// build through (PackMaker) and the way a program hands its builder in. The
// native builder belongs to the entry points (packs/PackMakerThread); a
// front end with no decoder the builder can use (the page) brings one
// instead, as a PictureSource, and makes its builder a PackMakerSteps.
#pragma once
#include <functional>
#include <memory>

#include "packs/PackMaker.h"
#include "packs/PackMakerSteps.h"
#include "packs/PictureSource.h"

namespace ff {

// Makes the builder a front end starts the app with; unset, the game cannot
// build packs.
using MakePackMaker = std::function<std::unique_ptr<PackMaker>()>;

}  // namespace ff
