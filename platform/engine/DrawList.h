// Turns a scene into a plain list of draw commands in canvas pixels, for any
// backend to paint: the desktop (SDL) and the web build share it, so the look
// of the game is decided here and not in a backend.
//
// Canvas pixels: the portrait canvas, 720 wide and as tall as the camera
// makes it (1280 at the design height), with the origin at its top left
// corner and y down; a backend only scales and offsets them into its
// letterboxed viewport. Commands come back to front.
//
// Style rules decided here, the same on every backend:
//  - plain-colour buttons, panels and what the scene marks "raised" get
//    rounded corners and a soft shadow; full-canvas and full-width
//    backdrops stay square;
//  - an image with a slider shows the slider's value as its fill;
//  - an image that the scene marks with "badges" (the options) carries a
//    tick badge while green and a cross badge while red, so colour is never
//    the only cue of a right or wrong drop;
//  - particle sparks are a pure function of the effect's time and play count,
//    so two renders of one state give the same picture;
//  - the backend's short notices are drawn over the scene; so are the
//    simulated ad service's card and banner, which the service lays out
//    itself (app/SimAds) with the primitives and colours below.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace ff {

class Content;
class Object;
class Scene;

// The house colours, for everything drawn over the scene.
namespace ink {
inline constexpr Color kInk{0.137f, 0.137f, 0.227f, 1};    // #23233A, text and dark panels
inline constexpr Color kPaper{0.957f, 0.945f, 0.918f, 1};  // #F4F1EA
inline constexpr Color kGold{0.91f, 0.702f, 0.227f, 1};    // #E8B33A
inline constexpr Color kBlue{0.231f, 0.431f, 0.659f, 1};   // #3B6EA8
// `c` with its alpha scaled by `a`.
inline constexpr Color WithAlpha(Color c, float a) {
  c.a *= a;
  return c;
}
}  // namespace ink

// A rectangle in canvas pixels: top left corner, width, height.
struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Box&, const Box&) = default;
};

struct DrawCmd {
  enum Kind : uint8_t {
    kRect,      // filled rectangle, optionally rounded and shadowed
    kImage,     // a picture file, tinted, the left `fill` share of it
    kText,      // a label laid out in `box`
    kPolyline,  // a thick line through points[first .. first+count)
  };
  Kind kind = kRect;
  Box box;
  Color color;          // fill, tint, text or line colour, alpha included
  float radius = 0;     // corner radius (rects and images)
  float shadow = 0;     // soft shadow spread below a rect; 0 = none
  const std::string* file = nullptr;  // image: the picture file (lives in Content)
  float fill = 1;       // image: share of the picture shown, from the left
  std::string text;     // text
  float size = 28;      // text: font size in canvas pixels
  bool bold = false;    // text
  int align = 0;        // text: -1 left, 0 centre, 1 right
  float width = 0;      // polyline thickness
  uint32_t first = 0, count = 0;  // polyline points in DrawList::Points()
  bool fade = false;    // polyline: alpha falls to 0 at the first point (a trail's tail)
  // Part of what a finger drags: drawn after the rest of the scene, so a
  // backend may keep it on a layer of its own that moves with the finger.
  bool lifted = false;
};

class DrawList {
 public:
  // `content` resolves the cue icons ("tick", "cross", "close", "coin"...);
  // without it, or without the art, cues are drawn as plain shapes.
  explicit DrawList(const Content* content = nullptr) : content_(content) {}

  void Clear();
  // The canvas height the commands are laid out for; AddScene takes it from
  // the scene's camera.
  void SetCanvasHeight(float h) { canvasH_ = h; }
  float CanvasHeight() const { return canvasH_; }
  // Every shown object of the scene, back to front; the object a finger
  // drags, with its children, above the rest of the scene (and marked
  // lifted), so the name stays readable wherever it goes.
  void AddScene(Scene& scene);
  // A short message near the foot of the screen, faded by `alpha`.
  // The notice's top edge, this far above the canvas's foot.
  static constexpr float kNoticeFromFoot = 380;
  void AddNotice(const std::string& text, float alpha);
  // A question over a dimmed screen: what is asked, the answer so far, and
  // a line on how to answer (a backend's own text entry).
  void AddQuestion(const std::string& prompt, const std::string& answer, const std::string& hint);
  // The same in the lower part of the canvas, over nothing else: what the
  // answer is about stays in view above it.
  void AddAnswer(const std::string& prompt, const std::string& answer, const std::string& hint);

  // The primitives, for what a layer above draws over the scene (the
  // simulated ad service's card): canvas pixels, appended in front.
  void Rect(const Box& b, Color c, float radius = 0, float shadow = 0);
  void Image(const Box& b, const std::string* file, Color tint, float fill = 1, float radius = 0);
  void Text(const Box& b, std::string text, float size, Color c, bool bold = false, int align = 0);
  // An art icon when the content has it, otherwise nothing; true if drawn.
  bool Icon(const char* name, const Box& b, Color tint);

  const std::vector<DrawCmd>& Commands() const { return cmds_; }
  const std::vector<Vec2>& Points() const { return points_; }

  // World (y up, origin at the centre) to canvas pixels, on a canvas of
  // height h.
  static Vec2 ToCanvas(float wx, float wy, float h = 1280);
  static Box ToCanvas(const ff::Rect& world, float h = 1280);

  // Where the banner is drawn: the foot of the canvas, full width.
  static Box BannerBox(float h = 1280);

 private:
  void AddObject(Object& o);
  void AddFocusRing(const Box& b);
  void AddCue(const Box& button, bool right, float alpha);
  void AddSparks(const Object& o, float alpha);
  void AddTrail(const Object& o, float alpha);

  const Content* content_;
  float canvasH_ = 1280;
  std::vector<DrawCmd> cmds_;
  std::vector<Vec2> points_;
  std::vector<Object*> lifted_;  // AddScene's scratch: what the finger drags
};

}  // namespace ff
