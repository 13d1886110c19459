// hopsa-portal-sim as a program: what it prints, --demo, administration and
// command-line errors. Each test runs the real executable as a child process
// on free ports and stops it with SIGTERM.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

#include "DataFolder.h"
#include "PortalTestSupport.h"

// POSIX has the program declare this variable itself.
extern char** environ;

namespace hopsa::portalsim::test {
namespace {

using nlohmann::json;

// Owns one child process and the reading ends of its output and error pipes. Line may be used
// while the child runs. RestOfOutput and ErrorOutput read until the end of the stream, so call
// them after Wait, or they block for as long as the child lives. The destructor kills and reaps a
// child that was never waited for.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::string& input = "",
        const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      // Drops a password set in the shell that runs the tests; it would otherwise answer for every
      // --user and the standard input cases would test nothing. rfind with position 0 is a prefix
      // test.
      if (std::string_view(*e).rfind("HOPSA_PORTAL_PASSWORD=", 0) != 0) env.emplace_back(*e);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argv, envp;
    std::string program = PORTAL_SIM_EXECUTABLE;
    argv.push_back(program.data());
    // execve wants writable char pointers, so the constant arguments are copied. The pointers in
    // argv and envp refer into these strings, which must stay alive and unchanged until the fork.
    // Building everything beforehand also means the child allocates no memory between fork and
    // exec.
    std::vector<std::string> argsCopy = args;
    for (std::string& a : argsCopy) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int in[2], out[2], err[2];
    // The close-on-exec flag makes the child lose these descriptors at execve, while the dup2
    // copies on 0, 1 and 2 do not carry it. Without the flag the child would hold the writing end
    // of its own standard input and never see its end.
    if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC)) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // Written in one go before any output is read, which suits the short inputs used here since
    // they fit in the pipe. Closing the end afterwards is what gives the child its end of input,
    // at once when input is empty.
    if (!input.empty()) (void)!::write(in[1], input.data(), input.size());
    ::close(in[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~Child() {
    // Wait sets pid_ to -1, so a child already reaped is not signalled again.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(out_);
    ::close(err_);
  }

  // The next line of standard output; "" when none came within 20 s (a
  // guard against a hung child, not a timing check).
  std::string Line() {
    // Serves from the buffer before reading. If one read brings "a\nb\n", this call answers "a"
    // and the next answers "b" without touching the pipe.
    for (;;) {
      size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, 20000) <= 0) return "";
      char chunk[4096];
      ssize_t n = ::read(out_, chunk, sizeof chunk);
      // Zero means the child closed its output. An unfinished last line stays in buffer_ for
      // RestOfOutput.
      if (n <= 0) return "";
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

  // Stops it (SIGTERM unless it has ended) and answers its exit status.
  int Wait(bool terminate) {
    // Pass false for a child that ends by itself, as admin runs and refused command lines do.
    if (terminate) ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // The system may give the number to another process once the child is reaped, so the
    // destructor must not use it.
    pid_ = -1;
    // A death by signal is reported the way shells do: SIGTERM, 15, gives 143. A result of 0 after
    // SIGTERM thus shows that the program caught it and returned from main.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string RestOfOutput() { return buffer_ + Drain(out_); }
  std::string ErrorOutput() { return Drain(err_); }

 private:
  static std::string Drain(int fd) {
    std::string all;
    char chunk[4096];
    // Ends at the end of the stream or on a read error, and answers what came until then.
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) all.append(chunk, static_cast<size_t>(n));
    return all;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string buffer_;
};

struct Started {
  int httpsPort = 0;
  int httpPort = 0;
  std::string ca;
  std::string control;
  std::string demoUser, demoPassword;
};

Started ReadStartLines(Child& child, bool demo) {
  Started s;
  std::smatch m;
  // Declarators are initialized from left to right, so the four reads follow the order in which
  // main prints the lines.
  std::string https = child.Line(), http = child.Line(), ca = child.Line(), control = child.Line();
  EXPECT_TRUE(std::regex_match(https, m, std::regex(R"(https://127\.0\.0\.1:(\d+))"))) << https;
  // A failed match leaves m empty, so the port stays 0 and the failure is reported above instead
  // of stoi throwing.
  if (m.size() > 1) s.httpsPort = std::stoi(m[1]);
  EXPECT_TRUE(std::regex_match(http, m, std::regex(R"(http://127\.0\.0\.1:(\d+))"))) << http;
  if (m.size() > 1) s.httpPort = std::stoi(m[1]);
  EXPECT_EQ(ca.rfind("ca: /", 0), 0u) << ca;  // an absolute path
  // 4 is the length of "ca: ", and 9 below that of "control: ".
  s.ca = ca.size() > 4 ? ca.substr(4) : "";
  EXPECT_TRUE(std::regex_match(control, m, std::regex(R"(control: ([0-9a-f]{32}))"))) << control;
  s.control = control.size() > 9 ? control.substr(9) : "";
  if (demo) {
    std::string login = child.Line();
    EXPECT_TRUE(std::regex_match(login, m, std::regex(R"(demo login: (\S+) (\S+))"))) << login;
    if (m.size() > 2) {
      s.demoUser = m[1];
      s.demoPassword = m[2];
    }
  }
  return s;
}

json Data(const HttpResult& r) {
  // With exceptions turned off, a body that is not JSON gives a discarded value. Answering an
  // empty object lets the caller's own checks fail with a message.
  json answer = json::parse(r.body, nullptr, false);
  if (answer.is_discarded()) return json::object();
  return answer["bodies"][0]["data"][0];
}

std::string GameUuid() {
  ConfigReading game = ReadPortalConfig(PORTAL_SIM_DEFAULT_CONFIG);
  return game.config ? game.config->applicationUuid : "";
}

TEST(Executable, DemoStartPrintsAWorkingLoginAndShowsTheSameOneNextTime) {
  TempDir temp;
  const std::filesystem::path folder = temp.path() / "portal";  // made by the simulator
  // Port 0 asks the system for a free port, so tests can run side by side; the real numbers are
  // read from the start lines.
  const std::vector<std::string> args = {"--port", "0", "--http-port", "0", "--data", folder.string(),
                                         "--demo", "--hash-cost", "min"};
  std::string firstPassword, firstCa;
  {
    // The inner block ends the first process before the second one starts on the same folder.
    Child sim(args);
    Started s = ReadStartLines(sim, true);
    ASSERT_GT(s.httpsPort, 0);
    EXPECT_EQ(s.demoUser, "demo");
    EXPECT_GE(s.demoPassword.size(), 12u);
    std::string base = "https://127.0.0.1:" + std::to_string(s.httpsPort) + "/rest/Token/amfJson";
    std::vector<std::string> headers = {"Content-Type: application/json"};
    json created = Data(Request("POST", base,
                                Envelope("createToken", {{"appUuid", GameUuid()},
                                                         {"posterEnabled", false},
                                                         {"closeButtonEnabled", false},
                                                         {"controllerEnabled", false}}),
                                headers, s.ca));
    // Falls back to the empty text when there is no token, so that the next line fails and shows
    // the answer.
    std::string token = created["flashvars"].value("token", "");
    ASSERT_FALSE(token.empty()) << created;
    json login = Data(Request(
        "POST", base, Envelope("login", {{"token", token}, {"login", s.demoUser}, {"password", s.demoPassword}}),
        headers, s.ca));
    EXPECT_EQ(login["status"], "ok");
    EXPECT_EQ(sim.Wait(true), 0);
    firstPassword = s.demoPassword;
    firstCa = *ReadFile(s.ca);
    struct stat st {};
    ASSERT_EQ(::stat((folder / "demo-password").c_str(), &st), 0);
    // The mask leaves the permission bits only. 0600 lets nobody but the owner read the stored
    // password or the database, and 0700 below does the same for the folder.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((folder / "portal.db").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  Child again(args);
  Started s = ReadStartLines(again, true);
  EXPECT_EQ(s.demoPassword, firstPassword);
  EXPECT_EQ(*ReadFile(s.ca), firstCa);  // the CA made on the first start is kept
  EXPECT_EQ(again.Wait(true), 0);
}

TEST(Executable, AdminTakesPasswordsFromStandardInputOrTheEnvironment) {
  TempDir data;
  std::string db = (data.path() / "portal.db").string();
  std::vector<std::string> base = {"admin", "--data", data.path().string(), "--db", db, "--hash-cost", "min"};
  {
    std::vector<std::string> args = base;
    args.insert(args.end(), {"--user", "anna", "--user", "bert", "--app", std::string(kAppUuid) + ":Mini",
                             "--app-slots", "4", "--list"});
    // Lines go to the --user options in order: anna gets "first" and bert "second".
    Child admin(args, "first\nsecond\n");
    EXPECT_EQ(admin.Wait(false), 0) << admin.ErrorOutput();
    std::string out = admin.RestOfOutput();
    EXPECT_NE(out.find("user anna"), std::string::npos) << out;
    EXPECT_NE(out.find("user bert"), std::string::npos) << out;
    EXPECT_NE(out.find(std::string("app ") + kAppUuid + " \"Mini\" version 1.0.0, 4 slots"), std::string::npos) << out;
  }
  {
    std::vector<std::string> args = base;
    args.insert(args.end(), {"--user", "carl"});
    // Standard input is empty here, so the password can only come from the environment. Its space
    // must survive.
    Child admin(args, "", {"HOPSA_PORTAL_PASSWORD=from env"});
    EXPECT_EQ(admin.Wait(false), 0) << admin.ErrorOutput();
  }
  // Opened after both admin runs have ended, so it reads what they left on disk. The hashes are
  // verified, since the passwords themselves cannot be compared with them.
  PortalStore store(db);
  PasswordHasher hasher(HashCost::Min);
  for (auto [user, password] : {std::pair{"anna", "first"}, std::pair{"bert", "second"}, std::pair{"carl", "from env"}}) {
    std::optional<User> u = store.FindUser(user);
    ASSERT_TRUE(u) << user;
    EXPECT_TRUE(hasher.Verify(u->passwordHash, password)) << user;
  }
}

TEST(Executable, CommandLineErrorsExitWithStatus2AndSayWhy) {
  TempDir data;
  // The rows mix unknown options, bad values such as port 70000, above the highest port 65535, and
  // a missing password, which main finds only after parsing.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--port", "x"},
      {"--port", "70000"},
      {"--user", "anna:secret"},
      {"--user"},
      {"--fault", "getStatus=boom"},
      {"--answer", "createToken=/nonexistent/file"},
      {"--hash-cost", "max"},
      {"--app", "nope"},
      {"--token-idle", "-1"},
      {"--user", "anna"},  // no password: no environment value, empty standard input
  };
  for (std::vector<std::string> args : bad) {
    args.insert(args.end(), {"--data", data.path().string()});
    Child child(args);
    EXPECT_EQ(child.Wait(false), 2) << args[0];
    EXPECT_NE(child.ErrorOutput().find("hopsa-portal-sim: "), std::string::npos) << args[0];
  }
  // Asking for help is no error: the text goes to standard output and the status is 0.
  Child help({"--help"});
  EXPECT_EQ(help.Wait(false), 0);
  EXPECT_NE(help.RestOfOutput().find("--hash-cost"), std::string::npos);
}

TEST(Executable, APortInUseIsAStartFailure) {
  TempDir data;
  Simulator sim(TestOptions(data.path()));
  sim.Start();
  // The simulator in this process keeps the port open while the child asks for the same one.
  Child child({"--port", std::to_string(sim.endpoints().httpsPort), "--http-port", "0", "--data",
               data.path().string(), "--db", ":memory:", "--planck", "1"});
  // Status 1 comes from the catch in main, for failures after the command line was accepted; 2 is
  // kept for errors in the command line and passwords.
  EXPECT_EQ(child.Wait(false), 1);
  EXPECT_NE(child.ErrorOutput().find("cannot listen on 127.0.0.1:"), std::string::npos);
  sim.Stop();
}

}  // namespace
}  // namespace hopsa::portalsim::test
