// The sentinel, dummy and inline frames, and traditional saved-register tables.

#include "zox/frame/special_frames.h"

#include <cstring>
#include <memory>
#include <vector>

#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/base/observers.h"
#include "zox/cli/commands.h"
#include "zox/frame/frame.h"
#include "zox/frame/frame_internal.h"
#include "zox/frame/frame_unwind.h"
#include "zox/frame/function_of_pc.h"
#include "zox/frame/register_values.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/run/infrun.h"
#include "zox/symtab/addrmap.h"
#include "zox/symtab/block.h"
#include "zox/symtab/symtab.h"
#include "zox/target/ptid.h"
#include "zox/value/value.h"

// The sentinel.

namespace {

// Supplies the unwinders for sentinel, dummy and inline frames, plus the register table that
// prologue analysers fill in. The sentinel answers from a register cache, a dummy frame from the
// state saved before a call, and an inline frame from its own registers. Two lists back this:
// dummy_frame_stack, with an entry per call in progress, and inline_states, which records how many
// inlined frames are hidden at a thread's stop. Functions that change what the stack looks like
// call reinit_frame_cache, so that frames are worked out again. The trad_frame functions stand
// apart: allocate a table, set entries, then read registers through it.
struct sentinel_cache {
  regcache *cache;
};

// Unwinding ends here: the value is read from the register cache and not from a further frame.
// Marking it lval_register, with number and frame id, keeps the link to the register it came from.
value *sentinel_frame_prev_register(frame_info *this_frame, void **this_cache, int regnum) {
  auto *cache = static_cast<sentinel_cache *>(*this_cache);
  zoxarch *arch = get_regcache_arch(cache->cache);
  value *result = allocate_value(register_type(arch, regnum));
  result->lval = lval_register;
  result->regnum = regnum;
  result->frame_id = get_frame_id(this_frame);
  regcache_cooked_read(cache->cache, regnum, value_contents_raw(result).data());
  return result;
}

// Nothing may ask the sentinel for its id through the unwinder, so a call is a bug in the debugger
// and raises an internal error.
void sentinel_frame_this_id(frame_info *, void **, frame_id *) {
  internal_error(__FILE__, __LINE__, _("sentinel_frame_this_id called"));
}

zoxarch *sentinel_frame_prev_arch(frame_info *, void **this_cache) {
  return get_regcache_arch(static_cast<sentinel_cache *>(*this_cache)->cache);
}

}  // namespace

const frame_unwind sentinel_frame_unwind = {
    .type = SENTINEL_FRAME,
    .this_id = sentinel_frame_this_id,
    .prev_register = sentinel_frame_prev_register,
    .unwind_data = nullptr,
    .sniffer = nullptr,
    .dealloc_cache = nullptr,
    .prev_arch = sentinel_frame_prev_arch,
};

// Stores the pointer without copying any registers, so the regcache must outlive every frame built
// on it.
void *sentinel_frame_cache(regcache *cache) {
  auto *sentinel = frame_obstack_new<sentinel_cache>();
  sentinel->cache = cache;
  return sentinel;
}

// Dummy frames.

