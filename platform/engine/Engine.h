// The frame loop and the services a scene's controllers use. Backends and the
// headless driver feed it input and frame durations and read back what to
// draw and play; the controllers never see a backend.
//
// One frame, in order:
//   1. game time advances by dt; the ad service delivers its due events;
//   2. controllers that have not run yet get their once-before-first-frame call;
//   3. queued input: presses, drag begin/move/end, drops, clicks, cancels; the
//      back key is latched for this frame (unless an overlay takes it);
//   4. trigger contacts are updated (enter/exit);
//   5. every controller's per-frame hook, in scene order;
//   6. timed sequences whose wait is over resume;
//   7. tweens, animation states, particles, trails and audio positions advance;
//   8. trigger contacts are updated again (positions set in code this frame);
//   9. the draw callback runs (backends draw here);
//  10. sequences waiting for the end of the frame resume;
//  11. the preference store flushes if due;
//  12. a scene load asked for during the frame takes effect: every object of
//      the old scene is destroyed and the new scene's controllers created.
//
// Rest. A front end that tracks stillness (TrackStillness) may skip frames
// while the game is at rest: after each Frame, StillUntil() says until what
// game time nothing changes unless input comes. While it sleeps, the front
// end credits the time it slept with Rest() and then runs the next frame with
// an ordinary frame duration, so the game clock, the waits, the tweens and
// the countdowns keep their meaning; the fixed-step drivers never rest.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/AdService.h"
#include "platform/engine/FocusRing.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/PackHost.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/io/StoreSink.h"
#include "platform/engine/System.h"

namespace ff {

class Content;
class PrefStore;

struct Camera {
  // Portrait canvas, designed at 720 x 1280; world units are canvas pixels
  // with the origin at the centre and y up.
  static constexpr float kCanvasW = 720, kCanvasH = 1280;
  float screenW = kCanvasW, screenH = kCanvasH;  // window in pixels
  // A taller screen gets a taller canvas, up to maxH, so a long phone is
  // filled instead of letterboxed; objects anchored to the top or the bottom
  // follow its edges (Object::anchorY). Wider screens keep minH and margins.
  float minH = kCanvasH, maxH = kCanvasH;
  float CanvasH() const;
  float Scale() const;
  Vec2 Offset() const;  // letterbox offset in pixels
  Vec3 ScreenToWorld(Vec2 screen) const;
  Vec2 WorldToScreen(Vec3 world) const;
};

class Engine {
 public:
  Engine(const Content& content, PrefStore& prefs, uint64_t seed = 1);
  ~Engine();

  // Scene 0 is the splash, scene 1 the game. The first Frame loads `first`.
  void Boot(int first);
  void LoadScene(int index);  // takes effect after the current frame
  Scene* Current() { return scene_.get(); }
  int PendingScene() const { return pending_; }

  void Frame(double dt);
  std::function<void()> onDraw;
  // Runs just before the old scene's objects are destroyed (tools and checks).
  std::function<void()> onSceneUnload;

  // Input, in screen pixels; queued and dispatched at the next frame. A
  // press says whether a finger made it (touch) rather than a mouse.
  void PointerDown(Vec2 screen, bool touch = false);
  void PointerMove(Vec2 screen);
  void PointerUp(Vec2 screen);
  // The platform took the pointer away (a cancelled touch, focus lost, the
  // screen turned): a drag ends with no drop and a press clicks nothing.
  void PointerCancel();
  void BackKey();
  // A zoom by `factor` (above 1: closer) about a point in screen pixels: the
  // middle of a two-finger pinch, the pointer under a turned wheel. Queued
  // with the pointer's events; it goes to the nearest object under the point
  // whose controller takes zooms (Behaviour::kZoom), and nowhere else.
  void Zoom(Vec2 screen, float factor);
  // The same from the keyboard (+ and -): to the topmost shown object that
  // takes zooms, with no point.
  void ZoomKey(float factor);
  // What one notch of a wheel, or one press of + or -, zooms by.
  static constexpr float kZoomStep = 1.25f;
  // Keyboard play (platform/engine/FocusRing.h): a key moves the focus among the
  // controls on screen; Enter or Space taps the focused one at its centre.
  void FocusMove(FocusKey key);
  void FocusActivate();
  Object* Focused() const { return focus_; }
  // A controller hands the focus on (a name chosen from the keyboard hands
  // it to its photo); it is said as a key's move is.
  void FocusOn(Object* o);
  // What a focused control says to a screen reader (Object::spoken, else
  // its first label).
  static std::string SpokenName(const Object& o);
  Camera camera;

