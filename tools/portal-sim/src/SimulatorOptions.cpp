/*
 * Turns the command line into exactly one of three outcomes: a filled SimulatorOptions, a help
 * request or an error text. Arguments are read once, left to right, and the first bad one ends the
 * parse, so half-read settings never reach the caller. Syntax and ranges are checked here with
 * small strict converters, while faults and canned answers go through their own parsers and end up
 * in one shared list. User names are only collected; their passwords are not read here.
 */
#include "SimulatorOptions.h"

#include <charconv>
#include <string_view>

#include "DataFolder.h"
#include "PortalStore.h"

namespace hopsa::portalsim {
namespace {

// Strict conversion: the whole text must be one number, so "80x", " 80" and "+80" all fail, as
// does a value too large for T. A failed call may still have written to out ("80x" leaves 80
// there), so callers must test the result first.
template <class T>
bool ToNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Only the exact lower-case words count; anything else leaves out unchanged.
bool ToSwitch(std::string_view text, bool& out) {
  if (text == "on") out = true;
  else if (text == "off") out = false;
  else return false;
  return true;
}

}  // namespace

// The defaults 8443, 8080 and 1800 repeat the initialisers in SimulatorOptions, and the option
// names repeat the comparisons in ParseCommandLine, so a change to one belongs in both.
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

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  SimulatorOptions o;
  std::vector<std::string_view> args(argv + 1, argv + argc);
  size_t i = 0;
  // The word counts only as the first argument; anywhere later it is reported as an unknown
  // option.
  if (!args.empty() && args[0] == "admin") {
    o.admin = true;
    i = 1;
  }
  // Returns a copy of cl whose options are still absent, because o is moved into it only after the
  // last argument has passed.
  auto fail = [&](std::string why) {
    cl.error = std::move(why);
    return cl;
  };
  for (; i < args.size(); ++i) {
    std::string_view flag = args[i];
    // Takes the next argument whatever it looks like and moves i past it, so the loop does not
    // read it again as a flag: "--data --verbose" names a folder called "--verbose". At the end of
    // the list it returns false and leaves i alone.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string_view v;
    if (flag == "--help" || flag == "-h") {
      // Stops at once with neither options nor error set. A bad argument before this one has
      // already ended the parse; those after it are not looked at.
      cl.help = true;
      return cl;
    } else if (flag == "--demo") {
      o.demo = true;
    } else if (flag == "--verbose") {
      o.verbose = true;
    } else if (flag == "--list" && o.admin) {
      // Outside admin mode the condition fails and the flag falls through to the unknown option
      // error.
      o.list = true;
    } else if (flag == "--port" || flag == "--http-port") {
      int port = 0;
      // The order matters: v is filled by value() before ToNumber reads it. Parsing into an int
      // lets 70000 or -1 convert and then be refused by the range test.
      if (!value(v) || !ToNumber(v, port) || port < 0 || port > 65535) {
        return fail(std::string(flag) + " needs a port number from 0 to 65535");
      }
      (flag == "--port" ? o.httpsPort : o.httpPort) = port;
    } else if (flag == "--data") {
      if (!value(v) || v.empty()) return fail("--data needs a folder");
      o.dataFolder = std::filesystem::path(v);
    } else if (flag == "--db") {
      if (!value(v) || v.empty()) return fail("--db needs a file (or :memory:)");
      o.dbPath = std::string(v);
    } else if (flag == "--config") {
      if (!value(v) || v.empty()) return fail("--config needs a file");
      o.configPath = std::filesystem::path(v);
    } else if (flag == "--app") {
      if (!value(v)) return fail("--app needs UUID[:NAME]");
      // Splits at the first colon, so "UUID:My:App" gives the name "My:App". Without a colon,
      // substr up to npos takes the whole text and the name stays absent, which differs from
      // "UUID:", refused below for its empty name.
      size_t colon = v.find(':');
      AppSetting app{std::string(v.substr(0, colon)), std::nullopt};
      if (colon != std::string_view::npos) app.name = std::string(v.substr(colon + 1));
      if (!NormaliseUuid(app.uuid)) return fail("--app: \"" + app.uuid + "\" is not a UUID");
      if (app.name && app.name->empty()) return fail("--app: the name after ':' is empty");
      // Repeated options append in the order given, and duplicates are not merged.
      o.apps.push_back(std::move(app));
    } else if (flag == "--app-version") {
      if (!value(v) || v.empty()) return fail("--app-version needs a version text");
      // Held once for the whole run rather than per application, so its position relative to --app
      // does not matter and the last one given wins.
      o.appVersion = std::string(v);
    } else if (flag == "--app-slots") {
      int32_t slots = 0;
      if (!value(v) || !ToNumber(v, slots) || slots < 0 || slots > 1000) {
        return fail("--app-slots needs a number from 0 to 1000");
      }
      o.appSlots = slots;
    } else if (flag == "--app-save-state" || flag == "--app-save-score") {
      bool on = false;
      if (!value(v) || !ToSwitch(v, on)) return fail(std::string(flag) + " needs on or off");
      (flag == "--app-save-state" ? o.appSaveState : o.appSaveScore) = on;
    } else if (flag == "--user") {
      if (!value(v) || v.empty()) return fail("--user needs a user name");
      if (v.find('=') != std::string_view::npos || v.find(':') != std::string_view::npos) {
        // NAME:PASSWORD would put the password on the command line.
        return fail("--user takes only a name; the password comes from HOPSA_PORTAL_PASSWORD or standard input");
      }
      o.userNames.emplace_back(v);
    } else if (flag == "--planck") {
      int32_t planck = 0;
      // The 32-bit type does the range check: -5 is accepted, 2147483648 is not.
      if (!value(v) || !ToNumber(v, planck)) return fail("--planck needs a 32-bit signed integer");
      o.planck = planck;
    } else if (flag == "--token-idle") {
      int64_t seconds = 0;
      // The upper limit is 100 years, 3153600000 seconds. That exceeds 32 bits, hence the LL and
      // the 64-bit variable.
      if (!value(v) || !ToNumber(v, seconds) || seconds < 0 || seconds > 100LL * 365 * 24 * 3600) {
        return fail("--token-idle needs a number of seconds (0: never)");
      }
      o.tokenIdleSeconds = seconds;
    } else if (flag == "--hash-cost") {
      if (!value(v) || (v != "interactive" && v != "min")) return fail("--hash-cost needs interactive or min");
      o.hashCost = v == "min" ? HashCost::Min : HashCost::Interactive;
    } else if (flag == "--fault") {
      if (!value(v)) return fail("--fault needs OP=KIND[:VALUE][@COUNT]");
      ParsedFault p = ParseFault(v);
      if (!p.fault) return fail("--fault: " + p.error);
      o.faults.emplace_back(p.targetURI, *p.fault);
    } else if (flag == "--answer") {
      if (!value(v)) return fail("--answer needs OP=FILE[@COUNT]");
      std::string file;
      // Fills file with the path part; the fault comes back without the answer's bytes, which are
      // added below.
      ParsedFault p = ParseAnswerOption(v, file);
      if (!p.fault) return fail("--answer: " + p.error);
      // The file is read during parsing, so an unreadable one is a usage error and later edits to
      // it have no effect on this run.
      std::optional<std::string> body = ReadFile(file);
      if (!body) return fail("--answer: cannot read " + file);
      p.fault->body = std::move(*body);
      o.faults.emplace_back(p.targetURI, *p.fault);
    } else if (flag == "--record") {
      if (!value(v) || v.empty()) return fail("--record needs a file");
      o.recordPath = std::filesystem::path(v);
    } else if (flag == "--web") {
      if (!value(v) || v.empty()) return fail("--web needs a folder");
      o.webDir = std::filesystem::path(v);
    } else {
      return fail("unknown option \"" + std::string(flag) + "\"");
    }
  }
  // The only place where options becomes present, so its presence means that every argument was
  // accepted.
  cl.options = std::move(o);
  return cl;
}

}  // namespace hopsa::portalsim