namespace {

// Owns the saved state, so dropping an entry without dummy_frame_pop discards that state
// unrestored.
struct dummy_frame {
  frame_id id;
  inferior_thread_state_up caller_state;
};

/// The newest on top, at the back.
std::vector<std::unique_ptr<dummy_frame>> dummy_frame_stack;

// The regcache belongs to the saved state of a stack entry, so this cache is usable only while
// that entry stays on dummy_frame_stack.
struct dummy_frame_cache {
  frame_id this_id;
  regcache *prev_regcache;
};

// Claims the frame only if the id the architecture computes for it equals one that was pushed. The
// two cheap tests come first, so no id is computed when no call is in progress.
bool dummy_frame_sniffer(const frame_unwind *, frame_info *this_frame, void **this_cache) {
  if (dummy_frame_stack.empty()) return false;
  zoxarch *arch = get_frame_arch(this_frame);
  if (!zoxarch_dummy_id_p(arch)) return false;
  frame_id this_id = zoxarch_dummy_id(arch, this_frame);
  for (auto it = dummy_frame_stack.rbegin(); it != dummy_frame_stack.rend(); ++it) {
    if (frame_id_eq((*it)->id, this_id)) {
      auto *cache = frame_obstack_new<dummy_frame_cache>();
      cache->this_id = this_id;
      cache->prev_regcache = get_inferior_thread_state_regcache(*(*it)->caller_state);
      *this_cache = cache;
      return true;
    }
  }
  return false;
}

void dummy_frame_this_id(frame_info *, void **this_cache, frame_id *id) {
  zox_assert(*this_cache != NULL);
  *id = static_cast<dummy_frame_cache *>(*this_cache)->this_id;
}

// The caller's registers are those saved before the call, not the ones the thread has now. The
// result is not_lval because it is a copy from that saved state and names no place that could be
// assigned to.
value *dummy_frame_prev_register(frame_info *this_frame, void **this_cache, int regnum) {
  zox_assert(*this_cache != NULL);
  auto *cache = static_cast<dummy_frame_cache *>(*this_cache);
  zoxarch *arch = get_frame_arch(this_frame);
  value *result = value_zero(register_type(arch, regnum), not_lval);
  regcache_cooked_read(cache->prev_regcache, regnum, value_contents_raw(result).data());
  return result;
}

}  // namespace

const frame_unwind dummy_frame_unwind = {
    .type = DUMMY_FRAME,
    .this_id = dummy_frame_this_id,
    .prev_register = dummy_frame_prev_register,
    .unwind_data = nullptr,
    .sniffer = dummy_frame_sniffer,
    .dealloc_cache = nullptr,
    .prev_arch = nullptr,
};

void dummy_frame_push(inferior_thread_state_up caller_state, const frame_id &dummy_id) {
  dummy_frame_stack.push_back(
      std::make_unique<dummy_frame>(dummy_frame{dummy_id, std::move(caller_state)}));
}

// Searches from the newest entry and removes only the one that matches; an unknown id is an
// internal error.
void dummy_frame_pop(const frame_id &dummy_id) {
  for (auto it = dummy_frame_stack.rbegin(); it != dummy_frame_stack.rend(); ++it) {
    if (!frame_id_eq((*it)->id, dummy_id)) continue;
    std::unique_ptr<dummy_frame> popped = std::move(*it);
    // A reverse iterator's base() is one element further on, so the step with std::next comes
    // first. For the last element, it.base() is end(), while std::next(it).base() is the element
    // itself.
    dummy_frame_stack.erase(std::next(it).base());
    // The entry is already off the stack when its state is restored, and the frame cache goes last
    // because frames computed earlier describe the registers of the call.
    restore_inferior_thread_state(std::move(popped->caller_state));
    reinit_frame_cache();
    return;
  }
  internal_error(__FILE__, __LINE__, _("dummy_frame_pop: no dummy frame with that id"));
}

bool deprecated_pc_in_call_dummy(zoxarch *arch, CORE_ADDR pc) {
  for (auto &dummy : dummy_frame_stack) {
    CORE_ADDR code = dummy->id.code_addr.value_or(0);
    // The upper bound is inclusive because after a breakpoint the pc may stand past the
    // instruction. With code at 0x1000 and an adjustment of 1, both 0x1000 and 0x1001 count; with
    // 0, only 0x1000 does.
    if (pc >= code && pc <= code + zoxarch_decr_pc_after_break(arch)) return true;
  }
  return false;
}

static void print_dummy_frames(ui_file *file) {
  for (auto it = dummy_frame_stack.rbegin(); it != dummy_frame_stack.rend(); ++it) {
    fprintf_unfiltered(file, "%s:", host_address_to_string(it->get()));
    fprintf_unfiltered(file, " id=");
    fprint_frame_id(file, (*it)->id);
    fprintf_unfiltered(file, "\n");
  }
}

void _initialize_dummy_frame() {
  add_cmd(
      "dummy-frames", class_maintenance,
      [](std::string_view args, bool) {
        if (args.empty()) {
          print_dummy_frames(zox_stdout);
          return;
        }
        std::unique_ptr<ui_file> file = zox_fopen(std::string(args), "w");
        if (file == nullptr) perror_with_name("maintenance print dummy-frames");
        print_dummy_frames(file.get());
      },
      _("Print the contents of the internal dummy-frame stack."), maintenanceprintlist);
  // A new inferior makes the saved states meaningless, so they are dropped here without being
  // restored.
  observer_attach_inferior_created([](target_ops *, bool) { dummy_frame_stack.clear(); });
}

