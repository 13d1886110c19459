// The portal client: what one request costs the frame.
//
//  BM_PortalEnvelope/write|read/createToken|getAppConfig
//      writing one request text and reading one answer envelope (the real
//      answers of the local portal), with heap allocations per envelope.
//  BM_PortalRequest/mode:0|1|2
//      one call against the real local portal (hopsa-portal-sim, started
//      here on 127.0.0.1) over the real libcurl transport, in a frame loop
//      paced at 60 frames per second of real time, the call made in frame 0:
//      the longest and the mean HTTP poll of a frame on the main thread, the
//      frames after the call until the publication, the frames between the
//      first frame that started after the transfer had ended and the
//      publication (0: published in that very frame), and heap allocations
//      per request (every thread, libcurl's included).
//      mode 0: createToken through the client, HTTPS on a kept connection;
//      mode 1: the same with a new transport per call, so each call pays for
//              loading the CA store and the TLS handshake (the first request);
//      mode 2: a plain-HTTP POST awaited by a routine, without the client.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "AllocationCounter.h"
#include "engine/GameObject.h"
#include "engine/HttpAwait.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "network/PortalSim.h"
#include "platform/desktop/CurlHttp.h"
#include "platform/headless/HeadlessBackend.h"
#include "template/network/AppConfig.h"
#include "template/network/RestAPI.h"
#include "template/network/Token.h"
#include "template/portal/PortalConfig.h"
#include "template/portal/PortalWiring.h"
#include "template/portal/Zubrak.h"
#include "BenchRun.h"

namespace hopsa {
namespace {

using network::RestAPI;
using Clock = std::chrono::steady_clock;

test::PortalSim& Sim() {
  static test::PortalSim sim;
  return sim;
}

PortalConfig SimConfig(bool https) {
  std::string error;
  std::optional<PortalConfig> config = PortalConfig::Load(test::PortalConfigFile(), error);
  if (!config) throw std::runtime_error(error);
  config->productionHost = config->testHost =
      "127.0.0.1:" + std::to_string(https ? Sim().httpsPort : Sim().httpPort);
  config->platform = Zubrak::TargetPlatform::MOBILE;
  config->networkServices = Zubrak::NetworkServicesStatus::ENABLED;
  return *config;
}

// Real answers of the local portal to read back: a token, and the app
// configuration of a logged-in session.
struct Answers {
  std::string createToken, getAppConfig;
};
const Answers& RealAnswers() {
  static Answers a = [] {
    CurlHttp http(Sim().caFile);
    auto post = [&](const std::string& service, std::string body) {
      HttpRequest r;
      r.url = Sim().ServiceUrl(service);
      r.body = std::move(body);
      r.headerName = "Content-Type";
      r.headerValue = "application/json";
      std::string answer;
      http.Post(r, [&](HttpResponse got) { answer = std::move(got.body); });
      http.WaitForAll(30);
      return answer;
    };
    Answers out;
    out.createToken = post("Token", network::Token_CreateToken::Request({SimConfig(true).applicationUuid}));
    const auto created = network::Token_CreateToken::Response(out.createToken);
    const network::Text token = created.FirstData() ? created.FirstData()->flashvars.token : std::nullopt;
    post("Token", network::Token_Login::Request({token, Sim().demoUser, Sim().demoPassword}));
    out.getAppConfig = post("AppConfig", network::AppConfig_GetAppConfig::Request({token}));
    return out;
  }();
  return a;
}

// Times the main thread's HTTP poll and notes whether an answer was already
// waiting when the frame started.
class TimedHttp : public IHttp {
 public:
  explicit TimedHttp(std::shared_ptr<CurlHttp> inner) : inner_(std::move(inner)) {}
  void Post(HttpRequest request, std::function<void(HttpResponse)> done) override {
    inner_->Post(std::move(request), std::move(done));
  }
  void Poll() override {
    readyAtFrameStart = inner_->WaitForFinished(0);
    auto t0 = Clock::now();
    inner_->Poll();
    double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    maxPollUs = std::max(maxPollUs, us);
    sumPollUs += us;
    ++polls;
  }
  size_t InFlight() const override { return inner_->InFlight(); }
  void Replace(std::shared_ptr<CurlHttp> inner) { inner_ = std::move(inner); }

  bool readyAtFrameStart = false;
  double maxPollUs = 0, sumPollUs = 0;
  long polls = 0;

