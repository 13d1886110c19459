#pragma once
// The portal's wire envelope around one operation's data record.
//
//   request   {"version":3,"headers":[],"bodies":[{"targetURI":OP,"responseURI":"/1","data":[{…}]}]}
//   answer    {"version":3,"headers":[],"bodies":[{"data":[{…}]}]}
//
// Of an answer only the first data record of the first body is read; its
// `version`, `headers` and any further bodies or records are not.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "template/network/JsonRecord.h"

namespace hopsa::network {

struct RequestHeaders {
  HOPSA_JSON_NO_FIELDS
};

template <class Data>
struct RequestBodies {
  std::optional<std::string> targetURI;
  std::optional<std::string> responseURI;
  std::vector<Data> data;
  HOPSA_JSON_FIELDS(RequestBodies, targetURI, responseURI, data)
};

template <class Data>
struct ServerRequest {
  int32_t version = 0;
  std::vector<RequestHeaders> headers;
  std::vector<RequestBodies<Data>> bodies;
  HOPSA_JSON_FIELDS(ServerRequest, version, headers, bodies)
};

struct ResponseHeaders {
  HOPSA_JSON_NO_FIELDS
};

template <class Data>
struct ResponseBodies {
  json::First<Data> data;
  HOPSA_JSON_FIELDS(ResponseBodies, data)
};

template <class Data>
struct ServerResponse {
  json::First<ResponseBodies<Data>> bodies;
  HOPSA_JSON_FIELDS(ServerResponse, bodies)

  // The first data record of the first body; absent when either list is
  // missing or empty.
  const Data* FirstData() const {
    if (!bodies.value || !bodies.value->data.value) return nullptr;
    return &*bodies.value->data.value;
  }
};

// The request text: version 3, no headers, one body with the operation's
// targetURI, responseURI "/1" and the one data record.
template <class Data>
std::string WriteRequest(std::string_view targetURI, const Data& data) {
  // Written piecewise rather than through ServerRequest, so that the data
  // record is not copied; the text is the same.
  std::string out;
  out.reserve(256);
  out += R"({"version":3,"headers":[],"bodies":[{"targetURI":)";
  json::WriteString(out, targetURI);
  out += R"(,"responseURI":"/1","data":[)";
  json::WriteValue(out, data);
  out += "]}]}";
  return out;
}

}  // namespace hopsa::network

// The envelope records of an operation class, named as the wire knows them,
// and its two conversions: Request (the data record in, the request text out)
// and Response (the answer text in, the parsed envelope out; throws
// json::UnreadableAnswer). Put inside each operation class after its
// RequestData and ResponseData.
#define HOPSA_OPERATION_ENVELOPE                                                      \
  using RequestHeaders = ::hopsa::network::RequestHeaders;                            \
  using RequestBodies = ::hopsa::network::RequestBodies<RequestData>;                 \
  using ServerRequest = ::hopsa::network::ServerRequest<RequestData>;                 \
  using ResponseHeaders = ::hopsa::network::ResponseHeaders;                          \
  using ResponseBodies = ::hopsa::network::ResponseBodies<ResponseData>;              \
  using ServerResponse = ::hopsa::network::ServerResponse<ResponseData>;              \
  static std::string Request(const RequestData& data) {                               \
    return ::hopsa::network::WriteRequest(targetURI, data);                           \
  }                                                                                   \
  static ServerResponse Response(std::string_view text) {                             \
    return ::hopsa::network::json::ReadJson<ServerResponse>(text);                    \
  }
