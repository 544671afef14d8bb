#include "menus/ShareAndRate.h"

namespace ff {

FF_CONTROLLER(ShareAndRate)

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

void ShareAndRate::Rateo() {}
void ShareAndRate::Sharing() {}
void ShareAndRate::Closerate() {}

}  // namespace ff
