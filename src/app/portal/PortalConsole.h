#pragma once

namespace hopsa::portal_console {

// hopsa-portal: one session of the portal's services against a host, run
// through the service examples (see PortalSteps.cpp for the command line).
// Standard output gets the text of every log line; the tool's own messages
// go to standard error.
int Run(int argc, const char* const* argv);

}  // namespace hopsa::portal_console
