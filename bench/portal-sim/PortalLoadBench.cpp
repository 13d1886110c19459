// Load benchmark of the local portal: 16 concurrent clients send 10,000
// requests of mixed operations over loopback and the figures that matter are
// printed: requests per second and the 50th and 99th percentile latency.
//
//   portal_sim_bench [--clients N] [--requests N] [--http] [--memory]
//
// The simulator runs in this process on a free port of 127.0.0.1 with a
// database file in a temporary folder (--memory: in memory) and the minimum
// password hashing cost. Each client has its own libcurl handle, reused, so
// its connection stays open as the game's would; it logs in once before the
// timed part. Every answer is checked: a request that fails or is refused
// counts as an error and the run exits non-zero.
#include <curl/curl.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "PortalService.h"
#include "Simulator.h"

using namespace hopsa::portalsim;
using nlohmann::json;
using nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

namespace {

// The simulator gets this id and the next constant in its options, and each client uses the same
// values, so both sides must keep sharing them.
constexpr const char* kAppUuid = "bfc16a7f-db9b-4c68-ac2b-958b65939031";
constexpr int32_t kPlanck = 1289409687;

// libcurl may call this several times for one answer, so it appends. Returning any count other
// than size * count would make libcurl abort the transfer as a write error.
size_t Collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// The target is spliced in without JSON escaping, so it must be a plain name such as "getStatus".
// The data record is dumped with its keys in the order they were written.
std::string Envelope(const std::string& targetURI, const ordered_json& data) {
  return R"({"version":3,"headers":[],"bodies":[{"targetURI":")" + targetURI + R"(","responseURI":"/1","data":[)" +
         data.dump() + "]}]}";
}

// Owns one curl handle and one header list, and belongs to a single thread: a curl handle must not
// be used by two threads at once.
class Client {
 public:
  Client(std::string base, std::string caFile) : base_(std::move(base)), ca_(std::move(caFile)) {
    curl_ = curl_easy_init();
    headers_ = curl_slist_append(nullptr, "Content-Type: application/json");
  }
  // libcurl keeps only a pointer to the header list, so the list lives as long as the client and
  // is freed when no more transfers can start.
  ~Client() {
    curl_slist_free_all(headers_);
    curl_easy_cleanup(curl_);
  }
  // A copy would free the same handle and list twice.
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // The answer's data record; empty when the request failed.
  json Call(const char* service, const std::string& targetURI, const ordered_json& data) {
    std::string url = base_ + "/rest/" + service + "/amfJson";
    // CURLOPT_POSTFIELDS does not copy the body, so this string must stay alive and unchanged
    // until curl_easy_perform returns.
    std::string body = Envelope(targetURI, data);
    std::string answer;
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_CAINFO, ca_.c_str());
    // Without this, libcurl may use signals for timeouts, which is unsafe with several client
    // threads.
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, Collect);
    // Options stay set on a reused handle, so the pointer to the previous call's answer has to be
    // replaced before each transfer.
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &answer);
    long status = 0;
    if (curl_easy_perform(curl_) != CURLE_OK) return json();
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) return json();
    // With exceptions turned off, bad JSON comes back as a discarded value, which becomes the same
    // null result as a failed transfer or a status other than 200.
    json parsed = json::parse(answer, nullptr, false);
    if (parsed.is_discarded()) return json();
    return parsed["bodies"][0]["data"][0];
  }

 private:
  std::string base_, ca_;
  CURL* curl_ = nullptr;
  curl_slist* headers_ = nullptr;
};

// One thread fills it and main reads it only after joining that thread, so it needs no lock.
struct Worker {
  std::vector<double> latenciesMs;
  int errors = 0;
};

// One client: log in, then its share of the mixed requests.
void RunClient(int index, int requests, const std::string& base, const std::string& ca, Worker& out) {
  // The setup calls depend on each other: the token from createToken is used by the log-in, and
  // the session ticket is read from a getAppConfig call made after it.
  Client client(base, ca);
  json created = client.Call("Token", "createToken",
                             {{"appUuid", kAppUuid}, {"posterEnabled", false}, {"closeButtonEnabled", false},
                              {"controllerEnabled", false}});
  std::string token = created.is_object() ? created["flashvars"].value("token", "") : "";
  std::string user = "bench" + std::to_string(index);
  client.Call("Token", "login", {{"token", token}, {"login", user}, {"password", "bench password"}});
  json config = client.Call("AppConfig", "getAppConfig", {{"token", token}});
  int32_t ticket = config.is_object() ? config["flashvars"].value("sessionTicket", 0) : 0;
  // Without a token or ticket the timed requests cannot be made, so the whole share counts as
  // errors and no latency is recorded.
  if (token.empty() || ticket == 0) {
    out.errors = requests;
    return;
  }
  const std::string state(2000, 'S');  // about the size of the game's saved progress
  out.latenciesMs.reserve(static_cast<size_t>(requests));
  for (int i = 0; i < requests; ++i) {
    // Slots turn independently of the operations because 3 and 10 share no factor: saves at i = 3,
    // 13 and 23 go to slots 0, 1 and 2, then the cycle repeats.
    int slot = i % 3;
    auto start = Clock::now();
    json d;
    // Ten operations in equal parts. A share of 625 requests gives 63 of each of the first five
    // and 62 of each of the rest.
    switch (i % 10) {
      case 0: d = client.Call("Token", "getStatus", {{"token", token}}); break;
      case 1: d = client.Call("AppConfig", "getAppConfig", {{"token", token}}); break;
      case 2: d = client.Call("ServerStatus", "getServerStatus", {{"token", token}}); break;
      case 3:
        d = client.Call("AppState", "saveAppState",
                        {{"token", token}, {"slotNumber", slot}, {"metaData", "bench"},
                         {"data", {{{"name", "state"}, {"state", state}}}}});
        break;
      case 4:
        d = client.Call("AppState", "loadAppState", {{"token", token}, {"slotNumber", slot}, {"resourceName", "state"}});
        break;
      case 5: d = client.Call("AppState", "getAppStates", {{"token", token}}); break;
      case 6: d = client.Call("Metric", "getCounter", {{"token", token}, {"key", "plays"}}); break;
      case 7:
        // The signed amount, the last argument of CounterSignature, is the same 1 as the increment
        // sent, and the ticket is the one read during setup.
        d = client.Call("Metric", "incrementCounter",
                        {{"key", "plays"}, {"increment", 1}, {"signature", CounterSignature(kPlanck, ticket, 1)},
                         {"token", token}});
        break;
      case 8:
        d = client.Call("Ranking", "saveRank",
                        {{"token", token}, {"slotNumber", slot}, {"score", i}, {"time", 0}, {"finished", false},
                         {"answer", ""}, {"level", 0}});
        break;
      default: d = client.Call("Ranking", "getRanking", {{"token", token}}); break;
    }
    // The time covers building the request and parsing the answer as well as the transfer, but not
    // the check below. Failed requests are recorded too.
    out.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    // A null answer fails the object test first. An answer passes with either a status of "ok" or
    // a token status of "alive".
    bool ok = d.is_object() && (d.value("status", "") == "ok" || d.value("tokenStatus", "") == "alive");
    if (!ok) ++out.errors;
  }
}

