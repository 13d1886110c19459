// A small RAII layer over SQLite: one connection, prepared statements kept in
// a cache by their text, every value bound as a parameter.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace hopsa::portalsim {

class SqliteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One use of a cached prepared statement; it is reset and its bindings
// cleared when this object goes away.
class Statement {
 public:
  explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, std::string_view value);
  Statement& BindNull(int index);

  // Runs one step: true while a row is there to read.
  bool Step();
  // Runs a statement that returns no rows.
  void Run();

  int64_t Int(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

 private:
  sqlite3_stmt* stmt_;
};

class Database {
 public:
  // Opens or creates the database file; ":memory:" keeps it in memory.
  explicit Database(const std::string& path);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  void Exec(const std::string& sql);
  Statement Query(const std::string& sql);
  int64_t LastInsertRowId() const;
  int Changes() const;

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> cache_;
};

// Runs BEGIN IMMEDIATE ... COMMIT, or ROLLBACK when left by an exception.
class Transaction {
 public:
  explicit Transaction(Database& db);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();
  void Commit();

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace hopsa::portalsim
