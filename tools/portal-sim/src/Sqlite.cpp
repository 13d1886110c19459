/*
 * Wraps one SQLite connection so that failures on the working paths arrive as SqliteError and
 * cleanup follows scope. Query prepares a text once and lends the cached handle to a short-lived
 * Statement, which is bound, stepped and read, then handed back clean. Transaction brackets
 * several such uses on the same connection.
 */
#include "Sqlite.h"

#include <sqlite3.h>

namespace hopsa::portalsim {

Statement::~Statement() {
  // The handle outlives this object in the cache. Without the reset an unfinished SELECT would
  // keep its read lock, and since a reset keeps bindings, old values would leak into the next use.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

Statement& Statement::Bind(int index, int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) throw SqliteError("cannot bind a value");
  return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before Step.
  if (sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
      SQLITE_OK) {
    throw SqliteError("cannot bind a text");
  }
  return *this;
}

Statement& Statement::BindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) throw SqliteError("cannot bind null");
  return *this;
}

bool Statement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw SqliteError(std::string("database step failed: ") + sqlite3_errmsg(sqlite3_db_handle(stmt_)));
}

void Statement::Run() {
  while (Step()) {
  }
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  // Asked after the text call, so the size is that of the UTF-8 form; using it keeps embedded zero
  // bytes.
  int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

// Tells NULL from 0 or "", which Int and Text return for it. Ask before reading the column, as a
// conversion can leave its type undefined.
bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Database::Database(const std::string& path) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    // A failed open can still leave a handle, and the destructor does not run when the constructor
    // throws.
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError("cannot open database " + path + ": " + why);
  }
  sqlite3_busy_timeout(db_, 5000);
  sqlite3_extended_result_codes(db_, 1);
}

Database::~Database() {
  // Statements go first, because sqlite3_close refuses a connection that still has any.
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

void Database::Exec(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string why = message ? message : "unknown error";
    sqlite3_free(message);
    throw SqliteError("database statement failed: " + why);
  }
}

Statement Database::Query(const std::string& sql) {
  auto it = cache_.find(sql);
  if (it == cache_.end()) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
      throw SqliteError(std::string("cannot prepare statement: ") + sqlite3_errmsg(db_));
    }
    it = cache_.emplace(sql, stmt).first;
  }
  // Two live Statements of the same text would share one handle and disturb each other, so finish
  // one before asking again.
  return Statement(it->second);
}

int64_t Database::LastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

int Database::Changes() const { return sqlite3_changes(db_); }

// IMMEDIATE takes the write lock now, so a competing writer is met here and not halfway through
// the work.
Transaction::Transaction(Database& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  if (!done_) {
    // An exception leaving a destructor would end the program.
    try {
      db_.Exec("ROLLBACK");
    } catch (const SqliteError&) {
    }
  }
}

void Transaction::Commit() {
  db_.Exec("COMMIT");
  // Set only after COMMIT succeeds; if it throws, the destructor still rolls back.
  done_ = true;
}

}  // namespace hopsa::portalsim
