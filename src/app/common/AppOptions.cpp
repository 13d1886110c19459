#include "app/common/AppOptions.h"

#include "app/common/CommandLine.h"

namespace hopsa {

void AppOptions::AddTo(CommandLine& cl) {
  cl.Flag("headless", "run without a window on a manual clock (drawing offscreen, sound recorded)", headless);
  cl.Integer<int>("frames", "N", "stop after N frames (headless default 600; windowed runs until closed)", frames, 1,
                  100000000);
  cl.Number("fps", "F", "frame rate: the headless clock step, the windowed cap without vsync (default 60)", fps, 1,
            1000);
  cl.Text("screenshot", "FILE.png", "save the last frame as PNG", screenshot);
  cl.Text("trace", "FILE.jsonl", "write the event trace as JSON lines", trace);
  cl.Text("scene", "NAME", "scene to start in (default: the first of the build list)", scene);
  cl.Integer<uint64_t>("seed", "N", "random seed (headless default 1, windowed from the clock)", seed);
  cl.Text("assets", "DIR", "the asset folder (default: HOPSA_ASSETS, else assets beside the executable)", assets);
  cl.Text("ca-file", "FILE", "a CA certificate to trust besides the system's (default: HOPSA_CA_FILE)", caFile);
  cl.Flag("persist", "a headless run uses the preference file and keyring of the window", persist);
}

}  // namespace hopsa
