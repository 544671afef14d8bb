// names.csv: one "file,name" record a line, in the comma-separated form that
// spreadsheets save (quoted fields, doubled quotes, CRLF, a byte-order mark).
#pragma once
#include <string>
#include <vector>

namespace ff::pack {

struct CsvName {
  int line = 0;       // where the record starts, from 1
  std::string file;   // as written: "male/x.jpg" or "x.jpg"
  std::string name;
};

struct CsvProblem {
  int line = 0;
  std::string what;
};

struct NamesCsv {
  std::vector<CsvName> rows;
  std::vector<CsvProblem> problems;
};

// A first record "file,name" (any case) is a header and skipped; blank lines
// are skipped; spaces around an unquoted field are dropped.
NamesCsv ParseNamesCsv(const std::string& text);

}  // namespace ff::pack
