// Definitions of the tables in ProgressionTables.inc.
#include "app/tables/GameTables.h"

#define CORVA_TABLES_PART "app/tables/ProgressionTables.inc"
#include "app/tables/GameTableDefinitions.inc"
