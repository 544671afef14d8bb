/*
 * Builds a scene from its JSON document and refuses bad content with a ContentError that names the
 * file and, where it can, the object. SceneBuild drives the work: each Step has Loader build one
 * root with its subtree, and the last step attaches controllers, fills their fields through Binder
 * and resolves button actions. That order matters, because fields refer to objects by name and
 * actions refer to controllers by class. Live scenes end by waking their controllers, while check
 * scenes stop before that. BuildScene and CheckScene run the steps in one go; SceneCheck lets a
 * caller spread them out.
 */
#include "platform/engine/SceneLoader.h"

#include <cstdio>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Content.h"
#include "platform/engine/ContentValues.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace ff {

using nlohmann::json;

namespace {

// The root is level 1, so 24 nested levels load and the 25th is refused.
constexpr int kDeepestObject = 24;
constexpr float kLargestTextSize = 400;
constexpr long long kLongestTrail = 4096;

// Carries what one build shares: the content to look things up in, the scene being filled and the
// file names for messages. Its references must stay valid until the last step.
struct Loader {
  Engine& engine;
  const Content& content;
  Scene& scene;
  std::string file;

  std::map<std::string, std::string> fileOf = {};  // messages name the file an object came from

  [[noreturn]] void Fail(const std::string& object, const std::string& problem) const {
    // Errors found after the tree is built, such as a bad field, still name the right file,
    // because Build recorded it per object; a name not recorded falls back to the current file.
    auto it = fileOf.find(object);
    throw ContentError((it == fileOf.end() ? file : it->second) + ": object '" + object + "': " + problem);
  }

  // A number of `key` in `parent` (a component's object), within [lo, hi].
  float Number(const std::string& obj, const json& parent, const char* key, float def,
               float lo = -kLargestContentNumber, float hi = kLargestContentNumber) const {
    // A component given as something other than an object, such as "slider": true, counts here as
    // one with no keys, so the defaults apply.
    if (!parent.is_object() || !parent.contains(key)) return def;
    auto v = FloatOf(parent[key]);
    if (!v || *v < lo || *v > hi) {
      char range[64];
      std::snprintf(range, sizeof range, "%g to %g", lo, hi);
      Fail(obj, "\"" + std::string(key) + "\" must be a number from " + range + ", not " + Short(parent[key]));
    }
    return *v;
  }
  bool Flag(const std::string& obj, const json& parent, const char* key, bool def) const {
    if (!parent.is_object() || !parent.contains(key)) return def;
    if (!parent[key].is_boolean()) Fail(obj, "\"" + std::string(key) + "\" must be true or false, not " + Short(parent[key]));
    return parent[key].get<bool>();
  }
  std::string Words(const std::string& obj, const json& parent, const char* key, const std::string& def) const {
    if (!parent.is_object() || !parent.contains(key)) return def;
    if (!parent[key].is_string()) Fail(obj, "\"" + std::string(key) + "\" must be a text, not " + Short(parent[key]));
    return parent[key].get<std::string>();
  }
  // A value as a message shows it: never a whole deep or long document.
  static std::string Short(const json& j) {
    if (j.is_array() || j.is_object()) return j.is_array() ? "a list" : "an object";
    // The replace handler swaps invalid UTF-8 for a substitute character; the default one would
    // throw while the error message is being made.
    std::string d = j.dump(-1, ' ', false, json::error_handler_t::replace);
    return d.size() > 40 ? d.substr(0, 40) + "..." : d;
  }
  float Part(const std::string& obj, const json& j, const char* what) const {
    auto v = FloatOf(j);
    if (!v) Fail(obj, std::string(what) + " holds " + Short(j) + ", not a number that fits");
    return *v;
  }

  Color ParseColor(const std::string& obj, const json& j) const {
    if (j.is_array() && (j.size() == 3 || j.size() == 4))
      return {Part(obj, j[0], "a colour"), Part(obj, j[1], "a colour"), Part(obj, j[2], "a colour"),
              j.size() == 4 ? Part(obj, j[3], "a colour") : 1.0f};
    if (j.is_string()) {
      std::string s = j;
      // The digits are checked before std::stoi sees them, so it cannot throw here.
      bool hex = s.size() > 1 && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
      if (hex && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
        auto byte = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
        // "#ff8000" reads as 255, 128 and 0, giving red 1, green about 0.502 and blue 0, with
        // alpha 1 because there are only seven characters.
        return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
      }
    }
    Fail(obj, "bad colour " + Short(j) + " (use [r,g,b,a] or \"#rrggbb\")");
  }

