#include "platform/engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <limits>
#include <optional>

#include "platform/engine/Animation.h"
#include "platform/engine/Content.h"
#include "platform/engine/ContentValues.h"
#include "platform/io/FileSink.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/SceneDigest.h"
#include "platform/engine/SceneLoader.h"

namespace ff {

namespace {

// layout.json: the canvas heights the scenes are laid out for, checked at
// load. A canvas far taller than any screen would draw the whole game off it.
constexpr float kShortestCanvas = 360, kTallestCanvas = 4096;
void CheckLayout(const std::string& file, const nlohmann::json& layout) {
  if (!layout.is_object()) throw ContentError(file + ": must be an object");
  auto height = [&](const char* key, float fallback) {
    if (!layout.contains(key)) return fallback;
    std::optional<float> v = FloatOf(layout[key]);
    if (!v || *v < kShortestCanvas || *v > kTallestCanvas)
      throw ContentError(file + ": \"" + key + "\" must be a number from 360 to 4096, not " + layout[key].dump());
    return *v;
  };
  float lo = height("minHeight", Camera::kCanvasH), hi = height("maxHeight", lo);
  if (hi < lo) throw ContentError(file + ": \"maxHeight\" must not be less than \"minHeight\"");
}
[[maybe_unused]] const bool kLayoutChecked = Content::AddConfigCheck("layout", CheckLayout);

// Before any ad service is plugged in: every call does nothing.
class NoAds : public AdService {
 public:
  void Initialize(std::function<void()>) override {}
  int CreateBanner(const std::string&) override { return -1; }
  void LoadBanner(int) override {}
  void ShowBanner(int) override {}
  void HideBanner(int) override {}
  void DestroyBanner(int) override {}
  int CreateInterstitial(const std::string&) override { return -1; }
  void LoadInterstitial(int) override {}
  bool IsInterstitialReady(int) const override { return false; }
  void ShowInterstitial(int) override {}
  void DestroyInterstitial(int) override {}
  void LoadRewarded(const std::string&) override {}
  bool IsRewardedReady() const override { return false; }
  void ShowRewarded() override {}
  int Subscribe(int, AdHandlers) override { return -1; }
  void Unsubscribe(int) override {}
  void Update(double) override {}
  double QuietFor() const override { return std::numeric_limits<double>::infinity(); }
  std::vector<std::string> TakeCalls() override { return {}; }
};

// Before a front end plugs in its system calls: nothing opens, nothing is
// shared, and a quit only ends the loop through QuitRequested.
class NullSystem : public SystemCalls {
 public:
  void OpenUrl(const std::string&) override {}
  void ShareText(const std::string&, const std::string&, const std::string&) override {}
  void Quit() override {}
};

// A press that moves farther than this (canvas units) becomes a drag.
constexpr float kDragThreshold = 6;

}  // namespace

float Camera::CanvasH() const {
  if (!(screenW > 0) || !(screenH > 0)) return minH;
  return std::clamp(kCanvasW * screenH / screenW, minH, std::max(minH, maxH));
}

float Camera::Scale() const {
  return std::min(screenW / kCanvasW, screenH / CanvasH());
}

Vec2 Camera::Offset() const {
  float s = Scale();
  return {(screenW - kCanvasW * s) * 0.5f, (screenH - CanvasH() * s) * 0.5f};
}

Vec3 Camera::ScreenToWorld(Vec2 p) const {
  float s = Scale();
  Vec2 o = Offset();
  return {(p.x - o.x) / s - kCanvasW * 0.5f, CanvasH() * 0.5f - (p.y - o.y) / s, 0};
}

Vec2 Camera::WorldToScreen(Vec3 w) const {
  float s = Scale();
  Vec2 o = Offset();
  return {o.x + (w.x + kCanvasW * 0.5f) * s, o.y + (CanvasH() * 0.5f - w.y) * s};
}

Engine::Engine(const Content& content, PrefStore& prefs, uint64_t seed)
    : content_(content), prefs_(prefs), rng_(seed), ads_(std::make_unique<NoAds>()) {
  ownSystem_ = std::make_unique<NullSystem>();
  system_ = ownSystem_.get();
  // The canvas heights the layout is made for (content/config/layout.json).
  const nlohmann::json& cfg = content_.Config();
  if (cfg.is_object() && cfg.contains("layout") && cfg["layout"].is_object()) {
    const nlohmann::json& l = cfg["layout"];
    auto num = [&](const char* key, float fallback) {
      return l.contains(key) && l[key].is_number() ? l[key].get<float>() : fallback;
    };
    camera.minH = std::max(1.0f, num("minHeight", Camera::kCanvasH));
    camera.maxH = std::max(camera.minH, num("maxHeight", camera.minH));
  }
  wallClock = [] {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  };
  calendar = [] {
    using namespace std::chrono;
    return static_cast<int64_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
  };
  openFile = [](const std::string& path) -> std::unique_ptr<StoreSink> { return std::make_unique<FileSink>(path); };
}

Engine::~Engine() {
  scene_.reset();
  prefs_.Flush();
}

void Engine::SetAds(std::unique_ptr<AdService> ads) { ads_ = std::move(ads); }
void Engine::SetSystem(SystemCalls* system) { system_ = system ? system : ownSystem_.get(); }

void Engine::Boot(int first) {
  pending_ = first;
  SwitchScene();
}

void Engine::LoadScene(int index) { pending_ = index; }

void Engine::SwitchScene() {
  if (pending_ < 0) return;
  int index = pending_;
  pending_ = -1;
  // Old objects go first: their sequences, tweens, sounds and contacts with them.
  contacts_.clear();
  playing_.clear();
  tweenDebt_ = 0;
  pressed_ = dragging_ = false;
  pressTarget_ = dragTarget_ = clickTarget_ = nullptr;
  focus_ = nullptr;
  focusTapHeld_ = false;
  if (scene_ && onSceneUnload) onSceneUnload();
  scene_.reset();
  audio_.Clear();
  scene_ = BuildScene(*this, content_, index);
}

void Engine::PointerDown(Vec2 s, bool touch) { queue_.push_back({PointerEvent::kDown, s, touch}); }
void Engine::PointerMove(Vec2 s) { queue_.push_back({PointerEvent::kMove, s}); }
void Engine::PointerUp(Vec2 s) { queue_.push_back({PointerEvent::kUp, s}); }
void Engine::PointerCancel() { queue_.push_back({PointerEvent::kCancel, {}}); }
void Engine::BackKey() { backQueued_ = true; }
void Engine::Zoom(Vec2 s, float factor) {
  if (std::isfinite(factor) && factor > 0) queue_.push_back({PointerEvent::kZoom, s, false, factor});
}
void Engine::ZoomKey(float factor) {
  if (std::isfinite(factor) && factor > 0) queue_.push_back({PointerEvent::kZoomKey, {}, false, factor});
}
void Engine::FocusMove(FocusKey key) { keys_.push_back(key); }
void Engine::FocusOn(Object* o) {
  if (!o || o == focus_) return;
  focus_ = o;
  if (std::string said = SpokenName(*o); !said.empty()) System().Announce(said);
}
void Engine::FocusActivate() { activateQueued_ = true; }

void Engine::Frame(double dt) {
  if (!scene_) SwitchScene();
  ++frame_;
  dt_ = dt;
  time_ += dt;
  ads_->Update(dt);

  // Controllers added before this frame get their start first, in scene order.
  for (size_t i = 0; i < scene_->Controllers().size(); ++i) {
    Behaviour* b = scene_->Controllers()[i];
    if (!b->started_) {
      b->started_ = true;
      b->Start();
    }
  }

  // A card or panel drawn over the scene by a service answers the key itself.
  bool back = std::exchange(backQueued_, false);
  backDown_ = back && !(overlayBack && overlayBack());
  DispatchInput();
  UpdateTriggers();

  for (size_t i = 0; i < scene_->Controllers().size(); ++i) scene_->Controllers()[i]->Update();

  scene_->Sequences().Resume(time_, frame_);
  // Tweens take the time slept before this frame too: a fade is paced, and a
  // tween on a hidden object goes on while the game sleeps.
  Tweens& tweens = scene_->GetTweens();
  const double tweenDt = dt + std::exchange(tweenDebt_, 0.0);
  // A fade that ends runs its `done` (a colour cycle picks its next colour):
  // the state just before and just after the tweens tell its changes apart.
  const bool fadeEnds = trackStill_ && tweens.Finishes(tweenDt);
  if (fadeEnds) beforeFadeEnd_ = {SceneDigest::Of(*scene_).state, rng_.Draws()};
  tweens.Update(tweenDt, rng_);
  if (fadeEnds) afterFadeEnd_ = {SceneDigest::Of(*scene_).state, rng_.Draws()};
  fadeEnded_ = fadeEnds;
  AdvanceAnimations(dt);
  audio_.Update(dt);
  UpdateTriggers();

  if (onDraw) onDraw();
  scene_->Sequences().EndOfFrame(time_, frame_);
  prefs_.Tick(wallClock());
  if (trackStill_) NoteChanges();
  SwitchScene();
}

// ---- rest ----------------------------------------------------------------

void Engine::TrackStillness(bool on) {
  trackStill_ = on;
  changed_ = true;  // nothing to compare the next frame with yet
}

void Engine::NoteChanges() {
  SceneDigest d = SceneDigest::Of(*scene_);
  uint64_t digest = d.state;
  tweening_ = d.tweening;
  fading_ = d.fading;
  const auto changedFrom = [](uint64_t a, uint64_t aDraws, uint64_t b, uint64_t bDraws) {
    return a != b || aDraws != bDraws;
  };
  // What the `done` of a fade that ended changed waits for the next fade
  // step while another fade goes on: the frame after it is one of those
  // steps anyway, and a controller that reacts to it reacts then. Anything
  // else changed in the frame, or no fade left, is a change as always.
  if (fadeEnded_ && fading_)
    changed_ = pending_ >= 0 || changedFrom(beforeFadeEnd_.state, beforeFadeEnd_.draws, digest_, draws_) ||
               changedFrom(digest, rng_.Draws(), afterFadeEnd_.state, afterFadeEnd_.draws);
  else
    changed_ = pending_ >= 0 || changedFrom(digest, rng_.Draws(), digest_, draws_);
  digest_ = digest;
  draws_ = rng_.Draws();
}

double Engine::StillUntil() const {
  if (!trackStill_ || changed_ || !scene_ || pending_ >= 0 || !queue_.empty() || backQueued_) return time_;
  if (!playing_.empty() || tweening_) return time_;
  for (Object* o : scene_->Effects())
    if (o->particles && o->particles->playing) return time_;
  double until = std::min(scene_->Sequences().NextDue(), time_ + ads_->QuietFor());
  if (fading_) until = std::min(until, time_ + kFadeStep);
  return std::max(until, time_);
}

double Engine::Rest(double seconds) {
  double room = StillUntil() - time_;
  double credit = std::clamp(seconds, 0.0, room);
  if (credit <= 0) return 0;
  time_ += credit;
  tweenDebt_ += credit;
  audio_.Update(credit);
  return credit;
}

// ---- input -------------------------------------------------------------

std::vector<Object*> Engine::HitsAt(Vec3 w) {
  std::vector<Object*> hits;
  const auto& order = scene_->DrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Object* o = *it;
    bool catches = (o->image && o->image->raycast) || (o->text && o->text->raycast);
    if (!catches || !o->Shown() || !o->BlocksRaycasts()) continue;
    if (o->WorldRect().Contains(w.x, w.y)) hits.push_back(o);
  }
  return hits;
}

