// The frame kinds every architecture shares: the sentinel under the innermost frame, the dummy
// frames of inferior calls, inlined functions shown as frames of their own, and the table of saved
// registers with which prologue analysers describe a caller.

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "zox/frame/frame_unwind.h"
#include "zox/run/infrun.h"

// The sentinel.

extern const frame_unwind sentinel_frame_unwind;
void *sentinel_frame_cache(regcache *cache);

// Dummy frames.

extern const frame_unwind dummy_frame_unwind;
/// Takes ownership of the state saved before the call.
void dummy_frame_push(inferior_thread_state_up caller_state, const frame_id &dummy_id);
/// Restores the state saved at the call and forgets the dummy frame.
void dummy_frame_pop(const frame_id &dummy_id);
bool deprecated_pc_in_call_dummy(zoxarch *arch, CORE_ADDR pc);

// Inlined functions.

extern const frame_unwind inline_frame_unwind;
/// Hides the inlined functions that begin exactly at the thread's stop pc.
void skip_inline_frames(const ptid &thread);
void step_into_inline_frame(const ptid &thread);
/// Shows again, from the outermost in, the hidden functions whose code holds CAME_FROM: a
/// thread stepped from there has not entered them at their first instruction, it went round a
/// loop in them.
void reveal_inline_frames_left_from(const ptid &thread, CORE_ADDR came_from);
int inline_skipped_frames(const ptid &thread);
symbol *inline_skipped_symbol(const ptid &thread);
/// `minus_one_ptid` forgets every thread, a process-wide ptid every thread of the process.
void clear_inline_frame_state(const ptid &thread);

/// The inlined frames hidden at a thread's stop, kept while the program runs for the debugger
/// (a function called from an expression) and put back when the stop's registers are.
struct hidden_inline_frames {
  int skipped_frames = 0;
  CORE_ADDR pc = 0;
  std::vector<symbol *> skipped_symbols;
};
/// Nothing when the stop hid nothing and kept no record (a stop of `stepi`).
std::optional<hidden_inline_frames> save_inline_frame_state(const ptid &thread);
void restore_inline_frame_state(const ptid &thread, std::optional<hidden_inline_frames> saved);
/// How many inlined frames lie inside FRAME, hidden ones included.
int frame_inlined_callees(frame_info *frame);

// Saved-register tables of traditional (prologue-analysed) frames.

/// Where the caller's value of one register is.
struct trad_frame_saved_reg {
  LONGEST addr = -1;  ///< An address, or with `realreg` -1 the value itself.
  int realreg = -2;   ///< A register of this frame; -1 for a value, -2 for unknown.
};

trad_frame_saved_reg *trad_frame_alloc_saved_regs(frame_info *frame);
inline bool trad_frame_value_p(const trad_frame_saved_reg *regs, int regnum) {
  return regs[regnum].realreg == -1;
}
inline bool trad_frame_addr_p(const trad_frame_saved_reg *regs, int regnum) {
  return regs[regnum].realreg >= 0 && regs[regnum].addr != -1;
}
inline bool trad_frame_realreg_p(const trad_frame_saved_reg *regs, int regnum) {
  return regs[regnum].realreg >= 0 && regs[regnum].addr == -1;
}
void trad_frame_set_value(trad_frame_saved_reg *regs, int regnum, LONGEST value);
void trad_frame_set_unknown(trad_frame_saved_reg *regs, int regnum);
value *trad_frame_get_prev_register(frame_info *frame, trad_frame_saved_reg *regs, int regnum);

struct trad_frame_cache {
  frame_info *this_frame;
  CORE_ADDR this_base;
  trad_frame_saved_reg *prev_regs;
  frame_id this_id;
};
trad_frame_cache *trad_frame_cache_zalloc(frame_info *frame);
void trad_frame_set_reg_value(trad_frame_cache *cache, int regnum, LONGEST value);
void trad_frame_set_reg_realreg(trad_frame_cache *cache, int regnum, int realreg);
void trad_frame_set_reg_addr(trad_frame_cache *cache, int regnum, CORE_ADDR addr);
void trad_frame_set_id(trad_frame_cache *cache, const frame_id &id);
void trad_frame_get_id(trad_frame_cache *cache, frame_id *id);
void trad_frame_set_this_base(trad_frame_cache *cache, CORE_ADDR base);
CORE_ADDR trad_frame_get_this_base(trad_frame_cache *cache);
value *trad_frame_get_register(trad_frame_cache *cache, frame_info *frame, int regnum);
