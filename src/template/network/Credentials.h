#pragma once
#include <string>

namespace hopsa::network::data {

// A portal login: user name (nickname) and password. Constructed empty (both
// the empty text, never absent).
struct Credentials {
  std::string user;
  std::string password;

  // True only when neither the user name nor the password is empty.
  bool Validate() const { return !user.empty() && !password.empty(); }
};

}  // namespace hopsa::network::data
