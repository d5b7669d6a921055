// Locations in a function whose frame grows while it runs.
//
// A function that makes a variable-length array or calls alloca moves $sp below its frame as it
// runs (and, around its calls, for the callee's argument words), and reaches its frame through
// $fp, which its prologue sets to $sp once $sp is at the frame (`move $fp,$sp`).  The compiler
// still describes the frame's words by $sp (DW_OP_breg29 N), which is right only while $sp is at
// the frame: past an allocation such a location reads other words.  $fp holds the frame's address
// from its setting to the epilogue's reload of it, so there the location is the same offset from
// $fp (DW_OP_breg30 N); a location that lies in the function's whole body (a home at -O0) is
// described so throughout.  A list entry's range is cut where the register that holds the frame
// changes: by $sp before $fp is set and in the epilogue from `move $sp,$fp` on, by $fp between,
// and where neither is known to hold it (past the reload of $fp) the entry says nothing.  A
// function that also aligns $sp (`and`) keeps its frame through yet another register, and its
// locations by $sp are left as they are.
//
// The location rewrite (`debug_locations.h`) judges stack words by the code's loads and stores at
// each offset from $sp.  In such a function it reads the code as the frame sees it: an access
// through $fp where $fp holds the frame is one to the frame's word at that offset, and one through
// $sp where $sp may have left the frame is to none of its words.

#pragma once

#include <string>
#include <string_view>

/// The text with, in each function whose frame grows at run time, every access through $fp where
/// $fp holds the frame written as through $sp, every access through $sp where $sp may have left
/// the frame written as through $fp, and its `.frame` as one of $sp: the code as its frame words
/// are judged.  The lines are as many as the text's, and each other line is as it was.
std::string frame_accesses_by_stack(std::string_view text);

/// The text with the locations by $sp in each function whose frame grows at run time made right
/// where $sp has left the frame, as the header says; `slot_size` is the width of a register.
std::string with_frame_pointer_locations(std::string_view text, unsigned slot_size);
