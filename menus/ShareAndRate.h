// The share texts and share sequence, and the rating request after a few boards.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace ff {

class ShareAndRate : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Awake() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;

  void Rateo();
  // The share sequence: at the end of the frame, a plain-text send request
  // with `subject` and `body` through a chooser titled "Share Via".
  void Sharing();
  void Closerate();

 private:
  std::string subject;
  std::string body;
  int r = 0;
  Object* rate = nullptr;
};

}  // namespace ff