  // "top", "bottom", "centre", or a share between -1 (bottom) and 1 (top).
  float ParseAnchor(const std::string& obj, const json& j) const {
    if (j.is_string()) {
      std::string a = j;
      if (a == "top") return 1;
      if (a == "bottom") return -1;
      if (a == "centre" || a == "center") return 0;
    } else if (auto v = FloatOf(j); v && *v >= -1 && *v <= 1) {
      return *v;
    }
    Fail(obj, "bad anchor " + Short(j) + " (use \"top\", \"bottom\", \"centre\" or a number from -1 to 1)");
  }

  // A two-number vector takes z from the caller: 0 for a position, 1 for a scale, which keeps the
  // depth from being flattened to nothing.
  Vec3 ParseVec(const std::string& obj, const json& j, float z = 0) const {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) Fail(obj, "bad vector " + Short(j));
    return {Part(obj, j[0], "a vector"), Part(obj, j[1], "a vector"), j.size() == 3 ? Part(obj, j[2], "a vector") : z};
  }

  // Creates the object, fills its components, then recurses into its children, so a parent exists
  // before its children and creation order follows the document. Controllers are only noted in
  // out, since their fields may name objects that come later. The noted pointers lead into the
  // document, which must stay unchanged until Finish has used them.
  void Build(const json& node, Object* parent, std::vector<std::pair<Object*, const json*>>& out, int depth = 1) {
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string())
      throw ContentError(file + ": every object needs a \"name\"" + (parent ? " (under '" + parent->Name() + "')" : ""));
    std::string name = node["name"];
    // Fields and actions find objects by name alone, so a name must be unique in the whole scene,
    // not just among siblings.
    if (scene.Find(name)) Fail(name, "the name is used twice");
    // A misspelt property stops the load instead of being silently dropped. A new property has to
    // be added here as well as read below.
    static const std::set<std::string> keys = {"name", "tag", "shown", "pos", "scale", "size", "image", "text",
                                               "slider", "button", "group", "canvas", "collider", "animator",
                                               "particles", "trail", "controllers", "children", "note", "__file",
                                               "anchor", "stretch", "focus", "spoken"};
    for (auto& [k, v] : node.items())
      if (!keys.count(k)) Fail(name, "unknown property \"" + k + "\"");
    Object* o = scene.Create(name, parent);
    fileOf[name] = file;
    // The loader walks children by recursion; this bounds it far above any
    // real layout.
    if (depth > kDeepestObject)
      Fail(name, "objects nest more than " + std::to_string(kDeepestObject) + " levels deep");
    o->tag = Words(name, node, "tag", "");
    o->spoken = Words(name, node, "spoken", "");
    o->SetShown(Flag(name, node, "shown", true));
    if (node.contains("pos")) o->localPosition = ParseVec(name, node["pos"]);
    if (node.contains("scale")) o->localScale = ParseVec(name, node["scale"], 1);
    if (node.contains("size")) {
      Vec3 s = ParseVec(name, node["size"]);
      o->size = {s.x, s.y};
    }
    if (node.contains("anchor")) o->anchorY = ParseAnchor(name, node["anchor"]);
    if (node.contains("focus")) {
      const auto& focus = node["focus"];
      // "last" sets focusLast alone. true and false set focusable, and false also sets
      // unfocusable, which tells a plain refusal apart from an object that never mentioned focus.
      if (focus.is_string() && focus.get<std::string>() == "last") {
        o->focusLast = true;
      } else {
        if (!focus.is_boolean()) Fail(name, "\"focus\" must be true, false or \"last\"");
        o->focusable = focus.get<bool>();
        o->unfocusable = !o->focusable;
      }
    }
    // A canvas covers the screen, so it takes the screen's height.
    o->stretchY = node.contains("canvas");
    // An explicit "stretch" comes second so that it can override the canvas default in both
    // directions.
    if (node.contains("stretch")) {
      if (!node["stretch"].is_boolean()) Fail(name, "\"stretch\" must be true or false");
      o->stretchY = node["stretch"].get<bool>();
    }
    if (node.contains("image")) {
      const json& j = node["image"];
      if (!j.is_object()) Fail(name, "\"image\" must be an object");
      Image im;
      if (j.contains("color")) im.color = ParseColor(name, j["color"]);
      if (j.contains("sprite")) {
        std::string sp = Words(name, j, "sprite", "");
        im.sprite = content.Art(sp);
        if (!im.sprite) Fail(name, "unknown sprite \"" + sp + "\"");
      }
      im.fill = Number(name, j, "fill", 1, 0, 1);
      im.raycast = Flag(name, j, "raycast", true);
      im.badges = Flag(name, j, "badges", false);
      im.raised = Flag(name, j, "raised", false);
      if (j.contains("material")) {
        im.ownMaterial = true;
        im.material = ParseColor(name, j["material"]);
      }
      o->image = im;
    }
    if (node.contains("text")) {
      const json& j = node["text"];
      if (!j.is_object()) Fail(name, "\"text\" must be an object");
      Text t;
      t.text = Words(name, j, "text", "");
      if (std::string why = TextProblem(t.text); !why.empty()) Fail(name, "the text: " + why);
      if (j.contains("color")) t.color = ParseColor(name, j["color"]);
      t.size = Number(name, j, "size", 28, 1, kLargestTextSize);
      t.bold = Flag(name, j, "bold", false);
      std::string al = Words(name, j, "align", "center");
      t.align = al == "left" ? -1 : al == "right" ? 1 : 0;
      t.raycast = Flag(name, j, "raycast", false);
      t.minAlpha = Number(name, j, "minAlpha", 0, 0, 1);
      o->text = t;
    }
    if (node.contains("slider")) {
      Slider s;
      s.value = Number(name, node["slider"], "value", 0);
      o->slider = s;
    }
    if (node.contains("button")) {
      Button b;
      const json& j = node["button"];
      b.interactable = Flag(name, j, "interactable", true);
      const json& clicks = j.is_object() && j.contains("onClick") ? j["onClick"] : json::array();
      if (!clicks.is_array()) Fail(name, "\"onClick\" must be a list of bound actions");
      for (const json& a : clicks) {
        if (!a.is_string()) Fail(name, "a bound action must be a text like \"Class.Operation(1)\"");
        // Only the text is stored here; Finish resolves it once the controllers it may name are
        // attached.
        b.onClick.push_back({a.get<std::string>()});
      }
      o->button = b;
    }
    if (node.contains("group")) {
      CanvasGroup g;
      g.alpha = Number(name, node["group"], "alpha", 1, 0, 1);
      g.blocksRaycasts = Flag(name, node["group"], "blocks", true);
      o->canvasGroup = g;
    }
    if (node.contains("canvas")) {
      Canvas c;
      c.planeDistance = Number(name, node["canvas"], "plane", 100);
      o->canvas = c;
    }
    if (node.contains("collider")) {
      Collider c;
      const json& j = node["collider"];
      Vec3 s = ParseVec(name, j.is_object() && j.contains("size") ? j["size"] : json::array({0, 0}));
      c.size = {s.x, s.y};
      if (j.is_object() && j.contains("offset")) {
        Vec3 off = ParseVec(name, node["collider"]["offset"]);
        c.offset = {off.x, off.y};
      }
      o->collider = c;
    }
    if (node.contains("animator")) {
      Animator a;
      std::string set = Words(name, node["animator"], "set", "");
      a.set = content.Animations(set);
      if (!a.set) Fail(name, "unknown animation set \"" + set + "\"");
      a.owner = o;
      o->animator = a;
    }
    if (node.contains("particles")) {
      Particles p;
      p.duration = Number(name, node["particles"], "duration", 2, 0);
      o->particles = p;
    }
    if (node.contains("trail")) {
      Trail t;
      const json& j = node["trail"];
      if (j.is_object() && j.contains("max")) {
        auto m = WholeOf(j["max"], 1, kLongestTrail);
        if (!m) Fail(name, "\"max\" must be a whole number from 1 to " + std::to_string(kLongestTrail) + ", not " + Short(j["max"]));
        t.maxPoints = static_cast<size_t>(*m);
      }
      t.width = Number(name, j, "width", 10, 0, 1000);
      if (j.is_object() && j.contains("color")) t.color = ParseColor(name, j["color"]);
      o->trail = t;
    }
    // Parents are noted before their children, and Finish attaches in this order, so controllers
    // on outer objects are created and woken before those on inner ones.
    if (node.contains("controllers")) out.emplace_back(o, &node["controllers"]);
    if (node.contains("children")) {
      if (!node["children"].is_array()) Fail(name, "\"children\" must be a list");
      for (const json& child : node["children"]) Build(child, o, out, depth + 1);
    }
  }

  // Fills a controller's scene-set fields from its "fields" object.
  class Binder : public FieldVisitor {
   public:
    // A key missing from the document leaves the controller's own default in place, as each visit
    // below writes only when Get finds something.
    Binder(Loader& l, Object* o, Behaviour* b, const json& fields) : l_(l), o_(o), b_(b), fields_(fields) {}

    // Runs after the controller's Fields call, when seen_ holds the names the controller asked
    // for; a key outside that set would otherwise be ignored unnoticed.
    void Finish() {
      for (auto& [k, v] : fields_.items())
        if (!seen_.count(k)) Fail(k, "is not a field of " + std::string(b_->ClassName()));
    }

    void Int(const char* n, int& v) override { if (auto* j = Get(n)) v = Whole(n, *j); }
    void Float(const char* n, float& v) override {
      if (auto* j = Get(n)) {
        auto f = FloatOf(*j);
        if (!f) Fail(n, "needs a number of at most " + std::to_string(static_cast<long long>(kLargestContentNumber)) +
                        " in size, not " + Short(*j));
        v = *f;
      }
    }
    void Bool(const char* n, bool& v) override { if (auto* j = Get(n)) v = Typed<bool>(n, *j); }
    void String(const char* n, std::string& v) override { if (auto* j = Get(n)) v = Shown(n, Typed<std::string>(n, *j)); }
    void ColorField(const char* n, Color& v) override { if (auto* j = Get(n)) v = l_.ParseColor(o_->Name(), *j); }
    void Vec3Field(const char* n, Vec3& v) override { if (auto* j = Get(n)) v = l_.ParseVec(o_->Name(), *j); }
    void IntList(const char* n, std::vector<int>& v) override {
      if (auto* j = Get(n)) {
        if (!j->is_array()) Fail(n, "has the wrong type: needs a list of whole numbers");
        // The list replaces whatever the controller had by default; it is not added to it.
        v.clear();
        for (const json& e : *j) v.push_back(Whole(n, e));
      }
    }
    void StringList(const char* n, std::vector<std::string>& v) override {
      if (auto* j = Get(n)) {
        v = Typed<std::vector<std::string>>(n, *j);
        for (std::string& t : v) t = Shown(n, t);
      }
    }
    void Vec3List(const char* n, std::vector<Vec3>& v) override {
      if (auto* j = Get(n)) {
        if (!j->is_array()) Fail(n, "has the wrong type: needs a list of vectors");
        v.clear();
        for (const json& e : *j) v.push_back(l_.ParseVec(o_->Name(), e));
      }
    }
    void RefList(const char* n, RefKind kind, void** slots, size_t count) override {
      const json* j = Get(n);
      if (!j) return;
      std::vector<json> names;
      // A single slot may be written as a bare name; several slots need a list of exactly that
      // many entries.
      if (count == 1 && !j->is_array()) names.push_back(*j);
      else if (j->is_array()) names = j->get<std::vector<json>>();
      else Fail(n, "needs a list of " + std::to_string(count) + " object names");
      if (names.size() != count) Fail(n, "needs " + std::to_string(count) + " object names, has " + std::to_string(names.size()));
      for (size_t i = 0; i < count; ++i) {
        // null keeps its place in the list but leaves the slot as it was: for three slots, ["a",
        // null, "b"] fills the first and third.
        if (names[i].is_null()) continue;
        if (!names[i].is_string()) Fail(n, "names objects by their names");
        std::string target = names[i];
        Object* t = l_.scene.Find(target);
        if (!t) Fail(n, "no object named '" + target + "'");
        // The slot is untyped, so kind must match the pointer type the controller declared; a
        // mismatch would not be noticed here.
        slots[i] = Component(n, t, kind);
      }
    }
    void SpriteList(const char* n, std::vector<const Sprite*>& v) override {
      if (auto* j = Get(n)) {
        std::string pool = Typed<std::string>(n, *j);
        if (pool.rfind("pool:", 0) != 0) Fail(n, "names a picture pool as \"pool:NAME\"");
        auto* p = l_.content.Pool(pool.substr(5));
        if (!p) Fail(n, "no picture pool \"" + pool.substr(5) + "\"");
        v = *p;
      }
    }
    void SpriteRef(const char* n, const Sprite*& v) override {
      if (auto* j = Get(n)) {
        std::string s = Typed<std::string>(n, *j);
        v = l_.content.Art(s);
        if (!v) Fail(n, "unknown sprite \"" + s + "\"");
      }
    }
    void SoundTable(const char* n, std::vector<Sound>& v) override {
      if (auto* j = Get(n)) {
        std::string f = Typed<std::string>(n, *j);
        auto* t = l_.content.SoundTable(f);
        if (!t) Fail(n, "sound table \"" + f + "\" is missing");
        v = *t;
      }
    }
    void TextResource(const char* n, const TextAsset*& v) override {
      if (auto* j = Get(n)) {
        std::string f = Typed<std::string>(n, *j);
        v = l_.content.Text(f);
        if (!v) Fail(n, "text resource \"" + f + "\" is missing");
      }
    }

   private:
    const json* Get(const char* n) {
      seen_.insert(n);
      auto it = fields_.find(n);
      return it == fields_.end() ? nullptr : &*it;
    }
    template <class T>
    T Typed(const char* n, const json& j) {
      // Catching the type error here lets the message name the object and field; further out,
      // Guarded knows only the scene file.
      try {
        return j.get<T>();
      } catch (const json::exception&) {
        Fail(n, "has the wrong type: " + Short(j));
      }
    }
    // An integer field takes a whole number that fits it.
    int Whole(const char* n, const json& j) {
      // Going through IntOf rather than a plain get matters for a value like 2.5, which the JSON
      // library would cut to 2 without complaint.
      auto v = IntOf(j);
      if (!v) Fail(n, j.is_number() ? "needs a whole number that fits an integer, not " + Short(j)
                                    : "has the wrong type: " + Short(j));
      return *v;
    }
    // Texts a controller puts on screen are checked like every label.
    std::string Shown(const char* n, std::string t) {
      if (std::string why = TextProblem(t); !why.empty()) Fail(n, "holds a text that cannot be shown: " + why);
      return t;
    }
    static std::string Short(const json& j) { return Loader::Short(j); }
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) {
      l_.Fail(o_->Name(), std::string(b_->ClassName()) + " field '" + field + "' " + problem);
    }
    // Gives the address of the component held by the object, so the pointer is good only as long
    // as that component stays there. Fields are bound after the tree is built, when Build no
    // longer assigns components.
    void* Component(const char* n, Object* t, RefKind kind) {
      auto need = [&](auto& opt, const char* what) -> void* {
        if (!opt) Fail(n, "'" + t->Name() + "' has no " + what);
        return &*opt;
      };
      switch (kind) {
        case RefKind::Object: return t;
        case RefKind::Image: return need(t->image, "image");
        case RefKind::Text: return need(t->text, "text label");
        case RefKind::Slider: return need(t->slider, "slider");
        case RefKind::Button: return need(t->button, "button");
        case RefKind::CanvasGroup: return need(t->canvasGroup, "canvas group");
        case RefKind::Canvas: return need(t->canvas, "canvas");
        case RefKind::Animator: return need(t->animator, "animation player");
        case RefKind::Particles: return need(t->particles, "particle effect");
        case RefKind::Trail: return need(t->trail, "trail drawer");
      }
      return nullptr;
    }
    Loader& l_;
    Object* o_;
    Behaviour* b_;
    const json& fields_;
    std::set<std::string> seen_;
  };

  void ResolveAction(Object* o, BoundAction& a) {
    std::string problem = ResolveBoundAction(scene, a);
    if (!problem.empty()) Fail(o->Name(), "bound action \"" + a.text + "\": " + problem);
  }
};

}  // namespace

