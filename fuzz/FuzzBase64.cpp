// libFuzzer target: tools::Coder's Base64 decoding, of text (the loaded
// state of loadAppState) and of bytes (the save blob).
// Properties: decoding either succeeds or throws tools::FormatError; text
// decoding yields valid UTF-8; encoding the input's bytes and decoding them
// again gives the bytes back; a decoded text re-encodes to Base64 that
// decodes to the same text.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "template/network/Coder.h"
#include "template/network/Utf8.h"

using namespace hopsa;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string input(reinterpret_cast<const char*>(data), size);

  try {
    auto text = tools::Coder::DecodeBase64(input);
    if (!text) fuzz::Fail("a present text decoded to nothing");
    if (!tools::IsValidUtf8(*text)) fuzz::Fail("decoded text is not valid UTF-8");
    auto again = tools::Coder::DecodeBase64(tools::Coder::EncodeBase64(text));
    if (!again || *again != *text) fuzz::Fail("decoded text does not survive encode and decode");
  } catch (const tools::FormatError&) {
  }

  try {
    (void)tools::Coder::DecodeBase64Bytes(input);
  } catch (const tools::FormatError&) {
  }

  if (tools::Coder::DecodeBase64Bytes(tools::Coder::EncodeBase64Bytes(input)) != input)
    fuzz::Fail("bytes do not survive encode and decode");
  if (tools::Coder::DecodeBase64(std::nullopt)) fuzz::Fail("absent decoded to present");
  return 0;
}
