#pragma once
// Ranking_GetRankingEvent is declared with its operation, in the one table of the fourteen
// operations.
#include "template/network/Operations.h"