// Turns an action's text into something that can be called: an object to show or hide, or a
// controller with an operation and perhaps a number. Returns an empty string on success, otherwise
// the problem, in which case a may be half filled and must not be run.
std::string ResolveBoundAction(Scene& scene, BoundAction& a) {
  const std::string& t = a.text;
  for (const char* verb : {"show:", "hide:"}) {
    if (t.rfind(verb, 0) == 0) {
      // Both verbs are five characters long, colon included, and differ in their first letter; a
      // new verb would have to fit both or change these lines.
      a.object = scene.Find(t.substr(5));
      a.show = verb[0] == 's';
      return a.object ? "" : "no object named '" + t.substr(5) + "'";
    }
  }
  size_t dot = t.find('.');
  if (dot == std::string::npos) return "not Class.Operation or Class.Operation(N)";
  // "Shop.Buy(3)" splits into "Shop" and "Buy(3)"; the bracket sits at index 3 of 6 characters, so
  // one character, "3", is the argument and "Buy" stays as the operation.
  std::string cls = t.substr(0, dot);
  std::string op = t.substr(dot + 1);
  if (size_t paren = op.find('('); paren != std::string::npos) {
    if (op.back() != ')') return "a bad argument";
    std::string arg = op.substr(paren + 1, op.size() - paren - 2);
    op = op.substr(0, paren);
    try {
      size_t used = 0;
      a.arg = std::stoi(arg, &used);
      // std::stoi stops at the first odd character, so "3x" gives 3 with one character used of
      // two. The throw joins the handler that also takes empty and too large numbers.
      if (used != arg.size()) throw std::invalid_argument(arg);
    } catch (const std::exception&) {
      return "the argument must be an integer";
    }
    a.hasArg = true;
  }
  a.target = scene.FindController(cls);
  if (!a.target) return "the scene has no " + cls;
  a.op = a.target->Operations().Find(op);
  if (a.op < 0) return cls + " has no operation " + op;
  const auto& entry = a.target->Operations().At(a.op);
  // The argument must be present exactly when the operation takes one, so a mismatch is found at
  // load and not at the click.
  if (entry.takesArg && !a.hasArg) return op + " takes an integer";
  if (!entry.takesArg && a.hasArg) return op + " takes no argument";
  return "";
}

