#include "PortalStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <climits>

namespace hopsa::portalsim {
namespace {

// Each entry moves the schema from version i to i + 1. Append, never edit.
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE applications(
  uuid TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  version TEXT NOT NULL,
  save_state_enabled INTEGER NOT NULL,
  save_score_enabled INTEGER NOT NULL,
  max_slots INTEGER NOT NULL,
  urn_service_url TEXT NOT NULL,
  app_urn_path TEXT NOT NULL);
CREATE TABLE users(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  gender TEXT NOT NULL DEFAULT '');
CREATE TABLE sessions(
  token_hash TEXT PRIMARY KEY,
  app_uuid TEXT NOT NULL REFERENCES applications(uuid) ON DELETE CASCADE,
  session_ticket INTEGER NOT NULL,
  user_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  created_ms INTEGER NOT NULL,
  last_used_ms INTEGER NOT NULL);
CREATE TABLE slots(
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  app_uuid TEXT NOT NULL REFERENCES applications(uuid) ON DELETE CASCADE,
  slot INTEGER NOT NULL,
  metadata TEXT NOT NULL,
  PRIMARY KEY(user_id, app_uuid, slot));
CREATE TABLE states(
  user_id INTEGER NOT NULL,
  app_uuid TEXT NOT NULL,
  slot INTEGER NOT NULL,
  name TEXT NOT NULL,
  state TEXT NOT NULL,
  PRIMARY KEY(user_id, app_uuid, slot, name),
  FOREIGN KEY(user_id, app_uuid, slot) REFERENCES slots(user_id, app_uuid, slot) ON DELETE CASCADE);
CREATE TABLE ranks(
  app_uuid TEXT NOT NULL REFERENCES applications(uuid) ON DELETE CASCADE,
  board INTEGER NOT NULL,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  score INTEGER NOT NULL,
  saved_ms INTEGER NOT NULL,
  PRIMARY KEY(app_uuid, board, user_id));
CREATE TABLE counters(
  app_uuid TEXT NOT NULL REFERENCES applications(uuid) ON DELETE CASCADE,
  name TEXT NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY(app_uuid, name));
)sql",
};
// Taken from the array's length, so appending a migration raises the version by itself.
constexpr int kSchemaVersion = static_cast<int>(sizeof(kMigrations) / sizeof(kMigrations[0]));

// Column numbers start at 0 and follow the order of kAppColumns; a column added or moved there has
// to be changed here too.
Application ReadApplication(const Statement& q) {
  Application app;
  app.uuid = q.Text(0);
  app.name = q.Text(1);
  app.version = q.Text(2);
  app.saveStateEnabled = q.Int(3) != 0;
  app.saveScoreEnabled = q.Int(4) != 0;
  app.maxSlots = static_cast<int32_t>(q.Int(5));
  app.urnServiceUrl = q.Text(6);
  app.appUrnPath = q.Text(7);
  return app;
}

// Bound in the same way to the order of kUserColumns.
User ReadUser(const Statement& q) {
  User user;
  user.id = q.Int(0);
  user.name = q.Text(1);
  user.passwordHash = q.Text(2);
  user.gender = q.Text(3);
  return user;
}

// PutApplication uses this list for its INSERT as well, so the order must also match its
// placeholders ?1 to ?8.
const char* const kAppColumns =
    "uuid, name, version, save_state_enabled, save_score_enabled, max_slots, urn_service_url, app_urn_path";
const char* const kUserColumns = "id, name, password_hash, gender";

}  // namespace