namespace {

Object* Bubble(Object* from, unsigned handler) {
  for (Object* o = from; o; o = o->Parent())
    for (Behaviour* b : o->Behaviours())
      if (b->Handles() & handler) return o;
  return nullptr;
}

template <class F>
void Each(Object* o, unsigned handler, F f) {
  if (!o) return;
  // Copy: a handler may change the object's behaviours only through the scene,
  // which never removes them mid-frame, but keep the walk safe anyway.
  std::vector<Behaviour*> bs = o->Behaviours();
  for (Behaviour* b : bs)
    if (b->Handles() & handler) f(b);
}

Object* ButtonAt(Object* from) {
  for (Object* o = from; o; o = o->Parent())
    if (o->button) return o;
  return nullptr;
}

}  // namespace

void Engine::DispatchInput() {
  // A key's tap is held for one frame, as a finger's shortest tap is.
  if (focusTapHeld_) {
    focusTapHeld_ = false;
    if (scene_ && pending_ < 0) OnUp(focusTapAt_);
  }
  // Events queued by the backend since the last frame, in order.
  std::vector<PointerEvent> events = std::exchange(queue_, {});
  for (const PointerEvent& e : events) {
    if (!scene_ || pending_ >= 0) break;  // a scene change drops the rest
    switch (e.kind) {
      case PointerEvent::kDown: OnDown(e.screen, e.touch); break;
      case PointerEvent::kMove: OnMove(e.screen); break;
      case PointerEvent::kUp: OnUp(e.screen); break;
      case PointerEvent::kCancel: CancelPointer(); break;
      case PointerEvent::kZoom:
      case PointerEvent::kZoomKey: OnZoom(e); break;
    }
  }
  DispatchKeys();
}

