/*
 * Converts between bytes and Base64 text. The two text functions wrap the two byte functions: they
 * pass an absent value through and repair ill-formed UTF-8, before encoding and after decoding.
 * Decoding first filters and checks the whole input, then converts it in groups of four.
 */
#include "template/network/Coder.h"

#include <cstdint>

#include "template/network/Utf8.h"

namespace hopsa::tools {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
bool Skipped(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::optional<std::string> Coder::EncodeBase64(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  return EncodeBase64Bytes(ToValidUtf8(*value));
}

std::string Coder::EncodeBase64Bytes(std::string_view text) {
  std::string out;
  // Rounds up to whole groups, so the size is exact: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((text.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= text.size(); i += 3) {
    uint32_t n = (static_cast<unsigned char>(text[i]) << 16) | (static_cast<unsigned char>(text[i + 1]) << 8) |
                 static_cast<unsigned char>(text[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  // One or two bytes are left over, with the missing ones taken as zero bits: "M" becomes "TQ=="
  // and "Ma" becomes "TWE=".
  if (size_t rest = text.size() - i) {
    uint32_t n = static_cast<unsigned char>(text[i]) << 16;
    if (rest == 2) n |= static_cast<unsigned char>(text[i + 1]) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> Coder::DecodeBase64(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  return ToValidUtf8(DecodeBase64Bytes(*value));
}

std::string Coder::DecodeBase64Bytes(std::string_view value) {
  // The significant characters: the alphabet and the padding.
  std::string digits;
  digits.reserve(value.size());
  for (char c : value) {
    if (Skipped(c)) continue;
    if (SextetOf(c) < 0 && c != '=') throw FormatError("not a Base64 character");
    digits += c;
  }
  if (digits.size() % 4 != 0) throw FormatError("Base64 text is not whole groups of four");
  size_t padding = 0;
  while (padding < digits.size() && padding < 2 && digits[digits.size() - 1 - padding] == '=') ++padding;
  // At most two trailing "=" count as padding, and an earlier one is an error. "A===" has padding
  // 2, but its first "=" is at 1, before 4 - 2 = 2, so it throws.
  if (digits.find('=') < digits.size() - padding) throw FormatError("Base64 padding in the wrong place");

  std::string bytes;
  bytes.reserve(digits.size() / 4 * 3);
  for (size_t i = 0; i < digits.size(); i += 4) {
    uint32_t n = 0;
    int real = 0;
    for (int k = 0; k < 4; ++k) {
      char c = digits[i + k];
      n <<= 6;
      if (c != '=') {
        n |= static_cast<uint32_t>(SextetOf(c));
        ++real;
      }
    }
    bytes += static_cast<char>((n >> 16) & 0xFF);
    // Padding adds zero bits but no bytes: "TQ==" has two real characters and yields one byte,
    // three yield two.
    if (real >= 3) bytes += static_cast<char>((n >> 8) & 0xFF);
    if (real >= 4) bytes += static_cast<char>(n & 0xFF);
  }
  return bytes;
}

}  // namespace hopsa::tools
