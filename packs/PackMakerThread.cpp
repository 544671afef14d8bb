#include "packs/PackMakerThread.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "packs/JpegWrite.h"
#include "packs/Pack.h"
#include "packs/PackBuild.h"

namespace ff {


PackMakerThread::~PackMakerThread() {
  if (worker_.joinable()) worker_.join();
}

bool PackMakerThread::Start(const std::string& source, const std::string& out, std::string& why) {
  if (running_) {
    why = "a pack is being built already";
    return false;
  }
  if (worker_.joinable()) worker_.join();
  {
    std::lock_guard<std::mutex> hold(lock_);
    finished_ = false;
    result_ = {};
  }
  done_ = 0;
  total_ = 0;
  running_ = true;
  worker_ = std::thread([this, source, out] {
    pack::Options o;
    o.src = source;
    o.out = out;
    o.onProgress = [this](size_t done, size_t total) {
      total_ = static_cast<int>(total);
      done_ = static_cast<int>(done);
    };
    std::ostringstream report;
    int code = pack::kWriteFailed;
    try {
      code = pack::BuildPack(o, report);
    } catch (const std::exception& e) {
      report << "error: " << e.what() << "; nothing was written\n";
    }
    Result r = Ended(code == pack::kOk, report.str(), out);
    std::lock_guard<std::mutex> hold(lock_);
    result_ = std::move(r);
    finished_ = true;
    running_ = false;
  });
  return true;
}

PackMaker::Progress PackMakerThread::Poll() { return {running_.load(), done_.load(), total_.load()}; }

bool PackMakerThread::Take(Result& result) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!finished_) return false;
  finished_ = false;
  result = std::move(result_);
  result_ = {};
  return true;
}

bool PackMakerThread::Reframe(const std::string& photo, int x, int y, int w, int h, const std::string& out,
                              std::string& why) {
  if (running_) {
    why = "a pack is being built";
    return false;
  }
  pack::Decoded d = pack::DecodePhoto(photo, pack::kQuarterW, pack::kQuarterH);
  std::string error;
  std::vector<uint8_t> bytes = pack::FramedPicture(
      d, {x, y, w, h}, [](const pack::Pixels& px, std::string* e) { return pack::EncodeJpeg(px, pack::kJpegQuality, e); },
      &error);
  if (error.empty()) {
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) error = "the picture cannot be written";
  }
  reframeProblem_ = error;
  reframed_ = true;
  return true;
}

bool PackMakerThread::TakeReframed(std::string& problem) {
  if (!reframed_) return false;
  reframed_ = false;
  problem = std::exchange(reframeProblem_, {});
  return true;
}

}  // namespace ff
