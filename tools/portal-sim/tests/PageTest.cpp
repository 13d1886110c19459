// What the browser game's page gets from the simulator: a visit (a token
// logged in as a player, the server choice and the app-config record), the
// game's configuration for this port, and the big files gzip-compressed.
#include <zlib.h>

#include <chrono>
#include <fstream>

#include "PortalTestSupport.h"
#include "WebRoot.h"

namespace hopsa::portalsim::test {
namespace {

using nlohmann::json;

std::string Gunzip(const std::string& data) {
  z_stream z{};
  EXPECT_EQ(inflateInit2(&z, 15 + 16), Z_OK);
  std::string out;
  char buffer[16384];
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
  }
  inflateEnd(&z);
  EXPECT_EQ(status, Z_STREAM_END);
  return out;
}

class Page : public PortalTest {
 protected:
  void Adjust(SimulatorOptions& o) override {
    o.demo = true;  // the game's application (from the checkout's configuration) and the user demo
    web_ = data_.path() / "web";
    std::filesystem::create_directories(web_);
    // Big enough that compression shows; repetitive, as code is.
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "function f" + std::to_string(i % 37) + "() { return 1; }\n";
    for (const char* name : {"game.js", "game.wasm", "game.data", "index.html"}) std::ofstream(web_ / name) << text;
    for (const char* name : {"hero.webp", "click.opus", "music.ogg"}) std::ofstream(web_ / name) << "binary";
    text_ = text;
    o.webDir = web_;
  }

  HttpResult Get(const std::string& path, std::vector<std::string> headers = {}) {
    return Request("GET", Http() + path, "", headers, sim_->endpoints().caFile);
  }

  std::filesystem::path web_;
  std::string text_;
};

TEST_F(Page, AVisitOfTheDemoPlayerIsALoggedInSession) {
  HttpResult r = Get("/visit?user=demo");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.contentType, "application/json");
  json visit = json::parse(r.body);
  const std::string token = visit["token"];
  EXPECT_EQ(token.size(), 32u);
  EXPECT_EQ(visit["targetServer"], "TEST");
  const json& config = visit["appConfig"];
  EXPECT_EQ(config["status"], "ok");
  EXPECT_EQ(config["player"]["logged"], "true");
  EXPECT_EQ(config["player"]["nick"], "demo");
  EXPECT_EQ(config["flashvars"]["token"], token);
  EXPECT_NE(config["flashvars"]["sessionTicket"], 0);
  // The token is a session of its own, logged in: slots answer, and the
  // service's own app config says the same.
  EXPECT_EQ(Call("getAppStates", {{"token", token}})["status"], "ok");
  EXPECT_EQ(Call("getAppConfig", {{"token", token}})["player"]["nick"], "demo");
  // Every visit is a new session; PRODUCTION may be asked for.
  json second = json::parse(Get("/visit?user=demo&server=PRODUCTION").body);
  EXPECT_NE(second["token"], token);
  EXPECT_EQ(second["targetServer"], "PRODUCTION");
  EXPECT_NE(second["appConfig"]["flashvars"]["sessionTicket"], config["flashvars"]["sessionTicket"]);
}

TEST_F(Page, AVisitAsAnyoneElseNeedsTheControlKey) {
  const std::string key = "X-Control-Key: " + sim_->endpoints().controlKey;
  const std::string wrongKey = "X-Control-Key: " + std::string(sim_->endpoints().controlKey.size(), '0');
  struct Case {
    const char* path;
    std::vector<std::string> headers;
    long status;
  };
  const Case cases[] = {
      {"/visit?user=pavla", {}, 403},
      {"/visit?user=pavla", {wrongKey}, 403},
      {"/visit?user=nobody", {}, 403},
      {"/visit?user=nobody", {key}, 404},
      {"/visit", {}, 400},
      {"/visit?user=demo&server=test", {}, 400},
      {"/visit?user=demo&app=6f1c2f3e-0000-4c5d-9e6f-0a1b2c3d4e5f", {}, 404},
  };
  for (const Case& c : cases) {
    HttpResult r = Get(c.path, c.headers);
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(r.body.find("token"), std::string::npos) << c.path;
  }
  HttpResult r = Get("/visit?user=pavla", {key});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(json::parse(r.body)["appConfig"]["player"]["nick"], kUser);
  // Another registered application by its UUID.
  r = Get(std::string("/visit?user=pavla&app=") + kAppUuid, {key});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(json::parse(r.body)["appConfig"]["application"]["name"], "Test app");
}

