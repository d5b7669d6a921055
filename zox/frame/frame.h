// The call stack of the stopped thread, as a chain of frames built lazily one caller at a time.
//
// At the bottom lies a sentinel (level -1) that reads the live register cache; every other frame's
// registers are unwound from its inner neighbour by the unwinder that claimed it.  The whole chain
// is thrown away whenever registers, memory, the thread or the target change
// (`reinit_frame_cache`), so a frame pointer is good only until then: keep a `frame_id` to find
// the same frame again.

#pragma once

#include <optional>
#include <span>

#include "zox/arch/regcache.h"
#include "zox/base/defs.h"
#include "zox/frame/frame_id.h"
#include "zox/value/value.h"

struct address_space;
struct frame_unwind;
struct symtab_and_line;

enum frame_type : int {
  NORMAL_FRAME,
  DUMMY_FRAME,   ///< Pushed by the debugger to call a function of the program.
  INLINE_FRAME,  ///< A function inlined into its caller, sharing the caller's real frame.
  SIGTRAMP_FRAME,
  ARCH_FRAME,
  SENTINEL_FRAME,
};

/// Why a frame has no caller.
enum unwind_stop_reason : int {
  FRAME_UNWIND_NO_REASON,
  FRAME_UNWIND_NULL_ID,
  FRAME_UNWIND_FIRST_ERROR,  ///< Every reason after this one ends a corrupt stack.
  FRAME_UNWIND_INNER_ID,
  FRAME_UNWIND_SAME_ID,
  FRAME_UNWIND_NO_SAVED_PC,
};

const char *frame_stop_reason_string(unwind_stop_reason reason);

/// The level of `set debug frame`.
extern int frame_debug;
extern bool backtrace_past_main;
extern bool backtrace_past_entry;
extern int backtrace_limit;
/// Told the level of every newly selected frame (-1 for none).
extern void (*deprecated_selected_frame_level_changed_hook)(int level);

// Identity (also "zox/frame/frame_id.h").

frame_id get_frame_id(frame_info *frame);
/// The id of the real frame at or outside an inlined one.
frame_id get_stack_frame_id(frame_info *frame);
/// The id of the real caller of the real frame; null when there is none.
frame_id frame_unwind_caller_id(frame_info *frame);
frame_info *frame_find_by_id(const frame_id &id);
CORE_ADDR get_frame_base(frame_info *frame);

// The chain and the selection.

bool has_stack_frames();
/// The innermost frame; throws "No registers." and the like when there is no stack.
frame_info *get_current_frame();
/// The selected frame, selecting the innermost if none is; with `message` and no stack, throws it.
frame_info *get_selected_frame(const char *message);
frame_info *deprecated_safe_get_selected_frame();
void select_frame(frame_info *frame);
void reinit_frame_cache();
/// Counts the times the frame cache was thrown away, so that code holding a frame across a call
/// that may do so can tell whether the frame still exists.
extern unsigned frame_cache_generation;
/// The caller under the backtrace policy ("inside main func" and the limits), or null.
frame_info *get_prev_frame(frame_info *frame);
/// The caller regardless of policy, or null.
frame_info *get_prev_frame_1(frame_info *frame);
/// The callee, or null for the innermost frame.
frame_info *get_next_frame(frame_info *frame);
int frame_relative_level(frame_info *frame);
/// A stand-alone level-0 frame at a stack address and pc, for `frame ADDR`.
frame_info *create_new_frame(CORE_ADDR addr, CORE_ADDR pc);
/// Makes the frame's caller the innermost frame.
void frame_pop(frame_info *frame);
void *frame_obstack_zalloc(size_t size);
template <typename T>
T *frame_obstack_new() {
  return new (frame_obstack_zalloc(sizeof(T))) T();
}
/// Moves `*count` frames outward (inward when negative) as far as the stack allows, counting
/// `*count` toward 0 with each step.
frame_info *find_relative_frame(frame_info *frame, int *count);

