// What the portal keeps, in SQLite: applications, users, sessions, saved-state
// slots, rankings and counters. The schema is created and migrated here; every
// statement binds its values. All methods may be called from any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Sqlite.h"

namespace hopsa::portalsim {

struct Application {
  std::string uuid;  // normalised: lower case, no braces
  std::string name = "Application";
  std::string version = "1.0.0";
  bool saveStateEnabled = true;
  bool saveScoreEnabled = true;
  int32_t maxSlots = 10;
  std::string urnServiceUrl;
  std::string appUrnPath;
};

struct User {
  int64_t id = 0;
  std::string name;
  std::string passwordHash;
  std::string gender;
};

struct Session {
  std::string appUuid;
  int32_t ticket = 0;
  std::optional<int64_t> userId;  // the user logged in on the token
  int64_t createdMs = 0;
};

struct SlotInfo {
  int32_t slot = 0;
  std::string metadata;
};

struct NamedState {
  std::string name;
  std::string state;
};

struct RankEntry {
  int32_t board = 0;
  int32_t rank = 0;
  std::string nick;
  int32_t score = 0;
};

// "{ABCDEF01-...}" -> "abcdef01-..."; absent when the text is not an
// 8-4-4-4-12 group of hexadecimal digits (braces optional).
std::optional<std::string> NormaliseUuid(std::string_view text);

class PortalStore {
 public:
  // Opens (or creates) the database and brings its schema up to date.
  explicit PortalStore(const std::string& path);

  int SchemaVersion();

  void PutApplication(const Application& app);
  std::optional<Application> FindApplication(const std::string& uuid);
  std::vector<Application> Applications();

  // Creates the user or replaces its password hash.
  void PutUser(const std::string& name, const std::string& passwordHash);
  std::optional<User> FindUser(const std::string& name);
  std::optional<User> FindUserById(int64_t id);
  std::vector<User> Users();

  // Sessions are kept by a hash of their token, never by the token itself.
  void CreateSession(const std::string& tokenHash, const std::string& appUuid, int32_t ticket,
                     int64_t nowMs);
  // The session if it is alive (not killed, idle no longer than idleMs when
  // idleMs > 0); marks it used at nowMs (to the second). An idle-expired
  // session is removed.
  std::optional<Session> UseSession(const std::string& tokenHash, int64_t nowMs, int64_t idleMs);
  // Ends a live session; false when there was none to end.
  bool KillSession(const std::string& tokenHash, int64_t nowMs, int64_t idleMs);
  void BindUser(const std::string& tokenHash, int64_t userId);
  // Removes sessions idle for longer than idleMs (they read as dead anyway).
  void PurgeIdleSessions(int64_t nowMs, int64_t idleMs);
  int64_t SessionCount();

  std::vector<SlotInfo> Slots(int64_t userId, const std::string& appUuid);
  // Replaces the slot: its metadata and all its named states.
  void SaveSlot(int64_t userId, const std::string& appUuid, int32_t slot, const std::string& metadata,
                const std::vector<NamedState>& states);
  std::optional<std::string> LoadState(int64_t userId, const std::string& appUuid, int32_t slot,
                                       const std::string& name);
  void RemoveSlot(int64_t userId, const std::string& appUuid, int32_t slot);

  // Keeps the user's best score on the board; answers the user's rank there
  // (1 is the best; equal scores share a rank).
  int32_t SaveRank(const std::string& appUuid, int32_t board, int64_t userId, int32_t score, int64_t nowMs);
  // The best `perBoard` entries of every board, by board and rank.
  std::vector<RankEntry> Ranking(const std::string& appUuid, int perBoard);

  int32_t Counter(const std::string& appUuid, const std::string& key);
  // Adds to the counter; absent (and nothing changed) when the sum would
  // leave the 32-bit signed range.
  std::optional<int32_t> IncrementCounter(const std::string& appUuid, const std::string& key,
                                          int32_t increment);

 private:
  void Migrate();

  std::mutex mutex_;
  Database db_;
};

}  // namespace hopsa::portalsim