  // What controllers read.
  double Time() const { return time_; }
  double DeltaTime() const { return dt_; }
  long FrameCount() const { return frame_; }
  Vec2 PointerScreen() const { return pointer_; }
  // Whether the press under way is a finger's.
  bool PointerIsTouch() const { return touch_; }
  // Where the drag under way lets its drop go, in world units, when the
  // dragged object is drawn away from the pointer (carried above a finger):
  // the drop target is looked for there rather than under the pointer. Set
  // by a drag handler; cleared by each press and by SetDropPoint(nullopt).
  void SetDropPoint(std::optional<Vec3> world) { dropPoint_ = world; }
  bool BackKeyDown() const { return backDown_; }
  // While a drag ends: the object that took its drop (null when the release
  // lay over no drop target, or the drag was cancelled), and whether it was
  // cancelled rather than released.
  Object* DropTarget() const { return dropTarget_; }
  // The object a drag under way moves, or null.
  Object* Dragged() const { return dragging_ ? dragTarget_ : nullptr; }
  bool DragCancelled() const { return cancelling_; }
  // Ends a press or drag at once, as a cancel from the platform does; the
  // second form only when the press is on something draggable.
  void CancelPointer();
  void CancelDrag();

  // Performs every action bound to a button, exactly as a tap on it does.
  void Click(Object& object);
  void Perform(const BoundAction& action);

  PrefStore& Prefs() { return prefs_; }
  const Content& GetContent() const { return content_; }
  Log& GetLog() { return log_; }
  Random& Rng() { return rng_; }
  AudioSystem& Audio() { return audio_; }
  AdService& Ads() { return *ads_; }
  SystemCalls& System() { return *system_; }
  void SetAds(std::unique_ptr<AdService> ads);
  void SetSystem(SystemCalls* system);
  // The player's own packs (platform/engine/PackHost.h); a plain host offering none
  // until the application core sets its own.
  PackHost& Packs() { return *packs_; }
  void SetPacks(PackHost* packs) { packs_ = packs ? packs : &noPacks_; }
  bool QuitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }

  // Animation states played since the last call: "player-object:state".
  std::vector<std::string> TakeAnimationEvents() { return std::exchange(animEvents_, {}); }
  // Plays a named state of an animation player at once.
  void PlayState(Animator& animator, const std::string& state);

  // Raycast: the objects that catch the pointer at a world point, topmost first.
  std::vector<Object*> HitsAt(Vec3 world);
  // Lets an overlay (an ad card) take input before the scene; true = consumed.
  std::function<bool(Vec3 world, int phase)> overlayInput;
  // Lets an overlay take the back key before the scene; true = consumed.
  std::function<bool()> overlayBack;
  // Whether an overlay lies over this world point now, so that a touch there
  // would reach it and not the scene: asked, nothing done.
  std::function<bool(Vec3 world)> overlayCovers;
  bool OverlayCovers(Vec3 world) const { return overlayCovers && overlayCovers(world); }

  // Wall time for the store's flush pacing; backends may override it.
  std::function<double()> wallClock;
  // The calendar: seconds since 1970 (UTC), for what counts days, such as
  // study mode's "a day between". Tests move it by days.
  std::function<int64_t()> calendar;
  // Opens a file the game keeps beside the store (a pack's study file) by
  // its path: a plain file, replaced atomically, unless the front end keeps
  // such files elsewhere (the page's storage) and sets this.
  std::function<std::unique_ptr<StoreSink>(const std::string& path)> openFile;
  std::unique_ptr<StoreSink> OpenFile(const std::string& path) { return openFile(path); }

