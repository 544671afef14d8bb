// Paints the core's draw list with SDL_Renderer: rects, rounded corners and
// shadows as fills and blits (SdlShapes), pictures through SdlImages,
// thick lines as one triangle strip (SDL_RenderGeometry), labels from the
// text cache. Everything is placed in output pixels, so a high-DPI window
// gets full-resolution edges and text.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/DrawList.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/SdlBackend.h"

namespace ff {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr SDL_Color kLetterbox{20, 20, 36, 255};

struct View {
  float s, ox, oy;
  SDL_FPoint P(float x, float y) const { return {ox + x * s, oy + y * s}; }
  SDL_FRect R(const Box& b) const { return {ox + b.x * s, oy + b.y * s, b.w * s, b.h * s}; }
};

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// Scratch buffers reused by every shape of a frame.
struct Mesh {
  std::vector<SDL_Vertex> v;
  std::vector<int> i;
  void Clear() {
    v.clear();
    i.clear();
  }
  int Add(SDL_FPoint p, SDL_Color c, SDL_FPoint t = {0, 0}) {
    v.push_back({p, c, t});
    return static_cast<int>(v.size()) - 1;
  }
  void Tri(int a, int b, int c) { i.insert(i.end(), {a, b, c}); }
  void Draw(SDL_Renderer* r, SDL_Texture* tex = nullptr) {
    if (!i.empty()) SDL_RenderGeometry(r, tex, v.data(), static_cast<int>(v.size()), i.data(), static_cast<int>(i.size()));
    Clear();
  }
};

struct Painter {
  SdlBackend& b;
  View view;
  Mesh mesh;

  // Whole pixels: a shape's body rects and corners then meet without a seam
  // or an overlap, which a translucent panel would show.
  static SDL_Rect Snap(const SDL_FRect& r) {
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, x1 - x0, y1 - y0};
  }

  void Rect(const DrawCmd& d) {
    SDL_Rect r = Snap(view.R(d.box));
    if (r.w <= 0 || r.h <= 0) return;
    int rad = static_cast<int>(std::lround(d.radius * view.s));
    if (d.shadow > 0) {
      int spread = std::max(1, static_cast<int>(std::lround(d.shadow * view.s)));
      b.shapes.Shadow(r, rad, spread, spread / 2, Byte(d.color.a));
    }
    b.shapes.Fill(r, rad, ToSdl(d.color));
  }

  void Image(const DrawCmd& d) {
    float fullW = d.fill > 0 ? d.box.w / d.fill : d.box.w;
    float round = d.radius > 0 && fullW > 0 ? d.radius / fullW : 0;
    SDL_Color c = ToSdl(d.color);
    uint32_t rgb = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    SDL_Rect r = Snap(view.R(d.box));
    if (d.file && b.images.Draw(*d.file, b.frame, r, d.fill, round, rgb, c.a)) return;
    // A missing picture leaves a neutral tile rather than a hole.
    SDL_SetRenderDrawColor(b.renderer, 200, 200, 205, c.a);
    SDL_RenderFillRect(b.renderer, &r);
  }

  void Text(const DrawCmd& d) {
    SDL_FRect r = view.R(d.box);
    int px = static_cast<int>(std::lround(d.size * view.s));
    int wrap = static_cast<int>(r.w);
    int maxH = static_cast<int>(r.h + 0.5f * view.s);
    SDL_Color c = ToSdl(d.color);
    uint32_t rgb = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    const SdlText::Label* l = b.text.Get(d.text, px, d.bold, rgb, d.align, wrap, maxH, b.frame);
    if (!l) return;
    float x = d.align < 0 ? r.x : d.align > 0 ? r.x + r.w - l->w : r.x + (r.w - l->w) * 0.5f;
    SDL_FRect dst{std::round(x), std::round(r.y + (r.h - l->h) * 0.5f), static_cast<float>(l->w),
                  static_cast<float>(l->h)};
    SDL_SetTextureAlphaMod(l->tex, c.a);
    SDL_RenderCopyF(b.renderer, l->tex, nullptr, &dst);
  }

