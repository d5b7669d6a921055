// The function and the block that contain a pc, and the frames that run a block.

#pragma once

#include "zox/base/defs.h"

struct obj_section;

/// The innermost block at the frame's code address, and optionally that address.
block *get_frame_block(frame_info *frame, CORE_ADDR *addr_in_block);
/// The start of the function that contains pc, or 0.
CORE_ADDR get_pc_function_start(CORE_ADDR pc);
symbol *get_frame_function(frame_info *frame);
symbol *find_pc_function(CORE_ADDR pc);
symbol *find_pc_sect_function(CORE_ADDR pc, obj_section *section);

/// The function that contains pc: its name and range [start, end).
struct partial_function {
  const char *name = nullptr;
  CORE_ADDR start = 0;
  CORE_ADDR end = 0;
};
/// Whether the caller needs the end of the function. Without it, a function known only from
/// partial symbols is answered from them, with an end of 0, and its unit is not read in.
enum class function_bounds { start_and_end, start_only };
/// False when no function contains pc. For a pc in an overlay's load area, start and end are
/// load addresses too.
bool find_pc_partial_function(CORE_ADDR pc, partial_function *found,
                              function_bounds wanted = function_bounds::start_and_end);
/// Of the selected frame; null when there are no frames.
block *get_selected_block(CORE_ADDR *addr_in_block);
/// The innermost frame that runs code of the block, or null.
frame_info *block_innermost_frame(const block *of);
/// Forgets the last answer of `find_pc_partial_function`; for when symbols change.
void clear_pc_function_cache();
/// Whether pc lies in the entry function of the program, or in main.
bool inside_entry_func(frame_info *frame);
bool inside_main_func(frame_info *frame);