// Takes the nearest rank and needs ascending input. With 10,000 values p50 reads index 5000
// (4999.5 + 0.5) and p99 index 9899 (9899.51 cut down).
double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  size_t at = static_cast<size_t>(p / 100.0 * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(at, sorted.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  int clients = 16;
  int requests = 10000;
  bool http = false;
  bool memory = false;
  // A value option given last, without its value, falls through to the usage message. Text that is
  // not a number becomes 0 in atoi and is then raised to 1.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--clients" && i + 1 < argc) clients = std::max(1, std::atoi(argv[++i]));
    else if (a == "--requests" && i + 1 < argc) requests = std::max(1, std::atoi(argv[++i]));
    else if (a == "--http") http = true;
    else if (a == "--memory") memory = true;
    else {
      std::fprintf(stderr, "usage: portal_sim_bench [--clients N] [--requests N] [--http] [--memory]\n");
      return 2;
    }
  }
  // Done before any thread starts, as global setup is not thread-safe in every libcurl build.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  std::string folder = (std::filesystem::temp_directory_path() / "portal-sim-bench-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the string holds the real folder name from here
  // on.
  if (!::mkdtemp(folder.data())) return 1;

  int errors = 0;
  std::vector<double> all;
  double seconds = 0;
  {
    SimulatorOptions o;
    o.httpsPort = 0;
    o.httpPort = 0;
    o.dataFolder = folder;
    o.dbPath = memory ? ":memory:" : folder + "/portal.db";
    o.hashCost = HashCost::Min;
    o.planck = kPlanck;
    o.apps.push_back({kAppUuid, std::string("Bench")});
    // Names and password must match what RunClient sends for the same index.
    for (int c = 0; c < clients; ++c) o.users.push_back({"bench" + std::to_string(c), "bench password"});
    Simulator sim(std::move(o));
    sim.Start();
    // The ports were given as 0, so the addresses to call are taken from the simulator after it
    // has started.
    const Endpoints& e = sim.endpoints();
    std::string base = http ? "http://127.0.0.1:" + std::to_string(e.httpPort)
                            : "https://127.0.0.1:" + std::to_string(e.httpsPort);

    // Sized once before the threads start: each thread holds a reference to its element, and
    // growing the vector would move them.
    std::vector<Worker> workers(static_cast<size_t>(clients));
    std::vector<std::thread> threads;
    auto start = Clock::now();
    for (int c = 0; c < clients; ++c) {
      // The remainder goes to the first clients, so the shares add up exactly: 10 requests over 3
      // clients give 4, 3 and 3.
      int share = requests / clients + (c < requests % clients ? 1 : 0);
      threads.emplace_back(RunClient, c, share, base, e.caFile.string(), std::ref(workers[static_cast<size_t>(c)]));
    }
    for (std::thread& t : threads) t.join();
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    sim.Stop();
    for (const Worker& w : workers) {
      errors += w.errors;
      all.insert(all.end(), w.latenciesMs.begin(), w.latenciesMs.end());
    }
  }
  // The block has ended, so the simulator is already destroyed when its database folder is
  // deleted.
  std::filesystem::remove_all(folder);
  // Percentile and the maximum, read from the last element, both rely on this order.
  std::sort(all.begin(), all.end());
  // The wall time includes each client's log-in before its timed requests.
  std::printf("portal-sim load: %d clients, %zu requests over %s (%s database)\n", clients, all.size(),
              http ? "HTTP" : "HTTPS", memory ? "in-memory" : "file");
  std::printf("  throughput  %.0f requests/s\n", static_cast<double>(all.size()) / seconds);
  std::printf("  latency     p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", Percentile(all, 50), Percentile(all, 99),
              all.empty() ? 0.0 : all.back());
  std::printf("  errors      %d\n", errors);
  curl_global_cleanup();
  return errors == 0 ? 0 : 1;
}