// Inlined functions.

namespace {

// One record per thread. skipped_frames never exceeds the size of skipped_symbols: revealing a
// frame lowers the count and leaves the vector alone, so only its first skipped_frames entries are
// still hidden.
struct inline_state {
  ptid thread;
  int skipped_frames;
  // The record holds only while the thread's pc equals this value.
  CORE_ADDR saved_pc;
  /// The functions of the hidden frames, innermost first. Revealing one leaves the next inner
  /// one outermost of those still hidden, and its call site is then the innermost frame's line.
  std::vector<symbol *> skipped_symbols;
};

std::vector<inline_state> inline_states;

// Returns null for a thread without a record, and also when the thread has moved since the record
// was made. The pointer goes into the vector, so adding or removing records invalidates it.
inline_state *find_inline_frame_state(const ptid &thread) {
  for (size_t i = 0; i < inline_states.size(); ++i) {
    if (!ptid_equal(inline_states[i].thread, thread)) continue;
    CORE_ADDR pc = regcache_read_pc(get_thread_regcache(thread));
    if (pc != inline_states[i].saved_pc) {
      // The stale record is overwritten by the last one, which avoids shifting the rest; the order
      // of records carries no meaning.
      inline_states[i] = inline_states.back();
      inline_states.pop_back();
      return nullptr;
    }
    return &inline_states[i];
  }
  return nullptr;
}

/// Whether the code at addr belongs to the block `of` or to a block inside it.
bool code_of_block(CORE_ADDR addr, const block *of) {
  const block *found = block_for_pc(addr);
  return found != nullptr && (found == of || contained_in(found, of));
}

/// Whether pc enters the block there, rather than continuing code that runs before it.
bool block_starting_point_at(CORE_ADDR pc, const block *of) {
  blockvector *vector = blockvector_for_pc(pc, nullptr);
  // Without an address map the block is taken as one range, and the comparison with its start in
  // block_entered_at is enough.
  if (vector == nullptr || vector->map == nullptr) return false;
  // For a block covering 0x100-0x10f and 0x200-0x20f, pc 0x200 enters it because 0x1ff lies
  // outside, while 0x204 does not because 0x203 lies inside.
  return !code_of_block(pc - 1, of);
}

/// Whether the stop at pc enters the inlined block `of`: the addresses alone decide.
bool block_entered_at(CORE_ADDR pc, const block *of) {
  return of->start == pc || block_starting_point_at(pc, of);
}

// Decides whether this frame is an inlined one by counting the inlined blocks around its pc and
// taking away those already shown as inner frames or hidden. With two nested inlined blocks and
// none hidden, levels 0 and 1 see depths 2 and 1 and are inline; level 2 sees 0 and is left to
// another unwinder.
bool inline_frame_sniffer(const frame_unwind *, frame_info *this_frame, void **) {
  inline_state *state = find_inline_frame_state(inferior_ptid);
  const block *frame_block = block_for_pc(get_frame_address_in_block(this_frame));
  if (frame_block == nullptr) return false;
  int depth = 0;
  for (const block *b = frame_block; b->superblock != nullptr; b = b->superblock)
    if (block_inlined_p(b)) ++depth;
  frame_info *next = get_next_frame(this_frame);
  while (next != nullptr && get_frame_type(next) == INLINE_FRAME) {
    zox_assert(depth > 0);
    --depth;
    next = get_next_frame(next);
  }
  // Hidden frames exist only at the innermost stop, so they count only if the walk reached the end
  // through inline frames. With two blocks and one hidden, level 0 gets 2 - 1 = 1 and level 1 gets
  // 2 - 1 - 1 = 0.
  if (next == nullptr && state != nullptr && state->skipped_frames > 0) {
    zox_assert(depth >= state->skipped_frames);
    depth -= state->skipped_frames;
  }
  return depth != 0;
}

void inline_frame_this_id(frame_info *this_frame, void **, frame_id *id) {
  // The caller is unwound without the backtrace policy: a limit must not leave an inlined frame
  // without an id.
  *id = get_frame_id(get_prev_frame_1(this_frame));
  zox_assert(frame_id_p(*id));
  zox_assert(!frame_id_eq(*id, outer_frame_id));
  symbol *function = get_frame_function(this_frame);
  zox_assert(function != NULL);
  // Starting from the caller's id, the function's block start and a depth one higher keep nested
  // inlined frames distinct although they share one stack frame.
  id->code_addr = function->ginfo.value.block->start;
  ++id->inline_depth;
}

// An inlined call saves and changes no registers, so the caller's value is the one this frame has.
value *inline_frame_prev_register(frame_info *this_frame, void **, int regnum) {
  return get_frame_register_value(this_frame, regnum);
}

}  // namespace

