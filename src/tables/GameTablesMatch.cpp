// Definitions of the tables in MatchTables.inc.
#include "tables/GameTables.h"

#define CORVA_TABLES_PART "tables/MatchTables.inc"
#include "tables/GameTableDefinitions.inc"