// Properties.

frame_type get_frame_type(frame_info *frame);
bool frame_unwinder_is(frame_info *frame, const frame_unwind *unwinder);
zoxarch *get_frame_arch(frame_info *frame);
zoxarch *frame_unwind_arch(frame_info *next_frame);
zoxarch *frame_unwind_caller_arch(frame_info *frame);
program_space *get_frame_program_space(frame_info *frame);
program_space *frame_unwind_program_space(frame_info *frame);
address_space *get_frame_address_space(frame_info *frame);
CORE_ADDR get_frame_pc(frame_info *frame);
CORE_ADDR frame_unwind_pc(frame_info *next_frame);
CORE_ADDR frame_unwind_caller_pc(frame_info *frame);
/// An address certainly inside the frame's function: the pc, or one before a return address.
CORE_ADDR get_frame_address_in_block(frame_info *frame);
/// The start of the frame's function, or 0.
CORE_ADDR get_frame_func(frame_info *frame);
CORE_ADDR get_frame_sp(frame_info *frame);
CORE_ADDR get_frame_base_address(frame_info *frame);
CORE_ADDR get_frame_locals_address(frame_info *frame);
CORE_ADDR get_frame_args_address(frame_info *frame);
symtab_and_line find_frame_sal(frame_info *frame);
unwind_stop_reason get_frame_unwind_stop_reason(frame_info *frame);
/// Prints a frame in the form of the frame trace.
void fprint_frame(ui_file *file, frame_info *frame);

// Registers of a frame.  REGNUM counts the raw and pseudo registers of the frame's architecture.

/// The value REGNUM had in the caller of `frame`.
value *frame_unwind_register_value(frame_info *frame, int regnum);
value *get_frame_register_value(frame_info *frame, int regnum);

/// Where a register lives and what it holds.
struct frame_register_location {
  bool optimized_out = false;
  lval_type lval = not_lval;
  CORE_ADDR address = 0;
  int realnum = -1;
};
/// The caller's register; fills `buf` (the register's size) when it is not empty.
frame_register_location frame_register_unwind(frame_info *frame, int regnum,
                                              std::span<zox_byte> buf = {});
frame_register_location frame_register(frame_info *frame, int regnum, std::span<zox_byte> buf = {});
void frame_unwind_register(frame_info *frame, int regnum, std::span<zox_byte> buf);
void get_frame_register(frame_info *frame, int regnum, std::span<zox_byte> buf);
ULONGEST frame_unwind_register_unsigned(frame_info *frame, int regnum);
LONGEST frame_unwind_register_signed(frame_info *frame, int regnum);
ULONGEST get_frame_register_unsigned(frame_info *frame, int regnum);
LONGEST get_frame_register_signed(frame_info *frame, int regnum);
/// False when the value is optimised out.
bool frame_register_read(frame_info *frame, int regnum, std::span<zox_byte> buf);
void put_frame_register(frame_info *frame, int regnum, std::span<const zox_byte> buf);
/// Bytes running from OFFSET into REGNUM on into the following registers; false when some are
/// not available.
bool get_frame_register_bytes(frame_info *frame, int regnum, CORE_ADDR offset,
                              std::span<zox_byte> buf);
void put_frame_register_bytes(frame_info *frame, int regnum, CORE_ADDR offset,
                              std::span<const zox_byte> buf);
/// A new snapshot of every register as the frame sees them.
regcache_up frame_save_as_regcache(frame_info *frame);

// Memory, for unwinders.

bool safe_frame_unwind_memory(frame_info *frame, CORE_ADDR addr, std::span<zox_byte> buf);
void get_frame_memory(frame_info *frame, CORE_ADDR addr, std::span<zox_byte> buf);
LONGEST get_frame_memory_signed(frame_info *frame, CORE_ADDR addr, int len);
ULONGEST get_frame_memory_unsigned(frame_info *frame, CORE_ADDR addr, int len);
