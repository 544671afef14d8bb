// What a front end sees of the pack builder: the interface the app polls a
// build through (PackMaker) and the way a program hands its builder in. The
// builders themselves belong to the entry points (the native one,
// packs/PackMakerThread) or to the page's own front end.
#pragma once
#include <functional>
#include <memory>

#include "packs/PackMaker.h"

namespace ff {

// Makes the builder a front end starts the app with; unset, the game cannot
// build packs.
using MakePackMaker = std::function<std::unique_ptr<PackMaker>()>;

}  // namespace ff
