// The unwinder that follows DWARF call-frame information, from ".debug_frame" and ".eh_frame".

#pragma once

#include "zox/frame/frame_unwind.h"

struct cfi_rule;

/// How an architecture sets the rule of a register before the instructions run.
using dwarf2_frame_init_reg_ftype = void(zoxarch *arch, int regnum, cfi_rule *rule,
                                         frame_info *this_frame);
/// Whether a frame is a signal frame though its CIE does not say so.
using dwarf2_frame_signal_frame_p_ftype = bool(zoxarch *arch, frame_info *this_frame);
/// The number of a register in the architecture's own numbering of call-frame columns.
using dwarf2_frame_adjust_regnum_ftype = int(zoxarch *arch, int regnum, bool eh_frame);

void dwarf2_frame_set_init_reg(zoxarch *arch, dwarf2_frame_init_reg_ftype *init_reg);
void dwarf2_frame_set_signal_frame_p(zoxarch *arch, dwarf2_frame_signal_frame_p_ftype *predicate);
void dwarf2_frame_set_adjust_regnum(zoxarch *arch, dwarf2_frame_adjust_regnum_ftype *adjust);
int dwarf2_frame_adjust_regnum(zoxarch *arch, int regnum, bool eh_frame);

/// Appends the call-frame and signal-frame unwinders.
void dwarf2_append_unwinders(zoxarch *arch);
const frame_base *dwarf2_frame_base_sniffer(frame_info *this_frame);
/// The canonical frame address of a frame this unwinder unwinds; an error for any other.
CORE_ADDR dwarf2_frame_cfa(frame_info *this_frame);
/// Reads an object file's call-frame information; silent when it has none.
void dwarf2_build_frame_info(objfile *file);
