/*
 * Turns the start options into a usable set-up and then brings the database in line with them.
 * ResolveSetup runs first, because Administer needs the data folder and configuration it settles.
 * Administer handles applications, then users, then the demo login, so a bad entry throws after
 * earlier ones have already been handed to the store.
 */
#include "Administration.h"

#include <sodium.h>

#include <stdexcept>

#include "DataFolder.h"

#ifndef PORTAL_SIM_DEFAULT_CONFIG
#define PORTAL_SIM_DEFAULT_CONFIG ""
#endif

namespace hopsa::portalsim {
namespace {

namespace fs = std::filesystem;

Application NewApplication(const std::string& uuid) {
  Application app;
  app.uuid = uuid;
  app.urnServiceUrl = "urn:hopsa-portal-sim:service";
  app.appUrnPath = "urn:hopsa-portal-sim:app:" + uuid;
  return app;
}

std::string RandomPassword() {
  // No look-alike characters: the password is read off a terminal.
  static constexpr char kAlphabet[] = "abcdefghijkmnpqrstuvwxyzACDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string password;
  // sizeof counts the terminating NUL, so one is taken off to keep the index on a real character.
  for (int i = 0; i < 16; ++i) password += kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)];
  return password;
}

}  // namespace

Setup ResolveSetup(const SimulatorOptions& options) {
  Setup setup;
  setup.dataFolder = options.dataFolder ? *options.dataFolder : DefaultDataFolder();
  // The folder must exist before the next step, since canonical throws for a missing path.
  MakePrivateFolder(setup.dataFolder);
  setup.dataFolder = fs::canonical(setup.dataFolder);
  setup.dbPath = options.dbPath ? *options.dbPath : (setup.dataFolder / "portal.db").string();

  fs::path configPath = options.configPath ? *options.configPath : fs::path(PORTAL_SIM_DEFAULT_CONFIG);
  std::error_code ec;
  // A configuration named in the options is always read, so a missing file is an error; the
  // built-in path is skipped when nothing is there. The error_code form of exists keeps a file
  // system error from throwing.
  if (options.configPath || (!configPath.empty() && fs::exists(configPath, ec))) {
    ConfigReading reading = ReadPortalConfig(configPath);
    if (!reading.config) throw std::runtime_error(reading.error);
    setup.config = reading.config;
  }
  setup.planck = options.planck ? options.planck : (setup.config ? std::optional(setup.config->planck) : std::nullopt);
  return setup;
}

std::optional<DemoLogin> Administer(const SimulatorOptions& options, const Setup& setup, PortalStore& store,
                                    PasswordHasher& hasher) {
  for (const AppSetting& setting : options.apps) {
    std::string uuid = NormaliseUuid(setting.uuid).value_or("");
    if (uuid.empty()) throw std::runtime_error("--app: \"" + setting.uuid + "\" is not a UUID");
    // Starting from the stored record keeps each setting that the options leave out. The version,
    // slot and save options apply to every application in the list.
    Application app = store.FindApplication(uuid).value_or(NewApplication(uuid));
    if (setting.name) app.name = *setting.name;
    if (options.appVersion) app.version = *options.appVersion;
    if (options.appSlots) app.maxSlots = *options.appSlots;
    if (options.appSaveState) app.saveStateEnabled = *options.appSaveState;
    if (options.appSaveScore) app.saveScoreEnabled = *options.appSaveScore;
    store.PutApplication(app);
  }
  for (const UserSetting& user : options.users) {
    if (user.password.empty()) throw std::runtime_error("--user " + user.name + ": the password is empty");
    store.PutUser(user.name, hasher.Hash(user.password));
  }
  if (!options.demo) return std::nullopt;

  if (!setup.config) {
    throw std::runtime_error("--demo needs the game's portal configuration (--config FILE)");
  }
  std::string uuid = *NormaliseUuid(setup.config->applicationUuid);
  // An application already registered, perhaps by --app just above, keeps its settings.
  if (!store.FindApplication(uuid)) {
    Application app = NewApplication(uuid);
    app.name = "Hopsa";
    app.version = setup.config->gameVersion;
    store.PutApplication(app);
  }
  // The demo password is made once and kept (mode 0600), so that every
  // --demo start shows the same working login.
  fs::path passwordFile = setup.dataFolder / "demo-password";
  std::string password;
  if (std::optional<std::string> kept = ReadFile(passwordFile, 256)) {
    password = *kept;
    while (!password.empty() && (password.back() == '\n' || password.back() == '\r')) password.pop_back();
  }
  // No kept file, or one holding only line ends, leads to a new password. The newline written with
  // it is stripped again on the next read.
  if (password.empty()) {
    password = RandomPassword();
    WriteFileAtomic(passwordFile, password + "\n", 0600);
  }
  std::optional<User> demo = store.FindUser(kDemoUser);
  // Hashes anew only if the demo user is missing or its hash does not match. If --user has just
  // given "demo" another password, the check fails and the kept password replaces it.
  if (!demo || !hasher.Verify(demo->passwordHash, password)) store.PutUser(kDemoUser, hasher.Hash(password));
  return DemoLogin{kDemoUser, password};
}

}  // namespace hopsa::portalsim
