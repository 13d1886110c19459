/*
 * Checks request bodies against a fixed table of operations and builds the answer envelope.
 * ReadEnvelope parses the text strictly, then works inwards from the envelope to the body, the
 * operation and its one record, and stops at the first error. A request is set only when all
 * checks have passed; otherwise error says why. The table also answers which operations and
 * services exist, so a new entry there is accepted everywhere at once.
 */
#include "Envelope.h"

#include <algorithm>
#include <climits>

#include "JsonText.h"

namespace hopsa::portalsim {
namespace {

using nlohmann::json;

const std::vector<Operation>& OperationTable() {
  using F = FieldType;
  // Built once on first use and never changed afterwards. FindOperation hands out pointers into
  // this vector and a Request keeps one, so the elements must not move.
  static const std::vector<Operation> table = {
      {"Token", "createToken",
       {{"appUuid", F::Text}, {"posterEnabled", F::Bool}, {"closeButtonEnabled", F::Bool},
        {"controllerEnabled", F::Bool}}},
      {"Token", "getStatus", {{"token", F::Text}}},
      {"Token", "killToken", {{"token", F::Text}}},
      {"Token", "login", {{"token", F::Text}, {"login", F::Text}, {"password", F::Text}}},
      {"AppConfig", "getAppConfig", {{"token", F::Text}}},
      {"ServerStatus", "getServerStatus", {{"token", F::Text}}},
      {"AppState", "getAppStates", {{"token", F::Text}}},
      {"AppState", "saveAppState",
       {{"token", F::Text}, {"slotNumber", F::Int32}, {"metaData", F::Text}, {"data", F::StateList}}},
      {"AppState", "loadAppState",
       {{"token", F::Text}, {"slotNumber", F::Int32}, {"resourceName", F::Text}}},
      {"AppState", "removeAppState", {{"token", F::Text}, {"slotNumber", F::Int32}}},
      {"Ranking", "getRanking", {{"token", F::Text}}},
      {"Ranking", "saveRank",
       {{"token", F::Text}, {"slotNumber", F::Int32}, {"score", F::Int32}, {"time", F::Int32},
        {"finished", F::Bool}, {"answer", F::Text}, {"level", F::Int32}}},
      {"Metric", "getCounter", {{"token", F::Text}, {"key", F::Text}}},
      {"Metric", "incrementCounter",
       {{"key", F::Text}, {"increment", F::Int32}, {"signature", F::Int32}, {"token", F::Text}}},
  };
  return table;
}

bool IsInt32(const json& v) {
  // The unsigned case has to come first, because is_number_integer() is true for unsigned values
  // as well. Converted to int64_t, 18446744073709551615 would become -1 and pass the range check
  // below. As it stands, 2147483647 passes and 2147483648 does not; 5.0 is a float and fails both
  // tests.
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
  if (v.is_number_integer()) {
    int64_t n = v.get<int64_t>();
    return n >= INT32_MIN && n <= INT32_MAX;
  }
  return false;
}

// Whether `object` has exactly the named members; fills `error` if not.
bool HasExactlyMembers(const json& object, std::initializer_list<std::string_view> names,
                       std::string_view where, std::string& error) {
  // Missing members are reported before unknown ones. Once this loop has passed, callers can use
  // operator[] on the named members of a const object.
  for (std::string_view name : names) {
    if (!object.contains(name)) {
      error = std::string(where) + " lacks \"" + std::string(name) + "\"";
      return false;
    }
  }
  for (const auto& [key, value] : object.items()) {
    if (std::find(names.begin(), names.end(), key) == names.end()) {
      error = std::string(where) + " has an unknown member \"" + key + "\"";
      return false;
    }
  }
  return true;
}

// Checks the type of one value and, for a state list, its contents as well. Nothing is converted:
// the text "5" is not accepted for an Int32, nor 1 for a Bool.
bool CheckField(const json& value, const Field& field, std::string& error) {
  std::string name(field.name);
  switch (field.type) {
    case FieldType::Text:
      if (value.is_string()) return true;
      error = "\"" + name + "\" must be a string";
      return false;
    case FieldType::Bool:
      if (value.is_boolean()) return true;
      error = "\"" + name + "\" must be true or false";
      return false;
    case FieldType::Int32:
      if (IsInt32(value)) return true;
      error = "\"" + name + "\" must be a 32-bit integer";
      return false;
    case FieldType::StateList:
      if (!value.is_array()) {
        error = "\"" + name + "\" must be a list of states";
        return false;
      }
      // An empty list passes. The first bad state ends the check, and its message does not say
      // which position it had.
      for (const json& state : value) {
        if (!state.is_object()) {
          error = "each state must be an object";
          return false;
        }
        // Must come before the type checks below, which read both members without asking whether
        // they exist.
        if (!HasExactlyMembers(state, {"name", "state"}, "a state", error)) return false;
        if (!state["name"].is_string() || !state["state"].is_string()) {
          error = "a state's \"name\" and \"state\" must be strings";
          return false;
        }
      }
      return true;
  }
  return false;
}

}  // namespace

std::span<const Operation> Operations() { return OperationTable(); }

// The comparison is exact, including case. The pointer stays valid for the rest of the run; null
// means that there is no such operation, which IsFaultTarget relies on as well.
const Operation* FindOperation(std::string_view targetURI) {
  for (const Operation& op : OperationTable()) {
    if (op.targetURI == targetURI) return &op;
  }
  return nullptr;
}

bool IsService(std::string_view service) {
  for (const Operation& op : OperationTable()) {
    if (op.service == service) return true;
  }
  return false;
}

// `service` comes from the caller and not from the body; it is compared with the operation's own
// service further down.
EnvelopeReading ReadEnvelope(std::string_view service, std::string_view body) {
  EnvelopeReading reading;
  StrictJson parsed = ParseStrictJson(body);
  if (!parsed.value) {
    reading.error = "request body: " + parsed.error;
    return reading;
  }
  const json& root = *parsed.value;
  // Read the operation's name first, so that a refusal can still be told
  // apart by operation (recording, faults by targetURI).
  if (root.is_object() && root.contains("bodies") && root["bodies"].is_array() &&
      !root["bodies"].empty() && root["bodies"][0].is_object() &&
      root["bodies"][0].contains("targetURI") && root["bodies"][0]["targetURI"].is_string()) {
    reading.targetURI = root["bodies"][0]["targetURI"].get<std::string>();
  }
  std::string& error = reading.error;
  if (!root.is_object()) {
    error = "the envelope must be an object";
    return reading;
  }
  if (!HasExactlyMembers(root, {"version", "headers", "bodies"}, "the envelope", error)) return reading;
  // The type is tested along with the value, so 3.0 and "3" are refused.
  if (!root["version"].is_number_integer() || root["version"].get<int64_t>() != 3) {
    error = "\"version\" must be 3";
    return reading;
  }
  if (!root["headers"].is_array() || !root["headers"].empty()) {
    error = "\"headers\" must be an empty list";
    return reading;
  }
  const json& bodies = root["bodies"];
  // The size check also makes bodies[0] below valid.
  if (!bodies.is_array() || bodies.size() != 1) {
    error = "\"bodies\" must be a list of exactly one body";
    return reading;
  }
  const json& first = bodies[0];
  if (!first.is_object()) {
    error = "the body must be an object";
    return reading;
  }
  if (!HasExactlyMembers(first, {"targetURI", "responseURI", "data"}, "the body", error)) return reading;
  if (!first["targetURI"].is_string()) {
    error = "\"targetURI\" must be a string";
    return reading;
  }
  if (!first["responseURI"].is_string() || first["responseURI"].get<std::string>() != "/1") {
    error = "\"responseURI\" must be \"/1\"";
    return reading;
  }
  // The name was stored by the early read above. The checks since then cover all the conditions of
  // that read, so it cannot be empty merely because it was skipped.
  const Operation* op = FindOperation(reading.targetURI);
  if (!op) {
    error = "unknown operation \"" + reading.targetURI + "\"";
    return reading;
  }
  // An operation is reachable only through its own service: getStatus sent to Ranking is refused,
  // although both names exist.
  if (op->service != service) {
    error = "operation \"" + reading.targetURI + "\" belongs to service " + std::string(op->service);
    return reading;
  }
  const json& data = first["data"];
  if (!data.is_array() || data.size() != 1 || !data[0].is_object()) {
    error = "\"data\" must be a list of exactly one record";
    return reading;
  }
  const json& record = data[0];
  // Fields are checked in table order, so with several errors the first one in the table is
  // reported, whatever the order in the request.
  for (const Field& field : op->fields) {
    if (!record.contains(field.name)) {
      error = "the record lacks \"" + std::string(field.name) + "\"";
      return reading;
    }
    if (!CheckField(record[std::string(field.name)], field, error)) return reading;
  }
  // All the operation's fields are present by now and member names are unique, so equal sizes
  // prove that there is nothing extra. The loop only finds the name for the message: killToken
  // with "token" and "x" has 2 members against 1 field, and "x" is reported.
  if (record.size() != op->fields.size()) {
    for (const auto& item : record.items()) {
      const std::string& key = item.key();
      bool known = std::any_of(op->fields.begin(), op->fields.end(),
                               [&](const Field& f) { return f.name == key; });
      if (!known) {
        error = "the record has an unknown member \"" + key + "\"";
        return reading;
      }
    }
  }
  // The record is copied, because the parsed document ends with this function. The operation is
  // only pointed to.
  reading.request = Request{op, record};
  return reading;
}

// Uses ordered_json so that members are written in the order they are set here: version, headers,
// bodies. The plain json type would sort them by name.
std::string WriteAnswer(const nlohmann::ordered_json& data) {
  nlohmann::ordered_json envelope;
  envelope["version"] = 3;
  envelope["headers"] = nlohmann::ordered_json::array();
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["data"] = nlohmann::ordered_json::array();
  body["data"].push_back(data);
  envelope["bodies"] = nlohmann::ordered_json::array();
  envelope["bodies"].push_back(std::move(body));
  // Compact output with UTF-8 left unescaped. Bytes that are not valid UTF-8 are replaced by
  // U+FFFD; with the default handler dump() would throw.
  return envelope.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace hopsa::portalsim
