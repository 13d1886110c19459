#pragma once
#include <optional>
#include <string>

namespace hopsa::tools {

// Text checks for an application UUID and an e-mail address. Both follow
// their regular expressions to the letter, with the platform's default
// matching rules: case-sensitive, "^" only at the start, "$" at the end or
// just before one final line feed, "." any character but a line feed.
class Validator {
 public:
  // ^(\{{0,1}([0-9a-fA-F]){8}-([0-9a-fA-F]){4}-([0-9a-fA-F]){4}-([0-9a-fA-F]){4}-([0-9a-fA-F]){12}\}{0,1})$
  // Each brace is optional on its own. Absent text is not a UUID.
  static bool IsUuid(const std::optional<std::string>& uuid);
  // A search (not a whole-text match) for
  // [a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*@(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?
  // whose two dots are bare (any character but a line feed). Absent text is
  // not an address.
  static bool IsEmail(const std::optional<std::string>& email);
};

}  // namespace hopsa::tools
