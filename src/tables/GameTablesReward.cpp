// Definitions of the tables in RewardTables.inc.
#include "tables/GameTables.h"

#define CORVA_TABLES_PART "tables/RewardTables.inc"
#include "tables/GameTableDefinitions.inc"
