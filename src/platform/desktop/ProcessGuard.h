#pragma once

namespace hopsa {

// Keeps the session's secrets (the password a login holds for the session,
// the token) out of core dumps and away from other processes of the same
// user: the process is made non-dumpable, which also refuses a debugger's
// ptrace attach. Release executables call it first thing in main; development
// builds stay dumpable for debugging.
//
// HOPSA_ALLOW_CORE_DUMPS=1 in the environment leaves a release process
// dumpable, for a developer chasing a crash on a player's build.
//
// It neither logs nor allocates, so a forked child may call it; the caller
// reports the outcome (DescribeProcessGuard).
enum class ProcessGuard { Protected, AllowedByEnvironment, Failed };
ProcessGuard ProtectProcessMemory();

// A log line for the outcome, or an empty text when there is nothing to say.
const char* DescribeProcessGuard(ProcessGuard outcome);

}  // namespace hopsa
