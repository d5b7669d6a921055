// The link map: what was left out, the memory regions, and the tree with every address.
#pragma once

#include "quv/core/types.h"

/// Lists a common symbol as it is allocated.
void map_common_symbol(const char *name, quv_size_type size, quv *file);

/// Writes what is only known once the link is complete.
void lang_map();