  // One triangle strip with mitred joints, so a translucent line never
  // covers itself; a trail fades towards its tail.
  void Polyline(const DrawCmd& d, const std::vector<Vec2>& pts) {
    if (d.count < 2) return;
    float half = std::max(0.5f, d.width * view.s * 0.5f);
    SDL_Color base = ToSdl(d.color);
    auto at = [&](uint32_t k) { return view.P(pts[d.first + k].x, pts[d.first + k].y); };
    auto unitNormal = [](SDL_FPoint a, SDL_FPoint b, SDL_FPoint& n) {
      float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
      if (len < 1e-3f) return false;
      n = {-dy / len, dx / len};
      return true;
    };
    SDL_FPoint last{0, 1};
    for (uint32_t k = 0; k < d.count; ++k) {
      SDL_FPoint p = at(k), nIn = last, nOut = last;
      bool hasIn = k > 0 && unitNormal(at(k - 1), p, nIn);
      bool hasOut = k + 1 < d.count && unitNormal(p, at(k + 1), nOut);
      if (!hasIn) nIn = nOut;
      if (!hasOut) nOut = nIn;
      SDL_FPoint m{nIn.x + nOut.x, nIn.y + nOut.y};
      float ml = std::sqrt(m.x * m.x + m.y * m.y);
      float scale = half;
      if (ml > 1e-3f) {
        m = {m.x / ml, m.y / ml};
        float cosHalf = m.x * nOut.x + m.y * nOut.y;
        scale = half / std::max(0.5f, cosHalf);  // mitre, capped at twice the width
      } else {
        m = nOut;
      }
      last = nOut;
      SDL_Color c = base;
      if (d.fade) c.a = static_cast<Uint8>(base.a * k / (d.count - 1));
      int a = mesh.Add({p.x + m.x * scale, p.y + m.y * scale}, c);
      mesh.Add({p.x - m.x * scale, p.y - m.y * scale}, c);
      if (k > 0) {
        mesh.Tri(a - 2, a - 1, a);
        mesh.Tri(a - 1, a + 1, a);
      }
    }
    mesh.Draw(b.renderer);
  }
};

}  // namespace

namespace {

bool SameCmd(const DrawCmd& a, const std::vector<Vec2>& pa, const DrawCmd& b, const std::vector<Vec2>& pb) {
  if (a.kind != b.kind || !(a.box == b.box) || !(a.color == b.color) || a.radius != b.radius ||
      a.shadow != b.shadow || a.file != b.file || a.fill != b.fill || a.size != b.size || a.bold != b.bold ||
      a.align != b.align || a.width != b.width || a.count != b.count || a.fade != b.fade || a.text != b.text)
    return false;
  for (uint32_t k = 0; k < a.count; ++k)
    if (!(pa[a.first + k] == pb[b.first + k])) return false;
  return true;
}

// Where a command can leave pixels, in output pixels: its box, its shadow,
// a polyline's thickness, and a pixel of anti-aliasing all round.
SDL_Rect Reach(const DrawCmd& d, const std::vector<Vec2>& pts, const View& v) {
  SDL_FRect r = v.R(d.box);
  float grow = 2 + d.shadow * v.s * 1.5f;
  if (d.kind == DrawCmd::kPolyline && d.count > 0) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (uint32_t k = 0; k < d.count; ++k) {
      SDL_FPoint p = v.P(pts[d.first + k].x, pts[d.first + k].y);
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    r = {x0, y0, x1 - x0, y1 - y0};
    grow += d.width * v.s * 2;  // a mitred joint reaches twice the half width
  }
  int x0 = static_cast<int>(std::floor(r.x - grow)), y0 = static_cast<int>(std::floor(r.y - grow));
  int x1 = static_cast<int>(std::ceil(r.x + r.w + grow)), y1 = static_cast<int>(std::ceil(r.y + r.h + grow));
  return {x0, y0, x1 - x0, y1 - y0};
}

void Join(SDL_Rect& into, const SDL_Rect& r) {
  if (r.w <= 0 || r.h <= 0) return;
  if (into.w <= 0 || into.h <= 0) {
    into = r;
    return;
  }
  SDL_UnionRect(&into, &r, &into);
}

// The part of the window this frame must redraw, when the window keeps the
// last frame's pixels: what any changed command covered before or covers now.
SdlBackend::Redrawn Damage(const SdlBackend& b, const DrawList& list, const View& v, SDL_Rect& out) {
  out = {0, 0, 0, 0};
  const auto& now = list.Commands();
  const auto& was = b.shown;
  if (!b.keepsPixels || b.redrawAll || b.shownW != b.pixelW || b.shownH != b.pixelH) return SdlBackend::Redrawn::kAll;
  // Pairs each command with the next equal one of the last frame, in order:
  // what is left on either side appeared, went, moved or changed. A pixel
  // that none of those reach is painted by the same commands in the same
  // order as before, so it is already right.
  size_t j = 0;
  for (size_t i = 0; i < now.size(); ++i) {
    size_t k = j;
    while (k < was.size() && !SameCmd(now[i], list.Points(), was[k], b.shownPoints)) ++k;
    if (k == was.size()) {
      Join(out, Reach(now[i], list.Points(), v));
      continue;
    }
    for (; j < k; ++j) Join(out, Reach(was[j], b.shownPoints, v));
    j = k + 1;
  }
  for (; j < was.size(); ++j) Join(out, Reach(was[j], b.shownPoints, v));
  if (out.w <= 0 || out.h <= 0) return SdlBackend::Redrawn::kNothing;
  // Painting costs about its area, clipped or not; only a change over
  // nearly the whole window is as cheap drawn whole.
  if (static_cast<long>(out.w) * out.h * 4 > static_cast<long>(b.pixelW) * b.pixelH * 3) return SdlBackend::Redrawn::kAll;
  return SdlBackend::Redrawn::kPart;
}

// An opaque square fill over the whole canvas hides whatever was under it.
bool CoversCanvas(const std::vector<DrawCmd>& cmds, float canvasH) {
  if (cmds.empty()) return false;
  const DrawCmd& d = cmds.front();
  return d.kind == DrawCmd::kRect && d.color.a >= 1 && d.radius <= 0 && d.box.x <= 0 && d.box.y <= 0 &&
         d.box.x + d.box.w >= Camera::kCanvasW && d.box.y + d.box.h >= canvasH;
}

}  // namespace

