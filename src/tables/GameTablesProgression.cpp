// Definitions of the tables in ProgressionTables.inc.
#include "tables/GameTables.h"

#define CORVA_TABLES_PART "tables/ProgressionTables.inc"
#include "tables/GameTableDefinitions.inc"
