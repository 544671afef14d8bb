// Hands the core's draw list to the page, which paints it with Canvas 2D.
// The list goes over as flat arrays (one float record per command, the
// polyline points, the labels' bytes); a picture goes over as a small id, its
// file path only the first time it is drawn.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

namespace ff {
class DrawList;
}

namespace ff::web {

class WebCanvas {
 public:
  void Send(const DrawList& list);
  // Records of the last Send, for tests of the encoding.
  const std::vector<float>& Records() const { return records_; }

 private:
  int ImageId(const std::string* file);

  std::vector<float> records_;
  std::vector<float> points_;
  std::string text_;
  std::unordered_map<const std::string*, int> ids_;
  int nextId_ = 1;
  float canvasH_ = 0;  // as last told to the page
};

}  // namespace ff::web
