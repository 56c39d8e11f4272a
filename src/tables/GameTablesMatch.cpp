// Definitions of the tables in MatchTables.inc.
#include "app/tables/GameTables.h"

#define CORVA_TABLES_PART "app/tables/MatchTables.inc"
#include "app/tables/GameTableDefinitions.inc"
