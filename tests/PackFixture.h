// A picture pack written by a test into a temporary folder: men and women, or
// one unsplit group, each picture a link to a real picture of the sample cast.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace ff::test {

class TestPack {
 public:
  TestPack() {
    char t[] = "/tmp/ffpack-XXXXXX";
    dir_ = mkdtemp(t);
  }
  ~TestPack() { std::filesystem::remove_all(dir_); }
  TestPack(const TestPack&) = delete;
  TestPack& operator=(const TestPack&) = delete;

  const std::string& Dir() const { return dir_; }

  // Names are "<pool> <i>"; `duplicate` renames entry 5 of every pool, and
  // `brokenImage` makes female picture 3 not a picture.
  void Split(int male, int female, const std::string& duplicate = "", bool brokenImage = false) {
    nlohmann::json m = Head();
    m["male"] = List("male", male, duplicate, brokenImage);
    m["female"] = List("female", female, duplicate, brokenImage);
    Finish(m);
  }
  void Unsplit(int everyone, const std::string& title = "") {
    nlohmann::json m = Head();
    m["name"] = "class";
    if (!title.empty()) m["title"] = title;
    m["everyone"] = List("everyone", everyone, "", false);
    Finish(m);
  }
  // The manifest as given, for shapes the helpers above do not make.
  void Raw(const nlohmann::json& manifest) { Finish(manifest); }
  nlohmann::json Entries(const std::string& pool, int n) { return List(pool, n, "", false); }

 private:
  static nlohmann::json Head() { return {{"format", "fourfaces-pack"}, {"version", 1}}; }

  static std::string Sample() {
    std::string pools = std::string(FF_SOURCE_DIR) + "/content/pools/";
    nlohmann::json m = nlohmann::json::parse(std::ifstream(pools + "manifest.json"));
    return pools + m["male"][0]["image"].get<std::string>();
  }

  nlohmann::json List(const std::string& pool, int n, const std::string& duplicate, bool brokenImage) {
    namespace fs = std::filesystem;
    static const std::string sample = Sample();
    nlohmann::json list = nlohmann::json::array();
    fs::create_directories(dir_ + "/" + pool);
    for (int i = 0; i < n; ++i) {
      std::string file = pool + "/" + std::to_string(i) + fs::path(sample).extension().string();
      std::string path = dir_ + "/" + file;
      if (brokenImage && i == 3 && pool == "female") {
        std::ofstream(path) << "not a picture";
      } else {
        std::error_code ec;
        fs::create_hard_link(sample, path, ec);
        if (ec) fs::copy_file(sample, path, fs::copy_options::overwrite_existing);
      }
      std::string name = pool + " " + std::to_string(i);
      if (!duplicate.empty() && i == 5) name = duplicate;
      list.push_back({{"name", name}, {"image", file}});
    }
    return list;
  }
  void Finish(const nlohmann::json& m) { std::ofstream(dir_ + "/manifest.json") << m.dump(); }

  std::string dir_;
};

}  // namespace ff::test
