/*
 * Draws a number, turns it into a fixed tip and puts that tip in the panel's text.
 */
#include "menus/Instruct.h"

#include "platform/engine/Engine.h"

namespace ff {

FF_CONTROLLER(Instruct)

void Instruct::Fields(FieldVisitor& v) {
  v.Ref("instruction", instruction);
}

void Instruct::Ops(OpTable& t) {
  t.Add("INstructing", &Instruct::INstructing);
}

// A tip listed under two numbers comes up for two draws: 1 and 2 both give the random-level line,
// while only 4 gives the coin-loss line.
const char* Instruct::TipFor(int draw) {
  switch (draw) {
    case 1:
    case 2: return "You get a random level each time you play";
    case 3: return "The levels will never end";
    case 4: return "You lose 20 Coins if you are wrong";
    case 6: return "You win 100 Coins when you go to next level ";
    case 7:
    case 8: return "Share the game with your friends and Help us... ";
    case 9: return "Watch a video to earn free coins and hints";
    default: return nullptr;  // 5 (and anything else) leaves the line as it is
  }
}

void Instruct::INstructing() {
  int draw = GetEngine().Rng().Range(1, 10);
  const char* tip = TipFor(draw);
  // Written only when the draw has a tip and the scene supplied a text to hold it.
  if (tip && instruction) instruction->text = tip;
}

}  // namespace ff