namespace {
// kLive wakes the controllers at the end, kCheck stops before that, and kCheckPeers also demands
// that the controllers each class needs are in the scene.
enum class Mode { kLive, kCheck, kCheckPeers };

// Any malformed value (a text where a number belongs, say) becomes the same
// one-line ContentError as every other content problem.
template <class Work>
auto Guarded(const Content& content, int index, Work&& work) {
  try {
    return work();
  } catch (const json::exception& e) {
    // Only the scene's main file can be named here, since the exception does not say which object
    // was being read.
    throw ContentError(content.SceneFile(index) + ": " + e.what());
  } catch (const std::logic_error& e) {
    throw ContentError(content.SceneFile(index) + ": bad value (" + e.what() + ")");
  }
}

const json& SceneDoc(const Content& content, int index) {
  const json* doc = content.SceneJson(index);
  if (!doc) throw ContentError("scene " + std::to_string(index) + " does not exist");
  return *doc;
}
}  // namespace

// A scene built in steps: each root object (with all it holds) in a step of
// its own, then the controllers, their fields and the bound actions in one.
struct SceneBuild {
  SceneBuild(Engine& engine, const Content& content, int index, Mode mode)
      : content(content),
        index(index),
        mode(mode),
        doc(SceneDoc(content, index)),
        file(content.SceneFile(index)),
        scene(std::make_unique<Scene>(engine, index, file)),
        l{engine, content, *scene, file} {
    // Step indexes "objects" without looking again, so the shape is settled here, before any
    // object is made.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      throw ContentError(file + ": needs an \"objects\" list");
  }

