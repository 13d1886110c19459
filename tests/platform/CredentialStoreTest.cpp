// The credential stores against their contract: the in-memory one always,
// the libsecret one against a real keyring when scripts/with-keyring runs the
// tests (it sets HOPSA_KEYRING=1), and without any secret service in a child
// process whose session bus address leads nowhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "PlatformTestSupport.h"
#include "engine/Log.h"
#include "platform/headless/MemoryCredentialStore.h"
#include "platform/sdl/SecretCredentialStore.h"

namespace hopsa {
namespace {

bool UnderTestKeyring() {
  const char* v = std::getenv("HOPSA_KEYRING");
  return v && std::string(v) == "1";
}

template <class Store>
class CredentialStoreContract : public ::testing::Test {
 protected:
  void SetUp() override {
    if constexpr (std::is_same_v<Store, SecretCredentialStore>) {
      if (!UnderTestKeyring()) GTEST_SKIP() << "needs a test keyring: run through scripts/with-keyring";
    }
    ASSERT_TRUE(store.Available());
  }
  void TearDown() override {
    store.Remove("user");
    store.Remove("password");
  }
  Store store;
};
using StoreTypes = ::testing::Types<MemoryCredentialStore, SecretCredentialStore>;
class StoreNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, MemoryCredentialStore> ? "Memory" : "Secret";
  }
};
TYPED_TEST_SUITE(CredentialStoreContract, StoreTypes, StoreNames);

TYPED_TEST(CredentialStoreContract, StoreLoadOverwriteAndRemoveEachKeyOnItsOwn) {
  auto& store = this->store;
  const std::string password = "tajné heslo ✓ \"' ;$(x)";
  LogCapture log;

  EXPECT_EQ(store.Load("user").status, CredentialStatus::NotFound);
  EXPECT_EQ(store.Store("user", "pavla"), CredentialStatus::Ok);
  EXPECT_EQ(store.Store("password", password), CredentialStatus::Ok);
  CredentialResult user = store.Load("user");
  EXPECT_EQ(user.status, CredentialStatus::Ok);
  EXPECT_EQ(user.secret, "pavla");

  EXPECT_EQ(store.Store("user", "eva"), CredentialStatus::Ok);
  EXPECT_EQ(store.Load("user").secret, "eva");
  EXPECT_EQ(store.Load("password").secret, password);

  EXPECT_EQ(store.Remove("user"), CredentialStatus::Ok);
  EXPECT_EQ(store.Load("user").status, CredentialStatus::NotFound);
  EXPECT_EQ(store.Load("user").secret, "");
  EXPECT_EQ(store.Remove("user"), CredentialStatus::NotFound);
  EXPECT_EQ(store.Load("password").status, CredentialStatus::Ok);

  EXPECT_EQ(log.All().find("pavla"), std::string::npos);
  EXPECT_EQ(log.All().find(password), std::string::npos);
}

// Logging out writes the empty text: it must read back as an empty entry
// that exists, not as a missing one.
TYPED_TEST(CredentialStoreContract, EmptySecretIsKeptAsEmpty) {
  auto& store = this->store;
  ASSERT_EQ(store.Store("user", ""), CredentialStatus::Ok);
  CredentialResult r = store.Load("user");
  EXPECT_EQ(r.status, CredentialStatus::Ok);
  EXPECT_EQ(r.secret, "");
}

TEST(MemoryCredentialStore, SwitchedOffItKeepsNothing) {
  MemoryCredentialStore store;
  store.SetAvailable(false);
  EXPECT_FALSE(store.Available());
  EXPECT_EQ(store.Store("user", "pavla"), CredentialStatus::Unavailable);
  EXPECT_EQ(store.Load("user").status, CredentialStatus::Unavailable);
  EXPECT_EQ(store.Remove("user"), CredentialStatus::Unavailable);
  EXPECT_TRUE(store.entries().empty());
}

std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

TEST(SecretCredentialStore, ItemsLiveInTheSecretServiceUnderTheirSchema) {
  if (!UnderTestKeyring()) GTEST_SKIP() << "needs a test keyring: run through scripts/with-keyring";
  SecretCredentialStore store;
  ASSERT_EQ(store.Store("user", "pavla"), CredentialStatus::Ok);

  // Another client of the service finds the item by schema and key.
  EXPECT_EQ(RunCommand("secret-tool lookup xdg:schema cz.hopsa.portal-login key user 2>/dev/null"), "pavla");
  // Another schema does not see it.
  SecretCredentialStore other("cz.hopsa.something-else");
  EXPECT_EQ(other.Load("user").status, CredentialStatus::NotFound);
  EXPECT_EQ(store.Remove("user"), CredentialStatus::Ok);
  EXPECT_EQ(RunCommand("secret-tool lookup xdg:schema cz.hopsa.portal-login key user 2>/dev/null"), "");
}

// Searches every file under `root` for `needle`.
bool AnyFileContains(const std::filesystem::path& root, const std::string& needle) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec) && test::ReadFile(it->path()).find(needle) != std::string::npos) return true;
  }
  return false;
}

// Runs in a child process (the death-test machinery re-executes the test
// binary), so the session bus of this process is never touched. Exits with 0
// when the store behaved, otherwise with a bit per broken rule.
[[noreturn]] void CheckStoreWithoutSecretService() {
  int broken = 0;
  {
    test::TempDir root;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (root / "no-bus").string()).c_str(), 1);
    ::unsetenv("DISPLAY");
    ::setenv("HOME", root.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", root.path().c_str(), 1);
    const std::string secret = "never-in-a-file-4711";

    LogCapture log;
    SecretCredentialStore store;
    if (store.Available()) broken |= 1;
    if (store.Store("password", secret) != CredentialStatus::Unavailable) broken |= 2;
    CredentialResult r = store.Load("password");
    if (r.status != CredentialStatus::Unavailable || !r.secret.empty()) broken |= 4;
    if (store.Remove("password") != CredentialStatus::Unavailable) broken |= 8;
    if (AnyFileContains(root.path(), secret)) broken |= 16;
    if (log.All().find(secret) != std::string::npos) broken |= 32;
  }
  std::fflush(nullptr);
  std::_Exit(broken);
}

TEST(SecretCredentialStore, WithoutASecretServiceItIsUnavailableAndKeepsNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(CheckStoreWithoutSecretService(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace hopsa
