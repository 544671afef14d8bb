/*
 * Reads the board by looking objects up by name on every call, so nothing is cached and each
 * result reflects the scene at that moment. The object lookups feed the text readers, those feed
 * the slot searches, and FindAnswer chains them into the two ends of a drag. Slots count from 1,
 * which leaves 0 free to mean none.
 */
#include "testkit/BoardProbe.h"

#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace ff {

const std::string* LabelOf(const Object& o) {
  if (o.text && !o.text->text.empty()) return &o.text->text;
  // Depth first: text deep under the first child wins over text on the second.
  for (const Object* c : o.Children())
    if (const std::string* t = LabelOf(*c)) return t;
  return nullptr;
}

const Object* BoardProbe::Photo(int quarter) const { return scene_.Find("photo " + std::to_string(quarter)); }

const Object* BoardProbe::Option(int slot) const { return scene_.Find("btn " + std::to_string(slot)); }

std::string BoardProbe::PhotoName(int quarter) const {
  const Object* p = Photo(quarter);
  return p && p->image && p->image->sprite ? p->image->sprite->name : "";
}

std::string BoardProbe::Label(int slot) const {
  const Object* o = Option(slot);
  const std::string* t = o ? LabelOf(*o) : nullptr;
  return t ? *t : "";
}

int BoardProbe::RightSlot(int quarter, int inUse) const {
  std::string name = PhotoName(quarter);
  if (name.empty()) return 0;
  // Hidden options count here, unlike in ShownSlot.
  for (int s = 1; s <= inUse && s <= kSlots; ++s)
    if (Label(s) == name) return s;
  return 0;
}

int BoardProbe::ShownSlot(int quarter, bool right) const {
  std::string name = PhotoName(quarter);
  if (name.empty()) return 0;
  for (int s = 1; s <= kSlots; ++s) {
    const Object* o = Option(s);
    if (!o || !o->Shown()) continue;
    const std::string* label = LabelOf(*o);
    // An unlabelled option matches neither way. With `right` false, label "A" against name "B"
    // compares false == false, so that slot is returned.
    if (label && (*label == name) == right) return s;
  }
  return 0;
}

bool BoardProbe::FindAnswer(Scene& scene, int quarter, bool right, Vec2& from, Vec2& to, std::string& error) {
  BoardProbe board(scene);
  const Object* photo = board.Photo(quarter);
  std::string photoName = "photo " + std::to_string(quarter);
  if (!photo || !photo->image) {
    error = "no picture '" + photoName + "'";
    return false;
  }
  std::string name = board.PhotoName(quarter);
  if (name.empty()) {
    error = "'" + photoName + "' shows no photo yet (no board dealt?)";
    return false;
  }
  int slot = board.ShownSlot(quarter, right);
  if (!slot) {
    error = right ? "no shown option reads '" + name + "'" : "no shown option reads anything but '" + name + "'";
    return false;
  }
  // A nonzero slot means ShownSlot has just found this option, so it is not null.
  Vec3 a = board.Option(slot)->WorldPosition(), p = photo->WorldPosition();
  from = {a.x, a.y};
  to = {p.x, p.y};
  return true;
}

}  // namespace ff