TEST_F(Page, ThePagesConfigurationPointsTheGameAtThisPort) {
  HttpResult r = Get("/portal-config.json");
  ASSERT_EQ(r.status, 200) << r.body;
  json config = json::parse(r.body);
  const std::string host = "127.0.0.1:" + std::to_string(sim_->endpoints().httpPort);
  EXPECT_EQ(config["productionHost"], host);
  EXPECT_EQ(config["testHost"], host);
  EXPECT_EQ(config["platform"], "WEBGL");
  EXPECT_EQ(config["portalWebAddress"], "http://" + host + "/portal/");
  EXPECT_TRUE(config["applicationUuid"].is_string());
  EXPECT_TRUE(config["planck"].is_number_integer());
}

TEST_F(Page, CodeAndDataGoOutGzippedToClientsThatTakeIt) {
  for (const char* path : {"/game.js", "/game.wasm", "/game.data"}) {
    HttpResult plain = Get(path);
    EXPECT_EQ(plain.status, 200) << path;
    EXPECT_EQ(plain.body, text_) << path;
    for (int i = 0; i < 2; ++i) {  // made once, then from the cache
      HttpResult gz = Get(path, {"Accept-Encoding: br, gzip"});
      EXPECT_EQ(gz.status, 200) << path;
      EXPECT_LT(gz.body.size(), text_.size() / 4) << path;
      EXPECT_EQ(Gunzip(gz.body), text_) << path;
    }
  }
  // (The HTTP library compresses a refused-gzip .js by itself; .wasm and .data it leaves alone.)
  for (const char* path : {"/game.wasm", "/game.data"}) {
    EXPECT_EQ(Get(path, {"Accept-Encoding: gzip;q=0"}).body.size(), text_.size()) << path;
  }
  // A changed file is compressed again.
  std::ofstream(web_ / "game.wasm") << text_ << "more";
  EXPECT_EQ(Gunzip(Get("/game.wasm", {"Accept-Encoding: gzip"}).body), text_ + "more");

  // A compressed copy made beside a file is sent instead, while it is no older than the file.
  {
    const std::string made = *Gzip("made beside");
    std::ofstream(web_ / "game.data.gz", std::ios::binary) << made;
    const auto fileTime = std::filesystem::last_write_time(web_ / "game.data");
    std::filesystem::last_write_time(web_ / "game.data.gz", fileTime + std::chrono::seconds(1));
    EXPECT_EQ(Gunzip(Get("/game.data", {"Accept-Encoding: gzip"}).body), "made beside");
    EXPECT_EQ(Get("/game.data").body, text_);
    std::filesystem::last_write_time(web_ / "game.data.gz", fileTime - std::chrono::seconds(10));
    EXPECT_EQ(Gunzip(Get("/game.data", {"Accept-Encoding: gzip"}).body), text_);
  }

  const std::pair<const char*, const char*> types[] = {
      {"/hero.webp", "image/webp"}, {"/click.opus", "audio/ogg"}, {"/music.ogg", "audio/ogg"},
      {"/game.wasm", "application/wasm"}, {"/game.data", "application/octet-stream"}};
  for (const auto& [path, type] : types) EXPECT_EQ(Get(path).contentType, type) << path;
}

TEST(AcceptEncoding, GzipUnlessRefused) {
  const std::pair<const char*, bool> cases[] = {
      {"gzip", true}, {"gzip, deflate, br", true}, {"br;q=1.0, GZIP;q=0.5", true}, {"*", true},
      {"", false},    {"br", false},               {"gzip;q=0", false},           {"x-gzip2", false}};
  for (const auto& [header, accepted] : cases) EXPECT_EQ(AcceptsGzip(header), accepted) << header;
}

}  // namespace
}  // namespace hopsa::portalsim::test
