// What the symbol-table builder asks of the stabs reader when it ends a unit.
//
// Stabs may use a type before defining it, in this unit or another, and a global variable's stab
// may come before its type is known; both are settled here once the unit is read.

#pragma once

#include "zox/base/defs.h"

/// Gives forward-referenced structure, union and enumeration types their definitions, found by
/// name among the file's symbols.
void cleanup_undefined_types(objfile *file);

/// Gives the global stab symbols still pending their minimal symbols' addresses.
void finish_global_stabs(objfile *file);