const frame_unwind inline_frame_unwind = {
    .type = INLINE_FRAME,
    .this_id = inline_frame_this_id,
    .prev_register = inline_frame_prev_register,
    .unwind_data = nullptr,
    .sniffer = inline_frame_sniffer,
    .dealloc_cache = nullptr,
    .prev_arch = nullptr,
};

// Walks outward from the innermost block and collects the inlined functions the pc has just
// entered. Blocks that are not inlined are passed over.
void skip_inline_frames(const ptid &thread) {
  CORE_ADDR pc = get_frame_pc(get_current_frame());
  std::vector<symbol *> skipped;
  for (const block *b = block_for_pc(pc); b != nullptr && b->superblock != nullptr;
       b = b->superblock) {
    if (!block_inlined_p(b)) continue;
    if (block_entered_at(pc, b)) {
      skipped.push_back(b->function);
    } else {
      // If this function was entered earlier, so were those around it; hiding any of them would be
      // wrong.
      break;
    }
  }
  // Any record for this same stop must be cleared before the call, or the thread would have two.
  zox_assert(find_inline_frame_state(thread) == NULL);
  const int count = static_cast<int>(skipped.size());
  inline_states.push_back({thread, count, pc, std::move(skipped)});
  // The record is kept even with nothing hidden, but only hidden frames change the stack. The test
  // uses count because the vector has been moved from.
  if (count != 0) reinit_frame_cache();
}

// Reveals the outermost hidden frame without moving the program, so the caller must know that at
// least one is hidden.
void step_into_inline_frame(const ptid &thread) {
  inline_state *state = find_inline_frame_state(thread);
  zox_assert(state != NULL && state->skipped_frames > 0);
  --state->skipped_frames;
  reinit_frame_cache();
}

void reveal_inline_frames_left_from(const ptid &thread, CORE_ADDR came_from) {
  inline_state *state = find_inline_frame_state(thread);
  if (state == nullptr) return;
  const int hidden = state->skipped_frames;
  while (state->skipped_frames > 0) {
    // The vector is innermost first, so the last hidden entry is the outermost. The loop stops at
    // the first function that does not hold came_from, since those inside it cannot hold it
    // either.
    const symbol *function = state->skipped_symbols[state->skipped_frames - 1];
    if (!code_of_block(came_from, function->ginfo.value.block)) break;
    --state->skipped_frames;
  }
  if (state->skipped_frames != hidden) reinit_frame_cache();
}

int inline_skipped_frames(const ptid &thread) {
  inline_state *state = find_inline_frame_state(thread);
  return state == nullptr ? 0 : state->skipped_frames;
}

// Names the function a step would enter next. With {inner, outer} recorded and both hidden it is
// outer; after one step it is inner. Unlike inline_skipped_frames, it requires a record.
symbol *inline_skipped_symbol(const ptid &thread) {
  inline_state *state = find_inline_frame_state(thread);
  zox_assert(state != NULL);
  if (state->skipped_frames == 0) return nullptr;
  return state->skipped_symbols[state->skipped_frames - 1];
}

void clear_inline_frame_state(const ptid &thread) {
  if (ptid_equal(thread, minus_one_ptid)) {
    inline_states.clear();
  } else if (ptid_is_pid(thread)) {
    std::erase_if(inline_states, [&](const inline_state &s) { return s.thread.pid == thread.pid; });
  } else {
    std::erase_if(inline_states,
                  [&](const inline_state &s) { return ptid_equal(s.thread, thread); });
  }
}

