#include "platform/io/FolderSwap.h"

#include <system_error>

namespace ff::io {

namespace fs = std::filesystem;

std::string SetAside(const fs::path& folder, const std::string& base, TempClaim& claim, std::string& why) {
  std::string old = claim.TakeFree(base, why);
  if (old.empty()) return "";
  std::error_code ec;
  fs::rename(folder, old, ec);
  if (ec) {
    claim.Release();
    why = ec.message();
    return "";
  }
  return old;
}

Swap SwapFolder(const fs::path& fresh, const fs::path& target, const std::string& asideBase, const SwapSteps& steps) {
  Swap out;
  TempClaim aside;
  std::string why;
  const std::string old = SetAside(target, asideBase, aside, why);
  if (old.empty()) {
    // A claim taken and let go again: only the move failed.
    out.step = aside.Path().empty() ? Swap::kNotClaimed : Swap::kNotAside;
    out.why = why;
    return out;
  }
  // Back into place; when even that fails, the old folder is the user's
  // still and stays aside, unclaimed, so no sweep ever removes it.
  auto back = [&](Swap::Step step, std::string why) {
    out.step = step;
    out.why = std::move(why);
    std::error_code ec;
    fs::rename(old, target, ec);
    if (ec) out.kept = old;
    aside.Release();
    return out;
  };
  if (steps.aside)
    if (std::string why = steps.aside(old); !why.empty()) return back(Swap::kStopped, why);
  std::error_code ec;
  fs::rename(fresh, target, ec);
  if (ec) {
    if (steps.undo) steps.undo(old);
    return back(Swap::kNotIn, ec.message());
  }
  if (steps.remove) {
    out.why = steps.remove(old);
  } else {
    fs::remove_all(old, ec);
    if (ec) out.why = ec.message();
  }
  if (!out.why.empty()) out.kept = old;
  aside.Release();
  return out;
}

}  // namespace ff::io
