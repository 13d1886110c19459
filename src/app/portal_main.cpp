// hopsa-portal: the service examples console (see app/portal/PortalSteps.cpp).
#include "app/portal/PortalConsole.h"

int main(int argc, char** argv) { return hopsa::portal_console::Run(argc, argv); }
