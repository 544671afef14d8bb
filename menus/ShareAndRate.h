// The share texts and share sequence, and the rating request after a few boards.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace ff {

class ShareAndRate : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;

  void Rateo();
  void Sharing();
  void Closerate();

 private:
  std::string subject;
  std::string body;
  int r = 0;
  Object* rate = nullptr;
};

}  // namespace ff
