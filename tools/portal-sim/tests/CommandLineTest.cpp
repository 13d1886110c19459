// The local portal's command line: what each option takes, and the one line
// that refuses a bad or missing value (a usage error, exit status 2).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <unistd.h>

#include "SimulatorOptions.h"

namespace hopsa::portalsim {
namespace {

// Puts a program name in front, because ParseCommandLine skips argv[0]. There is no closing null
// pointer; the parser goes by the count alone.
CommandLine Parse(std::initializer_list<const char*> args) {
  std::vector<const char*> argv = {"hopsa-portal-sim"};
  argv.insert(argv.end(), args.begin(), args.end());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, EveryOptionTakesItsValue) {
  // The process id keeps test runs at the same time from sharing one file.
  const std::filesystem::path answer =
      std::filesystem::temp_directory_path() / ("hopsa-cl-answer-" + std::to_string(::getpid()) + ".json");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is parsed.
  std::ofstream(answer) << "{}";
  // A named string, so that the c_str() pointer passed below stays valid during the call.
  const std::string answerArg = "createToken=" + answer.string() + "@2";
  // The values sit on the edges where they can: ports 0 and 65535, 0 slots, 0 idle seconds and a
  // negative planck that starts like a flag. One application has a name and the other has none.
  CommandLine cl = Parse({"--port", "0", "--http-port", "65535", "--data", "d", "--db", ":memory:", "--config", "c.json",
                          "--demo", "--app", "BFC16A7F-DB9B-4C68-AC2B-958B65939031:Hra", "--app",
                          "bfc16a7f-db9b-4c68-ac2b-958b65939032", "--app-version", "2.0", "--app-slots", "0",
                          "--app-save-state", "off", "--app-save-score", "on", "--user", "ema", "--planck", "-5",
                          "--token-idle", "0", "--hash-cost", "min", "--fault", "login=status:500@1", "--answer",
                          answerArg.c_str(), "--record", "r.jsonl", "--web", "w", "--verbose"});
  // Removing the file before the checks leaves nothing behind if an ASSERT returns early, and
  // shows that the body was read during parsing.
  std::filesystem::remove(answer);
  // Must be an ASSERT: the next line dereferences the optional.
  ASSERT_TRUE(cl.options) << cl.error;
  const SimulatorOptions& o = *cl.options;
  EXPECT_EQ(o.httpsPort, 0);
  EXPECT_EQ(o.httpPort, 65535);
  EXPECT_EQ(o.dataFolder, std::filesystem::path("d"));
  EXPECT_EQ(o.dbPath, ":memory:");
  EXPECT_EQ(o.configPath, std::filesystem::path("c.json"));
  EXPECT_TRUE(o.demo);
  ASSERT_EQ(o.apps.size(), 2u);
  // The capitals survive, since parsing checks the UUID but does not rewrite it.
  EXPECT_EQ(o.apps[0].uuid, "BFC16A7F-DB9B-4C68-AC2B-958B65939031");
  EXPECT_EQ(o.apps[0].name, "Hra");
  // Absent, not an empty string: no colon was given.
  EXPECT_EQ(o.apps[1].name, std::nullopt);
  EXPECT_EQ(o.appVersion, "2.0");
  // An empty optional does not equal 0, so this also proves that the value was set. The same holds
  // for `false` below.
  EXPECT_EQ(o.appSlots, 0);
  EXPECT_EQ(o.appSaveState, false);
  EXPECT_EQ(o.appSaveScore, true);
  EXPECT_EQ(o.userNames, std::vector<std::string>{"ema"});
  EXPECT_EQ(o.planck, -5);
  EXPECT_EQ(o.tokenIdleSeconds, 0);
  EXPECT_EQ(o.hashCost, HashCost::Min);
  // --fault and --answer share one list, in the order given.
  ASSERT_EQ(o.faults.size(), 2u);
  EXPECT_EQ(o.faults[0].first, "login");
  EXPECT_EQ(o.faults[1].first, "createToken");
  EXPECT_EQ(o.faults[1].second.body, "{}");
  EXPECT_EQ(o.recordPath, std::filesystem::path("r.jsonl"));
  EXPECT_EQ(o.webDir, std::filesystem::path("w"));
  EXPECT_TRUE(o.verbose);
  EXPECT_FALSE(o.admin);

  // --list is accepted here only because "admin" comes first; the table of refusals below has the
  // same flag without it.
  CommandLine admin = Parse({"admin", "--list"});
  ASSERT_TRUE(admin.options) << admin.error;
  EXPECT_TRUE(admin.options->admin);
  EXPECT_TRUE(admin.options->list);
  // Help wins over whatever follows it.
  EXPECT_TRUE(Parse({"--demo", "-h", "--bogus"}).help);
  EXPECT_TRUE(Parse({"--help"}).help);
}

// Compares the complete message, so rewording a "needs" text or a setter's reason in
// SimulatorOptions.cpp means changing its row here.
TEST(CommandLine, ABadOrMissingValueIsRefusedWithItsLine) {
  struct Case {
    std::initializer_list<const char*> args;
    const char* error;
  };
  // The rows cover three kinds of refusal: a missing value and a value out of form or range, which
  // both give the "needs" line, and a setter's own reason, such as for "ema:tajne". Several
  // numbers lie one step outside the limit: 65536, 1001, -1 and 2147483648.
  const Case cases[] = {
      {{"--port"}, "--port needs a port number from 0 to 65535"},
      {{"--port", "65536"}, "--port needs a port number from 0 to 65535"},
      {{"--http-port", "-1"}, "--http-port needs a port number from 0 to 65535"},
      {{"--port", "80x"}, "--port needs a port number from 0 to 65535"},
      {{"--data", ""}, "--data needs a folder"},
      {{"--db"}, "--db needs a file (or :memory:)"},
      {{"--config", ""}, "--config needs a file"},
      {{"--app"}, "--app needs UUID[:NAME]"},
      {{"--app", "not-a-uuid:X"}, "--app: \"not-a-uuid\" is not a UUID"},
      {{"--app", "bfc16a7f-db9b-4c68-ac2b-958b65939031:"}, "--app: the name after ':' is empty"},
      {{"--app-version", ""}, "--app-version needs a version text"},
      {{"--app-slots", "1001"}, "--app-slots needs a number from 0 to 1000"},
      {{"--app-save-state", "yes"}, "--app-save-state needs on or off"},
      {{"--app-save-score"}, "--app-save-score needs on or off"},
      {{"--user", ""}, "--user needs a user name"},
      {{"--user", "ema:tajne"},
       "--user takes only a name; the password comes from HOPSA_PORTAL_PASSWORD or standard input"},
      {{"--user", "ema=tajne"},
       "--user takes only a name; the password comes from HOPSA_PORTAL_PASSWORD or standard input"},
      {{"--planck", "2147483648"}, "--planck needs a 32-bit signed integer"},
      {{"--token-idle", "-1"}, "--token-idle needs a number of seconds (0: never)"},
      {{"--hash-cost", "max"}, "--hash-cost needs interactive or min"},
      {{"--fault"}, "--fault needs OP=KIND[:VALUE][@COUNT]"},
      {{"--answer"}, "--answer needs OP=FILE[@COUNT]"},
      {{"--answer", "login=/nonexistent/answer.json"}, "--answer: cannot read /nonexistent/answer.json"},
      {{"--record", ""}, "--record needs a file"},
      {{"--web"}, "--web needs a folder"},
      {{"--list"}, "unknown option \"--list\""},  // only with admin
      {{"--demo", "--bogus"}, "unknown option \"--bogus\""},
      {{"admin", "--bogus"}, "unknown option \"--bogus\""},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, since all rows share the same checks. These are EXPECTs,
    // so one bad row does not hide the others.
    SCOPED_TRACE(c.error);
    CommandLine cl = Parse(c.args);
    // A refusal must hand back no options, even when valid ones came first, as in "--demo
    // --bogus".
    EXPECT_FALSE(cl.options);
    EXPECT_FALSE(cl.help);
    EXPECT_EQ(cl.error, c.error);
  }
  // A fault's own reason follows the option's name.
  CommandLine fault = Parse({"--fault", "login"});
  EXPECT_FALSE(fault.options);
  // rfind with position 0 can match only at the start, so this tests for a prefix. The rest of the
  // wording belongs to ParseFault and is left open; the failing text is printed.
  EXPECT_EQ(fault.error.rfind("--fault: ", 0), 0u) << fault.error;
}

}  // namespace
}  // namespace hopsa::portalsim
