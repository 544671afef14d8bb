// Calls out of the game to the system: open an address, the plain-text share
// sheet, quit. Backends implement them; the headless one only records.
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
};

}  // namespace ff