std::optional<hidden_inline_frames> save_inline_frame_state(const ptid &thread) {
  const inline_state *state = find_inline_frame_state(thread);
  if (state == nullptr) return std::nullopt;
  return hidden_inline_frames{state->skipped_frames, state->saved_pc, state->skipped_symbols};
}

// Clearing first prevents a second record for the thread. The thread's pc must be back at the
// saved one by the next lookup, which otherwise drops the record.
void restore_inline_frame_state(const ptid &thread, std::optional<hidden_inline_frames> saved) {
  clear_inline_frame_state(thread);
  if (saved) {
    inline_states.push_back(
        {thread, saved->skipped_frames, saved->pc, std::move(saved->skipped_symbols)});
  }
  reinit_frame_cache();
}

int frame_inlined_callees(frame_info *this_frame) {
  int count = 0;
  frame_info *next = get_next_frame(this_frame);
  for (; next != nullptr && get_frame_type(next) == INLINE_FRAME; next = get_next_frame(next))
    ++count;
  // Reaching the end means that only inline frames lie inside this one, so the hidden ones belong
  // to it too. A real frame in between stops the walk first.
  if (next == nullptr) count += inline_skipped_frames(inferior_ptid);
  return count;
}

// Traditional saved registers.

trad_frame_saved_reg *trad_frame_alloc_saved_regs(frame_info *frame) {
  zoxarch *arch = get_frame_arch(frame);
  int count = zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch);
  auto *regs = static_cast<trad_frame_saved_reg *>(
      frame_obstack_zalloc(count * sizeof(trad_frame_saved_reg)));
  // Each register starts out as held in itself, meaning that this frame has not changed it. Pseudo
  // registers get entries too.
  for (int i = 0; i < count; ++i) regs[i] = {-1, i};
  return regs;
}

// A realreg of -1 alone marks a constant, so any value works here, even -1.
void trad_frame_set_value(trad_frame_saved_reg *regs, int regnum, LONGEST value) {
  regs[regnum] = {value, -1};
}

void trad_frame_set_unknown(trad_frame_saved_reg *regs, int regnum) { regs[regnum] = {-1, -2}; }

// The three tests exclude one another, and what none of them accepts is unknown and reported as
// optimized out.
value *trad_frame_get_prev_register(frame_info *frame, trad_frame_saved_reg *regs, int regnum) {
  if (trad_frame_addr_p(regs, regnum))
    return frame_unwind_got_memory(frame, regnum, regs[regnum].addr);
  if (trad_frame_realreg_p(regs, regnum))
    return frame_unwind_got_register(frame, regnum, regs[regnum].realreg);
  if (trad_frame_value_p(regs, regnum))
    return frame_unwind_got_constant(frame, regnum, regs[regnum].addr);
  return frame_unwind_got_optimized(frame, regnum);
}

trad_frame_cache *trad_frame_cache_zalloc(frame_info *frame) {
  auto *cache = frame_obstack_new<trad_frame_cache>();
  cache->this_frame = frame;
  cache->prev_regs = trad_frame_alloc_saved_regs(frame);
  return cache;
}

void trad_frame_set_reg_value(trad_frame_cache *cache, int regnum, LONGEST value) {
  trad_frame_set_value(cache->prev_regs, regnum, value);
}

void trad_frame_set_reg_realreg(trad_frame_cache *cache, int regnum, int realreg) {
  cache->prev_regs[regnum] = {-1, realreg};
}

// Only the address changes: the entry counts as saved in memory while realreg is still
// nonnegative, as allocation leaves it. An address of -1 would read as not saved.
void trad_frame_set_reg_addr(trad_frame_cache *cache, int regnum, CORE_ADDR addr) {
  cache->prev_regs[regnum].addr = addr;
}

void trad_frame_set_id(trad_frame_cache *cache, const frame_id &id) { cache->this_id = id; }
void trad_frame_get_id(trad_frame_cache *cache, frame_id *id) { *id = cache->this_id; }
void trad_frame_set_this_base(trad_frame_cache *cache, CORE_ADDR base) { cache->this_base = base; }
CORE_ADDR trad_frame_get_this_base(trad_frame_cache *cache) { return cache->this_base; }

value *trad_frame_get_register(trad_frame_cache *cache, frame_info *frame, int regnum) {
  return trad_frame_get_prev_register(frame, cache->prev_regs, regnum);
}