// What a control says to a screen reader: its own spoken words, else the
// first label on it or within it.
std::string Engine::SpokenName(const Object& o) {
  if (!o.spoken.empty()) return o.spoken;
  if (o.text && !o.text->text.empty()) return o.text->text;
  for (const Object* c : o.Children())
    if (c->Shown())
      if (std::string s = SpokenName(*c); !s.empty()) return s;
  return "";
}

void Engine::DispatchKeys() {
  std::vector<FocusKey> keys = std::exchange(keys_, {});
  bool activate = std::exchange(activateQueued_, false);
  if (!scene_ || pending_ >= 0) return;
  Object* before = focus_;
  bool moved = false;
  for (FocusKey k : keys) {
    if (OnArrow(k)) continue;
    focus_ = FocusRing::Move(*this, focus_, k);
    moved = true;
  }
  if (!moved) keys.clear();
  // A screen reader hears where the focus went.
  if (focus_ && (focus_ != before || !keys.empty())) {
    std::string said = SpokenName(*focus_);
    if (!said.empty()) System().Announce(said);
  }
  if (!activate || !focus_ || pressed_) return;
  auto stops = FocusRing::Stops(*this);
  if (std::find(stops.begin(), stops.end(), focus_) == stops.end()) return;
  Rect r = focus_->WorldRect();
  focusTapAt_ = camera.WorldToScreen({r.cx, r.cy, 0});
  OnDown(focusTapAt_);
  focusTapHeld_ = pressed_;
}

