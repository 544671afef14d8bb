/*
 * Turns the live scene into JSON text for a caller that asks by string. Query picks the report,
 * the report reads the engine and the board probe afresh, and ScreenRect converts world rectangles
 * to screen ones on the way out. Absent things mostly come back as JSON null or as a missing key,
 * so callers have to test for both.
 */
#include "testkit/web/TestHooks.h"

#include <algorithm>

#include "app/SimAds.h"
#include "testkit/BoardProbe.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FocusRing.h"
#include "platform/engine/Object.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Scene.h"

namespace ff::web {

using nlohmann::json;

namespace {

json ScreenRect(const Engine& engine, const Rect& r) {
  // The world's y grows upward, so the top left corner takes plus half the height. A 100 by 40
  // rectangle centred on the origin gives corners (-50, 20) and (50, -20), whose screen difference
  // is the size.
  Vec2 a = engine.camera.WorldToScreen({r.cx - r.w * 0.5f, r.cy + r.h * 0.5f, 0});
  Vec2 b = engine.camera.WorldToScreen({r.cx + r.w * 0.5f, r.cy - r.h * 0.5f, 0});
  return {{"x", a.x}, {"y", a.y}, {"w", b.x - a.x}, {"h", b.y - a.y}};
}

json ScreenRect(const Engine& engine, const Object& o) { return ScreenRect(engine, o.WorldRect()); }

}  // namespace

json Answers(Engine& engine) {
  json out = json::array();
  Scene* scene = engine.Current();
  if (!scene) return out;
  BoardProbe board(*scene);
  for (int q = 1; q <= BoardProbe::kQuarters; ++q) {
    const Object* photo = board.Photo(q);
    std::string name = board.PhotoName(q);
    // Quarters without a named photo are skipped, so the array may be shorter than four; go by
    // "quarter", not by index.
    if (!photo || name.empty()) continue;
    json option = nullptr;
    if (int slot = board.ShownSlot(q, true)) {
      option = ScreenRect(engine, *board.Option(slot));
      option["name"] = board.Option(slot)->Name();
    }
    out.push_back({{"quarter", q}, {"name", name}, {"photo", ScreenRect(engine, *photo)}, {"option", option}});
  }
  return out;
}

json State(Engine& engine) {
  json store = json::object();
  for (const auto& [k, v] : engine.Prefs().Entries()) store[k] = v;
  json shown = json::object();
  json level = nullptr;
  if (Scene* scene = engine.Current()) {
    // A screen the scene lacks gets no key at all, which differs from false for one that is
    // hidden.
    for (const char* screen : {"menu", "m1", "m2", "m3", "game"})
      if (const Object* o = scene->Find(screen)) shown[screen] = o->Shown();
    if (const Object* l = scene->Find("level"); l && l->text) level = l->text->text;
  }
  return {{"scene", engine.Current() ? engine.Current()->Index() : -1},
          {"frame", engine.FrameCount()},
          {"store", store},
          {"shown", shown},
          {"level", level}};
}

json Where(Engine& engine, const std::string& name) {
  Scene* scene = engine.Current();
  const Object* o = scene ? scene->Find(name) : nullptr;
  if (!o) return nullptr;
  json r = ScreenRect(engine, *o);
  r["shown"] = o->Shown();
  if (o->text) r["text"] = o->text->text;
  if (o->image && o->image->sprite) r["sprite"] = o->image->sprite->name;
  return r;
}

// What a finger or the keyboard can reach now: the focus stops, each with its
// rectangle, whether it is a control of its own, and the control it lies in.
// While an ad card shows, the scene is out of reach and the card's close
// control, once it takes a tap, is the one control.
json Controls(Engine& engine) {
  json out = json::array();
  // The cast gives null for any other kind of ads, and this entry is then left out.
  if (const auto* ads = dynamic_cast<const SimAds*>(&engine.Ads()); ads && ads->CloseControlActive()) {
    json r = ScreenRect(engine, SimAds::CloseControl());
    r["name"] = "ad close";
    r["button"] = true;
    r["inside"] = nullptr;
    out.push_back(r);
  }
  auto stops = FocusRing::Stops(engine);
  for (Object* o : stops) {
    json r = ScreenRect(engine, *o);
    r["name"] = o->Name();
    r["button"] = o->button.has_value();
    r["inside"] = nullptr;
    // Climbs past parents that are not stops, so "inside" names the nearest enclosing stop and
    // stays null at the top level.
    for (const Object* p = o->Parent(); p; p = p->Parent())
      if (std::find(stops.begin(), stops.end(), p) != stops.end()) {
        r["inside"] = p->Name();
        break;
      }
    out.push_back(r);
  }
  return out;
}

std::string Query(Engine& engine, const std::string& what) {
  if (what == "controls") return Controls(engine).dump();
  // Going through json quotes and escapes the name. Nothing focused reads the same as an unknown
  // query.
  if (what == "focused") return engine.Focused() ? json(engine.Focused()->Name()).dump() : "null";
  if (what == "answers") return Answers(engine).dump();
  if (what == "state") return State(engine).dump();
  // The prefix is six characters long, so "where:btn 1" looks up "btn 1".
  if (what.rfind("where:", 0) == 0) return Where(engine, what.substr(6)).dump();
  return "null";
}

}  // namespace ff::web
