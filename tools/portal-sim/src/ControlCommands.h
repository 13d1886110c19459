// POST /control (HTTPS port, with the per-run control key): faults, scripted
// answers and the simulator's clock while it runs. The body is one object with
// any of these members, applied in this order:
//   "clear": true | "OPERATION"       remove all faults, or one operation's
//   "fault": "OP=KIND[:VALUE][@N]"    or a list of such texts
//   "answer": {"targetURI": OP, "body": RAW, "count": N}   or a list; count
//                                     optional (without it: until cleared)
//   "advanceSeconds": S               move the clock forward (S >= 0)
// The answer is {"status":"ok","now":MS} with the clock after the change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "FaultPlan.h"
#include "SimClock.h"

namespace hopsa::portalsim {

struct ControlResult {
  bool ok = false;
  std::string error;  // for the 400 answer
  int64_t nowMs = 0;
};

ControlResult ApplyControl(std::string_view body, FaultPlan& faults, SimClock& clock);

}  // namespace hopsa::portalsim
