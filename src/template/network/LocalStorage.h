#pragma once
#include "template/network/Credentials.h"

namespace hopsa::data {

// Keeps one portal login on the device between runs, in the platform's
// protected credential storage under the entries "user" and "password".
//
// Older installations kept the login in the plain preference entries of the
// same names; LoadCredentials still finds it there and moves it into the
// protected storage, emptying the plain entries. Nothing here writes a
// password, or any part of the login, to the log.
class LocalStorage {
 public:
  static constexpr const char* kUserEntry = "user";
  static constexpr const char* kPasswordEntry = "password";

  // Stores both fields in the protected storage, empties the plain entries
  // and flushes the preferences.
  static void SaveCredentials(const network::data::Credentials& credentials);
  // Never fails: what is missing or unreadable reads as the empty text.
  static network::data::Credentials LoadCredentials();
  // Stores the empty text in both protected entries, empties the plain
  // entries and flushes the preferences.
  static void ResetCredentials();
};

}  // namespace hopsa::data
