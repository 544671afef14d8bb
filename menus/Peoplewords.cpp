#include "menus/Peoplewords.h"

#include <regex>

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

// The builder's words for what is wrong, in the player's.
std::string Plain(const std::string& what) {
  static const std::regex tooFew(R"(^has (\d+) photos?; a pack needs at least (\d+) faces.*)");
  std::smatch m;
  if (std::regex_match(what, m, tooFew))
    return m[1].str() + (m[1].str() == "1" ? " photo" : " photos") + " chosen; a pack needs at least " + m[2].str() +
           " people";
  if (StartsWith(what, "skipped: not a ")) return "left out: it is not a photo (only JPEG and PNG photos are used)";
  if (StartsWith(what, "skipped: a folder")) return "left out: a folder inside a folder";
  std::string s = what;
  // Details in brackets are the decoder's, for the log.
  static const std::regex detail(R"( \((libjpeg|libpng|the file|this browser|errno|[A-Z][A-Za-z]+Error)[^)]*\))");
  s = std::regex_replace(s, detail, "");
  static const std::regex kind(R"(the (JPEG|PNG|picture) is)");
  s = std::regex_replace(s, kind, "the photo is");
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

bool CameraName(const std::string& name) {
  static const std::regex camera(
      R"(^(img|pxl|dsc[nf]?|dcim|sam|cimg|gopr|dji|mvimg|pano|wp|pict?|photo|image|foto|picture)[ _-]?[0-9].*)",
      std::regex::icase);
  static const std::regex shot(R"(^(screenshot|screen shot|bildschirmfoto|capture|whatsapp image|signal-)([ _-].*)?$)",
                               std::regex::icase);
  static const std::regex digits(R"(^[0-9 _.,:()+-]*[0-9][0-9 _.,:()+-]*$)");
  return std::regex_match(name, camera) || std::regex_match(name, shot) || std::regex_match(name, digits);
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
