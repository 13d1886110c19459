/*
 * Reads the arguments of the portal tool into an Invocation and checks them fully, so that a bad
 * line is refused before anything is sent. ParseInvocation goes from left to right: options fill
 * the Invocation, a bare word opens a new Step, and name=value belongs to the step opened last.
 * The Operations table decides which words and argument names are valid. Later the session reads
 * the arguments through Step's accessors, which rely on these checks.
 */
#include "app/portal/PortalSteps.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace hopsa::portal_console {

namespace {

// Each operation and the arguments it takes (token= is taken by all).
const std::map<std::string, std::set<std::string>>& Operations() {
  // An operation added here also needs a branch in Session::RunStep, and one missing here cannot
  // be reached from the command line.
  static const std::map<std::string, std::set<std::string>> table = {
      {"createToken", {}},
      {"getStatus", {}},
      {"killToken", {}},
      {"login", {"user"}},
      {"getAppConfig", {}},
      {"getServerStatus", {}},
      {"getAppStates", {}},
      {"saveAppState", {"slot", "meta", "name", "state"}},
      {"loadAppState", {"slot", "name"}},
      {"removeAppState", {"slot"}},
      {"getRanking", {}},
      {"saveRank", {"slot", "score"}},
      {"getCounter", {"key"}},
      {"incrementCounter", {"key", "increment"}},
  };
  return table;
}

// The check goes by argument name alone, so a name listed here is a whole number in every
// operation that takes it.
const std::set<std::string> kIntegers = {"slot", "score", "increment"};

std::optional<int32_t> ToInt(const std::string& text) {
  int32_t v = 0;
  if (text.empty() || text.front() == '+') return std::nullopt;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text has to be used up: "12x" stops at the x and is refused, and 2147483648 is
  // refused as out of range, while "-5" passes.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

bool ToSeconds(const std::string& text, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    // For "15s" stod uses two of three characters, so the text is refused. NaN fails the
    // comparison with 0, and the upper limit is one hour. Text that is no number makes stod throw,
    // which also ends in false.
    return used == text.size() && out > 0 && out <= 3600;
  } catch (...) {
    return false;
  }
}

}  // namespace

// An argument given as empty and one not given look the same here; Optional tells them apart.
std::string Step::Text(const std::string& name) const { return Optional(name).value_or(""); }

std::optional<std::string> Step::Optional(const std::string& name) const {
  auto it = args.find(name);
  if (it == args.end()) return std::nullopt;
  return it->second;
}

int32_t Step::Integer(const std::string& name, int32_t fallback) const {
  auto it = args.find(name);
  if (it == args.end()) return fallback;
  // The parser has already refused values that are not numbers, so for parsed steps the fallback
  // means that the argument was not given.
  return ToInt(it->second).value_or(fallback);
}

// The first blank line matters: Run cuts the text there to show only the synopsis after an error.
std::string UsageText() {
  return R"(usage: hopsa-portal --host HOST:PORT [--ca-file FILE] [--uuid UUID] [--config FILE]
                    [--timeout SECONDS] STEP...

Runs one session of the portal's services against HOST:PORT (over https), with
the service examples' own log lines on standard output. Each STEP is an
operation by its name with name=value arguments; the steps run in order, each
waiting for its answer (at most --timeout seconds, default 15).

  createToken
  getStatus | killToken | getAppConfig | getServerStatus | getAppStates | getRanking
  login user=NAME           the password is read from HOPSA_PORTAL_PASSWORD or
                            else one line of standard input, never the command line
  saveAppState slot=N meta=TEXT name=TEXT state=TEXT
  loadAppState slot=N name=TEXT
  removeAppState slot=N
  saveRank slot=N score=N
  getCounter key=TEXT
  incrementCounter key=TEXT increment=N
Every step also takes token=TEXT, which replaces the session's token first.

  --host HOST:PORT    the portal service (both its production and test host)
  --ca-file FILE      trust this CA certificate (e.g. the local portal's "ca:" file)
  --uuid UUID         the application's UUID instead of the configuration's
  --config FILE       the portal configuration (default: HOPSA_CONFIG, else the
                      game's assets/Config/portal.json)
  --timeout SECONDS   how long a step may wait for its answer (default 15)

Exit status: 0 every step was answered; 1 the session could not start;
2 a bad command line; 3 a step got no answer in time.
)";
}

std::optional<Invocation> ParseInvocation(const std::vector<std::string>& args, std::string& error) {
  Invocation inv;
  auto fail = [&](std::string why) -> std::optional<Invocation> {
    error = std::move(why);
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      // Help returns at once, before the checks for a host and a step, but a mistake further left
      // has already been reported.
      inv.help = true;
      return inv;
    }
    if (a.rfind("--", 0) == 0) {
      std::string name = a, value;
      bool hasValue = false;
      // Both "--timeout=5" and "--timeout 5" are accepted. In the second form the next argument is
      // only looked at here, and the index moves past it once the option is known and the value is
      // not empty.
      if (size_t eq = a.find('='); eq != std::string::npos) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
        hasValue = true;
      } else if (i + 1 < args.size()) {
        value = args[i + 1];
        hasValue = true;
      }
      if (name != "--host" && name != "--ca-file" && name != "--uuid" && name != "--config" && name != "--timeout")
        return fail("unknown option " + name);
      if (!hasValue || value.empty()) return fail(name + " needs a value");
      if (a.find('=') == std::string::npos) ++i;
      if (name == "--host") inv.host = value;
      else if (name == "--ca-file") inv.caFile = value;
      else if (name == "--uuid") inv.uuid = value;
      else if (name == "--config") inv.config = value;
      else if (!ToSeconds(value, inv.timeoutSeconds)) return fail("--timeout needs a number of seconds above 0");
      continue;
    }
    if (size_t eq = a.find('='); eq != std::string::npos) {
      // The split is at the first equals sign, so a value may contain more of them: "state=a=b"
      // gives state the text "a=b".
      const std::string name = a.substr(0, eq), value = a.substr(eq + 1);
      if (name == "password")
        return fail("the password is not taken on the command line: set HOPSA_PORTAL_PASSWORD or give it on "
                    "standard input");
      if (inv.steps.empty()) return fail("\"" + name + "=\" comes before any step");
      Step& step = inv.steps.back();
      // at() cannot throw, because a step is stored only after its name was found in the table.
      const std::set<std::string>& allowed = Operations().at(step.targetURI);
      if (name != "token" && !allowed.count(name))
        return fail(step.targetURI + " takes no argument \"" + name + "\"");
      if (kIntegers.count(name) && !ToInt(value))
        return fail(name + "= needs a 32-bit whole number, not \"" + value + "\"");
      // A repeated argument replaces the earlier one. An empty text is accepted, but an empty
      // number was refused above.
      step.args[name] = value;
      continue;
    }
    if (!Operations().count(a)) return fail("unknown step \"" + a + "\"");
    inv.steps.push_back({a, {}});
  }
  if (inv.host.empty()) return fail("--host HOST:PORT is needed");
  if (inv.steps.empty()) return fail("no step given");
  // This waits until all arguments are read, because user= comes after the word login.
  for (const Step& step : inv.steps)
    if (step.targetURI == "login" && step.Text("user").empty()) return fail("login needs user=NAME");
  return inv;
}

}  // namespace hopsa::portal_console
