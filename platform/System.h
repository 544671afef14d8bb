// Calls out of the game to the system: open an address, the plain-text share
// sheet, quit, a short vibration. Backends implement them; the headless one
// only records. Vibration is optional: a backend without it leaves it empty.
// Announce says in words what the player would otherwise only see ("Right:
// Ada Selby", "Time's up"), for screen readers; a backend with no way to
// speak leaves it empty.
#pragma once
#include <string>

namespace ff {

class SystemCalls {
 public:
  virtual ~SystemCalls() = default;
  virtual void OpenUrl(const std::string& url) = 0;
  virtual void ShareText(const std::string& subject, const std::string& text,
                         const std::string& chooserTitle) = 0;
  virtual void Quit() = 0;
  virtual void Vibrate(int milliseconds) { (void)milliseconds; }
  virtual void Announce(const std::string& text) { (void)text; }
};

}  // namespace ff