  // False once the scene is whole.
  bool Step() {
    // One call does one root, and the call after the last root does Finish: three roots take four
    // calls, the fourth returning false. Calling again after false would run Finish twice and
    // attach the controllers again.
    const json& roots = doc["objects"];
    if (root < roots.size()) {
      const json& node = roots[root++];
      // A root may carry "__file" for messages; its children are reported under the same file.
      l.file = node.is_object() ? node.value("__file", file) : file;
      l.Build(node, nullptr, withControllers);
      return true;
    }
    Finish();
    return false;
  }

  // Works in passes over the whole scene: attach controllers, bind their fields, resolve the
  // actions, then check or wake. A pass starts only when the one before is complete, for an action
  // may name a controller attached to a later object.
  void Finish() {
    std::vector<std::pair<Behaviour*, const json*>> created;
    for (auto& [o, list] : withControllers) {
      if (!list->is_array()) l.Fail(o->Name(), "\"controllers\" must be a list");
      for (const json& c : *list) {
        if (!c.is_object()) l.Fail(o->Name(), "a controller is an object with a \"class\"");
        std::string cls = l.Words(o->Name(), c, "class", "");
        auto b = ControllerRegistry::Get().Create(cls);
        if (!b) l.Fail(o->Name(), "unknown controller class \"" + cls + "\"");
        Behaviour* raw = scene->Attach(o, std::move(b));
        created.emplace_back(raw, &c);
      }
    }
    for (auto& [b, c] : created) {
      // Shared empty object for controllers without "fields"; they still go through the binder,
      // which then changes nothing.
      static const json kEmpty = json::object();
      const json& fields = c->contains("fields") ? (*c)["fields"] : kEmpty;
      if (!fields.is_object()) l.Fail(b->GetObject().Name(), std::string(b->ClassName()) + " \"fields\" must be an object");
      Loader::Binder binder(l, &b->GetObject(), b, fields);
      b->Fields(binder);
      binder.Finish();
    }
    for (const auto& o : scene->Objects())
      if (o->button)
        for (BoundAction& a : o->button->onClick) l.ResolveAction(o.get(), a);
    if (mode != Mode::kLive) {
      scene->MarkCheckOnly();
      if (mode == Mode::kCheckPeers)
        for (Behaviour* b : scene->Controllers())
          for (const std::string& peer : ControllerRegistry::Get().Peers(b->ClassName()))
            if (!scene->FindController(peer))
              l.Fail(b->GetObject().Name(), std::string(b->ClassName()) + " needs a " + peer + " in the scene, which has none");
      return;
    }
    // Waking comes last so that Awake finds the fields filled, the actions resolved and the other
    // controllers attached.
    for (Behaviour* b : scene->Controllers()) b->Awake();
  }

