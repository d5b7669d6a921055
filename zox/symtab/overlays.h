// Overlays: sections whose load address differs from their run address, because several take
// turns in one run area. With overlay debugging on, the debugger knows (from the user or from the
// target) which overlay is mapped, and translates addresses between the two ranges.

#pragma once

#include <string_view>

#include "zox/base/defs.h"

struct obj_section;

enum overlay_debugging_state : int { ovly_off, ovly_on, ovly_auto };
extern enum overlay_debugging_state overlay_debugging;
/// The cached mapping states must be read again before the next query in automatic mode.
extern bool overlay_cache_invalid;

bool section_is_overlay(const obj_section *section);
bool section_is_mapped(obj_section *section);
bool pc_in_mapped_range(CORE_ADDR pc, const obj_section *section);
bool pc_in_unmapped_range(CORE_ADDR pc, const obj_section *section);
CORE_ADDR overlay_unmapped_address(CORE_ADDR pc, const obj_section *section);
CORE_ADDR overlay_mapped_address(CORE_ADDR pc, const obj_section *section);
CORE_ADDR symbol_overlayed_address(CORE_ADDR address, obj_section *section);
obj_section *find_pc_mapped_section(CORE_ADDR pc);
obj_section *find_pc_overlay(CORE_ADDR pc);
/// An `overlay_update` method for programs that keep `_novlys` and `_ovly_table`; with no
/// section, every overlay section's state is read.
void simple_overlay_update(obj_section *section);

// Loading.
/// Writes the loadable sections of a file (and an optional offset) into target memory.
void generic_load(std::string_view args, bool from_tty);
void symbol_file_clear(bool from_tty);
