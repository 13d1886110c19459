/*
 * Sends portal requests named on the command line one after another and prints what comes back as
 * log lines on stdout. Run parses the arguments, loads and adjusts the configuration, fetches a
 * password if a login step needs one, and hands these to a Session. The Session puts a CurlHttp
 * and a headless backend under the engine, starts the service client and, for each step, calls an
 * example and steps frames until the step's channel publishes. The first step without an answer
 * ends the run.
 */
#include "app/portal/PortalConsole.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/common/AssetFolder.h"
#include "app/portal/PortalSteps.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "platform/desktop/CurlHttp.h"
#include "platform/headless/HeadlessBackend.h"
#include "template/network/Ranking.h"
#include "template/network/RestAPI.h"
#include "template/network/events/RestAPIEvent.h"
#include "template/portal/PortalConfig.h"
#include "template/portal/PortalWiring.h"
#include "template/portal/RestAPIExamples.h"
#include "template/portal/Zubrak.h"

namespace hopsa::portal_console {

namespace {

using network::RestAPI;
namespace ev = network::events;

constexpr int kExitOk = 0, kExitFailure = 1, kExitUsage = 2, kExitNoAnswer = 3;

// Goes to stderr, so stdout carries just the log lines of the session.
void Say(const std::string& message) { std::fprintf(stderr, "hopsa-portal: %s\n", message.c_str()); }

// Notices the first publication of one channel type.
template <class Channel>
struct Watch {
  // The channel is given this object's address, so a Watch must stay where it was built until its
  // destructor removes the same pair.
  explicit Watch(typename Channel::Type t) : type(t) { Channel::AddEventListener(type, {this, &Watch::On}); }
  ~Watch() { Channel::RemoveEventListener(type, {this, &Watch::On}); }
  // Any response counts, one with an error status too, so a refused request still lets the run go
  // on to the next step.
  void On(const typename Channel::Response&) { answered = true; }
  typename Channel::Type type;
  bool answered = false;
};

// getRanking has no example of its own: its lines take the examples' form.
struct RankingExample {
  void GetRanking(const std::optional<std::string>& token) {
    Log::Info("RestAPIExamples: Ranking: GetRanking");
    ev::Ranking_GetRankingEvent::AddEventListener(network::Ranking_GetRanking::kType, {this, &RankingExample::Handler});
    // Without a service nothing is sent, and Await then reports the missing answer.
    if (auto* ranking = RestAPI::rankingService.get()) ranking->GetRanking(token);
  }
  void Handler(const ev::Ranking_GetRankingEvent::Response& r) {
    Log::Info(std::string("RestAPIExamples: Ranking: GetRankingHandler eventStatus: ") + EnumName(r.eventStatus) +
              ", status: " + r.status.value_or("") + ", code: " + std::to_string(r.code) +
              ", error: " + r.error.value_or(""));
    // Removed after each answer, or a second getRanking step would log its answer twice.
    ev::Ranking_GetRankingEvent::RemoveEventListener(network::Ranking_GetRanking::kType,
                                                     {this, &RankingExample::Handler});
  }
};

// Where the portal configuration is: --config, HOPSA_CONFIG, or the game's
// asset folder.
std::optional<std::string> ConfigPath(const Invocation& inv, const char* argv0) {
  // An explicit file returns before the asset folder is searched for, so the tool can run where
  // there is none.
  if (inv.config) return inv.config;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("HOPSA_CONFIG"); env && *env) return std::string(env);
  std::string error;
  std::optional<std::string> assets = LocateAssetFolder(std::nullopt, ExecutableDir(argv0), error);
  if (!assets) {
    Say("no portal configuration: " + error + ", or give --config FILE");
    return std::nullopt;
  }
  Resources::SetRoot(*assets);
  return PortalConfig::Locate(std::nullopt);
}

class Session {
 public:
  Session(const Invocation& inv, PortalConfig config, std::string password)
      : inv_(inv), config_(std::move(config)), password_(std::move(password)) {}

  int Run() {
    // The sink below does the printing: Info lines go out bare, other levels with their name in
    // front. Each line is flushed, so a reader on a pipe sees it at once.
    Log::SetConsole(false);
    const int sink = Log::AddSink([](LogLevel level, const std::string& text) {
      if (level == LogLevel::Info) std::printf("%s\n", text.c_str());
      else std::printf("%s: %s\n", LogLevelName(level), text.c_str());
      std::fflush(stdout);
    });
    int status = RunSteps();
    // By now RunSteps has run its cleanup, so lines logged while the world was torn down were
    // still printed.
    Log::RemoveSink(sink);
    return status;
  }

