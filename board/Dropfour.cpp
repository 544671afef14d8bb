/*
 * Makes the inherited Ovalues callable by name through the op table, and logs ovalue whenever the
 * BeforeReturn hook runs.
 */
#include "board/Dropfour.h"

#include <string>

#include "platform/engine/Engine.h"

namespace ff {

FF_CONTROLLER_NEEDS(Dropfour, "Audiomanager")

void Dropfour::Ops(OpTable& t) { t.Add("Ovalues", &Dropfour::Ovalues); }

void Dropfour::BeforeReturn() { GetEngine().GetLog().Line("hello drop 3 is working " + std::to_string(ovalue)); }

}  // namespace ff
