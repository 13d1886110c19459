/*
 * Packing turns JSON into gzip and then Base64, and unpacking undoes the steps in reverse; a
 * failed step ends the chain with nothing, and when unpacking it leaves its reason in `why`.
 */
#include "game/shell/SaveBlob.h"

#include <exception>

#include "engine/Services.h"
#include "template/network/Coder.h"

namespace hopsa {

std::optional<std::string> SaveBlob::PackText(const std::string& json) {
  auto packed = Services::Compression().Gzip(json);
  if (!packed) return std::nullopt;
  return tools::Coder::EncodeBase64Bytes(*packed);
}

std::optional<std::string> SaveBlob::Pack(const SaveState& state, std::string* json) {
  std::string text = state.ToJson();
  auto blob = PackText(text);
  // Moved out only after PackText has read it; the caller gets the JSON even when packing failed.
  if (json) *json = std::move(text);
  return blob;
}

std::optional<std::string> SaveBlob::UnpackText(const std::string& blob, std::string& why) {
  std::string packed;
  try {
    packed = tools::Coder::DecodeBase64Bytes(blob);
  } catch (const std::exception& e) {
    why = std::string("not Base64 (") + e.what() + ")";
    return std::nullopt;
  }
  auto json = Services::Compression().Gunzip(packed, kMaxStateBytes);
  // One message covers both causes, because an empty result does not tell them apart.
  if (!json) why = "not a gzip stream, or over " + std::to_string(kMaxStateBytes) + " bytes unpacked";
  return json;
}

std::optional<SaveState> SaveBlob::Unpack(const std::string& blob, std::string& why, std::vector<std::string>* notes,
                                          std::string* text) {
  auto json = UnpackText(blob, why);
  if (!json) return std::nullopt;
  // Copied before parsing, so the caller has the JSON even when FromJson throws.
  if (text) *text = *json;
  try {
    return SaveState::FromJson(*json, notes);
  } catch (const std::exception& e) {
    why = std::string("not a progress (") + e.what() + ")";
    return std::nullopt;
  }
}

}  // namespace hopsa
