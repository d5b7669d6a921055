// The unwinder that follows DWARF call-frame information, from ".debug_frame" and ".eh_frame".

#pragma once

#include "zox/frame/frame_unwind.h"

/// Appends the call-frame and signal-frame unwinders.
void dwarf2_append_unwinders(zoxarch *arch);
const frame_base *dwarf2_frame_base_sniffer(frame_info *this_frame);
/// The canonical frame address of a frame this unwinder unwinds; an error for any other.
CORE_ADDR dwarf2_frame_cfa(frame_info *this_frame);
/// Reads an object file's call-frame information; silent when it has none.
void dwarf2_build_frame_info(objfile *file);
