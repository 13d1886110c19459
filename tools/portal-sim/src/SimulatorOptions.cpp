// The local portal's command line: UsageText, and ParseCommandLine over one
// table of options (kOptions: each flag, what its value must be, and the
// small setter that takes it).
#include "SimulatorOptions.h"

#include <charconv>
#include <string_view>

#include "DataFolder.h"
#include "PortalStore.h"

namespace hopsa::portalsim {
namespace {

// Accepts text only when all of it is one decimal number that fits T. std::from_chars takes no
// leading blanks and no plus sign. It stops at the first character it cannot use, so "80x" yields
// 80 with `end` at the "x" and is refused. By then `out` may already hold the 80, which is why
// callers parse into a local first.
template <class T>
bool ToNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Matches exactly, so "ON" or "yes" is refused; `out` keeps its old value then.
bool ToSwitch(std::string_view text, bool& out) {
  if (text == "on") out = true;
  else if (text == "off") out = false;
  else return false;
  return true;
}

// What an option does with its value. False refuses it: with `why`, or when
// that stays empty with the option's own "needs" line.
using Take = bool (*)(std::string_view value, SimulatorOptions& o, std::string& why);

// An empty `needs` is also the parser's sign not to consume the next argument. An option that
// takes a value must therefore have a text here, or its value would be read as the next flag.
struct Option {
  std::string_view flag;
  // "FLAG needs …": what the value must be; empty for a switch, which takes
  // no value.
  std::string_view needs;
  Take take;
  // The default lets ordinary rows of the table leave this out.
  bool adminOnly = false;
};

// The field is a template argument, so every instantiation is a plain function that fits Take and
// the table needs no captures. The value is ignored; a switch is handed an empty one.
template <bool SimulatorOptions::*Field>
bool SetFlag(std::string_view, SimulatorOptions& o, std::string&) {
  o.*Field = true;
  return true;
}

// A text or a path, not empty.
template <auto Field>
bool SetText(std::string_view v, SimulatorOptions& o, std::string&) {
  // `why` stays empty, so the user sees the option's "needs" line, as in "--data needs a folder".
  if (v.empty()) return false;
  // Field is `auto` because the targets differ: some are optional strings, others optional paths,
  // and a std::string assigns to both. Giving the option again replaces the earlier value.
  o.*Field = std::string(v);
  return true;
}

template <int SimulatorOptions::*Field>
bool SetPort(std::string_view v, SimulatorOptions& o, std::string&) {
  int port = 0;
  // Parsing as int rather than a 16-bit type lets 65536 and -1 parse, so the range test refuses
  // them. 0 passes, as it asks for a free port.
  if (!ToNumber(v, port) || port < 0 || port > 65535) return false;
  o.*Field = port;
  return true;
}

template <std::optional<bool> SimulatorOptions::*Field>
bool SetSwitch(std::string_view v, SimulatorOptions& o, std::string&) {
  bool on = false;
  if (!ToSwitch(v, on)) return false;
  // The optional is set even for "off", so an explicit "off" stays distinct from an option that
  // was not given.
  o.*Field = on;
  return true;
}

bool AddApp(std::string_view v, SimulatorOptions& o, std::string& why) {
  // Splits at the first colon only, so a name may itself contain colons: "UUID:a:b" gives the name
  // "a:b".
  size_t colon = v.find(':');
  // Without a colon, substr(0, npos) takes the whole value as the UUID and the name stays absent.
  AppSetting app{std::string(v.substr(0, colon)), std::nullopt};
  if (colon != std::string_view::npos) app.name = std::string(v.substr(colon + 1));
  // The normalised form is used only as a check here; the entry keeps the UUID as typed. The name
  // test below tells "UUID:" (present but empty, refused) from "UUID" (absent, accepted).
  if (!NormaliseUuid(app.uuid)) why = "--app: \"" + app.uuid + "\" is not a UUID";
  else if (app.name && app.name->empty()) why = "--app: the name after ':' is empty";
  else o.apps.push_back(std::move(app));
  // Both refusals above fill `why`, so an empty one means the application was added.
  return why.empty();
}

bool SetSlots(std::string_view v, SimulatorOptions& o, std::string&) {
  int32_t slots = 0;
  // 0 is a real setting and differs from an absent option, which leaves the optional empty.
  if (!ToNumber(v, slots) || slots < 0 || slots > 1000) return false;
  o.appSlots = slots;
  return true;
}

bool AddUser(std::string_view v, SimulatorOptions& o, std::string& why) {
  if (v.empty()) return false;
  // A name can contain neither character. The message does not quote the value, so a password
  // typed by mistake is not repeated in the error.
  if (v.find('=') != std::string_view::npos || v.find(':') != std::string_view::npos) {
    // NAME:PASSWORD would put the password on the command line.
    why = "--user takes only a name; the password comes from HOPSA_PORTAL_PASSWORD or standard input";
    return false;
  }
  o.userNames.emplace_back(v);
  return true;
}

bool SetPlanck(std::string_view v, SimulatorOptions& o, std::string&) {
  int32_t planck = 0;
  // The int32_t type sets the range: 2147483648 is one too many, and from_chars reports it as out
  // of range.
  if (!ToNumber(v, planck)) return false;
  o.planck = planck;
  return true;
}

bool SetTokenIdle(std::string_view v, SimulatorOptions& o, std::string&) {
  int64_t seconds = 0;
  // The limit is 100 years of 365 days, 3153600000 seconds. That exceeds a 32-bit int, so the LL
  // on the first factor makes the whole product 64-bit.
  if (!ToNumber(v, seconds) || seconds < 0 || seconds > 100LL * 365 * 24 * 3600) return false;
  o.tokenIdleSeconds = seconds;
  return true;
}

bool SetHashCost(std::string_view v, SimulatorOptions& o, std::string&) {
  if (v != "interactive" && v != "min") return false;
  // The check above leaves only two spellings, so anything but "min" is "interactive" here.
  o.hashCost = v == "min" ? HashCost::Min : HashCost::Interactive;
  return true;
}

bool AddFault(std::string_view v, SimulatorOptions& o, std::string& why) {
  ParsedFault p = ParseFault(v);
  if (!p.fault) {
    // ParseFault's own reason replaces the general "needs" line, with the option's name put in
    // front.
    why = "--fault: " + p.error;
    return false;
  }
  o.faults.emplace_back(p.targetURI, *p.fault);
  return true;
}

bool AddAnswer(std::string_view v, SimulatorOptions& o, std::string& why) {
  std::string file;
  ParsedFault p = ParseAnswerOption(v, file);
  if (!p.fault) {
    why = "--answer: " + p.error;
    return false;
  }
  // The file is read while the command line is parsed, so a missing one is a usage error and later
  // changes to it have no effect on the answer.
  std::optional<std::string> body = ReadFile(file);
  if (!body) {
    why = "--answer: cannot read " + file;
    return false;
  }
  p.fault->body = std::move(*body);
  // Scripted answers join the same list as --fault entries, in command-line order.
  o.faults.emplace_back(p.targetURI, *p.fault);
  return true;
}

// Every option but --help, in the order of the usage text.
constexpr Option kOptions[] = {
    {"--port", "needs a port number from 0 to 65535", SetPort<&SimulatorOptions::httpsPort>},
    {"--http-port", "needs a port number from 0 to 65535", SetPort<&SimulatorOptions::httpPort>},
    {"--data", "needs a folder", SetText<&SimulatorOptions::dataFolder>},
    {"--db", "needs a file (or :memory:)", SetText<&SimulatorOptions::dbPath>},
    {"--config", "needs a file", SetText<&SimulatorOptions::configPath>},
    {"--demo", "", SetFlag<&SimulatorOptions::demo>},
    {"--app", "needs UUID[:NAME]", AddApp},
    {"--app-version", "needs a version text", SetText<&SimulatorOptions::appVersion>},
    {"--app-slots", "needs a number from 0 to 1000", SetSlots},
    {"--app-save-state", "needs on or off", SetSwitch<&SimulatorOptions::appSaveState>},
    {"--app-save-score", "needs on or off", SetSwitch<&SimulatorOptions::appSaveScore>},
    {"--user", "needs a user name", AddUser},
    {"--planck", "needs a 32-bit signed integer", SetPlanck},
    {"--token-idle", "needs a number of seconds (0: never)", SetTokenIdle},
    {"--hash-cost", "needs interactive or min", SetHashCost},
    {"--fault", "needs OP=KIND[:VALUE][@COUNT]", AddFault},
    {"--answer", "needs OP=FILE[@COUNT]", AddAnswer},
    {"--record", "needs a file", SetText<&SimulatorOptions::recordPath>},
    {"--web", "needs a folder", SetText<&SimulatorOptions::webDir>},
    {"--verbose", "", SetFlag<&SimulatorOptions::verbose>},
    {"--list", "", SetFlag<&SimulatorOptions::list>, true},
};

// The option of that flag; an admin-only one only in admin mode.
const Option* FindOption(std::string_view flag, bool admin) {
  // An admin-only flag outside admin mode is passed over, so it is reported like any unknown
  // option. The returned pointer refers to the static table and stays valid.
  for (const Option& option : kOptions)
    if (option.flag == flag && (admin || !option.adminOnly)) return &option;
  return nullptr;
}

}  // namespace

// This text is written by hand, apart from kOptions: a new option or a changed range has to be
// entered in both places.
std::string UsageText() {
  return R"(usage: hopsa-portal-sim [options]
       hopsa-portal-sim admin [options] [--list]

A local server of the portal's JSON service: HTTPS on 127.0.0.1 (the service),
plain HTTP on a second port (the service again, the browser build's files, the
portal page at /portal/).

  --port N              HTTPS port (default 8443; 0 picks a free port)
  --http-port N         HTTP port (default 8080; 0 picks a free port)
  --data DIR            data folder (default $XDG_DATA_HOME/hopsa-portal-sim)
  --db FILE             SQLite database (default DIR/portal.db; :memory: keeps nothing)
  --config FILE         portal configuration (default: the game's assets/Config/portal.json)
  --demo                register the game's application and a demo user; print its login
  --app UUID[:NAME]     register an application (repeatable); these apply to each:
    --app-version V       its version text (default 1.0.0)
    --app-slots N         its number of saved-state slots (default 10)
    --app-save-state on|off, --app-save-score on|off   its saving rights (default on)
  --user NAME           make a user or set its password (repeatable); the password is
                        read from HOPSA_PORTAL_PASSWORD or else one line of standard input
  --planck N            signature constant (default: "planck" of the configuration)
  --token-idle SECONDS  a token unused this long is dead (default 1800; 0: never)
  --hash-cost interactive|min   password hashing cost (min: tests and benchmarks only)
  --fault OP=KIND[:VALUE][@COUNT]   inject a fault (repeatable): status:N, delay:MS,
                        close, cut, drop, notjson, nobodies, nodata; OP "*" means any
  --answer OP=FILE[@COUNT]   answer OP with FILE's bytes verbatim (repeatable)
  --record FILE.jsonl   record every request and answer (passwords masked)
  --web DIR             serve DIR's files on the HTTP port
  --verbose             one line per request on standard error
  --list                (admin) list applications and users
  --help                this text
)";
}

// Exactly one outcome is reported: options, help or an error. Arguments are taken from left to
// right and the first problem ends the parse.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  // Filled separately and moved into the result only at the end, so help or an error never carries
  // half-read options.
  SimulatorOptions o;
  // Skips the program name, so argc must be at least 1. The views point into argv; setters copy
  // what they keep.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  size_t i = 0;
  // "admin" counts only as the first argument; later on it would be an unknown option.
  if (!args.empty() && args[0] == "admin") {
    o.admin = true;
    i = 1;
  }
  auto fail = [&](std::string why) {
    cl.error = std::move(why);
    return cl;
  };
  for (; i < args.size(); ++i) {
    const std::string_view flag = args[i];
    // Seen only where a flag is expected: "--bogus --help" fails before reaching it, and "--data
    // --help" takes it as the folder.
    if (flag == "--help" || flag == "-h") {
      cl.help = true;
      return cl;
    }
    const Option* option = FindOption(flag, o.admin);
    if (!option) return fail("unknown option \"" + std::string(flag) + "\"");
    const std::string needs = std::string(flag) + " " + std::string(option->needs);
    std::string_view value;
    if (!option->needs.empty()) {
      if (i + 1 >= args.size()) return fail(needs);
      // The next argument is taken whatever it looks like, which is what lets "--planck -5" work.
      value = args[++i];
    }
    std::string why;
    // A setter's specific reason wins over the general line.
    if (!option->take(value, o, why)) return fail(why.empty() ? needs : why);
  }
  cl.options = std::move(o);
  return cl;
}

}  // namespace hopsa::portalsim
