#include "platform/web/WebCanvas.h"

#include "platform/engine/DrawList.h"
#include "platform/web/WebJs.h"

namespace ff::web {

namespace {
// The letterbox around the canvas: the page's own dark blue.
constexpr int kBackground = 0x10131f;
}  // namespace

int WebCanvas::ImageId(const std::string* file) {
  if (!file || file->empty()) return 0;
  auto [it, added] = ids_.try_emplace(file, nextId_);
  if (added) {
    ++nextId_;
    ffjs_image(it->second, file->c_str());
  }
  return it->second;
}

void WebCanvas::Send(const DrawList& list) {
  records_.clear();
  text_.clear();
  const auto& cmds = list.Commands();
  records_.reserve(cmds.size() * kDrawStride);
  for (const DrawCmd& c : cmds) {
    float textAt = 0, textLen = 0;
    if (c.kind == DrawCmd::kText) {
      textAt = static_cast<float>(text_.size());
      textLen = static_cast<float>(c.text.size());
      text_ += c.text;
    }
    float flags = (c.bold ? 1.0f : 0.0f) + (c.fade ? 2.0f : 0.0f) + (c.lifted ? 4.0f : 0.0f);
    const float rec[kDrawStride] = {static_cast<float>(c.kind),
                                    c.box.x, c.box.y, c.box.w, c.box.h,
                                    c.color.r, c.color.g, c.color.b, c.color.a,
                                    c.radius, c.shadow, c.fill, c.size, flags,
                                    static_cast<float>(c.align), c.width,
                                    static_cast<float>(c.first), static_cast<float>(c.count),
                                    textAt, textLen,
                                    static_cast<float>(c.kind == DrawCmd::kImage ? ImageId(c.file) : 0)};
    records_.insert(records_.end(), rec, rec + kDrawStride);
  }
  points_.clear();
  for (const Vec2& p : list.Points()) {
    points_.push_back(p.x);
    points_.push_back(p.y);
  }
  text_.push_back('\0');
  if (list.CanvasHeight() != canvasH_) {
    canvasH_ = list.CanvasHeight();
    ffjs_canvas_height(canvasH_);
  }
  ffjs_draw(records_.data(), static_cast<int>(cmds.size()), points_.data(), text_.data(), kBackground);
}

}  // namespace ff::web
