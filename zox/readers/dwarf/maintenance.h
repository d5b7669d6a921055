// The DWARF reader's maintenance settings and its dumps of DIEs.

#pragma once

#include "zox/readers/dwarf/dies.h"

/// The "set debug dwarf2-die" depth; 0 dumps nothing.
extern int dwarf2_die_debug;

/// A DIE tree, to `stream`, down to `max_depth` levels; the first DIE's own siblings are not shown.
void dump_die_1(ui_file *stream, int depth, int max_depth, const die_info *die);
/// One DIE and its attributes, each line indented by `indent` spaces.
void dump_die_shallow(ui_file *stream, int indent, const die_info *die);
/// The DIE tree to the debugging stream.
void dump_die(const die_info *die, int max_depth);
/// One DIE without its children, before an error about it.
void dump_die_for_error(const die_info *die);
