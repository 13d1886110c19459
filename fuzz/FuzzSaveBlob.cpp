// libFuzzer target: the stored progress as it comes back from the portal's
// slot, through the codec the load handler uses (SaveBlob): Base64, gunzip
// with its size limit, JSON, SaveState read member by member.
//
// Input: the first byte picks where the bytes enter, so that mutations reach
// every layer rather than dying in the Base64 check:
//   0  the rest is the blob text (Base64 of a gzip stream), as answered
//   1  the rest is the gzip stream itself (Base64-encoded here first)
//   2  the rest is the JSON text of a progress
// Properties besides "no crash, no sanitizer report, no escaping exception":
// an unpacked text is never over SaveBlob::kMaxStateBytes, and a progress
// that was read writes a JSON text that reads back as the same progress.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/Services.h"
#include "game/shell/SaveBlob.h"
#include "game/shell/SaveState.h"
#include "platform/desktop/ZlibCompression.h"
#include "template/network/Coder.h"

using namespace hopsa;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::QuietLog();
    Services::SetCompression(std::make_shared<ZlibCompression>());
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  const int mode = data[0] % 3;
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string json;
  if (mode == 2) {
    json = std::move(rest);
  } else {
    const std::string blob = mode == 0 ? rest : tools::Coder::EncodeBase64Bytes(rest);
    std::string why;
    auto unpacked = SaveBlob::UnpackText(blob, why);
    if (!unpacked) {
      if (why.empty()) fuzz::Fail("a refused blob says why");
      return 0;
    }
    if (unpacked->size() > SaveBlob::kMaxStateBytes) fuzz::Fail("unpacked text over the limit");
    json = std::move(*unpacked);
  }

  SaveState state;
  try {
    state = SaveState::FromJson(json);
  } catch (const std::exception&) {
    return 0;  // no progress at all: the load handler counts the slot as read and empty
  }
  const std::string written = state.ToJson();
  try {
    if (!(SaveState::FromJson(written) == state)) fuzz::Fail("a progress does not read back as written", written);
  } catch (const std::exception& e) {
    fuzz::Fail("a written progress is refused", written + "\n" + e.what());
  }
  return 0;
}