// The topmost shown object whose controller takes `handler`.
namespace {
Object* TopmostTaking(Scene& scene, unsigned handler) {
  const auto& order = scene.DrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if ((*it)->Shown())
      for (Behaviour* b : (*it)->Behaviours())
        if (b->Handles() & handler) return *it;
  return nullptr;
}
}  // namespace

void Engine::OnZoom(const PointerEvent& e) {
  Object* target = nullptr;
  std::optional<Vec3> at;
  if (e.kind == PointerEvent::kZoom) {
    at = camera.ScreenToWorld(e.screen);
    auto hits = HitsAt(*at);
    target = hits.empty() ? nullptr : Bubble(hits.front(), Behaviour::kZoom);
  } else {
    target = TopmostTaking(*scene_, Behaviour::kZoom);
  }
  Each(target, Behaviour::kZoom, [&](Behaviour* b) { b->OnZoom(at, e.factor); });
}

// Arrows go to a shown object that moves by them before they move the focus.
bool Engine::OnArrow(FocusKey key) {
  if (key == FocusKey::kNext || key == FocusKey::kPrevious) return false;
  Object* o = TopmostTaking(*scene_, Behaviour::kArrows);
  bool taken = false;
  Each(o, Behaviour::kArrows, [&](Behaviour* b) { taken = b->OnArrow(key) || taken; });
  return taken;
}

void Engine::OnDown(Vec2 s, bool touch) {
  pointer_ = s;
  touch_ = touch;
  dropPoint_.reset();
  Vec3 w = camera.ScreenToWorld(s);
  // What an overlay takes never reaches the scene; a press under way there
  // is let go, since its release will not come.
  if (overlayInput && overlayInput(w, 0)) {
    CancelPointer();
    return;
  }
  pressed_ = true;
  dragging_ = false;
  pressAt_ = s;
  auto hits = HitsAt(w);
  Object* top = hits.empty() ? nullptr : hits.front();
  pressTarget_ = Bubble(top, Behaviour::kPointerDown);
  dragTarget_ = Bubble(top, Behaviour::kDrag);
  clickTarget_ = ButtonAt(top);
  Each(pressTarget_, Behaviour::kPointerDown, [](Behaviour* b) { b->OnPointerDown(); });
}

