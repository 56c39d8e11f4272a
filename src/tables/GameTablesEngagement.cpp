// Definitions of the tables in EngagementTables.inc.
#include "app/tables/GameTables.h"

#define CORVA_TABLES_PART "app/tables/EngagementTables.inc"
#include "app/tables/GameTableDefinitions.inc"
