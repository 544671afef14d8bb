#include "menus/TeleType.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Scene.h"

namespace ff {

FF_CONTROLLER(TeleType)

namespace {
constexpr const char* kKey = "facts";
constexpr double kSecondsPerLine = 2.0;
// The ticker runs while the index is below kStop and wraps to 0 at kWrap, so
// it cycles through lines 0..52; a stored 53 is shown once before the wrap.
constexpr int kStop = 54;
constexpr int kWrap = 53;
}  // namespace

void TeleType::Fields(FieldVisitor& v) {
  v.StringList("lines", lines);
  v.TextResource("mfile", mfile);
  v.Int("i", i);
  v.Ref("label", label);
}

void TeleType::Ops(OpTable& t) {
}

void TeleType::Awake() { label = GetObject().text ? &*GetObject().text : nullptr; }

std::vector<std::string> TeleType::SplitLines(const std::string& text) {
  // Only the line feed splits: a carriage return stays with its line and a
  // final line feed leaves one empty last entry.
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
    out.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  out.push_back(text.substr(from));
  return out;
}

void TeleType::Start() {
  if (!mfile || !label) return;
  auto begun = std::make_shared<bool>(false);
  GetScene().StartSequence([this, begun]() -> Wait {
    PrefStore& prefs = GetEngine().Prefs();
    if (!*begun) {
      lines = SplitLines(mfile->text);
      i = prefs.ReadInt(kKey, 0);
    } else {
      i = i + 1;
      if (i >= kWrap) i = 0;
      prefs.WriteInt(kKey, i);
    }
    // Past the end of the text (or a stored index of 54 or more) the ticker
    // stops where it is: the label keeps what it shows.
    if (i < 0 || i >= kStop || static_cast<size_t>(i) >= lines.size()) return Wait::Done();
    *begun = true;
    label->text = lines[static_cast<size_t>(i)];
    return Wait::Seconds(kSecondsPerLine);
  });
}

}  // namespace ff
