// The HTTP side: limits, malformed requests, both ports, recording and the
// static files of --web.
#include <fstream>

#include "DataFolder.h"
#include "PortalTestSupport.h"

namespace hopsa::portalsim::test {
namespace {

using nlohmann::json;

// Checks the simulator's HTTP layer from the client's side: which requests are read or refused,
// what is recorded and which files are served. All tests but the last talk to a live simulator
// through libcurl, and their fixtures differ only in the options set before the start. Files to be
// served or recorded lie in the fixture's temporary folder, which is removed with it. The last
// test calls WebRoot directly, since a path without a leading slash or with a NUL inside cannot be
// put into a URL as it stands.
class Server : public PortalTest {};

TEST_F(Server, AcceptsTheClientsExampleTextsOnBothPorts) {
  const std::pair<const char*, const char*> examples[] = {
      {"Ranking", R"({"version":3,"headers":[],"bodies":[{"targetURI":"getRanking","responseURI":"/1","data":[{"token":""}]}]})"},
      {"Token", R"({"version":3,"headers":[],"bodies":[{"targetURI":"createToken","responseURI":"/1","data":[{"appUuid":"","posterEnabled":false,"closeButtonEnabled":false,"controllerEnabled":false}]}]})"},
      {"AppState", R"({"version":3,"headers":[],"bodies":[{"targetURI":"saveAppState","responseURI":"/1","data":[{"token":"","slotNumber":0,"metaData":"metadata","data":[{"name":"state name","state":"abc"}]}]}]})"},
      {"Ranking", R"({"version":3,"headers":[],"bodies":[{"targetURI":"saveRank","responseURI":"/1","data":[{"token":"","slotNumber":2,"score":150,"time":0,"finished":false,"answer":"","level":0}]}]})"},
  };
  // Four texts on two ports make eight requests, and both ports must treat them alike.
  for (const std::string& base : {Https(), Http()}) {
    for (const auto& [service, text] : examples) {
      HttpResult r = PostRaw(base, service, text);
      EXPECT_EQ(r.code, CURLE_OK);
      EXPECT_EQ(r.status, 200) << text << "\n" << r.body;
      EXPECT_EQ(r.contentType, "application/json");
      json answer = json::parse(r.body);
      // Only the envelope is checked: one record must come back, whatever the operation says
      // inside it.
      EXPECT_EQ(answer["bodies"][0]["data"].size(), 1u);
    }
  }
}

TEST_F(Server, AnswersUnreadableRequestsWithAShortText) {
  struct Case {
    std::string service, body;
    std::vector<std::string> headers;
    long status;
  };
  // A valid body shared by several cases, so that there only the header or the service name can
  // cause the refusal.
  const std::string good = Envelope("getStatus", {{"token", ""}});
  // With no header given, libcurl labels a POST as form data, which is refused like text/plain.
  // AppConfig is a service but not the one that owns getStatus, hence 400, while an unknown
  // service gets 404. The media type is matched without regard to case and may carry a charset.
  // The binary body needs its explicit length 3, or the string would end at the leading NUL.
  const Case cases[] = {
      {"Token", good, {"Content-Type: text/plain"}, 400},
      {"Token", good, {}, 400},
      {"Token", "{\"version\":3", {"Content-Type: application/json"}, 400},
      {"Token", std::string("\0\xff\xfe", 3), {"Content-Type: application/json"}, 400},
      {"AppConfig", good, {"Content-Type: application/json"}, 400},
      {"Nothing", good, {"Content-Type: application/json"}, 404},
      {"Token", good, {"Content-Type: Application/JSON; charset=utf-8"}, 200},
  };
  for (const Case& c : cases) {
    HttpResult r = PostRaw(Https(), c.service, c.body, c.headers);
    EXPECT_EQ(r.status, c.status) << c.service << " " << c.body;
    EXPECT_FALSE(r.body.empty());
    if (c.status != 200) {
      EXPECT_EQ(r.contentType, "text/plain; charset=utf-8");
    }
  }
}

TEST_F(Server, BodiesOverOneMebibyteGet413) {
  // 2 << 20 is 2097152 bytes, twice the limit.
  std::string big(2u << 20, ' ');
  // Three ways for the body to arrive: libcurl's default, which asks with Expect: 100-continue
  // before a body this big; an empty "Expect:", which drops that question and sends at once; and
  // chunked, where no length is declared and the server has to count while it reads.
  for (const std::vector<std::string>& headers :
       {std::vector<std::string>{"Content-Type: application/json"},
        std::vector<std::string>{"Content-Type: application/json", "Expect:"},
        std::vector<std::string>{"Content-Type: application/json", "Transfer-Encoding: chunked"}}) {
    HttpResult r = PostRaw(Https(), "Token", big, headers);
    // The client must be able to read the 413; a connection reset in the middle of the upload
    // would show up here as a curl error.
    EXPECT_EQ(r.code, CURLE_OK) << curl_easy_strerror(r.code);
    EXPECT_EQ(r.status, 413) << headers.back();
  }
  // Just under the limit is read (and refused only as an envelope).
  std::string padded = Envelope("getStatus", {{"token", ""}});
  // Spaces after the JSON are legal, and they bring the body to exactly kMaxRequestBytes, so the
  // limit itself is still accepted.
  padded += std::string(kMaxRequestBytes - padded.size(), ' ');
  EXPECT_EQ(PostRaw(Https(), "Token", padded).status, 200);
}

class Recording : public PortalTest {
 protected:
  void Adjust(SimulatorOptions& o) override { o.recordPath = data_.path() / "record.jsonl"; }
};

TEST_F(Recording, RecordsEveryRequestRawWithThePasswordMasked) {
  std::string token = CreateToken();
  std::string login = Envelope("login", {{"token", token}, {"login", kUser}, {"password", kPassword}});
  ASSERT_EQ(PostRaw(Https(), "Token", login).status, 200);
  PostRaw(Https(), "Token", "not json");
  Control(R"({"fault":"getStatus=cut@1"})");
  HttpResult cut = PostRaw(Http(), "Token", Envelope("getStatus", {{"token", token}}));
  // Stopping first ends the writing before the file is read. TearDown calls Stop again, so Stop
  // has to bear a second call.
  sim_->Stop();

  std::optional<std::string> file = ReadFile(data_.path() / "record.jsonl");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->find(kPassword), std::string::npos);
  std::vector<json> lines;
  std::istringstream in(*file);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  // createToken, login, the unreadable text and the cut getStatus; the POST to /control leaves no
  // line.
  ASSERT_EQ(lines.size(), 4u);

