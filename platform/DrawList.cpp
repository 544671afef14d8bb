#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/SimAds.h"

namespace ff {

namespace {

constexpr float kW = Camera::kCanvasW;
constexpr float kPi = 3.14159265358979f;

constexpr Color kInk{0.137f, 0.137f, 0.227f, 1};      // #23233A, text and dark panels
constexpr Color kPaper{0.957f, 0.945f, 0.918f, 1};    // #F4F1EA
constexpr Color kGold{0.91f, 0.702f, 0.227f, 1};      // #E8B33A
constexpr Color kBlue{0.231f, 0.431f, 0.659f, 1};     // #3B6EA8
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

Color WithAlpha(Color c, float a) {
  c.a *= a;
  return c;
}

// Corners: pills for thin bars, a fixed curve for panels and buttons; what
// spans the canvas's width is a backdrop or a strip and stays square.
float StyleRadius(const Box& b) {
  if (b.w >= kW - 0.5f) return 0;
  float m = std::min(b.w, b.h);
  if (m < 6) return 0;
  return std::min(18.0f, m * 0.5f);
}

// Buttons, the draggable options and large panels float over the page.
float StyleShadow(const Object& o, const Box& b, float alpha) {
  if (alpha < 0.5f || b.w >= kW - 0.5f || b.w < 40 || b.h < 40) return 0;
  if (o.button || o.tag == "options") return 10;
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

// Drawn exactly where the simulated service takes the tap that closes it.
Box DrawList::AdCloseBox(float h) { return ToCanvas(SimAds::CloseControl(), h); }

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
  if (Object* f = scene.GetEngine().Focused(); f && f->Shown()) AddFocusRing(ToCanvas(f->WorldRect(), canvasH_));
}

// The keyboard's focus: a gold frame with a dark edge inside, so it reads on
// light and dark controls alike.
void DrawList::AddFocusRing(const Box& b) {
  auto frame = [&](float out, float t, Color c) {
    Box o{b.x - out, b.y - out, b.w + 2 * out, b.h + 2 * out};
    Rect({o.x, o.y, o.w, t}, c);
    Rect({o.x, o.y + o.h - t, o.w, t}, c);
    Rect({o.x, o.y + t, t, o.h - 2 * t}, c);
    Rect({o.x + o.w - t, o.y + t, t, o.h - 2 * t}, c);
  };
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

void DrawList::AddAds(const SimAds& ads) {
  if (ads.BannerShown()) {
    Box bar = BannerBox(canvasH_);
    Rect(bar, Color::White());
    Rect({0, bar.y, kW, 2}, WithAlpha(kInk, 0.15f));
    Rect({12, bar.y + 11, 52, 38}, kGold, 6);
    Text({12, bar.y + 11, 52, 38}, "Ad", 28, kInk, true);
    Text({76, bar.y, kW - 90, 60}, "Four Faces: a new board every day", 28, kInk, false, -1);
  }
  const SimAds::Card& card = ads.CurrentCard();
  if (card.kind == SimAds::Card::kNone) return;
  bool rewarded = card.kind == SimAds::Card::kRewarded;
  Rect({0, 0, kW, canvasH_}, {0.07f, 0.08f, 0.16f, 0.97f});
  // The card keeps its design place around the canvas's centre.
  const float dy = (canvasH_ - Camera::kCanvasH) * 0.5f;
  Box panel{60, 230 + dy, 600, 820};
  Rect(panel, kPaper, 28, 24);
  Text({panel.x, panel.y + 20, panel.w, 40}, rewarded ? "Rewarded video" : "Advertisement", 28,
       WithAlpha(kInk, 0.6f));
  // The house ad's picture: four faces, as four tiles.
  const Color tiles[] = {kGold, kBlue, {0.84f, 0.27f, 0.27f, 1}, {0.18f, 0.62f, 0.36f, 1}};
  for (int i = 0; i < 4; ++i) {
    Box tile{panel.x + 150 + (i % 2) * 156, panel.y + 100 + (i / 2) * 156, 144, 144};
    Rect(tile, tiles[i], 22, 8);
    Rect({tile.x + 47, tile.y + 34, 50, 50}, WithAlpha(Color::White(), 0.9f), 25);
    Rect({tile.x + 32, tile.y + 92, 80, 36}, WithAlpha(Color::White(), 0.9f), 18);
  }
  Text({panel.x, panel.y + 440, panel.w, 80}, "Four Faces", 60, kInk, true);
  Text({panel.x + 40, panel.y + 530, panel.w - 80, 90},
       rewarded ? "Watch to the end for your reward." : "Name the four faces. A new board every day!", 30, kInk);
  Box close = AdCloseBox(canvasH_);
  if (rewarded) {
    double total = std::max(0.1, ads.GetConfig().videoSeconds);
    float done = static_cast<float>(std::clamp(1.0 - card.countdown / total, 0.0, 1.0));
    Box track{panel.x + 60, panel.y + 660, panel.w - 120, 24};
    Rect(track, WithAlpha(kInk, 0.12f), 12);
    Rect({track.x, track.y, track.w * done, track.h}, kGold, 12);
    std::string line = card.countdown > 0
                           ? "Reward in " + std::to_string(static_cast<int>(std::ceil(card.countdown - 1e-6))) + " s"
                           : "Reward earned! Close to collect.";
    Text({panel.x, panel.y + 700, panel.w, 60}, line, 32, kInk, true);
    if (!ads.CloseControlActive()) {
      // No way out until the video ends: the corner shows the seconds left.
      Rect(close, WithAlpha(Color::White(), 0.25f), close.w * 0.5f);
      Text(close, std::to_string(static_cast<int>(std::ceil(card.countdown - 1e-6))), 36, Color::White(), true);
      return;
    }
  }
  Rect(close, Color::White(), close.w * 0.5f, 8);
  Box glyph{close.x + 26, close.y + 26, close.w - 52, close.h - 52};
  if (!Icon("close", glyph, kInk)) Text(close, "X", 40, kInk, true);
}

void DrawList::AddNotice(const std::string& text, float alpha) {
  if (alpha <= 0) return;
  Box b{70, canvasH_ - 240, 580, 96};
  Rect(b, WithAlpha(kInk, 0.94f * alpha), 24, 14);
  Text({b.x + 20, b.y, b.w - 40, b.h}, text, 28, WithAlpha(Color::White(), alpha));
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

}  // namespace ff
