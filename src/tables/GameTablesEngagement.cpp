// Definitions of the tables in EngagementTables.inc.
#include "tables/GameTables.h"

#define CORVA_TABLES_PART "tables/EngagementTables.inc"
#include "tables/GameTableDefinitions.inc"