  // Stillness, for front ends that sleep while nothing moves. On, every
  // frame ends with a digest of the scene (objects and controller fields) to
  // compare with the one before; off (the default), frames cost nothing more.
  void TrackStillness(bool on);
  // After a frame: the game time before which nothing changes by itself.
  // Time() when the game must keep running frames: the last frame changed
  // the scene, drew a random number or switched scenes, or input is queued,
  // or a text tween of something shown, an animation state, a particle
  // effect, an end-of-frame wait or the ad service is busy, or stillness is
  // not tracked. Work on hidden objects alone does not count: while the game
  // sleeps, it waits. Otherwise the time the next timed sequence resumes,
  // +infinity when only input can change anything. A colour fade of
  // something shown (a glow cycling its colours) is the one gentle change: it
  // asks for a frame every kFadeStep, which looks the same as every frame.
  // What a fade's `done` changes as it ends (a cycle's next colour, drawn
  // at random) waits for the next of those frames while a fade goes on.
  double StillUntil() const;
  static constexpr double kFadeStep = 1.0 / 20;
  // Credits `seconds` slept at rest as game time without running a frame,
  // never past StillUntil(): a sequence due then resumes in the next frame,
  // and the tweens take the credit with that frame's duration. Returns what
  // it credited; the front end adds the rest (a timer that woke it late) to
  // the next frame's duration, so the game clock keeps the wall clock's time.
  double Rest(double seconds);

 private:
  struct PointerEvent {
    enum Kind { kDown, kMove, kUp, kCancel, kZoom, kZoomKey } kind;
    Vec2 screen;
    bool touch = false;
    float factor = 1;
  };
  void OnZoom(const PointerEvent& e);
  bool OnArrow(FocusKey key);
  void SwitchScene();
  void DispatchInput();
  void OnDown(Vec2 screen, bool touch = false);
  void OnMove(Vec2 screen);
  void OnUp(Vec2 screen);
  void UpdateTriggers();
  void AdvanceAnimations(double dt);
  void NoteChanges();  // the digest comparison behind StillUntil

  const Content& content_;
  PrefStore& prefs_;
  Log log_;
  Random rng_;
  AudioSystem audio_;
  std::unique_ptr<AdService> ads_;
  std::unique_ptr<SystemCalls> ownSystem_;
  SystemCalls* system_ = nullptr;
  PackHost noPacks_;
  PackHost* packs_ = &noPacks_;
  std::unique_ptr<Scene> scene_;
  int pending_ = -1;
  double time_ = 0, dt_ = 0;
  long frame_ = 0;
  bool quit_ = false;
  bool trackStill_ = false, changed_ = true, tweening_ = false, fading_ = false;
  uint64_t digest_ = 0, draws_ = 0;
  double tweenDebt_ = 0;  // rest the tweens have not been advanced by yet
  // The state around the tweens' step of a frame in which a fade ended.
  struct Mark {
    uint64_t state = 0, draws = 0;
  };
  Mark beforeFadeEnd_, afterFadeEnd_;
  bool fadeEnded_ = false;

  std::vector<PointerEvent> queue_;
  void DispatchKeys();
  std::vector<FocusKey> keys_;
  bool activateQueued_ = false;
  Object* focus_ = nullptr;
  bool focusTapHeld_ = false;  // a key's tap is released in the next frame
  Vec2 focusTapAt_;
  bool backQueued_ = false, backDown_ = false;
  Vec2 pointer_;
  bool pressed_ = false, dragging_ = false, touch_ = false;
  std::optional<Vec3> dropPoint_;
  Vec2 pressAt_;
  Object* pressTarget_ = nullptr;  // object whose handlers took the press
  Object* dragTarget_ = nullptr;   // object that takes drag events
  Object* clickTarget_ = nullptr;  // object with the button pressed
  Object* dropTarget_ = nullptr;   // while a drag ends: what took its drop
  bool cancelling_ = false;        // while a cancelled drag ends

  std::vector<std::pair<Object*, Object*>> contacts_, scratchContacts_;
  std::vector<Object*> scratchMovers_;
  std::vector<Rect> scratchBoxes_;
  std::vector<std::string> animEvents_;
  struct Playing {
    Animator* animator;
    Object* owner;
  };
  std::vector<Playing> playing_;
};

}  // namespace ff
