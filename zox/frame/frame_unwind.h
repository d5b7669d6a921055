// Unwinders and frame-base methods, and the per-architecture lists from which a frame's are
// chosen.
//
// An unwinder knows, for one kind of frame, the frame's id and the values its caller's registers
// had.  Each architecture keeps an ordered list; the first whose sniffer claims a frame unwinds it.
// The dummy-frame and inline-frame unwinders always come first.

#pragma once

#include "zox/frame/frame.h"

struct frame_unwind {
  frame_type type;
  /// Fills `*id`; leaving the preset `outer_frame_id` marks the outermost frame.
  void (*this_id)(frame_info *this_frame, void **this_cache, frame_id *id);
  /// The value REGNUM had in the caller, recording where it was saved.
  value *(*prev_register)(frame_info *this_frame, void **this_cache, int regnum);
  const void *unwind_data;
  /// Claims the frame; may fill the cache only when it does.
  bool (*sniffer)(const frame_unwind *self, frame_info *this_frame, void **this_cache);
  void (*dealloc_cache)(frame_info *this_frame, void *this_cache);
  zoxarch *(*prev_arch)(frame_info *this_frame, void **this_cache);
};

/// Where a frame's locals and arguments are addressed from.
struct frame_base {
  /// The unwinder whose cache this method shares, or null.
  const frame_unwind *unwind;
  CORE_ADDR (*this_base)(frame_info *this_frame, void **this_cache);
  CORE_ADDR (*this_locals)(frame_info *this_frame, void **this_cache);
  CORE_ADDR (*this_args)(frame_info *this_frame, void **this_cache);
};

using frame_base_sniffer_ftype = const frame_base *(frame_info *this_frame);

extern const frame_base default_frame_base;

void frame_unwind_append_unwinder(zoxarch *arch, const frame_unwind *unwinder);
void frame_unwind_prepend_unwinder(zoxarch *arch, const frame_unwind *unwinder);
const frame_unwind *frame_unwind_find_by_frame(frame_info *this_frame, void **this_cache);
bool default_frame_sniffer(const frame_unwind *self, frame_info *this_frame, void **this_cache);

void frame_base_append_sniffer(zoxarch *arch, frame_base_sniffer_ftype *sniffer);
void frame_base_set_default(zoxarch *arch, const frame_base *base);
const frame_base *frame_base_find_by_frame(frame_info *this_frame);

// Values that unwinders return; typed as the register in the caller's architecture.

value *frame_unwind_got_optimized(frame_info *frame, int regnum);
value *frame_unwind_got_register(frame_info *frame, int regnum, int new_regnum);
value *frame_unwind_got_memory(frame_info *frame, int regnum, CORE_ADDR addr);
value *frame_unwind_got_constant(frame_info *frame, int regnum, ULONGEST number);
value *frame_unwind_got_bytes(frame_info *frame, int regnum, const zox_byte *buf);
value *frame_unwind_got_address(frame_info *frame, int regnum, CORE_ADDR addr);

/// Used while the frame layer lets a sniffer try a frame.
void frame_prepare_for_sniffer(frame_info *frame, const frame_unwind *unwinder);
void frame_cleanup_after_sniffer(frame_info *frame);
