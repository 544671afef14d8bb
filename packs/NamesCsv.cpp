/*
 * Reads names.csv into rows and problems, so that one bad record does not hide the others.
 * ParseNamesCsv calls ReadRecord until the text is used up; pos and line are shared by reference
 * and move on even when a record fails. Each row or problem carries the line its record started
 * on.
 */
#include "packs/NamesCsv.h"

#include <algorithm>
#include <cctype>

namespace ff::pack {

namespace {

std::string TrimSpaces(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Reads one record starting at pos; returns false with `error` set when the
// record is malformed (pos then skips to the next line).
bool ReadRecord(const std::string& t, size_t& pos, int& line, std::vector<std::string>& fields,
                std::string& error) {
  fields.clear();
  std::string field;
  bool quoted = false, wasQuoted = false, afterQuote = false;
  auto endField = [&] {
    // Spaces inside quotes are kept; only unquoted fields are trimmed.
    fields.push_back(wasQuoted ? field : TrimSpaces(field));
    field.clear();
    wasQuoted = afterQuote = false;
  };
  while (pos < t.size()) {
    char c = t[pos++];
    if (quoted) {
      if (c == '"') {
        // A doubled quote inside a quoted field stands for one: "Ann ""Bee""" reads as Ann "Bee".
        if (pos < t.size() && t[pos] == '"') {
          field += '"';
          ++pos;
        } else {
          quoted = false;
          afterQuote = true;
        }
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    if (c == ',') {
      endField();
    } else if (c == '\n' || c == '\r') {
      // CRLF is one line end, and a CR alone is one too.
      if (c == '\r' && pos < t.size() && t[pos] == '\n') ++pos;
      ++line;
      endField();
      return true;
    } else if (c == '"' && !wasQuoted && TrimSpaces(field).empty()) {
      // Drops the spaces before an opening quote. A quote after other text does not come here and
      // stays an ordinary character.
      field.clear();
      quoted = wasQuoted = true;
    } else if (afterQuote) {
      if (c == ' ' || c == '\t') continue;
      error = "text after a closing quote";
      while (pos < t.size() && t[pos] != '\n') ++pos;
      if (pos < t.size()) ++pos, ++line;
      return false;
    } else {
      field += c;
    }
  }
  if (quoted) {
    error = "a quote is never closed";
    return false;
  }
  // The last record may lack a line end.
  endField();
  return true;
}

}  // namespace

NamesCsv ParseNamesCsv(const std::string& text) {
  NamesCsv out;
  // With the byte-order mark left in, the first field would not equal "file" and the header would
  // become a row.
  size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  int line = 1;
  bool first = true;
  std::vector<std::string> fields;
  while (pos < text.size()) {
    int start = line;
    std::string error;
    if (!ReadRecord(text, pos, line, fields, error)) {
      out.problems.push_back({start, error});
      first = false;
      continue;
    }
    // Leaves first set, so a header may follow blank lines.
    if (fields.size() == 1 && fields[0].empty()) continue;  // blank line
    bool header = first && fields.size() == 2 && Lower(fields[0]) == "file" && Lower(fields[1]) == "name";
    first = false;
    if (header) continue;
    if (fields.size() != 2) {
      out.problems.push_back({start, "expected 2 fields (file,name), found " + std::to_string(fields.size()) +
                                         "; quote a name that contains a comma"});
      continue;
    }
    out.rows.push_back({start, fields[0], fields[1]});
  }
  return out;
}

}  // namespace ff::pack
