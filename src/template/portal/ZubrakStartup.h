#pragma once
#include <string>

#include "engine/Component.h"

namespace hopsa {

// In the start-up scene (build index 0): tells the page the game is ready,
// and takes the page's mute message until the bootstrap exists.
class ZubrakStartup : public Component {
 public:
  void Awake() override;
  void SoundMute(const std::string& value);

 private:
  static void Trace(const std::string& message);
  int scene = -1;                         // the scene active at creation
  static constexpr bool verbose = false;  // fixed at build time
};

}  // namespace hopsa
