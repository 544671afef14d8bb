// Paints the core's draw list with SDL_Renderer: rects, rounded corners and
// shadows as fills and blits (SdlShapes), photos with their corners baked in,
// thick lines as one triangle strip (SDL_RenderGeometry), labels from the
// text cache. Everything is placed in output pixels, so a high-DPI window
// gets full-resolution edges and text.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/DrawList.h"
#include "platform/Engine.h"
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
    SDL_Texture* tex = d.file ? b.images.Get(*d.file, b.frame, round, rgb) : nullptr;
    SDL_FRect r = view.R(d.box);
    if (!tex) {
      // A missing picture leaves a neutral tile rather than a hole.
      SDL_SetRenderDrawColor(b.renderer, 200, 200, 205, Byte(d.color.a));
      SDL_RenderFillRectF(b.renderer, &r);
      return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(tw * d.fill))), th};
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopyF(b.renderer, tex, &src, &r);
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

void SdlRender(SdlBackend& b, const DrawList& list, const Engine& engine) {
  const Camera& cam = engine.camera;
  float s = cam.Scale();
  Vec2 off = cam.Offset();
  Painter p{b, {s, off.x, off.y}, {}};
  SDL_RenderSetClipRect(b.renderer, nullptr);
  SDL_SetRenderDrawColor(b.renderer, kLetterbox.r, kLetterbox.g, kLetterbox.b, 255);
  SDL_RenderClear(b.renderer);
  SDL_Rect canvas{static_cast<int>(std::floor(off.x)), static_cast<int>(std::floor(off.y)),
                  static_cast<int>(std::ceil(Camera::kCanvasW * s)), static_cast<int>(std::ceil(cam.CanvasH() * s))};
  SDL_RenderSetClipRect(b.renderer, &canvas);
  for (const DrawCmd& d : list.Commands()) {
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