 private:
  int RunSteps() {
    World::Reset();
    Services::ResetToDefaults();
    http_ = std::make_shared<CurlHttp>(inv_.caFile.value_or(""));
    Services::SetHttp(http_);
    backend_.Attach();
    backend_.SetFps(60);
    // A local guard, so every return below cleans up. It is declared before the examples and
    // therefore destroyed after them. The world goes first, while backend and services are still
    // in place; `http` is a second owner beside Services and has to let go as well.
    struct Detach {
      HeadlessBackend& b;
      std::shared_ptr<CurlHttp>& http;
      ~Detach() {
        World::Reset();
        b.Detach();
        // The HTTP worker ends before main returns: among the static
        // destructors OpenSSL has already cleaned up, and the worker's
        // thread-local TLS state would be left behind.
        Services::ResetToDefaults();
        http.reset();
      }
    } detach{backend_, http_};

    // The bootstrap's object, started as the home scene's bootstrap starts it.
    WirePortal({.config = config_, .adopt = true});
    RestAPI& api = *RestAPI::instance;
    struct InitWatch {
      // Starts as ERROR, so an Init that publishes nothing counts as a failure. The listener is
      // there only during the call, hence a later publication would not be seen.
      ev::SimpleStatus status = ev::SimpleStatus::ERROR;
      void On(const ev::RestAPIEvent::Response& r) { status = r.eventStatus; }
    } init;
    ev::RestAPIEvent::AddEventListener(ev::RestAPIEvent::Type::INIT, {&init, &InitWatch::On});
    api.Init();
    ev::RestAPIEvent::RemoveEventListener(ev::RestAPIEvent::Type::INIT, {&init, &InitWatch::On});
    if (init.status != ev::SimpleStatus::OK) {
      Say("the service client did not start");
      return kExitFailure;
    }

    game::RestAPIExamples examples;
    RankingExample ranking;
    for (const Step& step : inv_.steps) {
      // Set before RunStep reads the token, so it already holds for this step, and it stays for
      // the following ones unless replaced.
      if (auto token = step.Optional("token")) RestAPI::SetToken(*token);
      if (!RunStep(step, examples, ranking)) return kExitNoAnswer;
    }
    return kExitOk;
  }

  // Starts the step's example and waits for its channel's answer.
  bool RunStep(const Step& s, game::RestAPIExamples& examples, RankingExample& ranking) {
    using namespace network;
    // Read anew for each step, so a token that changed since the last one is used.
    const std::string token = RestAPI::Token();
    const std::string& op = s.targetURI;
    if (op == "createToken") return Await<Token_CreateToken>(s, [&] { examples.CreateToken(); });
    if (op == "getStatus") return Await<Token_GetStatus>(s, [&] { examples.GetStatus(token); });
    if (op == "killToken") return Await<Token_KillToken>(s, [&] { examples.KillToken(token); });
    if (op == "login")
      return Await<Token_Login>(s, [&] { examples.Login({s.Text("user"), password_}, token); });
    if (op == "getAppConfig") return Await<AppConfig_GetAppConfig>(s, [&] { examples.GetAppConfig(token); });
    if (op == "getServerStatus")
      return Await<ServerStatus_GetServerStatus>(s, [&] { examples.GetServerStatus(token); });
    if (op == "getAppStates") return Await<AppState_GetAppStates>(s, [&] { examples.GetAppStates(token); });
    if (op == "saveAppState")
      return Await<AppState_SaveAppState>(s, [&] {
        examples.SaveAppState(s.Integer("slot", 0), s.Optional("meta"), s.Optional("name"), s.Optional("state"),
                              token);
      });
    if (op == "loadAppState")
      return Await<AppState_LoadAppState>(
          s, [&] { examples.LoadAppState(s.Integer("slot", 0), s.Optional("name"), token); });
    if (op == "removeAppState")
      return Await<AppState_RemoveAppState>(s, [&] { examples.RemoveAppState(s.Integer("slot", 0), token); });
    if (op == "getRanking") return Await<Ranking_GetRanking>(s, [&] { ranking.GetRanking(token); });
    if (op == "saveRank")
      return Await<Ranking_SaveRank>(
          s, [&] { examples.SaveRank(s.Integer("slot", 0), s.Integer("score", 0), token); });
    if (op == "getCounter") return Await<Metric_GetCounter>(s, [&] { examples.GetCounter(s.Optional("key"), token); });
    if (op == "incrementCounter")
      return Await<Metric_IncrementCounter>(
          s, [&] { examples.IncrementCounter(s.Optional("key"), s.Integer("increment", 1), token); });
    // Ends the run with the same status as a step that got no answer.
    Say("unknown step " + op);
    return false;
  }

