// Writes the page's painter (js/draw.js) as the page runs it: every name of
// the draw record it uses (REC.field, KIND.kind, FLAG.flag: DrawRecord.h)
// replaced by its number, so that the shipped script reads the record
// exactly where WebCanvas wrote it and carries no table of its own. The web
// build runs it (gen/draw_script.cpp); the tests run it on the source.
#pragma once
#include <iterator>
#include <string>
#include <string_view>

#include "platform/web/DrawRecord.h"

namespace ff::web {

// The script with the names replaced; false with `error` naming the first
// name the record does not have (and its line), and `out` then unset.
inline bool WriteDrawScript(std::string_view source, std::string& out, std::string& error) {
  struct Table {
    std::string_view prefix;
    const DrawName* begin;
    const DrawName* end;
    const char* what;
  };
  static constexpr Table tables[] = {
      {"REC.", std::begin(kDrawFields), std::end(kDrawFields), "field"},
      {"KIND.", std::begin(kDrawKinds), std::end(kDrawKinds), "kind"},
      {"FLAG.", std::begin(kDrawFlags), std::end(kDrawFlags), "flag"},
  };
  auto word = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'; };
  std::string result;
  result.reserve(source.size());
  int line = 1;
  for (size_t i = 0; i < source.size();) {
    const Table* table = nullptr;
    if (i == 0 || (!word(source[i - 1]) && source[i - 1] != '.'))
      for (const Table& t : tables)
        if (source.substr(i, t.prefix.size()) == t.prefix) table = &t;
    if (!table) {
      if (source[i] == '\n') ++line;
      result += source[i++];
      continue;
    }
    size_t from = i + table->prefix.size(), to = from;
    while (to < source.size() && word(source[to])) ++to;
    std::string_view name = source.substr(from, to - from);
    const DrawName* found = nullptr;
    for (const DrawName* n = table->begin; n != table->end; ++n)
      if (n->name == name) found = n;
    if (!found) {
      error = "line " + std::to_string(line) + ": " + std::string(table->prefix) + std::string(name) +
              ": the draw record has no " + table->what + " '" + std::string(name) + "'";
      return false;
    }
    result += std::to_string(found->value);
    i = to;
  }
  out = std::move(result);
  return true;
}

}  // namespace ff::web
