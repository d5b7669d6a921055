// What the registry needs of the vector beyond the public interface.

#pragma once

#include "zox/arch/zoxarch.h"

/// Verifies a new vector, gives it its dump hook and marks it initialised.
void zoxarch_mark_initialized(zoxarch *arch, zoxarch_dump_tdep_ftype *dump_tdep);
