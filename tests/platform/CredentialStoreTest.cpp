// The credential stores against their contract: the in-memory one always,
// the libsecret one against a real keyring when scripts/with-keyring runs the
// tests (it sets HOPSA_KEYRING=1), and without usable protected storage in
// child processes (a bus address that leads nowhere; a private bus where only
// D-Bus activation could start a keyring, which then has no login collection).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "PlatformTestSupport.h"
#include "engine/Log.h"
#include "platform/headless/MemoryCredentialStore.h"
#include "platform/desktop/SecretCredentialStore.h"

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
  // A schema of its own: the other suites of the run (the game's stored
  // login) use the same keyring at the same time under the default schema.
  static Store Make() {
    if constexpr (std::is_same_v<Store, SecretCredentialStore>) {
      return Store("cz.hopsa.test.credential-contract");
    } else {
      return Store();
    }
  }
  Store store = Make();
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

// The checks for a machine without usable protected storage. They run in a
// child process of the test binary (started below with HOPSA_STORE_PROBE set)
// so that this process's own session bus connection is never involved.
TEST(SecretCredentialStore, ProbeWithoutProtectedStorage) {
  const char* probe = std::getenv("HOPSA_STORE_PROBE");
  if (!probe) GTEST_SKIP() << "runs only as the child of WithoutUsableSecretServiceItIsUnavailableAndKeepsNothing";
  const std::string secret = "never-in-a-file-4711";
  LogCapture log;
  SecretCredentialStore store;
  EXPECT_FALSE(store.Available());
  EXPECT_EQ(store.Store("password", secret), CredentialStatus::Unavailable);
  CredentialResult r = store.Load("password");
  EXPECT_EQ(r.status, CredentialStatus::Unavailable);
  EXPECT_EQ(r.secret, "");
  EXPECT_EQ(store.Remove("password"), CredentialStatus::Unavailable);
  EXPECT_FALSE(AnyFileContains(std::getenv("HOME"), secret));
  EXPECT_EQ(log.All().find(secret), std::string::npos);
}

TEST(SecretCredentialStore, WithoutUsableSecretServiceItIsUnavailableAndKeepsNothing) {
  struct Case {
    const char* what;
    bool privateBus;  // a fresh session bus on which only D-Bus activation could start a keyring
  };
  const Case cases[] = {
      {"session bus address that leads nowhere", false},
      {"session bus without an unlocked keyring", true},
  };
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.privateBus && std::system("command -v dbus-run-session >/dev/null 2>&1") != 0) {
      ADD_FAILURE() << "dbus-run-session is missing";
      continue;
    }
    test::TempDir root;
    std::filesystem::create_directory(root / "run");
    ::chmod((root / "run").c_str(), 0700);
    std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u HOPSA_KEYRING HOPSA_STORE_PROBE=1 HOME='" +
                      root.path().string() + "' XDG_DATA_HOME='" + (root / "data").string() + "' XDG_CONFIG_HOME='" +
                      (root / "config").string() + "' XDG_RUNTIME_DIR='" + (root / "run").string() + "' ";
    if (!c.privateBus) env += "DBUS_SESSION_BUS_ADDRESS='unix:path=" + (root / "no-bus").string() + "' ";
    std::string command = env + (c.privateBus ? "dbus-run-session -- '" : "'") + self +
                          "' --gtest_filter=SecretCredentialStore.ProbeWithoutProtectedStorage > '" +
                          (root / "probe.log").string() + "' 2>&1";
    int rc = std::system(command.c_str());
    std::string output = test::ReadFile(root / "probe.log");
    EXPECT_EQ(rc, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  }
}

}  // namespace
}  // namespace hopsa
