#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hopsa::tools {

// Base64 text is malformed.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Base64 over UTF-8 text.
class Coder {
 public:
  // The standard Base64 (RFC 4648: "+" and "/", "=" padding, no line breaks)
  // of the text's UTF-8 bytes; absent stays absent.
  static std::optional<std::string> EncodeBase64(const std::optional<std::string>& value);
  // Standard Base64 back to text. Space, tab, carriage return and line feed
  // are skipped; what remains must be whole groups of four with correct
  // padding, otherwise FormatError. The bytes are read as UTF-8, ill-formed
  // parts becoming U+FFFD. Absent stays absent.
  static std::optional<std::string> DecodeBase64(const std::optional<std::string>& value);

  // The same coding over bytes that are not text (a gzip stream): no UTF-8
  // step either way. Decoding throws FormatError as above.
  static std::string EncodeBase64Bytes(std::string_view bytes);
  static std::string DecodeBase64Bytes(std::string_view base64);
};

}  // namespace hopsa::tools
