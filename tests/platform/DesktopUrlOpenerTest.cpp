/*
 * Checks which addresses count as web addresses and what opening one does. A table goes straight
 * to IsWebAddress, while the fixture's tests call Open with a small script in place of the real
 * program. The script writes its argument count and arguments to a file, which shows whether and
 * how it was started. It runs as a child process, so WaitForChildren has to come before a test
 * looks at that file.
 */
#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "engine/Log.h"
#include "platform/desktop/DesktopUrlOpener.h"

namespace hopsa {
namespace {

TEST(DesktopUrlOpener, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"https://portal.example/registrace", true},
      {"http://127.0.0.1:8080/", true},
      {"HTTPS://PORTAL.EXAMPLE", true},
      {"https://portal.example/a?b=c&d=$(rm -rf ~);e='f'", false},  // a space: not one address
      {"https://portal.example/a?b=c&d=$(x);e='f'", true},            // odd but harmless as one argv entry
      {"", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://portal.example/", false},
      {"-https://portal.example", false},
      {"portal.example", false},
      {"https://portal.example/\nsecond", false},
      {"https://portal.example/\x7f", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(DesktopUrlOpener::IsWebAddress(url), ok) << url;
}

class DesktopUrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A stand-in for xdg-open that writes down how it was called.
    test::WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.string() + "'\n");
    ::chmod(program.c_str(), 0700);
  }
  // Declared first because the two paths below are built from it, and members are initialised in
  // order of declaration.
  test::TempDir dir;
  std::filesystem::path program = dir / "fake-xdg-open";
  std::filesystem::path record = dir / "called-with";
};

TEST_F(DesktopUrlOpenerTest, WebAddressIsPassedAsOneArgumentWithoutAShell) {
  DesktopUrlOpener opener(program.string());
  // ${IFS} takes the place of a space, which would get the address refused before the program
  // starts. A shell would expand it and create "pwned" in the working directory, which the last
  // check looks for.
  const std::string url = "https://portal.example/a?b=c&d=$(touch${IFS}pwned);e='f'`id`";
  LogCapture log;
  opener.Open(url);
  opener.WaitForChildren();
  EXPECT_EQ(test::ReadFile(record), "1\n" + url + "\n");
  EXPECT_TRUE(log.Entries().empty()) << log.All();
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(DesktopUrlOpenerTest, OtherAddressesAreRefusedWithAWarning) {
  DesktopUrlOpener opener(program.string());
  LogCapture log;
  opener.Open("file:///etc/passwd?token=abc");
  opener.WaitForChildren();
  EXPECT_FALSE(std::filesystem::exists(record));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Refused to open an address that is not an http or https web address"));
  // The warning must not repeat the address, since its query may carry a login token.
  EXPECT_EQ(log.All().find("token=abc"), std::string::npos);
}

TEST_F(DesktopUrlOpenerTest, MissingProgramIsAWarning) {
  DesktopUrlOpener opener((dir / "no-such-program").string());
  LogCapture log;
  opener.Open("https://portal.example/");
  // There is no wait here: Open itself has to report the failed start before it returns.
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
  EXPECT_NE(log.Entries()[0].text.find("could not be started"), std::string::npos) << log.All();
}

}  // namespace
}  // namespace hopsa