void SdlRender(SdlBackend& b, const DrawList& list, const Engine& engine) {
  const Camera& cam = engine.camera;
  float s = cam.Scale();
  Vec2 off = cam.Offset();
  Painter p{b, {s, off.x, off.y}, {}};
  SDL_Rect canvas{static_cast<int>(std::floor(off.x)), static_cast<int>(std::floor(off.y)),
                  static_cast<int>(std::ceil(Camera::kCanvasW * s)), static_cast<int>(std::ceil(cam.CanvasH() * s))};
  SDL_Rect damage;
  b.redrawn = Damage(b, list, p.view, damage);
  b.shown = list.Commands();
  b.shownPoints = list.Points();
  b.shownW = b.pixelW;
  b.shownH = b.pixelH;
  b.redrawAll = false;
  if (b.redrawn == SdlBackend::Redrawn::kNothing) return;
  SDL_Rect clip = canvas;
  if (b.redrawn == SdlBackend::Redrawn::kAll) {
    SDL_RenderSetClipRect(b.renderer, nullptr);
    SDL_SetRenderDrawColor(b.renderer, kLetterbox.r, kLetterbox.g, kLetterbox.b, 255);
    if (CoversCanvas(list.Commands(), cam.CanvasH())) {
      // Only the bars beside the canvas need the letterbox colour.
      SDL_SetRenderDrawBlendMode(b.renderer, SDL_BLENDMODE_NONE);
      const SDL_Rect bars[4] = {{0, 0, b.pixelW, canvas.y},
                                {0, canvas.y + canvas.h, b.pixelW, b.pixelH - canvas.y - canvas.h},
                                {0, canvas.y, canvas.x, canvas.h},
                                {canvas.x + canvas.w, canvas.y, b.pixelW - canvas.x - canvas.w, canvas.h}};
      for (const SDL_Rect& r : bars)
        if (r.w > 0 && r.h > 0) SDL_RenderFillRect(b.renderer, &r);
      SDL_SetRenderDrawBlendMode(b.renderer, SDL_BLENDMODE_BLEND);
    } else {
      SDL_RenderClear(b.renderer);
    }
  } else {
    if (!SDL_IntersectRect(&canvas, &damage, &clip)) {
      b.redrawn = SdlBackend::Redrawn::kNothing;
      return;
    }
    b.damage = {clip.x, clip.y, clip.w, clip.h};
    if (!CoversCanvas(list.Commands(), cam.CanvasH())) {
      SDL_RenderSetClipRect(b.renderer, &clip);
      SDL_SetRenderDrawColor(b.renderer, kLetterbox.r, kLetterbox.g, kLetterbox.b, 255);
      SDL_SetRenderDrawBlendMode(b.renderer, SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(b.renderer, &clip);
      SDL_SetRenderDrawBlendMode(b.renderer, SDL_BLENDMODE_BLEND);
    }
  }
  SDL_RenderSetClipRect(b.renderer, &clip);
  const bool part = b.redrawn == SdlBackend::Redrawn::kPart;
  for (const DrawCmd& d : list.Commands()) {
    if (part) {
      SDL_Rect reach = Reach(d, list.Points(), p.view);
      if (!SDL_HasIntersection(&reach, &clip)) continue;
    }
    switch (d.kind) {
      case DrawCmd::kRect: p.Rect(d); break;
      case DrawCmd::kImage: p.Image(d); break;
      case DrawCmd::kText: p.Text(d); break;
      case DrawCmd::kPolyline: p.Polyline(d, list.Points()); break;
    }
  }
  SDL_RenderSetClipRect(b.renderer, nullptr);
}

}  // namespace ff
