/*
 * Feeds argument lists to the command-line parser and compares the filled option fields, or the
 * exact error text, with what is expected. A parsing test first lets the options register their
 * flags on the parser, then calls Parse, which writes the values back into those options. The
 * defaults are read from the options alone, without a parser. The last test adds flags of its own
 * after the shared ones and checks that they are parsed and listed the same way.
 */
#include <gtest/gtest.h>

#include "app/common/AppOptions.h"
#include "app/common/CommandLine.h"

namespace hopsa {
namespace {

TEST(CommandLine, ReadsTheStandardFlags) {
  AppOptions o;
  CommandLine cl("hopsa");
  o.AddTo(cl);
  // Mixes the two spellings, a value as the next argument and a value after an equals sign. The
  // seed is 2^64 - 1, the largest 64-bit value, so reading it through a signed type or a double
  // would not give it back.
  ASSERT_TRUE(cl.Parse({"--headless", "--frames", "120", "--fps=30.5", "--screenshot", "a.png", "--trace", "t.jsonl",
                        "--scene", "Demo2", "--seed", "18446744073709551615"}))
      << cl.error();
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.fps, 30.5);
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.trace, "t.jsonl");
  EXPECT_EQ(o.scene, "Demo2");
  EXPECT_EQ(o.seed, 18446744073709551615ull);
}

TEST(CommandLine, DefaultsDependOnTheMode) {
  AppOptions o;
  EXPECT_EQ(o.FrameLimit(), 0);  // windowed: until the window closes
  // The limit is worked out when asked for, so turning headless on after the first call changes it
  // from 0 to 600, ten seconds at 60 frames per second.
  o.headless = true;
  EXPECT_EQ(o.FrameLimit(), 600);
  EXPECT_EQ(o.Fps(), 60);
}

TEST(CommandLine, RefusesBadArguments) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // A value that starts with two dashes counts as missing, while -3 is taken as a value and then
  // fails the range. Twenty nines do not fit 64 bits and must give the range error, not a wrapped
  // number.
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown flag '--bogus'"},
      {{"-h"}, "unexpected argument '-h'"},
      {{"--"}, "unexpected argument '--'"},
      {{"--frames"}, "--frames needs a value (N)"},
      {{"--frames", "--headless"}, "--frames needs a value (N)"},
      {{"--frames", ""}, "--frames needs a whole number from 1 to 100000000, not ''"},
      {{"--frames", "+5"}, "--frames needs a whole number from 1 to 100000000, not '+5'"},
      {{"--frames", "5.0"}, "--frames needs a whole number from 1 to 100000000, not '5.0'"},
      {{"--frames", "0"}, "--frames needs a whole number from 1 to 100000000, not '0'"},
      {{"--frames", "99999999999999999999"}, "--frames needs a whole number from 1 to 100000000, not '99999999999999999999'"},
      {{"--fps", "0"}, "--fps needs a number from 1 to 1000, not '0'"},
      {{"--fps", "inf"}, "--fps needs a number from 1 to 1000, not 'inf'"},
      {{"--fps", " 60"}, "--fps needs a number from 1 to 1000, not ' 60'"},
      {{"--seed", "-3"}, "--seed needs a whole number from 0 to 18446744073709551615, not '-3'"},
      {{"--scene="}, "--scene needs a value"},
      {{"--headless=1"}, "--headless takes no value"},
  };
  // Fresh options and a fresh parser per case keep a value or error from carrying over.
  for (auto& c : cases) {
    AppOptions o;
    CommandLine cl("hopsa");
    o.AddTo(cl);
    EXPECT_FALSE(cl.Parse(c.args)) << c.args[0];
    EXPECT_EQ(cl.error(), c.error);
  }
}

TEST(CommandLine, ModulesAddFlagsAndUsageListsThem) {
  AppOptions o;
  CommandLine cl("hopsa-sim");
  o.AddTo(cl);
  std::optional<int> level;
  std::vector<std::string> seen;
  cl.Integer<int>("level", "N", "level to play", level, 1, 25);
  cl.Option("inputs", "FILE", "scripted inputs", [&seen](std::string_view v) {
    seen.emplace_back(v);
    return std::string();
  });
  // A repeated flag calls its handler once per occurrence, in order, and asking for help does not
  // make Parse fail.
  ASSERT_TRUE(cl.Parse({"--level", "7", "--inputs", "a.json", "--inputs=b.json", "--help"}));
  EXPECT_EQ(level, 7);
  EXPECT_EQ(seen, (std::vector<std::string>{"a.json", "b.json"}));
  EXPECT_TRUE(cl.helpRequested());
  EXPECT_EQ(cl.UsageLine(),
            "usage: hopsa-sim [--headless] [--frames N] [--fps F] [--screenshot FILE.png] [--trace FILE.jsonl] "
            "[--scene NAME] [--seed N] [--assets DIR] [--ca-file FILE] [--persist] [--window WxH] [--level N] [--inputs FILE]");
  EXPECT_NE(cl.Help().find("  --level N               level to play\n"), std::string::npos) << cl.Help();
  EXPECT_FALSE(cl.Parse({"--level", "26"}));
}

}  // namespace
}  // namespace hopsa
