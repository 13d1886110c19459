#pragma once
// ServerStatus_GetServerStatusEvent is declared with its operation, in the one table of the fourteen
// operations.
#include "template/network/Operations.h"
