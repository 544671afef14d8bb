#include "packs/PackMakerThread.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "packs/JpegWrite.h"
#include "packs/Pack.h"
#include "packs/PackArchive.h"
#include "packs/PackBuild.h"

namespace ff {


PackMakerThread::~PackMakerThread() {
  if (worker_.joinable()) worker_.join();
}

bool PackMakerThread::Run(std::function<Result()> job, std::string& why) {
  if (!Begin(why)) return false;
  if (worker_.joinable()) worker_.join();
  done_ = 0;
  total_ = 0;
  worker_ = std::thread([this, job = std::move(job)] { Finish(job()); });
  return true;
}

bool PackMakerThread::Start(const std::string& source, const std::string& out, std::string& why) {
  return Run(
      [this, source, out] {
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
        return Ended(code == pack::kOk, report.str(), out);
      },
      why);
}

bool PackMakerThread::StartImport(const std::string& zip, const std::string& out, std::string& why) {
  return Run(
      [this, zip, out] {
        PackArchive::Importer job(zip, out, false, NativeInflater());
        while (job.Step()) {
          total_ = static_cast<int>(job.Total() >> 20);
          done_ = static_cast<int>(job.Done() >> 20);
        }
        return Imported(job.Outcome());
      },
      why);
}

PackMaker::Progress PackMakerThread::Poll() { return {Running(), done_.load(), total_.load()}; }

bool PackMakerThread::Reframe(const std::string& photo, int x, int y, int w, int h, const std::string& out,
                              std::string& why) {
  if (Running()) {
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
  Reframed(error);
  return true;
}

}  // namespace ff
