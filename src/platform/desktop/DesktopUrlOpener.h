#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

#include "engine/Services.h"

namespace hopsa {

// Opens web addresses in the user's browser with xdg-open. Only http and
// https addresses are passed on, as one argv entry (no shell ever sees
// them); anything else is refused with a warning. The opener does not wait
// for the program; finished children are collected on later calls.
class DesktopUrlOpener : public IUrlOpener {
 public:
  // `program` is looked up on PATH; tests pass a stand-in for xdg-open.
  explicit DesktopUrlOpener(std::string program = "xdg-open");
  ~DesktopUrlOpener() override;
  DesktopUrlOpener(const DesktopUrlOpener&) = delete;
  DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

  void Open(const std::string& url) override;

  // An absolute http or https address with a host and no control characters or spaces.
  static bool IsWebAddress(const std::string& url);

  // Blocks until every started program has ended; for tests.
  void WaitForChildren();

 private:
  void ReapFinished();

  std::string program_;
  std::vector<pid_t> children_;
};

}  // namespace hopsa
