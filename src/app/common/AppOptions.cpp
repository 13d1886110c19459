/*
 * Binds the shared command-line flags to the fields of an AppOptions. AddTo only registers them;
 * the fields are written later, when the CommandLine parses its arguments. The registered parsers
 * hold references to this object, so it must stay alive and in place until parsing is done.
 */
#include "app/common/AppOptions.h"

#include "app/common/CommandLine.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace hopsa {

void AppOptions::AddTo(CommandLine& cl) {
  cl.Flag("headless", "run without a window on a manual clock (drawing offscreen, sound recorded)", headless);
  // The minimum of 1 refuses --frames 0, because FrameLimit() returns 0 to mean no limit.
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
  cl.Flag("persist", "headless only: use the preference file and keyring of the window", persist);
  cl.Option("window", "WxH", "the window's size, or the headless picture's (default 1280x720; e.g. 1024x768, 720x1560)",
            [this](std::string_view v) -> std::string {
              int w = 0, h = 0;
              char x = 0, rest = 0;
              const std::string text(v);
              // Exactly three conversions must succeed: "1024x768" gives 3, "1024x" gives 2, and
              // "1024x768p" gives 4 because the last %c catches trailing text.
              if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 64 || h < 64 ||
                  w > 8192 || h > 8192)
                return "--window needs WxH with each side from 64 to 8192 pixels, e.g. 1024x768 (got \"" + text + "\")";
              // Stored only after every check, so a refused value leaves the earlier size.
              windowWidth = w;
              windowHeight = h;
              return {};
            });
}

}  // namespace hopsa
