// hopsa-portal, the examples console, as a user runs it: a child process
// against a local portal of its own, with the password on standard input.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "network/PortalSim.h"
#include "support/TempDir.h"

// Starts the console program as a child process and judges it only by its exit code and by what it
// wrote. Console puts the input into a file, passes on this process's environment without the
// password variable, waits for the child and reads both outputs back. Session puts the options for
// the fixture's own portal in front of a test's steps, and ExpectNoSecrets then searches the
// outputs for values taken from that portal's records. POSIX leaves it to the program to declare
// environ.
extern char** environ;

namespace hopsa::test {
namespace {

// The temporary stream closes at the end of the statement, so the text is written out before a
// child opens the file. Binary mode keeps the line ends as given.
void WriteText(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// An exit code of -1 means that the program did not start or did not end by itself. A real exit
// code lies between 0 and 255, so the two cannot be confused.
struct ConsoleRun {
  int exitCode = -1;
  std::string out, err;
};

// Runs hopsa-portal with `input` on standard input; `env` entries are added
// to the environment (HOPSA_PORTAL_PASSWORD is always taken out first).
ConsoleRun Console(const std::vector<std::string>& args, const std::string& input,
            const std::vector<std::string>& env = {}) {
  TempDir dir;
  WriteText(dir / "in", input);
  // The program's path doubles as argv[0] and as the file to start. posix_spawn does not search
  // PATH, so it has to be a usable path.
  std::vector<std::string> argv = {HOPSA_PORTAL_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> envv;
  // The compared prefix includes the equals sign, so variables whose names merely begin the same
  // way are kept. Without the filter a password set on the developer's machine would let the
  // "login needs a password" case succeed.
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("HOPSA_PORTAL_PASSWORD=", 0) != 0) envv.emplace_back(*e);
  // Added after the filter, so a password that a test passes on purpose does reach the child.
  envv.insert(envv.end(), env.begin(), env.end());

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // The child's three streams are files and not pipes. It can write any amount without blocking,
  // so the parent may simply wait for it and read afterwards.
  posix_spawn_file_actions_addopen(&files, 0, (dir / "in").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // These arrays point into the strings of argv and envv, so they are filled only once both lists
  // are complete; later growth could move the strings. Each array ends with the null pointer that
  // posix_spawn expects.
  std::vector<char*> a, e;
  for (auto& s : argv) a.push_back(s.data());
  a.push_back(nullptr);
  for (auto& s : envv) e.push_back(s.data());
  e.push_back(nullptr);
  pid_t pid = -1;
  ConsoleRun run;
  if (posix_spawn(&pid, a[0], &files, nullptr, a.data(), e.data()) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal has no exit code and is reported as -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&files);
  // Read after the wait, when the child can write no more.
  run.out = ReadFile(dir / "out");
  run.err = ReadFile(dir / "err");
  return run;
}

class ConsoleTest : public ::testing::Test {
 protected:
  // The steps come last but may begin with further options, such as --timeout or --uuid.
  std::vector<std::string> Session(std::vector<std::string> steps) {
    std::vector<std::string> args = {"--host", sim.Host(), "--ca-file", sim.caFile, "--config", sim.configFile.string()};
    args.insert(args.end(), steps.begin(), steps.end());
    return args;
  }
  // Nothing secret in what the console wrote: the password, the tokens and
  // tickets the portal handed out, the signature constant.
  void ExpectNoSecrets(const ConsoleRun& run) {
    std::vector<std::string> secrets = {sim.demoPassword};
    for (const Exchange& e : sim.Records()) {
      // Empty answers and those that are not JSON objects hold no record, and parsing them would
      // throw.
      if (e.response.empty() || e.response.front() != '{') continue;
      nlohmann::json d = nlohmann::json::parse(e.response)["bodies"][0]["data"][0];
      // Whatever tokens and tickets the portal really sent are collected from its records, so the
      // check follows the session without a fixed list.
      if (d.contains("flashvars") && d["flashvars"].contains("token")) secrets.push_back(d["flashvars"]["token"]);
      if (d.contains("flashvars") && d["flashvars"].contains("sessionTicket"))
        secrets.push_back(std::to_string(d["flashvars"]["sessionTicket"].get<int>()));
    }
    // The constant is read from the same configuration file that the console was given.
    secrets.push_back(std::to_string(nlohmann::json::parse(ReadFile(sim.configFile))["planck"].get<int>()));
    for (const std::string& s : secrets) {
      // Only the position of the find is compared, so a failure does not print the secret itself.
      EXPECT_EQ(run.out.find(s), std::string::npos) << "a secret reached standard output";
      EXPECT_EQ(run.err.find(s), std::string::npos) << "a secret reached standard error";
    }
  }
  static void WriteConfig(const std::filesystem::path& to, const std::string& from, const char* services) {
    // Everything but networkServices is kept, so a refusal with this file can come only from that
    // setting.
    nlohmann::json config = nlohmann::json::parse(ReadFile(from));
    config["networkServices"] = services;
    WriteText(to, config.dump());
  }
  // GoogleTest builds a new fixture for each test, so each has its own portal, and its records
  // hold only that test's requests.
  PortalSim sim;
};

TEST_F(ConsoleTest, OneSessionAgainstTheDemoPortal) {
  // The order of the steps matters. The token and the login come first, getAppConfig fetches the
  // ticket before incrementCounter signs with it, and the slot is saved before it is loaded and
  // listed.
  ConsoleRun run = Console(Session({"createToken", "login", "user=demo", "getAppConfig", "saveAppState", "slot=0",
                             "meta=first", "name=progress", "state=abc", "loadAppState", "slot=0", "name=progress",
                             "getAppStates", "saveRank", "slot=2", "score=150", "getCounter", "key=visits",
                             "incrementCounter", "key=visits", "increment=5", "getRanking"}),
                    sim.demoPassword + "\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The whole output is compared, so an extra or missing line fails too. The counter reads 0
  // because it is asked for before the increment.
  EXPECT_EQ(run.out,
            "RestAPIExamples: Token: CreateToken\n"
            "RestAPIExamples: Token: CreateTokenHandler eventStatus: OK, code: 200, error: \n"
            "RestAPIExamples: Token: Login user: demo\n"
            "RestAPIExamples: Token: LoginHandler eventStatus: OK, status: ok, code: 200, error: \n"
            "RestAPIExamples: AppConfig: GetAppConfig\n"
            "RestAPIExamples: AppConfig: GetAppConfigHandler eventStatus: OK, playerLogged: True, playerName: demo, "
            "code: 200, error: \n"
            "RestAPIExamples: AppState: SaveAppState\n"
            "RestAPIExamples: AppState: SaveAppStateHandler eventStatus: OK, status: ok, code: 200, error: \n"
            "RestAPIExamples: AppState: LoadAppState\n"
            "RestAPIExamples: AppState: LoadAppStateHandler eventStatus: OK, code: 200, error: , state: \nabc\n"
            "RestAPIExamples: AppState: GetAppStates\n"
            "RestAPIExamples: AppState: GetAppStatesHandler eventStatus: OK, code: 200, error: , slots: \n"
            "SlotNumber: 0\nMetadata: first\n\n"
            "RestAPIExamples: Ranking: SaveRank\n"
            "RestAPIExamples: Ranking: SaveRankHandler eventStatus: OK, code: 200, error: \n"
            "RestAPIExamples: Metric: GetCounter\n"
            "RestAPIExamples: Metric: GetCounterHandler eventStatus: OK, keyvisits, count 0,code: 200, error: \n"
            "RestAPIExamples: Metric: IncrementCounter\n"
            "Metric: IncrementCounter code: counted\n"
            "RestAPIExamples: Metric: IncrementCounterHandler eventStatus: OK, code: 200, error: , status:ok\n"
            "RestAPIExamples: Ranking: GetRanking\n"
            "RestAPIExamples: Ranking: GetRankingHandler eventStatus: OK, status: ok, code: 200, error: \n");
  ExpectNoSecrets(run);

  // The password may come from the environment instead, and token= replaces
  // the session's token.
  run = Console(Session({"createToken", "getStatus", "token=made-up", "login", "user=demo"}), "",
                {"HOPSA_PORTAL_PASSWORD=" + sim.demoPassword});
  // The exit code is 0 although two answers are ERROR: a refusal by the server is a result to
  // show, not a failure of the console.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("RestAPIExamples: Token: GetStatusHandler eventStatus: ERROR, code: 200, error: \n"),
            std::string::npos)
      << run.out;
  // The made-up token stays in use for the later steps, so the login fails even though its
  // password is right.
  EXPECT_NE(run.out.find("RestAPIExamples: Token: LoginHandler eventStatus: ERROR, status: fail"), std::string::npos);
  ExpectNoSecrets(run);
}

// Each case gives its arguments, its input, the exit code and a piece of the message. The portal
// is left running, so the refusals come from the arguments or the settings.
TEST_F(ConsoleTest, RefusalsAndTheirExitCodes) {
  TempDir dir;
  WriteConfig(dir / "off.json", sim.configFile.string(), "DISABLED");
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int exitCode;
    std::string shown;  // in standard output and error together
  };
  // Exit code 2 stands for a command line that cannot be carried out, 1 for an invalid UUID and 3
  // for a call that ended without an answer. The cases without Session leave out the host or
  // replace the configuration file.
  const Case cases[] = {
      {Session({"login", "user=demo", "password=x"}), "", 2, "the password is not taken on the command line"},
      {Session({"login", "user=demo"}), "", 2, "login needs a password"},
      {Session({"fly"}), "", 2, "unknown step \"fly\""},
      {Session({"saveRank", "score=many"}), "", 2, "score= needs a 32-bit whole number"},
      {{"createToken"}, "", 2, "--host HOST:PORT is needed"},
      {Session({"--uuid", "not-a-uuid", "createToken"}), "", 1, "warning: UUID is not valid!"},
      {{"--host", sim.Host(), "--ca-file", sim.caFile, "--config", (dir / "off.json").string(), "createToken"}, "", 3,
       "error: CreateToken error, Server communication is disabled!"},
      {Session({"--timeout", "0.3", "getServerStatus"}), "", 3, "getServerStatus: no answer within 0.3 s"},
  };
  // The answer is held back for 3 seconds against a timeout of 0.3, which leaves a wide margin on
  // a slow machine.
  ASSERT_TRUE(sim.Fault("getServerStatus=delay:3000"));
  for (const Case& k : cases) {
    SCOPED_TRACE(k.shown);
    ConsoleRun run = Console(k.args, k.input);
    EXPECT_EQ(run.exitCode, k.exitCode) << run.out << run.err;
    // Both streams are joined, so the case does not fix which of them carries the message.
    EXPECT_NE((run.out + run.err).find(k.shown), std::string::npos) << run.out << run.err;
  }
}

}  // namespace
}  // namespace hopsa::test
