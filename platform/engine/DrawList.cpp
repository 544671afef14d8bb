#include "platform/engine/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace ff {

namespace {

constexpr float kW = Camera::kCanvasW;
constexpr float kPi = 3.14159265358979f;

using ink::kBlue;
using ink::kGold;
using ink::kInk;
using ink::kPaper;
using ink::WithAlpha;
constexpr Color kRightMark{0.118f, 0.482f, 0.235f, 1};  // darker than the option's green, for contrast
constexpr Color kWrongMark{0.702f, 0.149f, 0.118f, 1};
constexpr Color kSparks[] = {{1, 0.82f, 0.25f, 1}, {0.95f, 0.35f, 0.45f, 1}, {0.3f, 0.65f, 0.95f, 1},
                             {0.35f, 0.85f, 0.5f, 1}, {1, 1, 1, 1}};

// Off the canvas (a panel parked out of sight until it slides in): nothing
// to paint. The margin keeps a shadow or a badge that pokes in.
bool OffCanvas(const Box& b, float h) {
  constexpr float m = 48;
  return b.x > kW + m || b.y > h + m || b.x + b.w < -m || b.y + b.h < -m;
}

// Corners: pills for thin bars, a fixed curve for panels and buttons; what
// spans the canvas's width is a backdrop or a strip and stays square.
float StyleRadius(const Box& b) {
  if (b.w >= kW - 0.5f) return 0;
  float m = std::min(b.w, b.h);
  if (m < 6) return 0;
  return std::min(18.0f, m * 0.5f);
}

// Buttons, what the scene raises (the draggable options) and large panels
// float over the page.
float StyleShadow(const Object& o, const Box& b, float alpha) {
  if (alpha < 0.5f || b.w >= kW - 0.5f || b.w < 40 || b.h < 40) return 0;
  if (o.button || (o.image && o.image->raised)) return 10;
  if (b.w >= 300 && b.h >= 200) return 18;
  return 0;
}

bool IsGreen(const Color& c) { return c.g > 0.6f && c.r < 0.4f && c.b < 0.4f; }
bool IsRed(const Color& c) { return c.r > 0.6f && c.g < 0.4f && c.b < 0.4f; }

// A fixed-output hash, so sparks do not depend on the standard library.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
float Unit(uint64_t h, int shift) { return static_cast<float>((h >> shift) & 0xFFFF) / 65535.0f; }

uint64_t NameHash(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace

Vec2 DrawList::ToCanvas(float wx, float wy, float h) { return {wx + kW * 0.5f, h * 0.5f - wy}; }

Box DrawList::ToCanvas(const ff::Rect& r, float h) {
  Vec2 c = ToCanvas(r.cx, r.cy, h);
  return {c.x - r.w * 0.5f, c.y - r.h * 0.5f, r.w, r.h};
}

Box DrawList::BannerBox(float h) { return {0, h - 60, kW, 60}; }

void DrawList::Clear() {
  cmds_.clear();
  points_.clear();
}

void DrawList::Rect(const Box& b, Color c, float radius, float shadow) {
  if (c.a <= 0.002f || b.w <= 0 || b.h <= 0 || OffCanvas(b, canvasH_)) return;
  DrawCmd& d = cmds_.emplace_back();
  d.kind = DrawCmd::kRect;
  d.box = b;
  d.color = c;
  d.radius = radius;
  d.shadow = shadow;
}

void DrawList::Image(const Box& b, const std::string* file, Color tint, float fill, float radius) {
  if (tint.a <= 0.002f || b.w <= 0 || b.h <= 0 || fill <= 0 || OffCanvas(b, canvasH_)) return;
  DrawCmd& d = cmds_.emplace_back();
  d.kind = DrawCmd::kImage;
  d.box = b;
  d.box.w *= fill;
  d.file = file;
  d.color = tint;
  d.fill = fill;
  d.radius = radius;
}

void DrawList::Text(const Box& b, std::string text, float size, Color c, bool bold, int align) {
  if (text.empty() || c.a <= 0.002f || OffCanvas(b, canvasH_)) return;
  DrawCmd& d = cmds_.emplace_back();
  d.kind = DrawCmd::kText;
  d.box = b;
  d.text = std::move(text);
  d.size = size;
  d.color = c;
  d.bold = bold;
  d.align = align;
}

bool DrawList::Icon(const char* name, const Box& b, Color tint) {
  const Sprite* s = content_ ? content_->Art(name) : nullptr;
  if (!s || s->file.empty()) return false;
  Image(b, &s->file, tint);
  return true;
}

void DrawList::AddScene(Scene& scene) {
  canvasH_ = scene.GetEngine().camera.CanvasH();
  const Object* dragged = scene.GetEngine().Dragged();
  auto held = [dragged](const Object* o) {
    for (; dragged && o; o = o->Parent())
      if (o == dragged) return true;
    return false;
  };
  lifted_.clear();
  for (Object* o : scene.DrawOrder()) {
    if (!o->Shown()) continue;
    if (held(o)) lifted_.push_back(o);
    else AddObject(*o);
  }
  size_t first = cmds_.size();
  for (Object* o : lifted_) AddObject(*o);
  for (size_t i = first; i < cmds_.size(); ++i) cmds_[i].lifted = true;
  // The focus is drawn where a key would press it: not on a control a panel
  // now covers (a photo under the pause panel).
  if (Object* f = scene.GetEngine().Focused(); f && f->Shown() && FocusRing::IsStop(scene.GetEngine(), f))
    AddFocusRing(ToCanvas(f->WorldRect(), canvasH_));
}

// The keyboard's focus: a gold frame between two dark edges, so it reads on
// light and dark controls alike, on gold ones and over a glow of any colour.
void DrawList::AddFocusRing(const Box& b) {
  auto frame = [&](float out, float t, Color c) {
    Box o{b.x - out, b.y - out, b.w + 2 * out, b.h + 2 * out};
    Rect({o.x, o.y, o.w, t}, c);
    Rect({o.x, o.y + o.h - t, o.w, t}, c);
    Rect({o.x, o.y + t, t, o.h - 2 * t}, c);
    Rect({o.x + o.w - t, o.y + t, t, o.h - 2 * t}, c);
  };
  frame(13, 3, kInk);
  frame(10, 7, kGold);
  frame(3, 3, kInk);
}

void DrawList::AddObject(Object& o) {
  float alpha = o.GroupAlpha();
  if (alpha <= 0.002f) return;
  Box b = ToCanvas(o.WorldRect(), canvasH_);
  if (o.trail) AddTrail(o, alpha);
  if (o.image) {
    const ff::Image& im = *o.image;
    Color c = im.ownMaterial ? im.color * im.material : im.color;
    c.a *= alpha;
    float fill = std::clamp(im.fill, 0.0f, 1.0f);
    if (o.slider) {
      const Slider& s = *o.slider;
      float range = s.max - s.min;
      float v = range > 0 ? std::clamp((s.value - s.min) / range, 0.0f, 1.0f) : 0;
      Rect(b, WithAlpha(kInk, 0.12f * alpha), StyleRadius(b));  // the track the bar empties into
      fill *= v;
    }
    if (im.sprite && !im.sprite->file.empty()) {
      bool art = content_ && content_->Art(im.sprite->name) == im.sprite;
      Image(b, &im.sprite->file, c, fill, art ? 0 : 12);
    } else if (fill > 0) {
      Box fb = b;
      fb.w *= fill;
      Rect(fb, c, StyleRadius(b), StyleShadow(o, b, c.a));
    }
    if (im.badges) {
      if (IsGreen(im.color)) AddCue(b, true, alpha);
      else if (IsRed(im.color)) AddCue(b, false, alpha);
    }
  }
  if (o.text && !o.text->text.empty()) {
    const ff::Text& t = *o.text;
    float a = t.minAlpha > 0 && alpha > 0.05f ? std::max(alpha, t.minAlpha) : alpha;
    Text(b, t.text, t.size, WithAlpha(t.color, a), t.bold, t.align);
  }
  if (o.particles && o.particles->playing) AddSparks(o, alpha);
}

// A round badge on the option's top right corner: a tick for right, a cross
// for wrong, on a darker shade than the background so it reads in grey too.
void DrawList::AddCue(const Box& button, bool right, float alpha) {
  const float d = 44;
  // Kept on the canvas: a name placed on a right-hand photo reaches its edge.
  const float x = std::min(button.x + button.w - d * 0.7f, kW - d);
  Box ring{x, std::max(button.y - d * 0.3f, 0.0f), d, d};
  Rect(ring, WithAlpha(Color::White(), alpha), d * 0.5f, 6);
  Box dot{ring.x + 3, ring.y + 3, d - 6, d - 6};
  Rect(dot, WithAlpha(right ? kRightMark : kWrongMark, alpha), dot.w * 0.5f);
  Box glyph{dot.x + 6, dot.y + 6, dot.w - 12, dot.h - 12};
  if (Icon(right ? "tick" : "cross", glyph, WithAlpha(Color::White(), alpha))) return;
  // No art: the same marks as strokes.
  auto line = [&](std::initializer_list<Vec2> pts) {
    DrawCmd& c = cmds_.emplace_back();
    c.kind = DrawCmd::kPolyline;
    c.color = WithAlpha(Color::White(), alpha);
    c.width = 5;
    c.first = static_cast<uint32_t>(points_.size());
    for (Vec2 p : pts) points_.push_back({glyph.x + p.x * glyph.w, glyph.y + p.y * glyph.h});
    c.count = static_cast<uint32_t>(pts.size());
  };
  if (right) {
    line({{0.1f, 0.55f}, {0.4f, 0.85f}, {0.92f, 0.2f}});
  } else {
    line({{0.15f, 0.15f}, {0.85f, 0.85f}});
    line({{0.85f, 0.15f}, {0.15f, 0.85f}});
  }
}

// Sparks burst from the middle of the effect's area, rise, fall and fade;
// each one's direction, speed, size, delay and colour come from a hash of the
// effect's name, its play count and the spark's index.
void DrawList::AddSparks(const Object& o, float alpha) {
  const Particles& p = *o.particles;
  Box area = ToCanvas(o.WorldRect(), canvasH_);
  float cx = area.x + area.w * 0.5f, cy = area.y + area.h * 0.5f;
  float reach = std::max(160.0f, std::min(area.w, area.h) * 0.5f);
  float dur = std::max(0.1f, p.duration);
  uint64_t seed = NameHash(o.Name()) ^ (static_cast<uint64_t>(p.plays) * 0x2545F4914F6CDD1Dull);
  const int n = 64;
  for (int i = 0; i < n; ++i) {
    uint64_t h = Mix(seed + static_cast<uint64_t>(i));
    float delay = Unit(h, 0) * 0.2f * dur;
    float life = dur - delay;
    float lt = p.time - delay;
    if (lt < 0 || lt >= life) continue;
    float u = lt / life;
    float angle = Unit(h, 16) * 2 * kPi;
    float speed = reach * (0.9f + 1.4f * Unit(h, 32)) / life;
    float x = cx + std::cos(angle) * speed * lt;
    float y = cy + std::sin(angle) * speed * lt - 0.6f * reach * u + 1.2f * reach * u * u;
    float size = (8 + 10 * Unit(h, 48)) * (1 - 0.6f * u);
    Color c = kSparks[i % 5];
    c.a = (1 - u * u) * alpha;
    Rect({x - size * 0.5f, y - size * 0.5f, size, size}, c, i % 3 == 0 ? size * 0.2f : size * 0.5f);
  }
}

void DrawList::AddTrail(const Object& o, float alpha) {
  const Trail& t = *o.trail;
  if (t.points.size() < 2) return;
  DrawCmd& c = cmds_.emplace_back();
  c.kind = DrawCmd::kPolyline;
  c.color = WithAlpha(t.color, alpha);
  c.width = t.width;
  c.fade = true;
  c.first = static_cast<uint32_t>(points_.size());
  for (const Vec2& p : t.points) points_.push_back(ToCanvas(p.x, p.y, canvasH_));
  c.count = static_cast<uint32_t>(t.points.size());
}

void DrawList::AddNotice(const std::string& text, float alpha) {
  if (alpha <= 0) return;
  // In the lower part of the screen, above the foot where the screens keep
  // their Back, and tall enough for two lines.
  Box b{60, canvasH_ - kNoticeFromFoot, 600, 140};
  Rect(b, WithAlpha(kInk, 0.94f * alpha), 24, 14);
  Text({b.x + 24, b.y + 8, b.w - 48, b.h - 16}, text, 28, WithAlpha(Color::White(), alpha));
}

void DrawList::AddQuestion(const std::string& prompt, const std::string& answer, const std::string& hint) {
  // At the foot, over a light veil: what the question is about (a face to
  // name) stays in sight above it.
  Rect({0, 0, Camera::kCanvasW, canvasH_}, WithAlpha(kInk, 0.25f));
  Box card{40, canvasH_ - 360, 640, 320};
  Rect(card, Color::White(), 24, 14);
  Text({card.x + 30, card.y + 24, card.w - 60, 60}, prompt, 32, kInk, true);
  Box field{card.x + 30, card.y + 110, card.w - 60, 96};
  Rect(field, Color{0.95f, 0.94f, 0.92f, 1}, 12);
  Text({field.x + 16, field.y, field.w - 32, field.h}, answer, 32, kInk, false, -1);
  Text({card.x + 30, card.y + 230, card.w - 60, 60}, hint, 28, Color{0.23f, 0.43f, 0.66f, 1});
}

void DrawList::AddAnswer(const std::string& prompt, const std::string& answer, const std::string& hint) {
  Box card{40, canvasH_ * 0.56f, 640, 300};
  Rect(card, Color::White(), 24, 14);
  Text({card.x + 30, card.y + 20, card.w - 60, 56}, prompt, 30, kInk, true);
  Box field{card.x + 30, card.y + 96, card.w - 60, 96};
  Rect(field, Color{0.95f, 0.94f, 0.92f, 1}, 12);
  Text({field.x + 16, field.y, field.w - 32, field.h}, answer, 32, kInk, false, -1);
  Text({card.x + 30, card.y + 214, card.w - 60, 60}, hint, 26, Color{0.23f, 0.43f, 0.66f, 1});
}

}  // namespace ff