  // `Op` supplies the channel and the type to listen for, `start` makes the call. The watch is in
  // place before `start` runs, so an answer published during the call itself is not missed.
  template <class Op, class Start>
  bool Await(const Step& step, Start start) {
    using Clock = std::chrono::steady_clock;
    Watch<typename Op::Channel> watch(Op::kType);
    start();
    // Each step gets the full timeout, counted from the end of its start call.
    const auto deadline = Clock::now() + std::chrono::duration<double>(inv_.timeoutSeconds);
    while (!watch.answered) {
      if (http_->InFlight() == 0) {
        // Nothing was sent (switched-off services, no client) or the answer
        // could not be read: none will come.
        backend_.StepFrame();
        // That frame may have delivered an answer whose transfer had already ended, so the watch
        // is asked once more before giving up.
        if (watch.answered) break;
        Say(step.targetURI + ": no answer (nothing was sent, or the answer could not be read)");
        return false;
      }
      const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
      if (left <= 0) {
        Say(step.targetURI + ": no answer within " + Seconds(inv_.timeoutSeconds));
        return false;
      }
      // Waits in real time for one frame at 60 per second or for what is left, whichever is
      // shorter: with 3 s left about 16.7 ms, with 0.005 s left 5 ms. The frame after it lets the
      // engine publish what has arrived.
      http_->WaitForFinished(std::min(left, 1.0 / 60));
      backend_.StepFrame();
    }
    return true;
  }

  // %g drops trailing zeros: 30 gives "30 s", 2.5 gives "2.5 s".
  static std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", s);
    return text;
  }

  // A reference: the Invocation lives in Run, which outlasts the Session.
  const Invocation& inv_;
  PortalConfig config_;
  std::string password_;
  std::shared_ptr<CurlHttp> http_;
  HeadlessBackend backend_;
};

}  // namespace

int Run(int argc, const char* const* argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<Invocation> inv = ParseInvocation(args, error);
  if (!inv) {
    Say(error);
    // Prints the usage text up to its first blank line; the full text is left to the help option.
    std::fputs(UsageText().substr(0, UsageText().find("\n\n")).c_str(), stderr);
    std::fputs("\n", stderr);
    return kExitUsage;
  }
  if (inv->help) {
    std::fputs(UsageText().c_str(), stdout);
    return kExitOk;
  }

  std::optional<std::string> configPath = ConfigPath(*inv, argc > 0 ? argv[0] : nullptr);
  if (!configPath) return kExitFailure;
  std::optional<PortalConfig> config = PortalConfig::Load(*configPath, error);
  if (!config) {
    Say(error);
    return kExitFailure;
  }
  // A native tool: the https form of the address, on the given host.
  config->platform = Zubrak::TargetPlatform::MOBILE;
  config->productionHost = config->testHost = inv->host;
  if (inv->uuid) config->applicationUuid = *inv->uuid;

  std::string password;
  // One password serves all login steps, and standard input is left unread when there are none.
  bool needsPassword = false;
  for (const Step& s : inv->steps) needsPassword |= s.targetURI == "login";
  if (needsPassword) {
    // Here a variable that is set but empty is taken as an empty password, and standard input is
    // not read.
    if (const char* env = std::getenv("HOPSA_PORTAL_PASSWORD")) {
      password = env;
    } else if (std::getline(std::cin, password)) {
      // getline removes the newline only, so a line ending in CR LF would leave "abc\r" instead of
      // "abc".
      if (!password.empty() && password.back() == '\r') password.pop_back();
    } else {
      Say("login needs a password: set HOPSA_PORTAL_PASSWORD or give it as one line on standard input");
      return kExitUsage;
    }
  }
  return Session(*inv, std::move(*config), std::move(password)).Run();
}

}  // namespace hopsa::portal_console
