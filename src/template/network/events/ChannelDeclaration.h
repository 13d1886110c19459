#pragma once
// One line declares a channel's publication kinds and the channel itself:
//
//   struct RestAPIEventResponse { SimpleStatus eventStatus = SimpleStatus::OK; };
//   HOPSA_CHANNEL_TYPE(RestAPIEventType, INIT)
//   HOPSA_CHANNEL(RestAPIEvent, SimpleStatus, ServiceClientHost)
//
// HOPSA_CHANNEL_TYPE makes `enum class RestAPIEventType : int32_t` with the
// values numbered from 0 in the order given, and its name table
// (EnumName(RestAPIEventType::INIT) is "INIT"). HOPSA_CHANNEL makes the name
// constant kRestAPIEventName and the alias RestAPIEvent for the EventChannel
// of RestAPIEventType, the status, RestAPIEventResponse and the host rule.
#include <cstddef>
#include <cstdint>

#include "template/network/events/EventChannel.h"

// ---- a small for-each over macro arguments (up to 12) ----
#define HOPSA_PP_STR(x) #x
#define HOPSA_PP_FE_1(m, x) m(x)
#define HOPSA_PP_FE_2(m, x, ...) m(x), HOPSA_PP_FE_1(m, __VA_ARGS__)
#define HOPSA_PP_FE_3(m, x, ...) m(x), HOPSA_PP_FE_2(m, __VA_ARGS__)
#define HOPSA_PP_FE_4(m, x, ...) m(x), HOPSA_PP_FE_3(m, __VA_ARGS__)
#define HOPSA_PP_FE_5(m, x, ...) m(x), HOPSA_PP_FE_4(m, __VA_ARGS__)
#define HOPSA_PP_FE_6(m, x, ...) m(x), HOPSA_PP_FE_5(m, __VA_ARGS__)
#define HOPSA_PP_FE_7(m, x, ...) m(x), HOPSA_PP_FE_6(m, __VA_ARGS__)
#define HOPSA_PP_FE_8(m, x, ...) m(x), HOPSA_PP_FE_7(m, __VA_ARGS__)
#define HOPSA_PP_FE_9(m, x, ...) m(x), HOPSA_PP_FE_8(m, __VA_ARGS__)
#define HOPSA_PP_FE_10(m, x, ...) m(x), HOPSA_PP_FE_9(m, __VA_ARGS__)
#define HOPSA_PP_FE_11(m, x, ...) m(x), HOPSA_PP_FE_10(m, __VA_ARGS__)
#define HOPSA_PP_FE_12(m, x, ...) m(x), HOPSA_PP_FE_11(m, __VA_ARGS__)
#define HOPSA_PP_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, N, ...) N
// m(a), m(b), ... for each argument, separated by commas.
#define HOPSA_PP_FOR_EACH(m, ...)                                                                             \
  HOPSA_PP_PICK(__VA_ARGS__, HOPSA_PP_FE_12, HOPSA_PP_FE_11, HOPSA_PP_FE_10, HOPSA_PP_FE_9, HOPSA_PP_FE_8,   \
                HOPSA_PP_FE_7, HOPSA_PP_FE_6, HOPSA_PP_FE_5, HOPSA_PP_FE_4, HOPSA_PP_FE_3, HOPSA_PP_FE_2,    \
                HOPSA_PP_FE_1)                                                                                \
  (m, __VA_ARGS__)

#define HOPSA_CHANNEL_TYPE(TypeName, ...)                                                      \
  enum class TypeName : int32_t { __VA_ARGS__ };                                               \
  inline const char* EnumName(TypeName value) {                                                \
    static constexpr const char* kNames[] = {HOPSA_PP_FOR_EACH(HOPSA_PP_STR, __VA_ARGS__)};    \
    const auto index = static_cast<size_t>(value);                                             \
    return index < sizeof kNames / sizeof kNames[0] ? kNames[index] : "?";                     \
  }

#define HOPSA_CHANNEL(Channel, StatusT, HostT)                                                  \
  inline constexpr char k##Channel##Name[] = #Channel;                                          \
  using Channel = ::hopsa::network::events::EventChannel<Channel##Type, StatusT, Channel##Response, \
                                                         ::hopsa::network::events::HostT, k##Channel##Name>;
