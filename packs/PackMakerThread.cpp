/*
 * Runs a build or an import as one job on a worker thread, while the game's thread polls two
 * atomic counters and takes the result once the job has handed it to Finish. A reframe skips the
 * worker and is done before its call returns.
 */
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
  // Destroying a std::thread that is still joinable ends the program.
  if (worker_.joinable()) worker_.join();
}

bool PackMakerThread::Run(std::function<Result()> job, std::string& why) {
  if (!Begin(why)) return false;
  // The last job has finished, or Begin would have refused, but its thread stays joinable until
  // joined, and assigning over a joinable thread ends the program.
  if (worker_.joinable()) worker_.join();
  // Reset before the thread starts, so a poll does not show the last job's counts.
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
        o.keepSources = true;  // a face made here can be framed again
        o.onProgress = [this](size_t done, size_t total) {
          total_ = static_cast<int>(total);
          done_ = static_cast<int>(done);
        };
        std::ostringstream report;
        // Stays a failure if BuildPack throws. The exception is caught here because one leaving
        // the thread's function would end the program.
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

bool PackMakerThread::Reframe(const Framing& job, std::string& why) {
  if (Running()) {
    why = "a pack is being built";
    return false;
  }
  pack::Decoded d = pack::DecodePhoto(job.photo, pack::kQuarterW, pack::kQuarterH, manifest::kSourceSide);
  Framed done;
  pack::Crop shown;
  done.problem = pack::MakeFramed(
      std::move(d), {job.frame[0], job.frame[1], job.frame[2], job.frame[3]}, job.fullW, job.fullH, job.out,
      job.source, [](const pack::Pixels& px, std::string* e) { return pack::EncodeJpeg(px, pack::kJpegQuality, e); },
      done.size, shown);
  done.frame[0] = shown.x, done.frame[1] = shown.y, done.frame[2] = shown.w, done.frame[3] = shown.h;
  Reframed(std::move(done));
  return true;
}

}  // namespace ff
