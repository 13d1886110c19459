#pragma once
#include <optional>
#include <string>

namespace hopsa {

// A picture by resource path ("Images/Characters/Tumbo/TumboRun1" ->
// assets/Images/Characters/Tumbo/TumboRun1.png). Its size is read from the
// file; backends load the pixels on first draw.
struct Sprite {
  std::string path;  // resource path without extension
  std::string name;  // last part of the path
  std::string file;  // full file path
  int width = 0, height = 0;
  int id = 0;        // stable per loaded file, for backend texture caches
};

// A sound by resource path ("Sounds/Click" -> assets/Sounds/Click.ogg, length
// from assets/Sounds/clips.json).
struct AudioClip {
  std::string path;
  std::string name;
  std::string file;
  float length = 0;  // seconds
  int id = 0;
};

// Resources loaded by path from the asset folder. Pointers stay valid for the
// whole run. A missing resource yields null (and a warning once).
class Resources {
 public:
  // The asset folder; the executable finds it at start (see app/common/AssetFolder.h).
  static void SetRoot(const std::string& folder);
  static const std::string& Root();
  static const Sprite* LoadSprite(const std::string& path);
  static const AudioClip* LoadClip(const std::string& path);
  static std::optional<std::string> LoadText(const std::string& pathWithExtension);
  static std::string FilePath(const std::string& pathWithExtension);
  // A clip without a file (tests, generated sounds); replaces one of the same path.
  static const AudioClip* RegisterClip(const std::string& path, float length);
  static const Sprite* SpriteById(int id);
  static const AudioClip* ClipById(int id);
};

}  // namespace hopsa