  // The initialisers run in this declaration order. file has to come before scene, and scene
  // before l, because each is used to make the next.
  const Content& content;
  int index;
  Mode mode;
  const json& doc;
  std::string file;
  std::unique_ptr<Scene> scene;
  Loader l;
  std::vector<std::pair<Object*, const json*>> withControllers;
  size_t root = 0;
};

namespace {
std::unique_ptr<Scene> Build(Engine& engine, const Content& content, int index, Mode mode) {
  return Guarded(content, index, [&] {
    SceneBuild b(engine, content, index, mode);
    while (b.Step()) {
    }
    // b.scene is a member, so it has to be moved out explicitly; if a step throws instead, b frees
    // the unfinished scene.
    return std::move(b.scene);
  });
}
}  // namespace

std::unique_ptr<Scene> BuildScene(Engine& engine, const Content& content, int index) {
  return Build(engine, content, index, Mode::kLive);
}

void CheckScene(Engine& engine, const Content& content, int index, bool requirePeers) {
  Build(engine, content, index, requirePeers ? Mode::kCheckPeers : Mode::kCheck);
}

SceneCheck::SceneCheck(Engine& engine, const Content& content, int index, bool requirePeers)
    : content_(content), index_(index) {
  build_ = Guarded(content, index, [&] {
    return std::make_unique<SceneBuild>(engine, content, index, requirePeers ? Mode::kCheckPeers : Mode::kCheck);
  });
}

// Defined here, where SceneBuild is a complete type, as unique_ptr needs that to delete the build.
SceneCheck::~SceneCheck() = default;

// Returns true while work remains. After the last step or an error the build is gone, so further
// calls return false and an error is thrown just once.
bool SceneCheck::Step() {
  if (!build_) return false;
  try {
    if (Guarded(content_, index_, [&] { return build_->Step(); })) return true;
  } catch (...) {
    build_.reset();
    throw;
  }
  build_.reset();
  return false;
}

}  // namespace ff
