/*
 * Turns lines of a script into input steps for a running game, or carries them out at once. Read
 * finds a line's command in one table and calls its handler with a ScriptLine, which gives access
 * to the words, engine, step list and error. Pointer and key commands queue steps, while pref,
 * call, days, pack and the printing commands act during the read. Places are worked out from the
 * scene and camera at that moment, so a line should be read only after earlier steps have played.
 */
#include "app/Script.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Inspect.h"
#include "packs/PackArchive.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "app/SimAds.h"

namespace ff {

using nlohmann::json;

namespace {

// The help for drag in ScriptCommands also says 8 steps, so the two must change together.
constexpr int kDragSteps = 8;

// Strips the carriage return as well, so a script with Windows line ends reads the same. Text of
// nothing but blanks gives an empty string.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

void Press(Vec2 s, std::vector<ScriptStep>& steps) {
  steps.push_back({ScriptStep::kDown, s, {}});
  steps.push_back({ScriptStep::kUp, s, {}});
}

// The last move lies on the target itself, before the release there. From 0,0 to 80,0 the moves
// stop at x = 10, 20 and so on up to 80. Points are converted with the camera as it is now, not as
// it will be when the steps are played.
void Drag(const Camera& cam, Vec2 from, Vec2 to, std::vector<ScriptStep>& steps) {
  steps.push_back({ScriptStep::kDown, cam.WorldToScreen({from.x, from.y, 0}), {}});
  for (int i = 1; i <= kDragSteps; ++i) {
    float u = static_cast<float>(i) / kDragSteps;
    steps.push_back({ScriptStep::kMove, cam.WorldToScreen({from.x + (to.x - from.x) * u, from.y + (to.y - from.y) * u, 0}), {}});
  }
  steps.push_back({ScriptStep::kUp, cam.WorldToScreen({to.x, to.y, 0}), {}});
}

// Where an object or a world point ("x,y") is, in world units.
bool PointAt(Engine& engine, const std::string& target, Vec2& world, std::string& error) {
  // Any comma makes the target a point, so an object whose name holds a comma cannot be reached by
  // name.
  if (size_t comma = target.find(','); comma != std::string::npos) {
    try {
      world = {std::stof(target.substr(0, comma)), std::stof(target.substr(comma + 1))};
      // Both errors std::stof can raise, no number and out of range, derive from std::exception
      // and end in the one message below.
      return true;
    } catch (const std::exception&) {
      error = "bad point '" + target + "' (use x,y)";
      return false;
    }
  }
  Object* o = engine.Current() ? engine.Current()->Find(target) : nullptr;
  if (!o) {
    error = "unknown object '" + target + "'";
    return false;
  }
  Vec3 p = o->WorldPosition();
  world = {p.x, p.y};
  return true;
}

// Edits from one word to the other, a swap of two neighbours counting one.
size_t Distance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
      // The swap case: for "tpa" and "tap" at i = j = 3 the last two letters are crossed, so the
      // cost is d[1][1] + 1 = 1, where two replacements would have cost 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

}  // namespace

// One line being read: its command, the rest of it, and where its steps,
// reports and refusal go.
struct ScriptLine {
  const std::string& cmd;
  const std::string& rest;  // after the command, blanks trimmed
  std::istringstream& in;   // the words after the command
  Engine& engine;
  std::vector<ScriptStep>& steps;
  std::ostream& out;
  std::string& error;

