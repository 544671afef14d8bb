/*
 * Flattens a frame's draw list into three reused buffers, for records, polyline points and label
 * bytes, and passes their addresses to the page in one call. Pictures and the canvas height are
 * announced before that call, so the page knows them when it paints. Ids, and the height last
 * told, outlive the frame; the buffers are refilled by each Send.
 */
#include "platform/web/WebCanvas.h"

#include <cstring>

#include "platform/engine/DrawList.h"
#include "platform/web/DrawRecord.h"
#include "platform/web/WebJs.h"

namespace ff::web {

namespace {
// The letterbox around the canvas: the page's own dark blue.
constexpr int kBackground = 0x10131f;
}  // namespace

int WebCanvas::ImageId(const std::string* file) {
  if (!file || file->empty()) return 0;
  // Keyed by the string's address, not its text: equal paths in two string objects get two ids.
  // Ids start at 1, since 0 means no picture.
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
    // Labels "Play" then "Quit" give textAt 0 and 4, textLen 4 each, counted in bytes.
    float textAt = 0, textLen = 0;
    if (c.kind == DrawCmd::kText) {
      textAt = static_cast<float>(text_.size());
      textLen = static_cast<float>(c.text.size());
      text_ += c.text;
    }
    // Bold and lifted together make 1 | 4 = 5.
    const int flags = (c.bold ? kDrawBold : 0) | (c.fade ? kDrawFade : 0) | (c.lifted ? kDrawLifted : 0);
    const DrawRecord rec{.kind = static_cast<float>(c.kind),
                         .x = c.box.x, .y = c.box.y, .w = c.box.w, .h = c.box.h,
                         .r = c.color.r, .g = c.color.g, .b = c.color.b, .a = c.color.a,
                         .radius = c.radius, .shadow = c.shadow, .fill = c.fill, .size = c.size,
                         .flags = static_cast<float>(flags),
                         .align = static_cast<float>(c.align), .width = c.width,
                         .first = static_cast<float>(c.first), .count = static_cast<float>(c.count),
                         .textAt = textAt, .textLen = textLen,
                         .picture = static_cast<float>(c.kind == DrawCmd::kImage ? ImageId(c.file) : 0)};
    const size_t at = records_.size();
    records_.resize(at + kDrawStride);
    std::memcpy(records_.data() + at, &rec, sizeof rec);
  }
  points_.clear();
  for (const Vec2& p : list.Points()) {
    points_.push_back(p.x);
    points_.push_back(p.y);
  }
  text_.push_back('\0');
  // Starts at 0, so the first real height is sent.
  if (list.CanvasHeight() != canvasH_) {
    canvasH_ = list.CanvasHeight();
    ffjs_canvas_height(canvasH_);
  }
  ffjs_draw(records_.data(), static_cast<int>(cmds.size()), points_.data(), text_.data(), kBackground);
}

}  // namespace ff::web
