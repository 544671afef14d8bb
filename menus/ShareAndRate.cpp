#include "menus/ShareAndRate.h"

#include "menus/Links.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace ff {

FF_CONTROLLER(ShareAndRate)

namespace {
// Finished boards in a run before the rating request appears, once.
constexpr int kBoardsBeforeRating = 5;
}  // namespace

void ShareAndRate::Fields(FieldVisitor& v) {
  v.String("subject", subject);
  v.String("body", body);
  v.Int("r", r);
  v.Ref("rate", rate);
}

void ShareAndRate::Ops(OpTable& t) {
  t.Add("Rateo", &ShareAndRate::Rateo);
  t.Add("Sharing", &ShareAndRate::Sharing);
  t.Add("Closerate", &ShareAndRate::Closerate);
}

void ShareAndRate::Awake() {
  // The share texts are configuration; the scene's values stand in for a
  // text the file lacks.
  const auto& config = GetEngine().GetContent().Config();
  if (std::string s = links::Text(config, links::kSubject); !s.empty()) subject = s;
  if (std::string s = links::Text(config, links::kBody); !s.empty()) body = s;
}

void ShareAndRate::Rateo() {
  ++r;
  // Asked only where there is a place to rate the game.
  if (links::Address(GetEngine().GetContent().Config(), links::kRate).empty()) return;
  if (r == kBoardsBeforeRating && rate) rate->SetShown(true);
}

void ShareAndRate::Sharing() {
  GetScene().StartSequence(Sequence().WaitEndOfFrame().Do([this] {
    GetEngine().System().ShareText(subject, body, "Share Via");
  }));
}

void ShareAndRate::Closerate() {
  if (rate) rate->SetShown(false);
}

}  // namespace ff