void Engine::OnMove(Vec2 s) {
  pointer_ = s;
  if (overlayInput && overlayInput(camera.ScreenToWorld(s), 1)) {
    CancelPointer();
    return;
  }
  if (!pressed_) return;
  if (!dragging_) {
    float k = camera.Scale();
    float dx = (s.x - pressAt_.x) / k, dy = (s.y - pressAt_.y) / k;
    if (dx * dx + dy * dy < kDragThreshold * kDragThreshold || !dragTarget_) return;
    dragging_ = true;
    clickTarget_ = nullptr;  // a drag is never a click
    Each(dragTarget_, Behaviour::kDrag, [](Behaviour* b) { b->OnBeginDrag(); });
  }
  Each(dragTarget_, Behaviour::kDrag, [](Behaviour* b) { b->OnDrag(); });
}

void Engine::OnUp(Vec2 s) {
  pointer_ = s;
  Vec3 w = camera.ScreenToWorld(s);
  if (overlayInput && overlayInput(w, 2)) {
    CancelPointer();
    return;
  }
  if (!pressed_) return;
  pressed_ = false;
  // A drag whose object is carried away from the pointer drops where it is
  // drawn.
  auto hits = HitsAt(dragging_ && dropPoint_ ? *dropPoint_ : w);
  dropPoint_.reset();
  Object* top = hits.empty() ? nullptr : hits.front();
  if (!dragging_) {
    Object* released = ButtonAt(top);
    if (clickTarget_ && released == clickTarget_ && clickTarget_->button->interactable &&
        clickTarget_->Shown()) {
      Click(*clickTarget_);
    }
  } else {
    // The drop goes to the topmost object under the pointer that takes drops.
    dropTarget_ = Bubble(top, Behaviour::kDrop);
    Each(dropTarget_, Behaviour::kDrop, [](Behaviour* b) { b->OnDrop(); });
    Each(dragTarget_, Behaviour::kDrag, [](Behaviour* b) { b->OnEndDrag(); });
    dropTarget_ = nullptr;
  }
  dragging_ = false;
  pressTarget_ = dragTarget_ = clickTarget_ = nullptr;
}

// The state is cleared before the handlers run, so that one of them may press
// or cancel again without seeing this pointer half-ended.
void Engine::CancelPointer() {
  if (!pressed_) return;
  bool wasDragging = dragging_;
  Object* target = dragTarget_;
  pressed_ = dragging_ = false;
  pressTarget_ = dragTarget_ = clickTarget_ = nullptr;
  if (!wasDragging) return;
  cancelling_ = true;
  Each(target, Behaviour::kDrag, [](Behaviour* b) { b->OnEndDrag(); });
  cancelling_ = false;
}

void Engine::CancelDrag() {
  if (pressed_ && dragTarget_) CancelPointer();
}

void Engine::Click(Object& object) {
  if (!object.button) return;
  // Copy: an action may load a scene, but objects live until the frame ends.
  std::vector<BoundAction> actions = object.button->onClick;
  for (const BoundAction& a : actions) Perform(a);
}

void Engine::Perform(const BoundAction& a) {
  if (a.object) {
    a.object->SetShown(a.show);
    return;
  }
  if (!a.target || a.op < 0) return;
  a.target->Operations().At(a.op).fn(a.target, a.arg);
}

// ---- triggers ------------------------------------------------------------

void Engine::UpdateTriggers() {
  // Scratch lists live in the engine: this runs twice a frame. Each box is
  // worked out once per update.
  auto& now = scratchContacts_;
  auto& movers = scratchMovers_;
  auto& boxes = scratchBoxes_;
  now.clear();
  movers.clear();
  boxes.clear();
  auto box = [](Object* o) {
    Vec3 p = o->WorldPosition();
    Vec3 s = o->WorldScale();
    return Rect{p.x + o->collider->offset.x * s.x, p.y + o->collider->offset.y * s.y,
                o->collider->size.x * std::fabs(s.x), o->collider->size.y * std::fabs(s.y)};
  };
  for (Object* m : scene_->TriggerMovers()) {
    if (!m->Shown()) continue;
    movers.push_back(m);
    boxes.push_back(box(m));
  }
  for (Object* z : scene_->TriggerZones()) {
    if (!z->Shown()) continue;
    Rect zr = box(z);
    for (size_t i = 0; i < movers.size(); ++i)
      if (zr.Overlaps(boxes[i])) now.emplace_back(z, movers[i]);
  }
  if (now == contacts_) return;
  // Exits first (in the order the contacts began), then entries. Handlers run
  // on a copy: they may move objects, which the next update picks up.
  auto before = contacts_;
  contacts_ = now;
  for (auto& c : before)
    if (std::find(now.begin(), now.end(), c) == now.end())
      Each(c.first, Behaviour::kTrigger, [&](Behaviour* b) { b->OnTriggerExit2D(*c.second); });
  for (auto& c : contacts_)
    if (std::find(before.begin(), before.end(), c) == before.end())
      Each(c.first, Behaviour::kTrigger, [&](Behaviour* b) { b->OnTriggerEnter2D(*c.second); });
}

