#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace hopsa {

class CommandLine;

// The flags every executable shares.
struct AppOptions {
  static constexpr int kDefaultHeadlessFrames = 600;
  static constexpr double kDefaultFps = 60;
  static constexpr uint64_t kDefaultHeadlessSeed = 1;

  bool headless = false;
  std::optional<int> frames;
  std::optional<double> fps;
  std::optional<std::string> screenshot;
  std::optional<std::string> trace;
  std::optional<std::string> scene;
  std::optional<uint64_t> seed;
  std::optional<std::string> assets;
  std::optional<std::string> caFile;  // a CA to trust besides the system's (else HOPSA_CA_FILE)
  bool persist = false;
  int windowWidth = 1280, windowHeight = 720;  // --window WxH: the window, or the headless picture               // a headless run keeps the window's preference file and keyring

  // Frames to run; 0 means until the window closes.
  int FrameLimit() const { return frames ? *frames : (headless ? kDefaultHeadlessFrames : 0); }
  double Fps() const { return fps ? *fps : kDefaultFps; }

  // Registers --headless, --frames, --fps, --screenshot, --trace, --scene, --seed, --assets,
// --ca-file, --persist, --window.
  void AddTo(CommandLine& cl);
};

}  // namespace hopsa
