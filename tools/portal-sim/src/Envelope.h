// The portal's request and answer envelopes.
//
// A request is {"version":3,"headers":[],"bodies":[{"targetURI":OP,
// "responseURI":"/1","data":[{...}]}]}: exactly one body with exactly one data
// record, whose members are exactly the operation's (each of its type). An
// answer is {"version":3,"headers":[],"bodies":[{"data":[{...}]}]}.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hopsa::portalsim {

enum class FieldType { Text, Int32, Bool, StateList };

struct Field {
  std::string_view name;
  FieldType type;
};

struct Operation {
  std::string_view service;    // "Token", "AppConfig", ...
  std::string_view targetURI;  // "createToken", ...
  std::vector<Field> fields;   // in the order the client writes them
};

// The fourteen operations of the six services.
std::span<const Operation> Operations();
const Operation* FindOperation(std::string_view targetURI);
bool IsService(std::string_view service);

struct Request {
  const Operation* operation = nullptr;
  nlohmann::json data;  // the one data record, checked against the operation
};

struct EnvelopeReading {
  std::optional<Request> request;  // absent when the envelope was refused
  std::string targetURI;           // as far as it could be read ("" if not)
  std::string error;               // a short text for the 400 answer
};

// Reads a request body sent to /rest/{service}/amfJson.
EnvelopeReading ReadEnvelope(std::string_view service, std::string_view body);

// The answer envelope around one data record, as compact JSON.
std::string WriteAnswer(const nlohmann::ordered_json& data);

}  // namespace hopsa::portalsim
