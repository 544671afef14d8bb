#include "menus/Peoplewords.h"

#include <cctype>
#include <initializer_list>

namespace ff {

namespace {

bool StartsWith(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

// The file a problem is about, as the player picked it: its name alone.
std::string FileName(const std::string& where) {
  if (where.empty() || where.back() == '/') return "";
  size_t slash = where.rfind('/');
  return slash == std::string::npos ? where : where.substr(slash + 1);
}

std::string Capital(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits at `at`, moving `at` past them; empty when none are there.
std::string Digits(const std::string& s, size_t& at) {
  size_t from = at;
  while (at < s.size() && IsDigit(s[at])) ++at;
  return s.substr(from, at - from);
}

// Every " (...)" that starts with one of `heads` taken out: details that
// are the decoder's, for the log.
std::string WithoutDetails(std::string s) {
  static const char* heads[] = {"libjpeg", "libpng", "the file", "this browser", "errno"};
  for (size_t at = s.find(" ("); at != std::string::npos; at = s.find(" (", at + 1)) {
    size_t end = s.find(')', at);
    if (end == std::string::npos) break;
    std::string inside = s.substr(at + 2, end - at - 2);
    bool detail = false;
    for (const char* h : heads) detail = detail || inside.rfind(h, 0) == 0;
    // "SomethingError: ...", as a browser names its failures.
    size_t word = inside.find_first_of(" :");
    std::string first = inside.substr(0, word);
    detail = detail || (first.size() > 5 && std::isupper(static_cast<unsigned char>(first[0])) &&
                        first.compare(first.size() - 5, 5, "Error") == 0);
    if (!detail) continue;
    s.erase(at, end - at + 1);
    if (at > 0) --at;
  }
  return s;
}

// The builder's words for what is wrong, in the player's.
std::string Plain(const std::string& what) {
  // "has 3 photos; a pack needs at least 6 faces ..."
  if (StartsWith(what, "has ")) {
    size_t at = 4;
    std::string have = Digits(what, at), need;
    if (!have.empty()) {
      std::string rest = what.substr(at);
      const std::string mid = "; a pack needs at least ";
      size_t m = rest.find(mid);
      if ((StartsWith(rest, " photo;") || StartsWith(rest, " photos;")) && m != std::string::npos) {
        size_t n = m + mid.size();
        need = Digits(rest, n);
        if (!need.empty() && rest.compare(n, 6, " faces") == 0)
          return have + (have == "1" ? " photo" : " photos") + " chosen; a pack needs at least " + need + " people";
      }
    }
  }
  if (StartsWith(what, "skipped: not a ")) return "left out: it is not a photo (only JPEG and PNG photos are used)";
  if (StartsWith(what, "skipped: a folder")) return "left out: a folder inside a folder";
  std::string s = WithoutDetails(what);
  for (const char* kind : {"the JPEG is", "the PNG is", "the picture is"})
    for (size_t at = s.find(kind); at != std::string::npos; at = s.find(kind, at + 1))
      s.replace(at, std::string(kind).size(), "the photo is");
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string PlainProblem(const std::string& line) {
  std::string rest;
  if (StartsWith(line, "error: ")) rest = line.substr(7);
  else if (StartsWith(line, "warning: ")) rest = line.substr(9);
  else return "";  // the builder's summary lines ("2 problems; nothing was written", "pack written: ...")
  size_t colon = rest.find(": ");
  if (colon == std::string::npos) return Capital(Plain(rest));
  std::string where = rest.substr(0, colon), what = rest.substr(colon + 2);
  // A path of the device: the pack could not be written where it is kept.
  if (StartsWith(where, "/") || (where.size() > 1 && where[1] == ':'))
    return "The pack could not be written on this device";
  std::string file = FileName(where);
  if (StartsWith(where, "names.csv")) file = where;
  std::string said = Plain(what);
  return file.empty() ? Capital(said) : file + ": " + said;
}

std::string TooFewPhotos(int have, int need) {
  const int more = need - have;
  return std::to_string(have) + (have == 1 ? " photo" : " photos") + " chosen; a pack needs at least " +
         std::to_string(need) + " people. Add photos to choose " + std::to_string(more) + " more";
}

bool CameraName(const std::string& name) {
  std::string low = Lower(name);
  // A camera's prefix, then perhaps one separator, then a digit.
  for (const char* head : {"img", "pxl", "dscn", "dscf", "dsc", "dcim", "sam", "cimg", "gopr", "dji", "mvimg", "pano",
                           "wp", "pict", "pic", "photo", "image", "foto", "picture"}) {
    std::string h = head;
    if (low.rfind(h, 0) != 0) continue;
    size_t at = h.size();
    if (at < low.size() && (low[at] == ' ' || low[at] == '_' || low[at] == '-')) ++at;
    if (at < low.size() && IsDigit(low[at])) return true;
  }
  // A screenshot's name, alone or followed by a separator.
  for (const char* head : {"screenshot", "screen shot", "bildschirmfoto", "capture", "whatsapp image", "signal-"}) {
    std::string h = head;
    if (low.rfind(h, 0) != 0) continue;
    if (low.size() == h.size() || h.back() == '-' || low[h.size()] == ' ' || low[h.size()] == '_' ||
        low[h.size()] == '-')
      return true;
  }
  // Digits and signs only: a date and time, a counter.
  bool digit = false;
  for (char c : low) {
    if (IsDigit(c)) digit = true;
    else if (std::string(" _.,:()+-").find(c) == std::string::npos) return false;
  }
  return digit;
}

std::vector<std::string> PlainProblems(const std::vector<std::string>& report) {
  std::vector<std::string> out;
  for (const std::string& line : report) {
    std::string plain = PlainProblem(line);
    if (plain.empty()) continue;
    bool seen = false;
    for (const std::string& o : out) seen = seen || o == plain;
    if (!seen) out.push_back(plain);
  }
  return out;
}

}  // namespace ff