  // Gives back false so that a handler can refuse a line with a single return statement.
  bool Fail(std::string why) {
    error = std::move(why);
    return false;
  }
  const Camera& Cam() const { return engine.camera; }
};

namespace {

bool ReadPref(const ScriptReader&, ScriptLine& l) {
  std::string key;
  long long value = 0;
  // Read as a long long so that a number such as 3000000000 reaches the range test. The value is
  // written straight away rather than queued, and no scene is needed, which lets this command run
  // before the boot.
  if (!(l.in >> key >> value) || value < INT32_MIN || value > INT32_MAX)
    return l.Fail("pref needs KEY VALUE (a 32-bit integer)");
  l.engine.Prefs().WriteInt(key, static_cast<int>(value));
  return true;
}

bool ReadFrames(const ScriptReader& r, ScriptLine& l) {
  double v = -1;
  if (!(l.in >> v) || !std::isfinite(v) || v < 0) return l.Fail(l.cmd + " needs a positive number");
  // Counted in a double: 4000000000 frames or 1e12 seconds must not wrap.
  const bool seconds = l.cmd == "seconds";
  // Seconds round up to whole frames and frames round down: at 0.1 s a frame, 0.25 s is 2.5 and
  // becomes 3. The small subtraction keeps a quotient that lands a hair above a whole number, such
  // as 30.0000000001, from costing an extra frame.
  double n = seconds ? std::ceil(v / r.dt - 1e-9) : std::floor(v);
  if (n > static_cast<double>(kMostScriptFrames)) {
    std::ostringstream why;
    // Fixed notation prints the count in full; the default would show 4000000000 as 4e+09.
    why << "at most " << kMostScriptFrames << " frames a line, not " << std::fixed << std::setprecision(0) << n
        << std::defaultfloat << std::setprecision(6);
    if (seconds) why << " (" << l.rest << " s at " << r.dt << " s a frame)";
    return l.Fail(why.str());
  }
  // The count goes into an int only after the limit has been tested. Zero is accepted and adds no
  // step.
  if (n >= 1) l.steps.push_back({ScriptStep::kIdle, {}, {}, FocusKey::kNext, {}, static_cast<int>(n)});
  return true;
}

bool ReadTap(const ScriptReader&, ScriptLine& l) {
  if (l.rest.empty()) return l.Fail("tap needs an object name or x,y");
  Vec2 w;
  if (!PointAt(l.engine, l.rest, w, l.error)) return false;
  Press(l.Cam().WorldToScreen({w.x, w.y, 0}), l.steps);
  return true;
}

bool ReadDrag(const ScriptReader&, ScriptLine& l) {
  // An object name may hold blanks ("btn 1"): the first split that names two places.
  for (size_t at = l.rest.find(' '); at != std::string::npos; at = l.rest.find(' ', at + 1)) {
    Vec2 from, to;
    std::string ignored;
    if (PointAt(l.engine, Trim(l.rest.substr(0, at)), from, ignored) &&
        PointAt(l.engine, Trim(l.rest.substr(at + 1)), to, ignored)) {
      Drag(l.Cam(), from, to, l.steps);
      return true;
    }
  }
  return l.Fail("drag needs NAME TO, each an object or x,y: '" + l.rest + "'");
}

bool ReadPress(const ScriptReader&, ScriptLine& l) {
  // Needs a loaded scene. Walking the draw order backwards finds the button drawn last, and so on
  // top, when several carry the same action.
  const auto& order = l.engine.Current()->DrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Object* o = *it;
    if (!o->button || !o->Shown() || !o->button->interactable || !o->BlocksRaycasts()) continue;
    for (const BoundAction& a : o->button->onClick) {
      // Compares the text exactly as the scene wrote it, argument included. The button is then
      // tapped through pointer steps, so the press takes the same path as a player's, unlike call.
      if (a.text != l.rest) continue;
      Press(l.Cam().WorldToScreen(o->WorldPosition()), l.steps);
      return true;
    }
  }
  return l.Fail("no shown button is bound to '" + l.rest + "'");
}

bool ReadAnswer(const ScriptReader& r, ScriptLine& l) {
  int n = 0;
  if (!(l.in >> n) || n < 1 || n > 4) return l.Fail(l.cmd + " needs a quarter number 1..4");
  Vec2 from, to;
  // The callback is set here, because Find hides this command from a reader without one. Its third
  // argument asks for the right option for "answer" and a different one for "wrong".
  if (!r.answers(*l.engine.Current(), n, l.cmd == "answer", from, to, l.error)) return false;
  Drag(l.Cam(), from, to, l.steps);
  return true;
}

bool ReadDays(const ScriptReader&, ScriptLine& l) {
  double n = 0;
  // Written as a negated range so that a NaN, for which every comparison is false, is refused too.
  if (!(l.in >> n) || !(n >= 0 && n <= 100000)) return l.Fail("days needs a number of days from 0 to 100000");
  auto before = l.engine.calendar;
  const auto shift = static_cast<int64_t>(std::llround(n * 86400));
  // Wraps a copy of the current calendar function, so shifts add up: days 1 and then days 1.5 move
  // it by 86400 + 129600 = 216000 seconds.
  l.engine.calendar = [before, shift] { return before() + shift; };
  return true;
}

bool ReadKey(const ScriptReader&, ScriptLine& l) {
  static const std::pair<const char*, FocusKey> moves[] = {
      {"tab", FocusKey::kNext}, {"shift-tab", FocusKey::kPrevious}, {"left", FocusKey::kLeft},
      {"right", FocusKey::kRight}, {"up", FocusKey::kUp},          {"down", FocusKey::kDown}};
  if (l.rest == "back") {
    l.steps.push_back({ScriptStep::kBack, {}, {}});
    return true;
  }
  if (l.rest == "plus" || l.rest == "minus") {
    ScriptStep step{ScriptStep::kZoomKey, {}, l.rest};
    // The two factors are reciprocals, so a plus followed by a minus multiplies back to about 1.
    step.factor = l.rest == "plus" ? Engine::kZoomStep : 1 / Engine::kZoomStep;
    l.steps.push_back(step);
    return true;
  }
  if (l.rest == "enter" || l.rest == "space") {
    l.steps.push_back({ScriptStep::kActivate, {}, l.rest});
    return true;
  }
  for (const auto& [name, key] : moves)
    if (l.rest == name) {
      l.steps.push_back({ScriptStep::kFocus, {}, l.rest, key});
      return true;
    }
  return l.Fail("keys: back, tab, shift-tab, left, right, up, down, enter, space, plus, minus");
}

// A pinch by a factor, or the wheel by whole notches, about a place.
bool ReadZoom(const ScriptReader&, ScriptLine& l) {
  const bool wheel = l.cmd == "wheel";
  // The place may hold blanks ("naming photo"); the number is the last word.
  size_t cut = l.rest.find_last_of(' ');
  double amount = 0;
  bool read = cut != std::string::npos;
  if (read) {
    try {
      size_t used = 0;
      amount = std::stod(l.rest.substr(cut + 1), &used);
      // The whole last word must be a number: std::stod stops after 3 characters of "1.5x", which
      // has 4, so that line is refused.
      read = used == l.rest.size() - cut - 1;
    } catch (const std::exception&) {
      read = false;
    }
  }
  // The ranges are tested in the negated form, which also turns away NaN. For the wheel, 0 notches
  // and fractions are refused.
  if (!wheel && !(amount >= 0.05 && amount <= 20)) read = false;
  if (wheel && !(amount == std::floor(amount) && std::fabs(amount) >= 1 && std::fabs(amount) <= 50)) read = false;
  if (!read)
    return l.Fail(wheel ? "wheel needs a place and a whole number of notches, 1 to 50 either way: '" + l.rest + "'"
                        : "pinch needs a place and a factor from 0.05 to 20: '" + l.rest + "'");
  Vec2 w;
  if (!PointAt(l.engine, Trim(l.rest.substr(0, cut)), w, l.error)) return false;
  ScriptStep step{ScriptStep::kZoom, l.Cam().WorldToScreen({w.x, w.y, 0}), wheel ? "wheel" : ""};
  // Notches multiply, so -2 gives one over the square of the zoom step. The signed notch count
  // travels in frames as well, beside the factor.
  step.factor = wheel ? static_cast<float>(std::pow(Engine::kZoomStep, amount)) : static_cast<float>(amount);
  if (wheel) step.frames = static_cast<int>(amount);
  l.steps.push_back(step);
  return true;
}

bool ReadCall(const ScriptReader&, ScriptLine& l) {
  BoundAction action{l.rest};
  // An empty string means the action was resolved. It is then performed during the read, with no
  // look at whether a button bound to it is shown or can be pressed.
  l.error = ResolveBoundAction(*l.engine.Current(), action);
  if (!l.error.empty()) return false;
  l.engine.Perform(action);
  return true;
}

bool ReadAd(const ScriptReader&, ScriptLine& l) {
  // Lets "closead" share the path of "ad close"; only the command "ad" goes on to read its words.
  std::string what = l.cmd == "closead" ? "close" : "", arg;
  if (what.empty()) l.in >> what >> arg;
  // The fill setting exists only on the simulated service, so with any other service behind the
  // interface the cast gives null and the line is refused.
  auto* ads = dynamic_cast<SimAds*>(&l.engine.Ads());
  if (!ads) return l.Fail("no simulated ad service");
  if (what == "close") {
    l.steps.push_back({ScriptStep::kCloseAd, {}, {}});
    return true;
  }
  if (what == "fill") {
    // Works on a copy, so a mode that cannot be parsed leaves the running configuration untouched.
    SimAds::Config c = ads->GetConfig();
    if (!SimAds::ParseFill(arg, c)) return l.Fail("ad fill needs always, never or ratio:R");
    ads->SetConfig(c);
    return true;
  }
  return l.Fail("ad needs 'close' or 'fill MODE'");
}

bool ReadInspect(const ScriptReader&, ScriptLine& l) {
  Behaviour* b = l.engine.Current()->FindController(l.rest);
  if (!b) return l.Fail("the scene has no " + l.rest);
  l.out << InspectFields(*b).dump() << "\n";
  return true;
}

bool ReadDump(const ScriptReader& r, ScriptLine& l) {
  // A front end may supply its own dump; without one, the common DumpGame is printed.
  l.out << (r.dump ? r.dump() : DumpGame(l.engine)).dump() << "\n";
  return true;
}

bool ReadShot(const ScriptReader& r, ScriptLine& l) {
  if (!r.canShoot) return l.Fail("shot needs a window: this run draws no frames");
  if (l.rest.empty()) return l.Fail("shot needs a file name");
  l.steps.push_back({ScriptStep::kShot, {}, l.rest});
  return true;
}

bool ReadPack(const ScriptReader&, ScriptLine& l) {
  std::string what, from, to, option;
  // Words are split at blanks, so neither path can hold one here, unlike the quoted paths of drop.
  l.in >> what >> from >> to >> option;
  PackArchive::Result res;
  if (what == "export" && !to.empty() && (option.empty() || option == "study")) {
    res = PackArchive::Export(from, to, option == "study");
  } else if (what == "import" && !to.empty() && (option.empty() || option == "replace")) {
    res = PackArchive::Import(from, to, option == "replace");
  } else {
    return l.Fail("pack needs 'export DIR FILE [study]' or 'import FILE DIR [replace]'");
  }
  // Indexed by the numeric value of the result's kind, so the order of these words must follow
  // that enumeration.
  static const char* kinds[] = {"done", "exists", "refused", "failed", "photos"};
  l.out << json{{"pack", kinds[static_cast<int>(res.kind)]}, {"message", res.message}, {"folder", res.folder}}.dump()
        << "\n";
  // True even when the archive was refused or failed: the line itself was good, and the printed
  // JSON carries the outcome.
  return true;
}

bool ReadDrop(const ScriptReader&, ScriptLine& l) {
  const std::string& rest = l.rest;
  ScriptStep step{ScriptStep::kDrop, {}, {}};
  // Blanks separate paths; a quoted one may hold them.
  for (size_t i = 0; i < rest.size();) {
    if (rest[i] == ' ' || rest[i] == '\t') {
      ++i;
      continue;
    }
    size_t end;
    // A quote counts only at the start of a path. For "holiday photos" ada.jpg with the first path
    // quoted, the closing quote is at 15, the 14 characters between are taken, and reading goes on
    // at 16. All paths then travel in one step.
    if (rest[i] == '"') {
      end = rest.find('"', i + 1);
      if (end == std::string::npos) return l.Fail("drop: a quote is not closed");
      step.paths.push_back(rest.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      end = rest.find_first_of(" \t", i);
      if (end == std::string::npos) end = rest.size();
      step.paths.push_back(rest.substr(i, end - i));
      i = end;
    }
  }
  if (step.paths.empty()) return l.Fail("drop needs one or more paths");
  l.steps.push_back(step);
  return true;
}

bool ReadType(const ScriptReader&, ScriptLine& l) {
  // Empty text is accepted here and queues a step that types nothing.
  l.steps.push_back({ScriptStep::kType, {}, l.rest});
  return true;
}

bool ReadWait(const ScriptReader&, ScriptLine& l) {
  if (l.rest != "build" && l.rest != "chooser") return l.Fail("wait needs 'build' or 'chooser'");
  l.steps.push_back({l.rest == "build" ? ScriptStep::kWaitBuild : ScriptStep::kWaitChooser, {}, {}});
  return true;
}

bool ReadQuit(const ScriptReader&, ScriptLine& l) {
  l.steps.push_back({ScriptStep::kQuit, {}, {}});
  return true;
}

}  // namespace

// The single source for running, listing and suggesting commands, in the order the help shows
// them. The first flag of an entry marks a test-build command and the second one that may run
// before the boot; the example sits between the help and the flags.
const std::vector<ScriptCommand>& ScriptCommands() {
  static const std::vector<ScriptCommand> table = {
      {"frames", "N", "let N frames pass", "frames 30", false, false, ReadFrames},
      {"seconds", "S", "let S seconds of frames pass", "seconds 0.5", false, false, ReadFrames},
      {"tap", "NAME | X,Y", "press and release on an object, or on a world point", "tap 0,-200", false, false,
       ReadTap},
      {"drag", "NAME TO", "press on NAME, move in 8 steps to TO (an object or X,Y), release", "drag btn 1 -180,268",
       false, false, ReadDrag},
      {"press", "ACTION", "tap the shown button bound to ACTION as the scene writes it (\"GameMenu.Sizedeclare(121)\")",
       "press Dropone.Tapoption(1)", false, false, ReadPress},
      {"key", "back | tab | shift-tab | left | right | up | down | enter | space | plus | minus",
       "the back key; keyboard play: move the focus (or what the arrows move), tap the focused control (enter, "
       "space), zoom in or out (plus, minus)",
       "key shift-tab", false, false, ReadKey},
      {"pinch", "NAME | X,Y FACTOR", "two fingers pinching about a place: a FACTOR above 1 spreads them (closer)",
       "pinch 0,230 1.5", false, false, ReadZoom},
      {"wheel", "NAME | X,Y N", "the pointer on a place, the wheel turned N notches (away from the player: closer)",
       "wheel 0,230 -2", false, false, ReadZoom},
      {"call", "Class.Op[(N)]", "perform a bound operation directly, as a control would", "call Progressdata.Hintstart",
       false, false, ReadCall},
      {"pref", "KEY VALUE", "write a store key (before the first frame too)", "pref koins 500", false, true, ReadPref},
      {"ad", "close | fill MODE", "close the ad card if one shows; set the simulated fill (always, never, ratio:R)",
       "ad fill ratio:0.5", false, false, ReadAd},
      {"closead", "", "the same as 'ad close'", "closead", false, false, ReadAd},
      {"inspect", "CLASS", "print a controller's fields as JSON", "inspect GameMenu", false, false, ReadInspect},
      {"dump", "", "print the scene, store, objects, log, sounds, animations and ad calls as JSON", "dump", false,
       false, ReadDump},
      {"shot", "FILE", "save the next drawn frame as a PNG (where frames are drawn)", "shot board.png", false, false,
       ReadShot},
      {"quit", "", "end the run as the player's quit would", "quit", false, false, ReadQuit},
      {"drop", "PATH...", "drop files or folders on the window (a path with blanks in \"quotes\")",
       "drop \"holiday photos\" ada.jpg", false, false, ReadDrop},
      {"type", "TEXT", "type TEXT into the line the game asks for, replacing it, and confirm it", "type Our class",
       false, false, ReadType},
      {"wait", "build | chooser", "let frames pass until the pack being built or read is done, or the file chooser has closed",
       "wait build", false, false, ReadWait},
      {"pack", "export DIR FILE [study] | import FILE DIR [replace]",
       "write a pack folder as a zip (with its study file), or make a zip a pack folder; prints the result as JSON",
       "pack export no-such-pack no-such-pack.zip study", false, false, ReadPack},
      {"answer", "N", "drag the shown option carrying photo N's name onto that photo", "answer 2", true, false,
       ReadAnswer},
      {"wrong", "N", "drag a shown option with any other name onto photo N", "wrong 3", true, false, ReadAnswer},
      {"days", "N", "move the calendar N days on (study mode counts days by it)", "days 1.5", true, false, ReadDays},
  };
  return table;
}

std::string ScriptUsageLine(const ScriptCommand& c) {
  // The help in one column; a head too wide for its own has the help under it.
  constexpr size_t kColumn = 24;
  std::string head = std::string(c.name) + (*c.args ? std::string(" ") + c.args : "");
  // A head of exactly 24 characters would touch its help, so it already counts as too wide.
  // "frames N" has 8 and is padded with 16 blanks, while a wide head puts the help on the next
  // line behind 26, the same column.
  if (head.size() >= kColumn) return "  " + head + "\n" + std::string(2 + kColumn, ' ') + c.help;
  return "  " + head + std::string(kColumn - head.size(), ' ') + c.help;
}

std::string ScriptUsage(bool withTestBuild) {
  std::string s;
  for (const ScriptCommand& c : ScriptCommands())
    if (!c.testBuild || withTestBuild) s += ScriptUsageLine(c) + "\n";
  return s;
}

bool ScriptReader::BeforeBoot(const std::string& line) {
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  // Blank lines and comments need no scene. An unknown command gives false below, the same answer
  // as for a command that has to wait for the boot.
  if (cmd.empty() || cmd[0] == '#') return true;
  for (const ScriptCommand& c : ScriptCommands())
    if (cmd == c.name) return c.beforeBoot;
  return false;
}

const ScriptCommand* ScriptReader::Find(const std::string& name) const {
  // A set answers callback is what marks a test build. Without it, answer, wrong and days are
  // treated as unknown commands.
  for (const ScriptCommand& c : ScriptCommands())
    if (name == c.name && (!c.testBuild || answers)) return &c;
  return nullptr;
}

std::string ScriptReader::Suggest(const std::string& line) const {
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  if (cmd.empty() || cmd[0] == '#' || Find(cmd)) return "";
  // A slip of a letter or two in a short word, of up to two in a longer one.
  const size_t most = cmd.size() <= 4 ? 1 : 2;
  // One more than the allowed distance, so that the first command within reach counts as an
  // improvement.
  size_t best = most + 1;
  std::string near;
  for (const ScriptCommand& c : ScriptCommands()) {
    if (c.testBuild && !answers) continue;
    size_t d = Distance(cmd, c.name);
    // Equal distances are collected and a smaller one starts the list afresh. "drap" is one edit
    // from both drag and drop, so both are named, in table order.
    if (d > most || d > best) continue;
    if (d < best) near.clear();
    best = d;
    near += (near.empty() ? "" : ", ") + std::string(c.name);
  }
  if (!near.empty()) return "the nearest commands: " + near;
  return "fourfaces-sim --help lists the commands";
}

bool ScriptReader::Read(const std::string& raw, Engine& engine, std::vector<ScriptStep>& steps, std::ostream& out,
                        std::string& error) const {
  std::string text = Trim(raw);
  if (text.empty() || text[0] == '#') return true;
  std::istringstream in(text);
  std::string cmd;
  in >> cmd;
  const ScriptCommand* command = Find(cmd);
  if (!command) {
    error = "unknown command '" + cmd + "'";
    return false;
  }
  // The text was trimmed, so the command starts at 0 and its length marks where the rest begins.
  // The stream has moved past the command as well, which lets a handler use either form.
  std::string rest = Trim(text.substr(cmd.size()));
  ScriptLine line{cmd, rest, in, engine, steps, out, error};
  // A refused line leaves the step list as it was, because the handlers add steps only after their
  // last test has passed. A new handler should keep to that.
  return command->read(*this, line);
}

json DumpGame(Engine& engine) {
  json d;
  Scene* s = engine.Current();
  // Without a loaded scene the index is -1 and the object list stays empty; the other entries are
  // still filled from the engine.
  d["scene"] = s ? s->Index() : -1;
  d["time"] = engine.Time();
  d["frame"] = engine.FrameCount();
  json store = json::object();
  for (auto& [k, v] : engine.Prefs().Entries()) store[k] = v;
  d["store"] = store;
  json objects = json::object();
  if (s)
    for (const auto& o : s->Objects()) objects[o->Name()] = DescribeObject(*o);
  d["objects"] = objects;
  d["log"] = engine.GetLog().Take();
  json sounds = json::array();
  for (auto& e : engine.Audio().Take()) sounds.push_back(e.audible ? e.name : e.name + " (muted)");
  d["sounds"] = sounds;
  d["animations"] = engine.TakeAnimationEvents();
  d["ads"] = engine.Ads().TakeCalls();
  return d;
}

}  // namespace ff