 private:
  std::shared_ptr<CurlHttp> inner_;
};

// The bootstrap's object with a started client.
void StartClient() {
  WirePortal({.adopt = true});
  RestAPI::instance->Init();
}

// Runs one call in frames paced at 60 per second of real time: the call is
// made in frame 0 (as from an Update); returns the frames after it until
// `done`, and the frames between the first frame that started with the
// answer waiting and `done` (0: done in that very frame).
std::pair<int, int> CallInFrames(HeadlessBackend& backend, TimedHttp& http, const std::function<void()>& call,
                                 const std::function<bool()>& done) {
  const auto frame = std::chrono::microseconds(16667);
  auto next = Clock::now();
  backend.StepFrame();
  call();
  int frames = 0, readyFrame = -1;
  while (!done() && frames < 600) {
    next += frame;
    std::this_thread::sleep_until(next);
    backend.StepFrame();
    ++frames;
    if (http.readyAtFrameStart && readyFrame < 0) readyFrame = frames;
  }
  return {frames, readyFrame < 0 ? -1 : frames - readyFrame};
}

// A routine awaiting one POST: what every service call does underneath.
struct Poster : Component {
  bool done = false;
  Routine Post(HttpRequest request) {
    co_await HttpPost(std::move(request));
    done = true;
  }
};

// mode 0: createToken through the client over HTTPS on a kept connection;
// mode 1: the same with a new transport per call (CA store, TLS handshake);
// mode 2: a plain-HTTP POST awaited by a routine, no client around it.
void BM_PortalRequest(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  Log::SetConsole(false);
  World::Reset();
  Services::ResetToDefaults();
  Zubrak::ResetStaticState();
  RestAPI::ResetStaticState();
  PortalConfig::SetCurrent(SimConfig(true));
  HeadlessBackend backend;
  backend.Attach();
  backend.SetFps(60);
  auto timed = std::make_shared<TimedHttp>(std::make_shared<CurlHttp>(Sim().caFile));
  Services::SetHttp(timed);
  StartClient();
  Poster& poster = GameObject::Create("poster").AddComponent<Poster>();
  backend.StepFrame();

  using CreateToken = network::events::Token_CreateTokenEvent;
  struct Watch {
    bool done = false;
    void On(const CreateToken::Response&) { done = true; }
  } watch;
  CreateToken::AddEventListener(CreateToken::Type::CREATE_TOKEN, {&watch, &Watch::On});
  std::function<void()> call = [&] {
    watch.done = false;
    RestAPI::tokenService->CreateToken(RestAPI::Uuid());
  };
  std::function<bool()> done = [&] { return watch.done; };
  if (mode == 2) {
    call = [&] {
      HttpRequest r;
      r.url = "http://127.0.0.1:" + std::to_string(Sim().httpPort) + "/rest/Token/amfJson";
      r.body = network::Token_GetStatus::Request({std::string("no such token")});
      r.headerName = "Content-Type";
      r.headerValue = "application/json";
      poster.done = false;
      poster.StartRoutine(poster.Post(std::move(r)));
    };
    done = [&] { return poster.done; };
  }
  if (mode != 1) CallInFrames(backend, *timed, call, done);  // connects

  double frames = 0, lag = 0, maxLag = 0;
  uint64_t allocations = 0;
  timed->maxPollUs = timed->sumPollUs = 0;
  timed->polls = 0;
  for (auto _ : state) {
    if (mode == 1) timed->Replace(std::make_shared<CurlHttp>(Sim().caFile));
    const uint64_t before = bench::AllocationCount();
    auto t0 = Clock::now();
    auto [f, l] = CallInFrames(backend, *timed, call, done);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    allocations += bench::AllocationCount() - before;
    frames += f;
    lag += l;
    maxLag = std::max<double>(maxLag, l);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["max_poll_us"] = timed->maxPollUs;
  state.counters["mean_poll_us"] = timed->sumPollUs / std::max(1L, timed->polls);
  state.counters["frames_to_answer"] = frames / n;
  state.counters["lag_frames"] = lag / n;
  state.counters["max_lag_frames"] = maxLag;
  state.counters["allocs_per_request"] = static_cast<double>(allocations) / n;
  CreateToken::RemoveEventListener(CreateToken::Type::CREATE_TOKEN, {&watch, &Watch::On});
  World::Reset();
  backend.Detach();
  Services::ResetToDefaults();
  Zubrak::ResetStaticState();
  RestAPI::ResetStaticState();
}
BENCHMARK(BM_PortalRequest)
    ->ArgName("mode")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(bench::Count(30))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- envelopes ----

template <class Op>
typename Op::RequestData SampleRequest();
template <>
network::Token_CreateToken::RequestData SampleRequest<network::Token_CreateToken>() {
  return {std::string("bfc16a7f-db9b-4c68-ac2b-958b65939031")};
}
template <>
network::AppConfig_GetAppConfig::RequestData SampleRequest<network::AppConfig_GetAppConfig>() {
  return {std::string("1d751c4bd3c5ab1426a5b5d41dab65e8")};
}

template <class Op>
void BM_PortalEnvelopeWrite(benchmark::State& state) {
  const typename Op::RequestData data = SampleRequest<Op>();
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(Op::Request(data));
  state.counters["allocs"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

template <class Op>
void BM_PortalEnvelopeRead(benchmark::State& state, const std::string Answers::*which) {
  if (RealAnswers().getAppConfig.empty()) {
    state.SkipWithError("the local portal recorded no answers");
    return;
  }
  const std::string text = RealAnswers().*which;
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(Op::Response(text));
  state.counters["allocs"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["bytes"] = static_cast<double>(text.size());
}

BENCHMARK_TEMPLATE(BM_PortalEnvelopeWrite, network::Token_CreateToken)->Name("BM_PortalEnvelope/write/createToken");
BENCHMARK_TEMPLATE(BM_PortalEnvelopeWrite, network::AppConfig_GetAppConfig)
    ->Name("BM_PortalEnvelope/write/getAppConfig");
void BM_ReadCreateToken(benchmark::State& state) {
  BM_PortalEnvelopeRead<network::Token_CreateToken>(state, &Answers::createToken);
}
void BM_ReadGetAppConfig(benchmark::State& state) {
  BM_PortalEnvelopeRead<network::AppConfig_GetAppConfig>(state, &Answers::getAppConfig);
}
BENCHMARK(BM_ReadCreateToken)->Name("BM_PortalEnvelope/read/createToken");
BENCHMARK(BM_ReadGetAppConfig)->Name("BM_PortalEnvelope/read/getAppConfig");

}  // namespace
}  // namespace hopsa
