// The portal login kept on the device: the real keyring (through
// scripts/with-keyring) and the real preference file; an older
// installation's plain-preference login is moved into the keyring.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/Log.h"
#include "engine/Services.h"
#include "platform/desktop/JsonFilePreferences.h"
#include "platform/desktop/SecretCredentialStore.h"
#include "platform/headless/MemoryCredentialStore.h"
#include "support/TempDir.h"
#include "template/network/LocalStorage.h"

namespace hopsa::test {
namespace {

using data::LocalStorage;
using network::data::Credentials;

// Only the exact value "1" counts; an unset variable gives a null pointer, which is tested before
// the string is built.
bool UnderTestKeyring() {
  const char* v = std::getenv("HOPSA_KEYRING");
  return v && std::string(v) == "1";
}

// Each test works on an emptied keyring entry pair and a preference file in its own temporary
// directory.
class LocalStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp at once, but GoogleTest still calls TearDown, which is why that
    // one checks keyring for null.
    if (!UnderTestKeyring()) GTEST_SKIP() << "needs a test keyring: run through scripts/with-keyring";
    Log::SetConsole(false);
    Services::ResetToDefaults();
    // The entries under this name are deleted before and after each test, so it must stay a name
    // that no real login is kept under.
    keyring = std::make_shared<SecretCredentialStore>("cz.hopsa.portal-login.test");
    ASSERT_TRUE(keyring->Available());
    // A run that was cut short may have left entries behind.
    keyring->Remove("user");
    keyring->Remove("password");
    UsePreferences();
    Services::SetCredentials(keyring);
  }
  void TearDown() override {
    if (keyring) {
      keyring->Remove("user");
      keyring->Remove("password");
    }
    Services::ResetToDefaults();
    // A check for every test: no log line may contain the password, even where storing it failed.
    for (const LogEntry& e : log.Entries()) EXPECT_EQ(e.text.find(kPassword), std::string::npos) << e.text;
  }
  // A fresh store on the same file, as the next run of the game reads it.
  void UsePreferences() {
    preferences = std::make_shared<JsonFilePreferences>(dir / "preferences.json");
    Services::SetPreferences(preferences);
  }
  // A failed load gives the status in brackets, such as "(NotFound)", so a missing entry can be
  // told from one that holds an empty text.
  std::string Stored(const char* key) {
    CredentialResult r = keyring->Load(key);
    return r.status == CredentialStatus::Ok ? r.secret : "(" + std::string(CredentialStatusName(r.status)) + ")";
  }

  // Accents, a space, quotes and a symbol outside ASCII must survive both the JSON file and the
  // keyring unchanged.
  static constexpr const char* kPassword = "tajné heslo \"✓\"";
  // Declared before the preferences, so it is destroyed after them.
  TempDir dir;
  LogCapture log;
  std::shared_ptr<SecretCredentialStore> keyring;
  std::shared_ptr<JsonFilePreferences> preferences;
};

TEST_F(LocalStorageTest, AFreshInstallHasNoLogin) {
  Credentials c = LocalStorage::LoadCredentials();
  EXPECT_EQ(c.user, "");
  EXPECT_EQ(c.password, "");
  EXPECT_FALSE(c.Validate());
  // Loading must not create an entry as a side effect.
  EXPECT_EQ(Stored("user"), "(NotFound)");
}

TEST_F(LocalStorageTest, APlainPreferenceLoginMovesIntoTheKeyring) {
  preferences->SetString("user", "pavla");
  preferences->SetString("password", kPassword);
  ASSERT_TRUE(preferences->Save());
  UsePreferences();

  Credentials c = LocalStorage::LoadCredentials();
  EXPECT_EQ(c.user, "pavla");
  EXPECT_EQ(c.password, kPassword);
  EXPECT_EQ(Stored("user"), "pavla");
  EXPECT_EQ(Stored("password"), kPassword);
  // Emptied, and so on disk.
  UsePreferences();
  // The fallback "missing" would show if the key had been removed; the entry is expected to remain
  // with an empty text.
  EXPECT_EQ(preferences->GetString("user", "missing"), "");
  EXPECT_EQ(preferences->GetString("password", "missing"), "");
  // Looks for the plain ASCII start of the password, since the accent and the quotes may be
  // escaped in the file.
  EXPECT_EQ(ReadFile(dir / "preferences.json").find("tajn"), std::string::npos);

  // The next start finds it in the keyring.
  c = LocalStorage::LoadCredentials();
  EXPECT_EQ(c.user, "pavla");
  EXPECT_EQ(c.password, kPassword);
}

TEST_F(LocalStorageTest, SaveAndResetKeepTheLoginOnlyInTheKeyring) {
  // A leftover that saving must blank. It is read again below through a new store, so the blank
  // must have reached the disk.
  preferences->SetString("password", "an old plain one");
  LocalStorage::SaveCredentials({"pavla", kPassword});
  EXPECT_EQ(Stored("user"), "pavla");
  EXPECT_EQ(Stored("password"), kPassword);
  UsePreferences();
  EXPECT_EQ(preferences->GetString("password", "missing"), "");
  EXPECT_TRUE(LocalStorage::LoadCredentials().Validate());

  LocalStorage::ResetCredentials();
  // Reset overwrites the entries with empty texts; had it removed them, this would read
  // "(NotFound)".
  EXPECT_EQ(Stored("user"), "");
  EXPECT_EQ(Stored("password"), "");
  Credentials c = LocalStorage::LoadCredentials();
  EXPECT_EQ(c.user, "");
  EXPECT_FALSE(c.Validate());
}

TEST_F(LocalStorageTest, WithoutProtectedStorageAPlainLoginStaysWhereItWas) {
  // A store that reports itself unavailable stands in for a device without a keyring, so the move
  // cannot take place.
  auto none = std::make_shared<MemoryCredentialStore>();
  none->SetAvailable(false);
  Services::SetCredentials(none);
  preferences->SetString("user", "pavla");
  preferences->SetString("password", kPassword);

  Credentials c = LocalStorage::LoadCredentials();
  EXPECT_EQ(c.user, "pavla");
  EXPECT_EQ(c.password, kPassword);
  EXPECT_EQ(preferences->GetString("password", ""), kPassword) << "not lost";
  // The message names the entry but not its value, which TearDown checks.
  EXPECT_TRUE(log.Contains("LocalStorage: the protected storage did not take the stored \"password\" entry"));
}

}  // namespace
}  // namespace hopsa::test
