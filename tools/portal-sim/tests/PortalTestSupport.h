// What the simulator's tests share: a private temporary folder, a real HTTP
// client (libcurl, trusting the simulator's CA for HTTPS) and a fixture that
// runs the simulator in this process on free ports of 127.0.0.1.
#pragma once

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Simulator.h"

namespace hopsa::portalsim::test {

inline constexpr const char* kAppUuid = "6f1c2f3e-8a4b-4c5d-9e6f-0a1b2c3d4e5f";
inline constexpr const char* kUser = "pavla";
inline constexpr const char* kPassword = "tajné heslo ✓ \"' ;$(x)";
inline constexpr int32_t kPlanck = 1289409687;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "portal-sim-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct HttpResult {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string body;
  std::string contentType;
};

inline size_t CollectBody(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// One request on a new connection. For https:// addresses only `caFile` is
// trusted, and the peer and host name are verified. `pathAsIs` sends "/../"
// unchanged instead of resolving it first.
inline HttpResult Request(const std::string& method, const std::string& url, const std::string& body,
                          const std::vector<std::string>& headers, const std::filesystem::path& caFile,
                          bool pathAsIs = false) {
  HttpResult result;
  CURL* curl = curl_easy_init();
  curl_slist* list = nullptr;
  for (const std::string& h : headers) list = curl_slist_append(list, h.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, pathAsIs ? 1L : 0L);
  if (method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  result.code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  char* type = nullptr;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
  if (type) result.contentType = type;
  curl_slist_free_all(list);
  curl_easy_cleanup(curl);
  return result;
}

// The request text exactly as the game's client writes it.
inline std::string Envelope(const std::string& targetURI, const nlohmann::ordered_json& data) {
  return R"({"version":3,"headers":[],"bodies":[{"targetURI":")" + targetURI + R"(","responseURI":"/1","data":[)" +
         data.dump() + "]}]}";
}

inline const char* ServiceOf(const std::string& targetURI) {
  const Operation* op = FindOperation(targetURI);
  return op ? op->service.data() : "Unknown";
}

// The same rule as the client's, written out with 64-bit arithmetic: the
// exclusive or of planck and the ticket, plus the increment, wrapped into
// the 32-bit signed range.
inline int32_t ExpectedSignature(int32_t planck, int32_t ticket, int32_t increment) {
  int64_t sum = static_cast<int64_t>(planck ^ ticket) + increment;
  if (sum > INT32_MAX) sum -= int64_t{1} << 32;
  if (sum < INT32_MIN) sum += int64_t{1} << 32;
  return static_cast<int32_t>(sum);
}

inline SimulatorOptions TestOptions(const std::filesystem::path& data) {
  SimulatorOptions o;
  o.httpsPort = 0;
  o.httpPort = 0;
  o.dataFolder = data;
  o.dbPath = ":memory:";
  o.hashCost = HashCost::Min;
  o.planck = kPlanck;
  o.tokenIdleSeconds = 60;
  o.apps.push_back({kAppUuid, std::string("Test app")});
  o.appSlots = 3;
  o.users.push_back({kUser, kPassword});
  return o;
}

// A running simulator with one application (3 slots) and one user.
class PortalTest : public ::testing::Test {
 protected:
  virtual void Adjust(SimulatorOptions&) {}

  void SetUp() override {
    SimulatorOptions options = TestOptions(data_.path());
    Adjust(options);
    sim_ = std::make_unique<Simulator>(std::move(options));
    sim_->Start();
  }
  void TearDown() override {
    if (sim_) sim_->Stop();
  }

  std::string Https() const { return "https://127.0.0.1:" + std::to_string(sim_->endpoints().httpsPort); }
  std::string Http() const { return "http://127.0.0.1:" + std::to_string(sim_->endpoints().httpPort); }

  HttpResult PostRaw(const std::string& base, const std::string& service, const std::string& body,
                     std::vector<std::string> headers = {"Content-Type: application/json"}) {
    return Request("POST", base + "/rest/" + service + "/amfJson", body, headers, sim_->endpoints().caFile);
  }

  // Sends the operation over HTTPS and answers its one data record; fails
  // the test if the answer is not a readable 200 envelope.
  nlohmann::json Call(const std::string& targetURI, const nlohmann::ordered_json& data) {
    HttpResult r = PostRaw(Https(), ServiceOf(targetURI), Envelope(targetURI, data));
    EXPECT_EQ(r.code, CURLE_OK) << curl_easy_strerror(r.code);
    EXPECT_EQ(r.status, 200) << r.body;
    nlohmann::json answer = nlohmann::json::parse(r.body, nullptr, false);
    if (answer.is_discarded() || !answer.contains("bodies") || answer["bodies"].empty() ||
        answer["bodies"][0]["data"].empty()) {
      ADD_FAILURE() << "not an answer envelope: " << r.body;
      return nlohmann::json::object();
    }
    EXPECT_EQ(answer["version"], 3);
    EXPECT_EQ(answer["headers"], nlohmann::json::array());
    return answer["bodies"][0]["data"][0];
  }

  std::string CreateToken(const std::string& uuid = kAppUuid) {
    nlohmann::json d = Call("createToken", {{"appUuid", uuid},
                                            {"posterEnabled", false},
                                            {"closeButtonEnabled", false},
                                            {"controllerEnabled", false}});
    return d["flashvars"].value("token", "");
  }

  nlohmann::json Login(const std::string& token, const std::string& user = kUser,
                       const std::string& password = kPassword) {
    return Call("login", {{"token", token}, {"login", user}, {"password", password}});
  }

  std::string LoggedInToken() {
    std::string token = CreateToken();
    EXPECT_EQ(Login(token)["status"], "ok");
    return token;
  }

  HttpResult Control(const std::string& body, bool withKey = true) {
    std::vector<std::string> headers = {"Content-Type: application/json"};
    if (withKey) headers.push_back("X-Control-Key: " + sim_->endpoints().controlKey);
    return Request("POST", Https() + "/control", body, headers, sim_->endpoints().caFile);
  }

  TempDir data_;
  std::unique_ptr<Simulator> sim_;
};

}  // namespace hopsa::portalsim::test
