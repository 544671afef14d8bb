#include "menus/Gamecanvases.h"

#include "feedback/Audiomanager.h"
#include "menus/Backbtns.h"
#include "menus/Studyscreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Scene.h"

namespace ff {

FF_CONTROLLER_NEEDS(Gamecanvases, "Audiomanager")

void Gamecanvases::Fields(FieldVisitor& v) {
  v.Ref("c1", c1);
  v.Ref("c2", c2);
  v.Ref("m1", m1);
  v.Ref("m2", m2);
  v.Ref("m3", m3);
  v.Ref("ca2", ca2);
  v.Float("pd", pd);
  v.Int("rl", rl);
  v.Ref("cm", cm);
}

void Gamecanvases::Ops(OpTable& t) {
  t.Add("Reload", &Gamecanvases::Reload);
  t.Add("Planechange", &Gamecanvases::Planechange);
}

void Gamecanvases::Awake() {
  if (c1) c1->SetShown(true);
  if (c2) c2->SetShown(false);
}

void Gamecanvases::Start() {
  // "Back" is set only across the reload that follows leaving a board: 1
  // after a board of play, 2 after a study board.
  PrefStore& prefs = GetEngine().Prefs();
  rl = prefs.ReadInt("Back", 0);
  if (rl == 1 || rl == 2) {
    Reload();
    prefs.WriteInt("Back", 0);
  }
  // The back key's stored state names the screen it leaves; whatever screen
  // was open when the game last stopped, this scene opens on the main panel,
  // or on the categories after leaving a board (the study screen after a
  // study board, reached as from the pack's page), and the key starts there.
  if (auto* back = GetScene().Find<Backbtns>()) back->Bchange(rl == 1 || rl == 2 ? 1 : 0);
  if (rl == 2)
    if (auto* study = GetScene().Find<Studyscreen>()) study->Open();
  Planechange(pd);
}

void Gamecanvases::Reload() {
  if (m2) m2->SetShown(true);
  if (m1) m1->SetShown(false);
  if (m3) m3->SetShown(false);
  if (auto* audio = GetScene().Find<Audiomanager>()) audio->Fxaudio();
  if (cm) GetEngine().PlayState(*cm, "menu2");
}

void Gamecanvases::Planechange(float v) {
  if (!ca2) return;
  ca2->planeDistance = v;
  GetScene().InvalidateOrder();  // root canvases are drawn by their distance
}

}  // namespace ff