// ---- animation -----------------------------------------------------------

void Engine::PlayState(Animator& animator, const std::string& state) {
  animator.state = state;
  animator.time = 0;
  ++animator.plays;
  Object& owner = *animator.owner;
  animEvents_.push_back(owner.Name() + ":" + state);
  if (animEvents_.size() > 4096) animEvents_.erase(animEvents_.begin(), animEvents_.begin() + 2048);
  bool known = false;
  for (auto& p : playing_) known = known || p.animator == &animator;
  if (!known) playing_.push_back({&animator, &owner});
  AdvanceAnimations(0);
}

namespace {

void Sample(const AnimationTrack& tr, float t, float out[4]) {
  const auto& k = tr.keys;
  if (t <= k.front().t) {
    std::copy(k.front().v, k.front().v + 4, out);
    return;
  }
  for (size_t i = 1; i < k.size(); ++i) {
    if (t <= k[i].t) {
      float span = k[i].t - k[i - 1].t;
      float u = span <= 0 ? 1 : (t - k[i - 1].t) / span;
      for (int j = 0; j < 4; ++j) out[j] = k[i - 1].v[j] + (k[i].v[j] - k[i - 1].v[j]) * u;
      return;
    }
  }
  std::copy(k.back().v, k.back().v + 4, out);
}

}  // namespace

void Engine::AdvanceAnimations(double dt) {
  for (auto it = playing_.begin(); it != playing_.end();) {
    Animator& an = *it->animator;
    const AnimationState* st = nullptr;
    if (an.set) {
      auto f = an.set->states.find(an.state);
      if (f != an.set->states.end()) st = &f->second;
    }
    if (!st) {
      it = playing_.erase(it);
      continue;
    }
    an.time += static_cast<float>(dt);
    float t = std::min(an.time, st->duration);
    for (const AnimationTrack& tr : st->tracks) {
      if (tr.keys.empty()) continue;
      Object* target = tr.object.empty() ? it->owner : scene_->Find(tr.object);
      if (!target) continue;
      float v[4];
      Sample(tr, t, v);
      switch (tr.prop) {
        case AnimationTrack::kPosition: target->localPosition = {v[0], v[1], target->localPosition.z}; break;
        case AnimationTrack::kScale: target->localScale = {v[0], v[1], 1}; break;
        case AnimationTrack::kAlpha:
          if (target->canvasGroup) target->canvasGroup->alpha = v[0];
          else if (target->image) target->image->color.a = v[0];
          else if (target->text) target->text->color.a = v[0];
          break;
        case AnimationTrack::kColor:
          // A plain label takes the colour as its text colour.
          if (target->image) target->image->color = {v[0], v[1], v[2], v[3]};
          else if (target->text) target->text->color = {v[0], v[1], v[2], v[3]};
          break;
      }
    }
    if (an.time >= st->duration) it = playing_.erase(it);
    else ++it;
  }
  // Particles and trails are scene-driven effects with a little state of their own.
  for (Object* o : scene_->Effects()) {
    if (o->particles && o->particles->playing) {
      o->particles->time += static_cast<float>(dt);
      if (o->particles->time >= o->particles->duration) o->particles->playing = false;
    }
    if (o->trail && o->Shown()) {
      Vec3 p = o->WorldPosition();
      auto& pts = o->trail->points;
      float d = o->trail->minDistance;
      if (pts.empty() || std::fabs(pts.back().x - p.x) + std::fabs(pts.back().y - p.y) >= d) {
        pts.push_back({p.x, p.y});
        if (pts.size() > o->trail->maxPoints) pts.erase(pts.begin());
      }
    }
  }
}

}  // namespace ff
