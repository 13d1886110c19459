#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hopsa {

// One entry of the build list: a scene's name and the function that lays it out.
struct SceneEntry {
  std::string name;
  std::function<void()> build;
};

// Scenes by build index and name. A load requested during a frame happens at
// its end (step 12 of the frame list in engine/World.h); the new scene is
// built in builder order.
class SceneManager {
 public:
  static void SetBuildList(std::vector<SceneEntry> scenes);
  static int SceneCount();
  static int BuildIndexOf(const std::string& name);  // -1 when absent
  static std::string NameOf(int index);

  static void LoadScene(const std::string& name);
  static void LoadScene(int index);
  // Loads at once (start-up, tests); same effect as a load at the end of a frame.
  static void LoadSceneNow(const std::string& name);
  static void LoadSceneNow(int index);

  static bool HasPendingLoad();
  static std::optional<int> PendingIndex();
  static void ProcessPendingLoad();

  static const std::string& ActiveSceneName();
  static int ActiveSceneIndex();

  using Loaded = std::function<void(const std::string& name, int index)>;
  static int AddSceneLoaded(Loaded callback);
  static void RemoveSceneLoaded(int id);

  static void Reset();
};

}  // namespace hopsa
