// Temporary bodies for what the MIPS back end does not do yet: instruction tables are refused.

#include "dorp/config/mips.h"
#include "dorp/diagnostics.h"
#include "dorp/target.h"

int itbl_parse(const char *) { return 1; }
void itbl_init() {}
bool itbl_get_reg_val(const char *, unsigned long *) { return false; }