// Gives one spelling per UUID, because the database compares them as text. 36 characters are
// accepted, or 38 with braces around them; the result is lower case without braces, so
// "{ABCDEF01-...}" becomes "abcdef01-...". The version digit is not looked at.
std::optional<std::string> NormaliseUuid(std::string_view text) {
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
  if (text.size() != 36) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Hyphens at these four positions split the 36 characters into groups of 8, 4, 4, 4 and 12.
    bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    // The casts matter for bytes above 127: where char is signed they would reach the C functions
    // as negative numbers, which is undefined.
    if (hyphen ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

namespace {

// The database holds password and token hashes: it is the owner's alone.
// SQLite gives its journal files the database file's mode.
const std::string& CreatePrivate(const std::string& path) {
  if (path != ":memory:" && !path.empty()) {
    // Runs before db_ opens the path, so SQLite finds a file with mode 0600 and does not create
    // one with its own default mode. Without O_TRUNC an existing database keeps its content. A
    // failed open is not reported here; db_ still gets the path.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
  }
  return path;
}

}  // namespace

PortalStore::PortalStore(const std::string& path) : db_(CreatePrivate(path)) {
  // SQLite normally starts a connection with foreign keys unenforced. Without this line the ON
  // DELETE clauses would do nothing, and SaveSlot and RemoveSlot would leave old states behind.
  db_.Exec("PRAGMA foreign_keys = ON");
  if (path != ":memory:") {
    // WAL with NORMAL sync: every request touches its session, and a sync
    // per request would make the disk the bottleneck. A power cut may lose
    // the last moments; the database itself stays consistent.
    db_.Exec("PRAGMA journal_mode = WAL");
    db_.Exec("PRAGMA synchronous = NORMAL");
  }
  Migrate();
}

// A fresh database reports version 0 and runs every entry; one already at kSchemaVersion runs
// none.
void PortalStore::Migrate() {
  int version = SchemaVersion();
  if (version > kSchemaVersion) {
    throw SqliteError("the database has schema version " + std::to_string(version) +
                      ", newer than this simulator's " + std::to_string(kSchemaVersion));
  }
  for (int v = version; v < kSchemaVersion; ++v) {
    // The tables and the new version number share one transaction, since user_version is stored in
    // the database and commits with it. A crash between the two leaves version v, and the next
    // start repeats that step.
    Transaction tx(db_);
    db_.Exec(kMigrations[v]);
    db_.Exec("PRAGMA user_version = " + std::to_string(v + 1));
    tx.Commit();
  }
}

int PortalStore::SchemaVersion() {
  auto q = db_.Query("PRAGMA user_version");
  return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

// An existing row is updated in place. INSERT OR REPLACE would delete it first, and the cascades
// would take the application's sessions, slots, ranks and counters along. The uuid is stored as
// given, while the service looks it up in its normalised form, so callers must pass that form.
void PortalStore::PutApplication(const Application& app) {
  std::lock_guard lock(mutex_);
  auto q = db_.Query(std::string("INSERT INTO applications(") + kAppColumns +
                     ") VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(uuid) DO UPDATE SET"
                     " name = ?2, version = ?3, save_state_enabled = ?4, save_score_enabled = ?5,"
                     " max_slots = ?6, urn_service_url = ?7, app_urn_path = ?8");
  q.Bind(1, app.uuid).Bind(2, app.name).Bind(3, app.version);
  q.Bind(4, int64_t{app.saveStateEnabled}).Bind(5, int64_t{app.saveScoreEnabled}).Bind(6, int64_t{app.maxSlots});
  q.Bind(7, app.urnServiceUrl).Bind(8, app.appUrnPath);
  q.Run();
}

std::optional<Application> PortalStore::FindApplication(const std::string& uuid) {
  std::lock_guard lock(mutex_);
  auto q = db_.Query(std::string("SELECT ") + kAppColumns + " FROM applications WHERE uuid = ?1");
  q.Bind(1, uuid);
  if (!q.Step()) return std::nullopt;
  return ReadApplication(q);
}

std::vector<Application> PortalStore::Applications() {
  std::lock_guard lock(mutex_);
  auto q = db_.Query(std::string("SELECT ") + kAppColumns + " FROM applications ORDER BY uuid");
  std::vector<Application> apps;
  while (q.Step()) apps.push_back(ReadApplication(q));
  return apps;
}

// A known name gets the new hash but keeps its id and gender, so its saves, ranks and logged-in
// sessions stay attached.
void PortalStore::PutUser(const std::string& name, const std::string& passwordHash) {
  std::lock_guard lock(mutex_);
  auto q = db_.Query(
      "INSERT INTO users(name, password_hash) VALUES(?1, ?2)"
      " ON CONFLICT(name) DO UPDATE SET password_hash = ?2");
  q.Bind(1, name).Bind(2, passwordHash).Run();
}

std::optional<User> PortalStore::FindUser(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto q = db_.Query(std::string("SELECT ") + kUserColumns + " FROM users WHERE name = ?1");
  q.Bind(1, name);
  if (!q.Step()) return std::nullopt;
  return ReadUser(q);
}

std::optional<User> PortalStore::FindUserById(int64_t id) {
  std::lock_guard lock(mutex_);
  auto q = db_.Query(std::string("SELECT ") + kUserColumns + " FROM users WHERE id = ?1");
  q.Bind(1, id);
  if (!q.Step()) return std::nullopt;
  return ReadUser(q);
}

std::vector<User> PortalStore::Users() {
  std::lock_guard lock(mutex_);
  auto q = db_.Query(std::string("SELECT ") + kUserColumns + " FROM users ORDER BY name");
  std::vector<User> users;
  while (q.Step()) users.push_back(ReadUser(q));
  return users;
}

// The last use starts out equal to the creation time, as ?4 fills both columns, and no user is
// bound yet. The application must already exist, or the foreign key makes the insert fail.
void PortalStore::CreateSession(const std::string& tokenHash, const std::string& appUuid, int32_t ticket,
                                int64_t nowMs) {
  std::lock_guard lock(mutex_);
  auto q = db_.Query(
      "INSERT INTO sessions(token_hash, app_uuid, session_ticket, user_id, created_ms, last_used_ms)"
      " VALUES(?1, ?2, ?3, NULL, ?4, ?4)");
  q.Bind(1, tokenHash).Bind(2, appUuid).Bind(3, int64_t{ticket}).Bind(4, nowMs).Run();
}

std::optional<Session> PortalStore::UseSession(const std::string& tokenHash, int64_t nowMs, int64_t idleMs) {
  std::lock_guard lock(mutex_);
  Session session;
  int64_t lastUsed = 0;
  {
    // The inner block ends this query's life before the same row is deleted or updated below.
    auto q = db_.Query(
        "SELECT app_uuid, session_ticket, user_id, created_ms, last_used_ms FROM sessions"
        " WHERE token_hash = ?1");
    q.Bind(1, tokenHash);
    if (!q.Step()) return std::nullopt;
    session.appUuid = q.Text(0);
    session.ticket = static_cast<int32_t>(q.Int(1));
    // NULL means that nobody has logged in; userId then stays empty.
    if (!q.IsNull(2)) session.userId = q.Int(2);
    session.createdMs = q.Int(3);
    lastUsed = q.Int(4);
  }
  // The limit itself still counts as alive: with idleMs 60000, a pause of 60000 passes and 60001
  // deletes the session.
  if (idleMs > 0 && nowMs - lastUsed > idleMs) {
    db_.Query("DELETE FROM sessions WHERE token_hash = ?1").Bind(1, tokenHash).Run();
    return std::nullopt;
  }
  // Marked at most once a second: most requests then only read, and idle
  // times are counted in seconds anyway.
  if (nowMs - lastUsed >= 1000) {
    db_.Query("UPDATE sessions SET last_used_ms = ?2 WHERE token_hash = ?1")
        .Bind(1, tokenHash)
        .Bind(2, nowMs)
        .Run();
  }
  return session;
}

bool PortalStore::KillSession(const std::string& tokenHash, int64_t nowMs, int64_t idleMs) {
  std::lock_guard lock(mutex_);
  // The condition is the alive side of the test in UseSession, so a row is removed here only if
  // that method would have accepted it.
  auto q = db_.Query("DELETE FROM sessions WHERE token_hash = ?1 AND (?3 <= 0 OR ?2 - last_used_ms <= ?3)");
  q.Bind(1, tokenHash).Bind(2, nowMs).Bind(3, idleMs).Run();
  // Has to be read before the next statement, which would overwrite the count.
  bool killed = db_.Changes() > 0;
  // An idle token is still in the table at this point. It is removed too, but the caller is told
  // that nothing live was ended.
  if (!killed) db_.Query("DELETE FROM sessions WHERE token_hash = ?1").Bind(1, tokenHash).Run();
  return killed;
}

void PortalStore::BindUser(const std::string& tokenHash, int64_t userId) {
  std::lock_guard lock(mutex_);
  // A hash without a session matches no row and changes nothing.
  db_.Query("UPDATE sessions SET user_id = ?2 WHERE token_hash = ?1").Bind(1, tokenHash).Bind(2, userId).Run();
}

void PortalStore::PurgeIdleSessions(int64_t nowMs, int64_t idleMs) {
  // Needed because 0 means no limit: the DELETE below would otherwise remove each session last
  // used before nowMs.
  if (idleMs <= 0) return;
  std::lock_guard lock(mutex_);
  db_.Query("DELETE FROM sessions WHERE ?1 - last_used_ms > ?2").Bind(1, nowMs).Bind(2, idleMs).Run();
}

int64_t PortalStore::SessionCount() {
  std::lock_guard lock(mutex_);
  auto q = db_.Query("SELECT COUNT(*) FROM sessions");
  return q.Step() ? q.Int(0) : 0;
}

std::vector<SlotInfo> PortalStore::Slots(int64_t userId, const std::string& appUuid) {
  std::lock_guard lock(mutex_);
  auto q = db_.Query("SELECT slot, metadata FROM slots WHERE user_id = ?1 AND app_uuid = ?2 ORDER BY slot");
  q.Bind(1, userId).Bind(2, appUuid);
  std::vector<SlotInfo> slots;
  while (q.Step()) slots.push_back({static_cast<int32_t>(q.Int(0)), q.Text(1)});
  return slots;
}

void PortalStore::SaveSlot(int64_t userId, const std::string& appUuid, int32_t slot, const std::string& metadata,
                           const std::vector<NamedState>& states) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  // Deleting the slot's row also deletes its states through the cascade, so names from the earlier
  // save do not linger. If a later statement fails, the transaction is not committed and the
  // earlier save remains.
  db_.Query("DELETE FROM slots WHERE user_id = ?1 AND app_uuid = ?2 AND slot = ?3")
      .Bind(1, userId)
      .Bind(2, appUuid)
      .Bind(3, int64_t{slot})
      .Run();
  // The slot must be in place before its states, whose foreign key points to it. With no states
  // given, the slot still exists with its metadata.
  db_.Query("INSERT INTO slots(user_id, app_uuid, slot, metadata) VALUES(?1, ?2, ?3, ?4)")
      .Bind(1, userId)
      .Bind(2, appUuid)
      .Bind(3, int64_t{slot})
      .Bind(4, metadata)
      .Run();
  for (const NamedState& state : states) {
    // A name given twice keeps the last of its states.
    db_.Query("INSERT OR REPLACE INTO states(user_id, app_uuid, slot, name, state) VALUES(?1, ?2, ?3, ?4, ?5)")
        .Bind(1, userId)
        .Bind(2, appUuid)
        .Bind(3, int64_t{slot})
        .Bind(4, state.name)
        .Bind(5, state.state)
        .Run();
  }
  tx.Commit();
}

std::optional<std::string> PortalStore::LoadState(int64_t userId, const std::string& appUuid, int32_t slot,
                                                  const std::string& name) {
  std::lock_guard lock(mutex_);
  auto q = db_.Query(
      "SELECT state FROM states WHERE user_id = ?1 AND app_uuid = ?2 AND slot = ?3 AND name = ?4");
  q.Bind(1, userId).Bind(2, appUuid).Bind(3, int64_t{slot}).Bind(4, name);
  if (!q.Step()) return std::nullopt;
  return q.Text(0);
}

void PortalStore::RemoveSlot(int64_t userId, const std::string& appUuid, int32_t slot) {
  std::lock_guard lock(mutex_);
  // The states go with the slot's row through the cascade; a slot that does not exist is no error.
  db_.Query("DELETE FROM slots WHERE user_id = ?1 AND app_uuid = ?2 AND slot = ?3")
      .Bind(1, userId)
      .Bind(2, appUuid)
      .Bind(3, int64_t{slot})
      .Run();
}

int32_t PortalStore::SaveRank(const std::string& appUuid, int32_t board, int64_t userId, int32_t score,
                              int64_t nowMs) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  // One row per player and board keeps the best score. Bare column names on the right mean the old
  // row, so the CASE still compares with the old score. A score of 50 at time 1000 survives a 40
  // at 2000 unchanged, while 70 at 3000 replaces both values. An equal score keeps the earlier
  // time, which Ranking uses to order ties.
  db_.Query(
         "INSERT INTO ranks(app_uuid, board, user_id, score, saved_ms) VALUES(?1, ?2, ?3, ?4, ?5)"
         " ON CONFLICT(app_uuid, board, user_id) DO UPDATE SET"
         " saved_ms = CASE WHEN ?4 > score THEN ?5 ELSE saved_ms END,"
         " score = MAX(score, ?4)")
      .Bind(1, appUuid)
      .Bind(2, int64_t{board})
      .Bind(3, userId)
      .Bind(4, int64_t{score})
      .Bind(5, nowMs)
      .Run();
  // Counts the strictly better scores and adds one, so 90, 70, 70, 50 rank as 1, 2, 2, 4. This
  // agrees with RANK() in Ranking, and the two must stay in step.
  auto q = db_.Query(
      "SELECT 1 + COUNT(*) FROM ranks WHERE app_uuid = ?1 AND board = ?2 AND score >"
      " (SELECT score FROM ranks WHERE app_uuid = ?1 AND board = ?2 AND user_id = ?3)");
  q.Bind(1, appUuid).Bind(2, int64_t{board}).Bind(3, userId);
  int32_t rank = q.Step() ? static_cast<int32_t>(q.Int(0)) : 0;
  tx.Commit();
  return rank;
}

std::vector<RankEntry> PortalStore::Ranking(const std::string& appUuid, int perBoard) {
  std::lock_guard lock(mutex_);
  // Two numberings do different jobs: rnk is shown and shared by ties, while n is distinct within
  // a board and does the cutting, so ties cannot push a board past perBoard rows. With perBoard 2
  // and scores 90, 70, 70, the later of the two 70s has rnk 2 but n 3 and is left out. The filter
  // sits outside the subquery because WHERE cannot use window functions directly.
  auto q = db_.Query(
      "SELECT board, rnk, name, score FROM ("
      "  SELECT r.board AS board, RANK() OVER (PARTITION BY r.board ORDER BY r.score DESC) AS rnk,"
      "         ROW_NUMBER() OVER (PARTITION BY r.board ORDER BY r.score DESC, r.saved_ms, u.name) AS n,"
      "         u.name AS name, r.score AS score, r.saved_ms AS saved_ms"
      "  FROM ranks r JOIN users u ON u.id = r.user_id WHERE r.app_uuid = ?1)"
      " WHERE n <= ?2 ORDER BY board, n");
  q.Bind(1, appUuid).Bind(2, int64_t{perBoard});
  std::vector<RankEntry> entries;
  while (q.Step()) {
    entries.push_back({static_cast<int32_t>(q.Int(0)), static_cast<int32_t>(q.Int(1)), q.Text(2),
                       static_cast<int32_t>(q.Int(3))});
  }
  return entries;
}

int32_t PortalStore::Counter(const std::string& appUuid, const std::string& key) {
  std::lock_guard lock(mutex_);
  auto q = db_.Query("SELECT count FROM counters WHERE app_uuid = ?1 AND name = ?2");
  q.Bind(1, appUuid).Bind(2, key);
  return q.Step() ? static_cast<int32_t>(q.Int(0)) : 0;
}

std::optional<int32_t> PortalStore::IncrementCounter(const std::string& appUuid, const std::string& key,
                                                     int32_t increment) {
  std::lock_guard lock(mutex_);
  // Reading and writing happen under one lock and in one transaction, so two increments cannot
  // both start from the same count.
  Transaction tx(db_);
  int64_t current = 0;
  {
    auto q = db_.Query("SELECT count FROM counters WHERE app_uuid = ?1 AND name = ?2");
    q.Bind(1, appUuid).Bind(2, key);
    // A counter without a row starts from 0.
    if (q.Step()) current = q.Int(0);
  }
  // Added in 64 bits so that leaving the 32-bit range shows instead of wrapping: 2147483647 + 1
  // gives 2147483648, which the next line refuses before anything is written.
  int64_t next = current + increment;
  if (next < INT32_MIN || next > INT32_MAX) return std::nullopt;
  // ?3 is the new total, not the increment, so the insert and the update store the same value.
  db_.Query(
         "INSERT INTO counters(app_uuid, name, count) VALUES(?1, ?2, ?3)"
         " ON CONFLICT(app_uuid, name) DO UPDATE SET count = ?3")
      .Bind(1, appUuid)
      .Bind(2, key)
      .Bind(3, next)
      .Run();
  tx.Commit();
  return static_cast<int32_t>(next);
}

}  // namespace hopsa::portalsim
