/*
 * Turns resource paths into picture and sound records and answers repeated requests from a cache.
 * A load first asks the path map, then checks the path, probes the file and appends a record,
 * whose address goes into the map; a failed probe is stored as null, so the disk is not tried
 * again. Records are never removed, which keeps pointers and ids valid. SetRoot with a different
 * folder drops the answers that came from files.
 */
#include "engine/Resources.h"
#include "engine/JsonText.h"

#include "engine/FileText.h"

#include <cstdio>
#include <deque>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/Log.h"

namespace hopsa {
namespace {
struct ResState {
  std::string root;
  std::deque<Sprite> sprites;  // deque: pointers stay valid
  std::deque<AudioClip> clips;
  std::unordered_map<std::string, const Sprite*> spriteByPath;
  std::unordered_map<std::string, const AudioClip*> clipByPath;
  std::unordered_set<std::string> missing;
  bool clipTableLoaded = false;
  std::unordered_map<std::string, float> clipLengths;
};
ResState& R() {
  static ResState s;
  return s;
}

std::string LastPart(const std::string& path) {
  auto p = path.find_last_of('/');
  return p == std::string::npos ? path : path.substr(p + 1);
}

// A path from game data must stay inside the asset folder.
bool SafePath(const std::string& path) {
  // The test is on the text alone: two dots in a row are refused even inside a name, as in a..b.
  if (path.empty() || path[0] == '/') return false;
  if (path.find("..") != std::string::npos) return false;
  if (path.find('\\') != std::string::npos) return false;
  return true;
}


bool Readable(const std::string& file) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

void WarnMissing(const std::string& what) {
  // insert reports true only for a new entry, which limits the warning to one per path until
  // SetRoot clears the set.
  if (R().missing.insert(what).second) Log::Warning("Resource not found: " + what);
}

bool ReadPngSize(const std::string& file, int& w, int& h) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return false;
  unsigned char b[24];
  const size_t got = std::fread(b, 1, 24, in);
  std::fclose(in);
  if (got != 24) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  for (int i = 0; i < 8; ++i)
    if (b[i] != sig[i]) return false;
  // After the 8-byte signature come the header chunk's length and type, 4 bytes each, then width
  // and height, high byte first: 0, 0, 1, 0 gives 256.
  w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
  h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
  return w > 0 && h > 0;
}

void LoadClipTable() {
  auto& s = R();
  if (s.clipTableLoaded) return;
  // Set before reading, so a missing or broken table is not tried again for each clip; SetRoot
  // clears it.
  s.clipTableLoaded = true;
  auto text = Resources::LoadText("Sounds/clips.json");
  if (!text) return;
  try {
    auto j = hopsa::ParseJson(*text);
    // Keys must equal the path given to LoadClip; an entry without a numeric length is passed over
    // and its clip keeps length 0.
    for (auto& [k, v] : j.items())
      if (v.is_object() && v.contains("length") && v["length"].is_number())
        s.clipLengths[k] = v["length"].get<float>();
  } catch (const std::exception& e) {
    Log::Error(std::string("Sounds/clips.json is not valid JSON: ") + e.what());
  }
}
}  // namespace

void Resources::SetRoot(const std::string& folder) {
  auto& s = R();
  if (folder != s.root) {
    // Pictures and sounds found (or missed) under the old folder say nothing
    // about the new one: they are looked up again. Pointers handed out stay
    // valid; clips registered without a file stay.
    s.spriteByPath.clear();
    std::erase_if(s.clipByPath, [](const auto& entry) { return !entry.second || !entry.second->file.empty(); });
  }
  s.root = folder;
  // Reset even when the folder is unchanged: clips loaded later read the table afresh, while
  // cached ones keep their length.
  s.clipTableLoaded = false;
  s.clipLengths.clear();
  s.missing.clear();
}
const std::string& Resources::Root() { return R().root; }

std::string Resources::FilePath(const std::string& p) { return R().root + "/" + p; }

std::optional<std::string> Resources::LoadText(const std::string& path) {
  if (!SafePath(path)) {
    Log::Warning("Refused resource path: " + path);
    return std::nullopt;
  }
  return ReadWholeFile(FilePath(path));
}

const Sprite* Resources::LoadSprite(const std::string& path) {
  auto& s = R();
  if (auto it = s.spriteByPath.find(path); it != s.spriteByPath.end()) return it->second;
  if (!SafePath(path)) {
    WarnMissing(path);
    return nullptr;
  }
  Sprite sp;
  sp.path = path;
  sp.name = LastPart(path);
  sp.file = FilePath(path + ".png");
  if (!ReadPngSize(sp.file, sp.width, sp.height)) {
    WarnMissing(path);
    s.spriteByPath[path] = nullptr;
    return nullptr;
  }
  // Taken before the push, so ids count from 1 and id - 1 is the index SpriteById uses; 0 is left
  // for a record without one.
  sp.id = static_cast<int>(s.sprites.size()) + 1;
  s.sprites.push_back(sp);
  const Sprite* ptr = &s.sprites.back();
  s.spriteByPath[path] = ptr;
  return ptr;
}

const AudioClip* Resources::LoadClip(const std::string& path) {
  auto& s = R();
  if (auto it = s.clipByPath.find(path); it != s.clipByPath.end()) return it->second;
  LoadClipTable();
  AudioClip c;
  c.path = path;
  c.name = LastPart(path);
  for (const char* ext : {".ogg", ".wav"}) {
    std::string f = FilePath(path + ext);
    // A refused path leaves the file empty and so ends in the same cached miss as an absent file.
    // The .ogg wins when both exist.
    if (SafePath(path) && Readable(f)) {
      c.file = f;
      break;
    }
  }
  if (c.file.empty()) {
    WarnMissing(path);
    s.clipByPath[path] = nullptr;
    return nullptr;
  }
  if (auto it = s.clipLengths.find(path); it != s.clipLengths.end()) c.length = it->second;
  c.id = static_cast<int>(s.clips.size()) + 1;
  s.clips.push_back(c);
  const AudioClip* ptr = &s.clips.back();
  s.clipByPath[path] = ptr;
  return ptr;
}

const AudioClip* Resources::RegisterClip(const std::string& path, float length) {
  auto& s = R();
  if (auto it = s.clipByPath.find(path); it != s.clipByPath.end() && it->second) {
    // Changed in place, so holders of the pointer see the new length and the id stays. A cached
    // miss is null and falls through to a new record.
    const_cast<AudioClip*>(it->second)->length = length;
    return it->second;
  }
  AudioClip c;
  c.path = path;
  c.name = LastPart(path);
  c.length = length;
  c.id = static_cast<int>(s.clips.size()) + 1;
  s.clips.push_back(c);
  const AudioClip* ptr = &s.clips.back();
  s.clipByPath[path] = ptr;
  return ptr;
}

const Sprite* Resources::SpriteById(int id) {
  auto& s = R();
  return id >= 1 && id <= static_cast<int>(s.sprites.size()) ? &s.sprites[id - 1] : nullptr;
}
const AudioClip* Resources::ClipById(int id) {
  auto& s = R();
  return id >= 1 && id <= static_cast<int>(s.clips.size()) ? &s.clips[id - 1] : nullptr;
}

}  // namespace hopsa
