// libFuzzer target: the answers of the fourteen portal operations, read by
// the reader ServiceComponent::Exchange uses for an answer that came
// (ReadServiceAnswer): the body made valid UTF-8, the operation's envelope,
// the first data record of the first body, then the operation's own steps
// (BeforeTest, the test, OnError or OnOk) that fill the published record and
// the client state.
//
// Input: the first byte picks the operation (modulo 14, in the order of
// Operations.h); the rest is the answer body.
// Properties besides "no crash, no sanitizer report": only std::exception
// leaves the reader (Exchange catches that and logs it), and a readable
// getAppConfig answer publishes the whole body as `config`.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "template/network/Operations.h"
#include "template/network/ServiceComponent.h"
#include "template/network/Utf8.h"

using namespace hopsa;
using namespace hopsa::network;

namespace {

template <class Op>
void ReadAnswer(std::string_view raw) {
  typename Op::RequestData sent{};
  typename Op::Channel::Response out;
  try {
    std::string unreadable;
    if (!ReadServiceAnswer<Op>(std::string(raw), sent, out, unreadable)) return;
    if constexpr (requires { out.config; }) {
      if (out.eventStatus != events::OperationStatus::ERROR && out.config != tools::ToValidUtf8(std::string(raw)))
        fuzz::Fail("getAppConfig publishes a config other than the body");
    }
  } catch (const std::exception&) {
    // Refused with a log line; nothing published.
  }
}

using Reader = void (*)(std::string_view);
constexpr Reader kReaders[] = {
    ReadAnswer<Token_CreateToken>,       ReadAnswer<Token_GetStatus>,
    ReadAnswer<Token_KillToken>,         ReadAnswer<Token_Login>,
    ReadAnswer<AppConfig_GetAppConfig>,  ReadAnswer<ServerStatus_GetServerStatus>,
    ReadAnswer<AppState_GetAppStates>,   ReadAnswer<AppState_SaveAppState>,
    ReadAnswer<AppState_LoadAppState>,   ReadAnswer<AppState_RemoveAppState>,
    ReadAnswer<Ranking_GetRanking>,      ReadAnswer<Ranking_SaveRank>,
    ReadAnswer<Metric_GetCounter>,       ReadAnswer<Metric_IncrementCounter>,
};
static_assert(sizeof(kReaders) / sizeof(kReaders[0]) == 14);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (size == 0) return 0;
  kReaders[data[0] % 14](std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  return 0;
}