  EXPECT_EQ(lines[0]["targetURI"], "createToken");
  EXPECT_TRUE(lines[0]["t"].is_number_integer());
  EXPECT_FALSE(lines[0].contains("redacted"));

  std::string masked = login;
  // dump() gives the password as it stands in the request, with its quotes and escapes, so find
  // hits the whole JSON string and the mask replaces it together with its quotes.
  masked.replace(masked.find(json(kPassword).dump()), json(kPassword).dump().size(), "\"***\"");
  EXPECT_EQ(lines[1]["service"], "Token");
  EXPECT_EQ(lines[1]["targetURI"], "login");
  EXPECT_EQ(lines[1]["request"], masked);  // byte for byte but the password
  EXPECT_EQ(lines[1]["status"], 200);
  EXPECT_EQ(lines[1]["response"], R"({"version":3,"headers":[],"bodies":[{"data":[{"status":"ok"}]}]})");
  EXPECT_EQ(lines[1]["redacted"], json::array({"password"}));

  EXPECT_EQ(lines[2]["request"], "not json");
  EXPECT_EQ(lines[2]["status"], 400);
  // No operation can be read from a broken body, but the exchange is recorded all the same.
  EXPECT_EQ(lines[2]["targetURI"], "");

  EXPECT_EQ(lines[3]["fault"], "cut");
  // The record holds the shortened text that was sent, not the full answer the operation would
  // have given.
  EXPECT_EQ(lines[3]["response"], cut.body);
}

class WebFiles : public PortalTest {
 protected:
  void Adjust(SimulatorOptions& o) override {
    web_ = data_.path() / "web";
    std::filesystem::create_directories(web_ / "sub");
    for (const char* name : {"index.html", "game.js", "game.wasm", "hero.png", "jump.ogg", "sub/index.html"}) {
      std::ofstream(web_ / name) << "content of " << name;
    }
    // A folder without an index.html, which must give 404 and no listing.
    std::filesystem::create_directories(web_ / "empty");
    std::ofstream(data_.path() / "secret.txt") << "outside";
    // The link lies inside the web folder but its target does not, so checking the requested path
    // alone would not catch it.
    std::filesystem::create_symlink(data_.path() / "secret.txt", web_ / "link.txt");
    o.webDir = web_;
  }
  std::filesystem::path web_;
};

TEST_F(WebFiles, ServesFilesWithTheirTypesAndNothingOutside) {
  const std::pair<const char*, const char*> files[] = {
      {"/", "text/html; charset=utf-8"},          {"/index.html", "text/html; charset=utf-8"},
      {"/game.js", "text/javascript; charset=utf-8"}, {"/game.wasm", "application/wasm"},
      {"/hero.png", "image/png"},                 {"/jump.ogg", "audio/ogg"},
      {"/sub/", "text/html; charset=utf-8"},
  };
  for (const auto& [path, type] : files) {
    HttpResult r = Request("GET", Http() + path, "", {}, sim_->endpoints().caFile);
    EXPECT_EQ(r.status, 200) << path;
    EXPECT_EQ(r.contentType, type) << path;
    EXPECT_EQ(r.body.rfind("content of ", 0), 0u) << path;
  }
  // Plain and percent-encoded ways out, the link, a folder without an index and a missing file
  // must all end in the same 404.
  for (const char* path : {"/../secret.txt", "/sub/../../secret.txt", "/%2e%2e/secret.txt", "/link.txt", "/empty/",
                           "/missing.js", "/sub/..%2f..%2fsecret.txt"}) {
    // The final true keeps curl from resolving "/../" itself; otherwise the server would not see
    // those paths.
    HttpResult r = Request("GET", Http() + path, "", {}, sim_->endpoints().caFile, true);
    EXPECT_EQ(r.status, 404) << path;
    EXPECT_EQ(r.body.find("outside"), std::string::npos) << path;
  }
  // The portal page is there whatever --web holds; the HTTPS port serves no files.
  EXPECT_EQ(Request("GET", Http() + "/portal/", "", {}, sim_->endpoints().caFile).status, 200);
  EXPECT_EQ(Request("GET", Https() + "/index.html", "", {}, sim_->endpoints().caFile).status, 404);
}

TEST(WebRootPaths, RawPathsThatLeaveTheFolderAreRefused) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "web");
  std::ofstream(dir.path() / "web" / "a.js") << "x";
  // The sibling's path begins with the text of the root's path, so a bare string prefix test would
  // let "/../webx" through.
  std::ofstream(dir.path() / "webx") << "sibling";
  WebRoot root(dir.path() / "web");
  EXPECT_TRUE(root.Resolve("/a.js"));
  EXPECT_TRUE(root.Resolve("//./a.js"));
  // "/../web/a.js" is refused although it ends inside the folder: stepping out on the way is
  // enough.
  for (const char* path : {"", "a.js", "/..", "/../webx", "/../web/a.js"}) {
    EXPECT_FALSE(root.Resolve(path)) << path;
  }
  // Length 7 keeps the NUL and the x after it; code that stops at the NUL would see "/a.js", which
  // exists.
  EXPECT_FALSE(root.Resolve(std::string("/a.js\0x", 7)));
}

}  // namespace
}  // namespace hopsa::portalsim::test
