// Definitions of the tables in RewardTables.inc.
#include "app/tables/GameTables.h"

#define CORVA_TABLES_PART "app/tables/RewardTables.inc"
#include "app/tables/GameTableDefinitions.inc"
