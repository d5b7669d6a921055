// The frame chain: building it lazily, the backtrace policy, ids and their lookup, and registers
// and memory as a frame sees them.

#include "zox/frame/frame.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "pallum/function_ref.h"
#include "pallum/objalloc.h"
#include "quv/core/arch.h"
#include "zox/arch/regcache.h"
#include "zox/arch/reggroups.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/hooks.h"
#include "zox/base/number_text.h"
#include "zox/base/observers.h"
#include "zox/cli/help.h"
#include "zox/cli/settings.h"
#include "zox/frame/frame_internal.h"
#include "zox/frame/frame_unwind.h"
#include "zox/frame/function_of_pc.h"
#include "zox/frame/special_frames.h"
#include "zox/lang/language.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/run/progspace.h"
#include "zox/run/thread.h"
#include "zox/symtab/block.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/target/ptid.h"
#include "zox/target/target.h"
#include "zox/value/value.h"

// Keeps a linked chain of frames that starts at a sentinel for the live registers and grows
// outward as callers ask for more. A frame's pc, function and architecture are cached in the next
// inner frame, whose unwinding yields them, and its registers are likewise read through
// frame->next. Unwinders are chosen on first need and supply the ids, and get_prev_frame_1 uses
// both to decide whether the stack goes on. The frames live on one obstack that reinit_frame_cache
// replaces, so no frame pointer may be kept across that call.
int frame_debug = 0;
bool backtrace_past_main = false;
// Off by default, like the setting above, so get_prev_frame stops at either function.
// get_prev_frame_1 looks at neither setting.
bool backtrace_past_entry = false;
int backtrace_limit = 2147483647;
// Called by select_frame when set, with -1 when the selection is being cleared.
void (*deprecated_selected_frame_level_changed_hook)(int level);

namespace {

// The level 0 frame, or the sentinel when nothing could be unwound from it. Null means that
// get_current_frame has to build it.
frame_info *current_frame;
// Null until a frame is chosen; get_selected_frame then falls back on the current frame.
frame_info *selected_frame;
/// The frame whose id was computed last: ids are looked up again and again in a row.
frame_info *frame_stash;
// Owns the frames and the memory given out by frame_obstack_zalloc, which is released all at once.
std::unique_ptr<objalloc> frame_obstack = std::make_unique<objalloc>();
/// Every frame whose id is known, by stack address.
std::unordered_multimap<CORE_ADDR, frame_info *> frames_by_stack;

const char *frame_type_name(frame_type type) {
  switch (type) {
  case NORMAL_FRAME: return "NORMAL_FRAME";
  case DUMMY_FRAME: return "DUMMY_FRAME";
  case INLINE_FRAME: return "INLINE_FRAME";
  case SIGTRAMP_FRAME: return "SIGTRAMP_FRAME";
  case ARCH_FRAME: return "ARCH_FRAME";
  case SENTINEL_FRAME: return "SENTINEL_FRAME";
  }
  return "<unknown type>";
}

// A missing address prints as "!stack", which sets it apart from an address that is present and
// zero, "stack=0x0".
void fprint_field(ui_file *file, const char *name, const std::optional<CORE_ADDR> &addr) {
  if (addr)
    fprintf_unfiltered(file, "%s=%s", name, hex_string(*addr));
  else
    fprintf_unfiltered(file, "!%s", name);
}

}  // namespace

// Identity.

bool frame_id_p(const frame_id &id) {
  // Apart from ids with a stack address, one shape is valid: a special address that is present and
  // 0, no code address and no inline depth. If the special address is absent the id is invalid,
  // since an empty optional doesn't equal 0.
  bool p = id.stack_addr.has_value() ||
           (!id.code_addr && id.special_addr == CORE_ADDR(0) && id.inline_depth == 0);
  if (frame_debug) {
    fprintf_unfiltered(zox_stdlog, "{ frame_id_p (l=");
    fprint_frame_id(zox_stdlog, id);
    fprintf_unfiltered(zox_stdlog, ") -> %d }\n", p);
  }
  return p;
}

bool frame_id_inlined_p(const frame_id &id) { return frame_id_p(id) && id.inline_depth != 0; }

// The comparison without tracing, so that get_prev_frame_1 can test for the outer id without
// adding lines to the log.
static bool frame_id_eq_quietly(const frame_id &l, const frame_id &r) {
  // Two ids that have a special address but no stack address are taken as equal whatever their
  // other members hold.
  if (!l.stack_addr && l.special_addr && !r.stack_addr && r.special_addr) return true;
  // An id with neither address therefore equals nothing, not even itself, and a lookup can't match
  // a frame by it.
  if (!l.stack_addr || !r.stack_addr) return false;
  if (*l.stack_addr != *r.stack_addr) return false;
  // A code or special address counts only when both ids have one. Stack 0x1000 alone equals stack
  // 0x1000 with code 0x400, but code 0x400 and code 0x500 on the same stack address differ.
  // Equality is thus not transitive.
  if (l.code_addr && r.code_addr && *l.code_addr != *r.code_addr) return false;
  if (l.special_addr && r.special_addr && *l.special_addr != *r.special_addr) return false;
  // A function and the calls inlined into it can share a stack address, and the depth tells them
  // apart.
  return l.inline_depth == r.inline_depth;
}

bool frame_id_eq(const frame_id &l, const frame_id &r) {
  bool eq = frame_id_eq_quietly(l, r);
  if (frame_debug) {
    fprintf_unfiltered(zox_stdlog, "{ frame_id_eq (l=");
    fprint_frame_id(zox_stdlog, l);
    fprintf_unfiltered(zox_stdlog, ",r=");
    fprint_frame_id(zox_stdlog, r);
    fprintf_unfiltered(zox_stdlog, ") -> %d }\n", eq);
  }
  return eq;
}

// Tells whether l was called, directly or not, from r. False can also mean that the order is
// unknown, so it doesn't prove that l is the outer one.
bool frame_id_inner(zoxarch *arch, const frame_id &l, const frame_id &r) {
  bool inner;
  if (!l.stack_addr || !r.stack_addr) {
    inner = false;
  } else if (l.inline_depth > r.inline_depth && *l.stack_addr == *r.stack_addr &&
             l.code_addr.has_value() == r.code_addr.has_value() &&
             l.special_addr.has_value() == r.special_addr.has_value() &&
             l.special_addr == r.special_addr) {
    if (!l.code_addr || !r.code_addr)
      internal_error(__FILE__, __LINE__, _("frame_id_inner: inlined frames without code address"));
    // Stack addresses are equal here and can't order the two, so block nesting does: l is inner if
    // the block at its code address lies within r's.
    const block *lb = block_for_pc(*l.code_addr);
    const block *rb = block_for_pc(*r.code_addr);
    inner = lb != nullptr && rb != nullptr && contained_in(lb, rb);
  } else {
    // The architecture decides, since it knows which way its stack grows. Where it grows downward,
    // 0x0ff0 is inner to 0x1000.
    inner = zoxarch_inner_than(arch, *l.stack_addr, *r.stack_addr);
  }
  if (frame_debug) {
    fprintf_unfiltered(zox_stdlog, "{ frame_id_inner (l=");
    fprint_frame_id(zox_stdlog, l);
    fprintf_unfiltered(zox_stdlog, ",r=");
    fprint_frame_id(zox_stdlog, r);
    fprintf_unfiltered(zox_stdlog, ") -> %d }\n", inner);
  }
  return inner;
}

void fprint_frame_id(ui_file *file, const frame_id &id) {
  fprintf_unfiltered(file, "{");
  fprint_field(file, "stack", id.stack_addr);
  fprintf_unfiltered(file, ",");
  fprint_field(file, "code", id.code_addr);
  fprintf_unfiltered(file, ",");
  fprint_field(file, "special", id.special_addr);
  if (id.inline_depth) fprintf_unfiltered(file, ",inlined=%d", id.inline_depth);
  fprintf_unfiltered(file, "}");
}

void fprint_frame(ui_file *file, frame_info *fi) {
  if (fi == nullptr) {
    fprintf_unfiltered(file, "<NULL frame>");
    return;
  }
  // Each member after the level is "name=value", or "name=<unknown>" until it is found.
  auto member = [file](const char *name, bool known, function_ref<void()> print_value) {
    fprintf_unfiltered(file, ",%s=", name);
    if (known)
      print_value();
    else
      fprintf_unfiltered(file, "<unknown>");
  };
  // The pc and function of a frame are kept in its next frame. Only what is already cached is
  // printed, so tracing a frame doesn't itself start an unwind and change what is being traced.
  const frame_info *next = fi->next;
  fprintf_unfiltered(file, "{level=%d", fi->level);
  member("type", fi->unwind != nullptr,
         [&] { fprintf_unfiltered(file, "%s", frame_type_name(fi->unwind->type)); });
  member("unwind", fi->unwind != nullptr,
         [&] { fprintf_unfiltered(file, "%s", host_address_to_string(fi->unwind)); });
  member("pc", next != nullptr && next->prev_pc.p,
         [&] { fprintf_unfiltered(file, "%s", hex_string(next->prev_pc.value)); });
  member("id", fi->this_id.p, [&] { fprint_frame_id(file, fi->this_id.value); });
  member("func", next != nullptr && next->prev_func.p,
         [&] { fprintf_unfiltered(file, "%s", hex_string(next->prev_func.addr)); });
  fprintf_unfiltered(file, "}");
}

const char *frame_stop_reason_string(unwind_stop_reason reason) {
  switch (reason) {
  case FRAME_UNWIND_NULL_ID: return _("unwinder did not report frame ID");
  case FRAME_UNWIND_INNER_ID: return _("previous frame inner to this frame (corrupt stack?)");
  case FRAME_UNWIND_SAME_ID: return _("previous frame identical to this frame (corrupt stack?)");
  case FRAME_UNWIND_NO_SAVED_PC: return _("frame did not save the PC");
  // FRAME_UNWIND_NO_REASON ends here too, so ask for the text only when unwinding has stopped for
  // a reason.
  default: internal_error(__FILE__, __LINE__, _("Invalid frame stop reason"));
  }
}

static void ensure_unwinder(frame_info *fi) {
  // The null test matters during the search as well: frame_prepare_for_sniffer sets a tentative
  // unwinder, and calls that a sniffer makes on the frame then use it rather than starting a
  // second search.
  if (fi->unwind == nullptr) fi->unwind = frame_unwind_find_by_frame(fi, &fi->prologue_cache);
}

// Computes the id once through the frame's unwinder and remembers it. Null gives the null id.
frame_id get_frame_id(frame_info *fi) {
  if (fi == nullptr) return null_frame_id;
  if (!fi->this_id.p) {
    if (frame_debug) fprintf_unfiltered(zox_stdlog, "{ get_frame_id (fi=%d) ", fi->level);
    ensure_unwinder(fi);
    // The preset answer: an unwinder that returns without writing an id, as the DWARF one does for
    // an undefined return address, marks the frame as the outermost.
    fi->this_id.value = outer_frame_id;
    fi->unwind->this_id(fi, &fi->prologue_cache, &fi->this_id.value);
    if (!frame_id_p(fi->this_id.value))
      internal_error(__FILE__, __LINE__, _("get_frame_id: unwinder gave an invalid frame id"));
    // Set only once the id is complete and checked. From here on frame_cleanup_after_sniffer would
    // fail its assertion, so an id must not be computed while an unwinder is still on trial.
    fi->this_id.p = true;
    // An id without a stack address has no key and stays out of the index; frame_find_by_id can
    // still meet it in the stash or on its walk.
    if (fi->this_id.value.stack_addr) frames_by_stack.emplace(*fi->this_id.value.stack_addr, fi);
    if (frame_debug) {
      fprintf_unfiltered(zox_stdlog, "-> ");
      fprint_frame_id(zox_stdlog, fi->this_id.value);
      fprintf_unfiltered(zox_stdlog, " }\n");
    }
  }
  frame_stash = fi;
  return fi->this_id.value;
}

/// The real frame at or outside an inlined one; the frame itself when the chain ends first.
static frame_info *skip_inlined_frames(frame_info *frame) {
  // Steps with get_prev_frame_1, so the backtrace settings can't hide the real function behind an
  // inlined call.
  while (get_frame_type(frame) == INLINE_FRAME) {
    frame_info *prev = get_prev_frame_1(frame);
    if (prev == nullptr) break;
    frame = prev;
  }
  return frame;
}

frame_id get_stack_frame_id(frame_info *frame) { return get_frame_id(skip_inlined_frames(frame)); }

// Skips inlined frames twice: from the given frame out to its real function, and again from the
// caller out to the caller's real function. Without a caller the result is the null id.
frame_id frame_unwind_caller_id(frame_info *frame) {
  frame_info *real = skip_inlined_frames(frame);
  frame_info *caller = get_prev_frame_1(real);
  if (caller == nullptr) return null_frame_id;
  return get_frame_id(skip_inlined_frames(caller));
}

CORE_ADDR get_frame_base(frame_info *frame) {
  frame_id id = get_frame_id(frame);
  // An id without a stack address gives 0, which callers can't tell from a stack address of 0.
  return id.stack_addr.value_or(0);
}

// Tries the stash, then the index by stack address, then a walk that may unwind further frames.
// Gives null for an invalid id or when no frame matches.
frame_info *frame_find_by_id(const frame_id &id) {
  if (!frame_id_p(id)) return nullptr;
  if (frame_stash != nullptr && frame_stash->this_id.p &&
      frame_id_eq(frame_stash->this_id.value, id))
    return frame_stash;
  // Every frame whose id is known is indexed; among them the innermost match is the one a walk
  // from the innermost frame would meet first.
  frame_info *found = nullptr;
  if (id.stack_addr) {
    // The key narrows the search to one stack address, but several frames may share it, so the
    // full ids still have to be compared.
    auto [first, last] = frames_by_stack.equal_range(*id.stack_addr);
    for (auto it = first; it != last; ++it)
      if (frame_id_eq(it->second->this_id.value, id) &&
          (found == nullptr || it->second->level < found->level))
        found = it->second;
  }
  if (found != nullptr) return found;
  // Otherwise go on outward from the outermost frame built so far.
  frame_info *frame = get_current_frame();
  while (frame->prev_p && frame->prev != nullptr) frame = frame->prev;
  // The walk uses get_prev_frame, so a frame beyond the limit or past main is not found by it.
  for (; frame != nullptr; frame = get_prev_frame(frame)) {
    frame_id this_id = get_frame_id(frame);
    if (frame_id_eq(id, this_id)) return frame;
    frame_info *prev = get_prev_frame(frame);
    if (prev == nullptr) break;
    // Stops early once the wanted id would lie between two neighbours. On a stack that grows
    // downward, with this frame at 0x1000 and its caller at 0x1100, id 0x1080 is not inner to the
    // first but is inner to the second, so no frame further out can have it. Without this test a
    // stale id would cause the whole stack to be unwound.
    if (get_frame_type(frame) == NORMAL_FRAME &&
        !frame_id_inner(get_frame_arch(frame), id, this_id) &&
        frame_id_inner(get_frame_arch(prev), id, get_frame_id(prev)))
      return nullptr;
  }
  return nullptr;
}

// The chain.

bool has_stack_frames() {
  if (!target_has_registers() || !target_has_stack() || !target_has_memory()) return false;
  if (ptid_equal(inferior_ptid, null_ptid)) return false;
  if (is_exited(inferior_ptid)) return false;
  if (is_executing(inferior_ptid)) return false;
  return true;
}

void *frame_obstack_zalloc(size_t size) {
  // A request for no bytes still takes one, so the caller gets memory of its own.
  void *memory = frame_obstack->allocate(size == 0 ? 1 : size);
  std::memset(memory, 0, size);
  return memory;
}

static frame_info *allocate_frame() {
  auto *fi = frame_obstack->make<frame_info>();
  return fi;
}

// Makes the frame inside level 0, which stands for the registers in the given cache. It has its
// unwinder and id from the start, so neither is ever searched for.
static frame_info *create_sentinel_frame(program_space *pspace, regcache *cache) {
  frame_info *fi = allocate_frame();
  fi->level = -1;
  fi->pspace = pspace;
  fi->aspace = get_regcache_aspace(cache);
  fi->prologue_cache = sentinel_frame_cache(cache);
  fi->unwind = &sentinel_frame_unwind;
  // Its own next frame, so code that reads frame->next needs no special case for it. A loop along
  // next has to stop by type or level, as it won't meet a null.
  fi->next = fi;
  fi->this_id.p = true;
  // The null id matches no other, so a lookup can't return the sentinel by its id.
  fi->this_id.value = null_frame_id;
  if (frame_debug) {
    fprintf_unfiltered(zox_stdlog, "{ create_sentinel_frame (...) -> ");
    fprint_frame(zox_stdlog, fi);
    fprintf_unfiltered(zox_stdlog, " }\n");
  }
  return fi;
}

// Raises an error for each reason why there can be no frame, then builds level 0 from a new
// sentinel or returns the one it has.
frame_info *get_current_frame() {
  if (!target_has_registers()) error(_("No registers."));
  if (!target_has_stack()) error(_("No stack."));
  if (!target_has_memory()) error(_("No memory."));
  if (ptid_equal(inferior_ptid, null_ptid)) error(_("No selected thread."));
  if (is_exited(inferior_ptid)) error(_("Invalid selected thread."));
  if (is_executing(inferior_ptid)) error(_("Target is executing."));
  if (current_frame == nullptr) {
    frame_info *sentinel = create_sentinel_frame(current_program_space, get_current_regcache());
    frame_info *innermost = nullptr;
    // If unwinding from the registers fails, the error is swallowed and the sentinel itself
    // becomes the current frame. Callers may thus see a frame of level -1.
    try {
      innermost = get_prev_frame(sentinel);
    } catch (const zox_error &) {
      innermost = nullptr;
    }
    current_frame = innermost != nullptr ? innermost : sentinel;
  }
  return current_frame;
}

frame_info *get_selected_frame(const char *message) {
  if (selected_frame == nullptr) {
    // The message replaces the more exact errors of get_current_frame. With a null message those
    // errors are raised instead.
    if (message != nullptr && !has_stack_frames()) error("%s", message);
    select_frame(get_current_frame());
  }
  zox_assert(selected_frame != NULL);
  return selected_frame;
}

frame_info *deprecated_safe_get_selected_frame() {
  if (!has_stack_frames()) return nullptr;
  return get_selected_frame(nullptr);
}

// Null clears the selection. The hook runs in that case as well, while the language is left as it
// was.
void select_frame(frame_info *fi) {
  selected_frame = fi;
  if (deprecated_selected_frame_level_changed_hook)
    deprecated_selected_frame_level_changed_hook(frame_relative_level(fi));
  if (fi != nullptr) {
    symtab *s = find_pc_symtab(get_frame_address_in_block(fi));
    if (s != nullptr) {
      language lang = s->language;
      // The language follows the frame's source file only in automatic mode, so one that the user
      // set by hand is kept.
      if (lang != language_unknown && current_language != nullptr &&
          lang != current_language->language && language_mode == language_mode_auto)
        set_language(lang);
    }
  }
}

// Goes up with each reinit_frame_cache. A saved copy that no longer matches means that frame
// pointers taken with it are dead.
unsigned frame_cache_generation;

// Forgets all frames. It has to be called when registers or the target change, since cached ids,
// pcs and saved locations would otherwise describe the old state.
void reinit_frame_cache() {
  ++frame_cache_generation;
  bool had_frames = current_frame != nullptr;
  // The hooks need the frames and their caches intact, so this loop must run before the obstack is
  // replaced below.
  for (frame_info *fi = current_frame; fi != nullptr; fi = fi->prev) {
    if (fi->prologue_cache != nullptr && fi->unwind != nullptr && fi->unwind->dealloc_cache)
      fi->unwind->dealloc_cache(fi, fi->prologue_cache);
    if (fi->base_cache != nullptr && fi->base != nullptr && fi->base->unwind != nullptr &&
        fi->base->unwind->dealloc_cache)
      fi->base->unwind->dealloc_cache(fi, fi->base_cache);
    if (fi->prev == fi) break;
  }
  // The index holds pointers into the obstack and must not survive it.
  frames_by_stack.clear();
  frame_obstack = std::make_unique<objalloc>();
  if (had_frames) annotate_frames_invalid();
  current_frame = nullptr;
  select_frame(nullptr);
  frame_stash = nullptr;
  if (frame_debug) fprintf_unfiltered(zox_stdlog, "{ reinit_frame_cache () }\n");
}

static void trace_prev_stop(frame_info *frame, const char *reason) {
  if (!frame_debug) return;
  fprintf_unfiltered(zox_stdlog, "{ get_prev_frame (this_frame=");
  if (frame != nullptr)
    fprintf_unfiltered(zox_stdlog, "%d", frame->level);
  else
    fprintf_unfiltered(zox_stdlog, "<NULL>");
  fprintf_unfiltered(zox_stdlog, ") -> // %s}\n", reason);
}

// Applies the user's backtrace policy and leaves the real unwinding to get_prev_frame_1. Null here
// may just mean that the user doesn't want more, and in that case the frame's stop reason is not
// set.
frame_info *get_prev_frame(frame_info *this_frame) {
  zox_assert(this_frame != NULL);
  // The level test keeps the sentinel out, so that finding level 0 is not subject to the rule
  // about main.
  if (this_frame->level >= 0 && get_frame_type(this_frame) == NORMAL_FRAME &&
      !backtrace_past_main && inside_main_func(this_frame)) {
    trace_prev_stop(this_frame, "inside main func");
    return nullptr;
  }
  // The frame to be made has level + 1 and would bring the total to level + 2. With a limit of 3,
  // the frame at level 1 gives 3 and goes on, while level 2 gives 4 and stops, leaving frames 0, 1
  // and 2.
  if (this_frame->level + 2 > backtrace_limit) {
    trace_prev_stop(this_frame, "backtrace limit exceeded");
    return nullptr;
  }
  if (this_frame->level >= 0) {
    if (get_frame_type(this_frame) == NORMAL_FRAME && !backtrace_past_entry &&
        inside_entry_func(this_frame)) {
      trace_prev_stop(this_frame, "inside entry func");
      return nullptr;
    }
    frame_type type = get_frame_type(this_frame);
    // A pc of 0 in a caller means that the stack has run out. Level 0 is exempt, because a call
    // through a null function pointer puts it at 0 and its caller is still wanted; so is a frame
    // whose next frame is not a normal one, such as one interrupted by a signal.
    if (this_frame->level > 0 && (type == NORMAL_FRAME || type == INLINE_FRAME) &&
        get_frame_type(get_next_frame(this_frame)) == NORMAL_FRAME &&
        get_frame_pc(this_frame) == 0) {
      trace_prev_stop(this_frame, "zero PC");
      return nullptr;
    }
  }
  return get_prev_frame_1(this_frame);
}

static void trace_prev_1(frame_info *frame, const char *how) {
  if (!frame_debug) return;
  fprintf_unfiltered(zox_stdlog, "-> ");
  fprint_frame(zox_stdlog, frame);
  fprintf_unfiltered(zox_stdlog, "%s", how);
}

/// Where the frame's value of REGNUM finally lives, following saves in registers inward.
static frame_register_location frame_register_unwind_location(frame_info *frame, int regnum) {
  zox_assert(frame != NULL && frame->level >= 0);
  frame_register_location where;
  while (frame != nullptr) {
    where = frame_register_unwind(frame, regnum);
    if (where.optimized_out || where.lval != lval_register) break;
    regnum = where.realnum;
    frame = get_next_frame(frame);
  }
  return where;
}

// Makes the frame outside this one, or returns null with the reason in stop_reason. The checks
// compare ids and the places where the pc was saved, since a damaged stack could otherwise give an
// endless chain.
frame_info *get_prev_frame_1(frame_info *this_frame) {
  zox_assert(this_frame != NULL);
  if (frame_debug)
    fprintf_unfiltered(zox_stdlog, "{ get_prev_frame_1 (this_frame=%d) ", this_frame->level);
  // The flag and not the pointer says that the work was done: prev_p with a null prev is a known
  // end of the stack.
  if (this_frame->prev_p) {
    trace_prev_1(this_frame->prev, " // cached \n");
    return this_frame->prev;
  }
  // Must come before prev_p is set, because frame_cleanup_after_sniffer asserts that the flag is
  // clear when an unwinder on trial is turned down.
  ensure_unwinder(this_frame);
  this_frame->prev_p = true;
  this_frame->stop_reason = FRAME_UNWIND_NO_REASON;
  auto stop = [&](unwind_stop_reason reason, const char *how) -> frame_info * {
    this_frame->stop_reason = reason;
    if (frame_debug) fprintf_unfiltered(zox_stdlog, "-> <NULL frame>%s", how);
    return nullptr;
  };
  // An inlined frame lives in the stack frame of the function around it, so comparing its stack
  // address or saved pc with its neighbour's would stop a sound chain.
  if (this_frame->unwind->type != INLINE_FRAME) {
    frame_id this_id = get_frame_id(this_frame);
    // The outer id means that the unwinder knows of no caller. The sentinel is let through, as
    // level 0 must still be made from it.
    if (this_frame->level >= 0 && frame_id_eq_quietly(this_id, outer_frame_id))
      return stop(FRAME_UNWIND_NULL_ID, " // this ID is NULL }\n");
    frame_info *next = this_frame->next;
    // A caller can't be inner to the frame it called. Only a pair of normal frames is compared,
    // since a signal handler may run on another stack whose addresses have no order with these.
    if (this_frame->unwind->type == NORMAL_FRAME && next->unwind->type == NORMAL_FRAME &&
        frame_id_inner(get_frame_arch(next), this_id, get_frame_id(next)))
      return stop(FRAME_UNWIND_INNER_ID, " // this frame ID is inner }\n");
    // The same id twice in a row means that unwinding made no progress. At level 0 the next frame
    // is the sentinel, which is no real neighbour.
    if (this_frame->level > 0 && frame_id_eq(this_id, get_frame_id(next)))
      return stop(FRAME_UNWIND_SAME_ID, " // this frame has same ID }\n");
    zoxarch *arch = get_frame_arch(this_frame);
    // Compares where this frame and the next one each find their caller's pc. If both find it at,
    // say, memory address 0x7ff8, this frame saved none of its own, and unwinding would give the
    // same pc again.
    if (this_frame->level > 0 && zoxarch_pc_regnum(arch) >= 0 &&
        this_frame->unwind->type == NORMAL_FRAME &&
        (next->unwind->type == NORMAL_FRAME || next->unwind->type == INLINE_FRAME)) {
      int pc = zoxarch_pc_regnum(arch);
      frame_register_location mine = frame_register_unwind_location(this_frame, pc);
      frame_register_location theirs = frame_register_unwind_location(next, pc);
      if (mine.lval == theirs.lval &&
          ((mine.lval == lval_memory && mine.address == theirs.address) ||
           (mine.lval == lval_register && mine.realnum == theirs.realnum))) {
        this_frame->prev = nullptr;
        return stop(FRAME_UNWIND_NO_SAVED_PC, " // no saved PC }\n");
      }
    }
  }
  // The new frame has just its level, its spaces and its links. Unwinder, id and pc are worked out
  // when first asked for.
  frame_info *prev = allocate_frame();
  prev->level = this_frame->level + 1;
  prev->pspace = this_frame->pspace;
  prev->aspace = this_frame->aspace;
  this_frame->prev = prev;
  prev->next = this_frame;
  trace_prev_1(prev, " }\n");
  return prev;
}

// Gives null at level 0 and so keeps the sentinel out of the hands of callers; code here that
// needs the sentinel reads frame->next instead.
frame_info *get_next_frame(frame_info *frame) {
  if (frame->level > 0) return frame->next;
  return nullptr;
}

int frame_relative_level(frame_info *fi) { return fi == nullptr ? -1 : fi->level; }

// Makes a level 0 frame at a stack address and pc chosen by the caller. It gets a sentinel of its
// own and doesn't become the current frame.
frame_info *create_new_frame(CORE_ADDR addr, CORE_ADDR pc) {
  if (frame_debug)
    fprintf_unfiltered(zox_stdlog, "{ create_new_frame (addr=%s, pc=%s) ", hex_string(addr),
                       hex_string(pc));
  frame_info *sentinel = create_sentinel_frame(current_program_space, get_current_regcache());
  // Set before the unwinder is chosen, so that sniffers that ask for the frame's pc get the given
  // one and not the live register.
  sentinel->prev_pc.p = true;
  sentinel->prev_pc.value = pc;
  frame_info *fi = allocate_frame();
  fi->level = 0;
  fi->next = sentinel;
  fi->pspace = sentinel->pspace;
  fi->aspace = sentinel->aspace;
  ensure_unwinder(fi);
  // The id comes from the arguments and not from the unwinder. It is set after ensure_unwinder,
  // whose rejected candidates are cleaned up under the assertion that no id is known.
  fi->this_id.p = true;
  fi->this_id.value = frame_id_build(addr, pc);
  if (frame_debug) {
    fprintf_unfiltered(zox_stdlog, "-> ");
    fprint_frame(zox_stdlog, fi);
    fprintf_unfiltered(zox_stdlog, " }\n");
  }
  return fi;
}

// Returns from the frame by giving the thread the registers that its caller has.
void frame_pop(frame_info *this_frame) {
  // A dummy frame has its own way back, found by its id.
  if (get_frame_type(this_frame) == DUMMY_FRAME) {
    dummy_frame_pop(get_frame_id(this_frame));
    return;
  }
  frame_info *prev = get_prev_frame_1(this_frame);
  if (prev == nullptr) error(_("Cannot pop the initial frame."));
  // Taken as a full copy first, because the caller's registers are unwound from the live ones;
  // writing them straight back would change the source halfway through.
  regcache_up saved = frame_save_as_regcache(prev);
  regcache_cpy(get_current_regcache(), saved.get());
  saved.reset();
  // The live registers have changed, so this_frame and prev are dead after this.
  reinit_frame_cache();
}

// Moves outward for a positive count and inward for a negative one, and leaves in count the steps
// it couldn't take. Asked for 5 with 3 frames further out, it returns the outermost and leaves 2.
frame_info *find_relative_frame(frame_info *frame, int *count) {
  while (*count > 0) {
    frame_info *prev = get_prev_frame(frame);
    if (prev == nullptr) break;
    frame = prev;
    --*count;
  }
  while (*count < 0) {
    frame_info *next = get_next_frame(frame);
    if (next == nullptr) break;
    frame = next;
    ++*count;
  }
  return frame;
}

// Properties.

frame_type get_frame_type(frame_info *frame) {
  ensure_unwinder(frame);
  return frame->unwind->type;
}

// Compares the address of the unwinder, so two unwinders with the same functions, such as the two
// DWARF ones, still count as different.
bool frame_unwinder_is(frame_info *frame, const frame_unwind *unwinder) {
  ensure_unwinder(frame);
  return frame->unwind == unwinder;
}

zoxarch *get_frame_arch(frame_info *frame) { return frame_unwind_arch(frame->next); }

// Gives the architecture of the frame outside next, and caches it in next.
zoxarch *frame_unwind_arch(frame_info *next) {
  if (!next->prev_arch.p) {
    ensure_unwinder(next);
    // An unwinder without prev_arch passes on the architecture of its own frame, which is asked of
    // the frame further in. Since the sentinel is its own next, it needs a prev_arch to end this
    // recursion.
    zoxarch *arch = next->unwind->prev_arch != nullptr
                        ? next->unwind->prev_arch(next, &next->prologue_cache)
                        : get_frame_arch(next);
    next->prev_arch.arch = arch;
    next->prev_arch.p = true;
    if (frame_debug)
      fprintf_unfiltered(zox_stdlog, "{ frame_unwind_arch (next_frame=%d) -> %s }\n", next->level,
                         zoxarch_quv_arch_info(arch)->printable_name);
  }
  return next->prev_arch.arch;
}

zoxarch *frame_unwind_caller_arch(frame_info *frame) {
  return frame_unwind_arch(skip_inlined_frames(frame));
}

program_space *get_frame_program_space(frame_info *frame) { return frame->pspace; }

program_space *frame_unwind_program_space(frame_info *frame) {
  zox_assert(frame != NULL);
  return frame->pspace;
}

address_space *get_frame_address_space(frame_info *frame) { return frame->aspace; }

CORE_ADDR get_frame_pc(frame_info *frame) {
  zox_assert(frame->next != NULL);
  return frame_unwind_pc(frame->next);
}

// Gives the pc at which this frame's caller will resume, computed once by the architecture and
// kept in this frame.
CORE_ADDR frame_unwind_pc(frame_info *this_frame) {
  if (!this_frame->prev_pc.p) {
    zoxarch *prev_arch = frame_unwind_arch(this_frame);
    if (!zoxarch_unwind_pc_p(prev_arch))
      internal_error(__FILE__, __LINE__, _("No unwind_pc method"));
    CORE_ADDR pc = zoxarch_unwind_pc(prev_arch, this_frame);
    this_frame->prev_pc.value = pc;
    this_frame->prev_pc.p = true;
    if (frame_debug)
      fprintf_unfiltered(zox_stdlog, "{ frame_unwind_caller_pc (this_frame=%d) -> %s }\n",
                         this_frame->level, hex_string(pc));
  }
  return this_frame->prev_pc.value;
}

CORE_ADDR frame_unwind_caller_pc(frame_info *frame) {
  return frame_unwind_pc(skip_inlined_frames(frame));
}

// Gives an address for looking up blocks, lines and functions. A caller's pc is the return
// address, which may already belong to the next line or function: if a call ends a function
// covering 0x1000 to 0x101f, the return address is 0x1020, and 0x101f is what finds the right
// function.
CORE_ADDR get_frame_address_in_block(frame_info *this_frame) {
  CORE_ADDR pc = get_frame_pc(this_frame);
  // Inlined frames made no call of their own, so the nearest real frame inside decides whether pc
  // is a return address.
  frame_info *next = this_frame->next;
  while (get_frame_type(next) == INLINE_FRAME) next = next->next;
  frame_type this_type = get_frame_type(this_frame);
  // After a signal frame, a dummy frame or the sentinel, pc is the very instruction that was
  // interrupted. Taking 1 off there could land in the preceding function.
  if (get_frame_type(next) == NORMAL_FRAME &&
      (this_type == NORMAL_FRAME || this_type == INLINE_FRAME))
    return pc - 1;
  return pc;
}

CORE_ADDR get_frame_func(frame_info *this_frame) {
  frame_info *next = this_frame->next;
  if (!next->prev_func.p) {
    next->prev_func.p = true;
    // Looks up the address inside the call, so a caller that ends in a call isn't mistaken for the
    // function behind it.
    next->prev_func.addr = get_pc_function_start(get_frame_address_in_block(this_frame));
    if (frame_debug)
      fprintf_unfiltered(zox_stdlog, "{ get_frame_func (this_frame=%d) -> %s }\n",
                         this_frame->level, hex_string(next->prev_func.addr));
  }
  return next->prev_func.addr;
}

CORE_ADDR get_frame_sp(frame_info *this_frame) {
  zoxarch *arch = get_frame_arch(this_frame);
  // The architecture's own method goes first; the plain sp register is the fallback, and having
  // neither is an internal error.
  if (zoxarch_unwind_sp_p(arch)) return zoxarch_unwind_sp(arch, this_frame->next);
  if (zoxarch_sp_regnum(arch) >= 0)
    return frame_unwind_register_unsigned(this_frame->next, zoxarch_sp_regnum(arch));
  internal_error(__FILE__, __LINE__, _("Missing unwind SP method"));
}

using frame_base_method = CORE_ADDR (*frame_base::*)(frame_info *, void **);

/// One of the addresses that the frame's base method finds, which shares the unwinder's cache
/// when both come from the same reader; 0 for a frame that is not a function's.
static CORE_ADDR frame_base_address(frame_info *fi, frame_base_method method) {
  if (get_frame_type(fi) != NORMAL_FRAME) return 0;
  if (fi->base == nullptr) fi->base = frame_base_find_by_frame(fi);
  ensure_unwinder(fi);
  // The two caches may have different layouts, so the unwinder's is passed only if the base method
  // names that same unwinder. For a DWARF frame both sides then work on one cache and agree on the
  // CFA.
  void **cache = fi->base->unwind == fi->unwind ? &fi->prologue_cache : &fi->base_cache;
  return (fi->base->*method)(fi, cache);
}

CORE_ADDR get_frame_base_address(frame_info *fi) {
  return frame_base_address(fi, &frame_base::this_base);
}

CORE_ADDR get_frame_locals_address(frame_info *fi) {
  return frame_base_address(fi, &frame_base::this_locals);
}

CORE_ADDR get_frame_args_address(frame_info *fi) {
  return frame_base_address(fi, &frame_base::this_args);
}

unwind_stop_reason get_frame_unwind_stop_reason(frame_info *frame) {
  // Before the previous frame has been asked for, the stored reason means nothing, so no reason is
  // reported.
  return frame->prev_p ? frame->stop_reason : FRAME_UNWIND_NO_REASON;
}

// Tentative unwinders.

void frame_prepare_for_sniffer(frame_info *frame, const frame_unwind *unwinder) {
  zox_assert(frame->unwind == NULL);
  // Set before the sniffer runs, so that its questions about the frame, such as its type, are
  // answered with the candidate.
  frame->unwind = unwinder;
}

void frame_cleanup_after_sniffer(frame_info *frame) {
  // A sniffer that says no must leave no trace: no cache, no previous frame and no id, as each
  // would belong to the rejected unwinder.
  zox_assert(frame->prologue_cache == NULL);
  zox_assert(!frame->prev_p);
  zox_assert(!frame->this_id.p);
  // The sniffer may have asked for the function of the frame outside, and that answer depended on
  // the rejected unwinder.
  frame->prev_func.p = false;
  frame->prev_func.addr = 0;
  frame->unwind = nullptr;
}

// Registers.

static void trace_register_value(frame_info *frame, int regnum, value *result) {
  zoxarch *arch = frame_unwind_arch(frame);
  const char *name = user_reg_map_regnum_to_name(arch, regnum);
  fprintf_unfiltered(zox_stdlog, "{ frame_unwind_register_value (frame=%d,regnum=%d(%s),...) ",
                     frame->level, regnum, name ? name : "");
  fprintf_unfiltered(zox_stdlog, "->");
  if (result->optimized_out) {
    fprintf_unfiltered(zox_stdlog, " optimized out");
  } else {
    if (result->lval == lval_register)
      fprintf_unfiltered(zox_stdlog, " register=%d", result->regnum);
    else if (result->lval == lval_memory)
      fprintf_unfiltered(zox_stdlog, " address=%s", paddress(arch, value_address(result)));
    else
      fprintf_unfiltered(zox_stdlog, " computed");
    // A lazy value is only marked as such, so tracing doesn't read the target.
    if (result->lazy) {
      fprintf_unfiltered(zox_stdlog, " lazy");
    } else {
      fprintf_unfiltered(zox_stdlog, " bytes=[");
      for (zox_byte byte : value_contents_all(result)) fprintf_unfiltered(zox_stdlog, "%02x", byte);
      fprintf_unfiltered(zox_stdlog, "]");
    }
  }
  fprintf_unfiltered(zox_stdlog, " }\n");
}

// Gives a register as the caller of frame has it. The value may be lazy and refer to another
// frame's register; its bytes are then fetched later.
value *frame_unwind_register_value(frame_info *frame, int regnum) {
  zox_assert(frame != NULL);
  ensure_unwinder(frame);
  value *result = frame->unwind->prev_register(frame, &frame->prologue_cache, regnum);
  if (result == nullptr)
    internal_error(__FILE__, __LINE__, _("frame_unwind_register_value: no value"));
  if (frame_debug) trace_register_value(frame, regnum, result);
  return result;
}

value *get_frame_register_value(frame_info *frame, int regnum) {
  return frame_unwind_register_value(frame->next, regnum);
}

/// A register value whose bytes are those of another frame's register: follows such values
/// inward without recursion, so that an unsaved register of a deep stack costs no stack depth.
static value *resolve_register_value(value *result) {
  // Each turn goes from a value that says "same as that frame's register" to that frame's own
  // answer, until one is found in memory, computed or already read.
  while (result->lazy && result->lval == lval_register && !result->optimized_out) {
    // Values name their frame by id and not by pointer, so it is looked up again; if it is gone,
    // the value is fetched in the ordinary way below.
    frame_info *holder = frame_find_by_id(result->frame_id);
    if (holder == nullptr) break;
    // The holder's own registers are those unwound from its next frame.
    value *inner = frame_unwind_register_value(holder->next, result->regnum);
    if (inner->lazy && inner->lval == lval_register && !inner->optimized_out) {
      result = inner;
      continue;
    }
    if (inner->lazy) value_fetch_lazy(inner);
    return inner;
  }
  if (result->lazy) value_fetch_lazy(result);
  return result;
}

// Returns where the caller's register lives and, if buf is not empty, copies its contents. With an
// empty buf only the location is reported.
frame_register_location frame_register_unwind(frame_info *frame, int regnum,
                                              std::span<zox_byte> buf) {
  zox_assert(frame != NULL);
  value *result = resolve_register_value(frame_unwind_register_value(frame, regnum));
  frame_register_location where;
  where.optimized_out = result->optimized_out;
  where.lval = result->lval;
  where.address = result->lval == lval_memory ? value_address(result) : 0;
  where.realnum = result->lval == lval_register ? result->regnum : -1;
  if (!buf.empty()) {
    // A register whose value is lost reads as zeros, never as whatever the buffer held.
    std::fill(buf.begin(), buf.end(), 0);
    if (!result->optimized_out) {
      byte_span bytes = value_contents_all(result);
      // Copies the shorter of the two lengths, so a larger buffer keeps zeros after the register's
      // bytes.
      std::memcpy(buf.data(), bytes.data(), std::min(buf.size(), bytes.size()));
    }
  }
  return where;
}

// The same for the frame's own register, which is what its next frame unwinds to.
frame_register_location frame_register(frame_info *frame, int regnum, std::span<zox_byte> buf) {
  zox_assert(frame != NULL && frame->next != NULL);
  return frame_register_unwind(frame->next, regnum, buf);
}

void frame_unwind_register(frame_info *frame, int regnum, std::span<zox_byte> buf) {
  frame_register_unwind(frame, regnum, buf);
}

void get_frame_register(frame_info *frame, int regnum, std::span<zox_byte> buf) {
  frame_unwind_register(frame->next, regnum, buf);
}

/// The register as the caller of `frame` has it, read as an integer by `extract`.
template <auto extract>
static auto unwound_register_integer(frame_info *frame, int regnum) {
  // Size and byte order come from the caller's architecture, which may differ from that of frame
  // itself.
  zoxarch *arch = frame_unwind_arch(frame);
  int size = register_size(arch, regnum);
  zox_byte buf[MAX_REGISTER_SIZE];
  // The flag for a lost value is dropped here, so an optimized-out register reads as 0. Use
  // frame_register_read where that matters.
  frame_unwind_register(frame, regnum, {buf, size_t(size)});
  return extract({buf, size_t(size)}, zoxarch_byte_order(arch));
}

ULONGEST frame_unwind_register_unsigned(frame_info *frame, int regnum) {
  return unwound_register_integer<extract_unsigned_integer>(frame, regnum);
}

LONGEST frame_unwind_register_signed(frame_info *frame, int regnum) {
  return unwound_register_integer<extract_signed_integer>(frame, regnum);
}

ULONGEST get_frame_register_unsigned(frame_info *frame, int regnum) {
  return frame_unwind_register_unsigned(frame->next, regnum);
}

LONGEST get_frame_register_signed(frame_info *frame, int regnum) {
  return frame_unwind_register_signed(frame->next, regnum);
}

// Returns false for a register whose value is lost; buf is then zeroed, not left alone.
bool frame_register_read(frame_info *frame, int regnum, std::span<zox_byte> buf) {
  return !frame_register(frame, regnum, buf).optimized_out;
}

// Writes to wherever the frame's register really lives. buf must hold at least the register's full
// size.
void put_frame_register(frame_info *frame, int regnum, std::span<const zox_byte> buf) {
  zoxarch *arch = get_frame_arch(frame);
  frame_register_location where = frame_register(frame, regnum);
  if (where.optimized_out) error(_("Attempt to assign to a value that was optimized out."));
  switch (where.lval) {
  // The register was saved by an inner frame. Writing to the save slot gives this frame the new
  // value when that function returns.
  case lval_memory: write_memory(where.address, buf.first(register_size(arch, regnum))); break;
  case lval_register:
    // No inner frame saved it, so the live register holds this frame's value and is written
    // directly.
    regcache_cooked_write(get_current_regcache(), where.realnum, buf.data());
    break;
  default: error(_("Attempt to assign to an unmodifiable value."));
  }
}

// Reads a range that may run over several registers in number order. On false, buf may be partly
// filled.
bool get_frame_register_bytes(frame_info *frame, int regnum, CORE_ADDR offset,
                              std::span<zox_byte> buf) {
  zoxarch *arch = get_frame_arch(frame);
  int numregs = zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch);
  // Turns a large offset into a later register: with 4-byte registers, offset 6 becomes the next
  // register and offset 2. An offset equal to the size moves on as well.
  while (regnum < numregs && offset >= CORE_ADDR(register_size(arch, regnum))) {
    offset -= register_size(arch, regnum);
    ++regnum;
  }
  // Adds up what is left from the starting point, which begins below zero by the offset. From
  // offset 2 over two 4-byte registers that makes -2 + 4 + 4 = 6 bytes.
  LONGEST available = -LONGEST(offset);
  for (int i = regnum; i < numregs; ++i) {
    int size = register_size(arch, i);
    // A register without a size ends the run, as nothing beyond it can continue the range.
    if (size == 0) break;
    available += size;
  }
  // Damaged debug information may ask for more than there is. Checking first also keeps the loop
  // below from going past the last register.
  if (available < LONGEST(buf.size())) {
    warning(_("Bad debug information detected: Attempt to read %d bytes from registers."),
            int(buf.size()));
    return false;
  }
  size_t done = 0;
  while (done < buf.size()) {
    int size = register_size(arch, regnum);
    // Takes the rest of this register or the rest of the request, whichever is less. Reading 6
    // bytes from offset 2 of 4-byte registers takes 2 and then 4.
    size_t part = std::min<size_t>(buf.size() - done, size - offset);
    zox_byte reg[MAX_REGISTER_SIZE];
    if (!frame_register_read(frame, regnum, {reg, size_t(size)})) return false;
    std::memcpy(buf.data() + done, reg + offset, part);
    done += part;
    // Only the first register is entered partway; later ones are read from their start.
    offset = 0;
    ++regnum;
  }
  return true;
}

// The writing counterpart. There is no check beforehand, so registers already written keep their
// new bytes if a later one raises an error.
void put_frame_register_bytes(frame_info *frame, int regnum, CORE_ADDR offset,
                              std::span<const zox_byte> buf) {
  zoxarch *arch = get_frame_arch(frame);
  int numregs = zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch);
  while (regnum < numregs && offset >= CORE_ADDR(register_size(arch, regnum))) {
    offset -= register_size(arch, regnum);
    ++regnum;
  }
  size_t done = 0;
  while (done < buf.size()) {
    // A range that runs past the last register comes from damaged debugging information.
    if (regnum >= numregs) error(_("Attempt to write past the last register."));
    int size = register_size(arch, regnum);
    size_t part = std::min<size_t>(buf.size() - done, size - offset);
    if (part == size_t(size)) {
      put_frame_register(frame, regnum, buf.subspan(done, part));
    } else {
      zox_byte reg[MAX_REGISTER_SIZE];
      // A register written in part is read first, so that its other bytes are kept. If its value
      // is lost this gives zeros, but they aren't written: put_frame_register then raises its
      // error.
      frame_register_read(frame, regnum, {reg, size_t(size)});
      std::memcpy(reg + offset, buf.data() + done, part);
      put_frame_register(frame, regnum, {reg, size_t(size)});
    }
    done += part;
    offset = 0;
    ++regnum;
  }
}

// Callback for regcache_save. False tells it that the register's value is lost in this frame.
static bool read_frame_register_for_save(void *source, int regnum, zox_byte *buf) {
  auto *frame = static_cast<frame_info *>(source);
  zoxarch *arch = get_frame_arch(frame);
  return frame_register_read(frame, regnum, {buf, size_t(register_size(arch, regnum))});
}

// Copies the registers as this frame has them into a cache that the caller owns. It stays usable
// after the frames are gone.
regcache_up frame_save_as_regcache(frame_info *this_frame) {
  regcache_up cache(
      regcache_xmalloc(get_frame_arch(this_frame), get_frame_address_space(this_frame)));
  regcache_save(cache.get(), read_frame_register_for_save, this_frame);
  return cache;
}

// Memory.

bool safe_frame_unwind_memory(frame_info *, CORE_ADDR addr, std::span<zox_byte> buf) {
  return target_read_memory(addr, buf) == 0;
}

void get_frame_memory(frame_info *, CORE_ADDR addr, std::span<zox_byte> buf) {
  read_memory(addr, buf);
}

// len is in bytes and must not exceed the size of LONGEST, which is all that buf holds. The sign
// comes from the top bit of those len bytes: one byte 0xff gives -1, where the unsigned version
// gives 255.
LONGEST get_frame_memory_signed(frame_info *frame, CORE_ADDR addr, int len) {
  zox_byte buf[sizeof(LONGEST)];
  get_frame_memory(frame, addr, {buf, size_t(len)});
  return extract_signed_integer({buf, size_t(len)}, zoxarch_byte_order(get_frame_arch(frame)));
}

ULONGEST get_frame_memory_unsigned(frame_info *frame, CORE_ADDR addr, int len) {
  zox_byte buf[sizeof(LONGEST)];
  get_frame_memory(frame, addr, {buf, size_t(len)});
  return extract_unsigned_integer({buf, size_t(len)}, zoxarch_byte_order(get_frame_arch(frame)));
}

// Settings.

static cmd_list set_backtrace_cmdlist, show_backtrace_cmdlist;

void _initialize_frame() {
  // Frames describe the target they were read from, so a change of target discards them.
  observer_attach_target_changed([](target_ops *) { reinit_frame_cache(); });
  add_prefix_cmd(
      "backtrace", class_maintenance,
      [](std::string_view, bool) {
        help_list(set_backtrace_cmdlist, "set backtrace ", class_none, zox_stdout);
      },
      _("Set backtrace specific variables.\n"
        "Configure backtrace variables such as the backtrace limit"),
      set_backtrace_cmdlist, "set backtrace ", unknown_words::refuse, setlist);
  add_prefix_cmd(
      "backtrace", class_maintenance,
      [](std::string_view, bool from_tty) { cmd_show_list(show_backtrace_cmdlist, from_tty, ""); },
      _("Show backtrace specific variables\n"
        "Show backtrace variables such as the backtrace limit"),
      show_backtrace_cmdlist, "show backtrace ", unknown_words::refuse, showlist);
  add_setshow_boolean_cmd(
      "past-main", class_obscure, backtrace_past_main, set_backtrace_cmdlist,
      show_backtrace_cmdlist,
      {.set_doc = _("Set whether backtraces should continue past \"main\"."),
       .show_doc = _("Show whether backtraces should continue past \"main\"."),
       .help_doc = _("Normally the caller of \"main\" is not of interest, so ZOX will terminate\n"
                     "the backtrace at \"main\".  Set this variable if you need to see the rest\n"
                     "of the stack trace."),
       .shown_as = _("Whether backtraces should continue past \"main\" is %s.\n")});
  add_setshow_boolean_cmd(
      "past-entry", class_obscure, backtrace_past_entry, set_backtrace_cmdlist,
      show_backtrace_cmdlist,
      {.set_doc = _("Set whether backtraces should continue past the entry point of a program."),
       .show_doc = _("Show whether backtraces should continue past the entry point of a program."),
       .help_doc = _("Normally there are no callers beyond the entry point of a program, so ZOX\n"
                     "will terminate the backtrace there.  Set this variable if you need to see \n"
                     "the rest of the stack trace."),
       .shown_as = _("Whether backtraces should continue past the entry point of a program is "
                     "%s.\n")});
  add_setshow_integer_cmd(
      "limit", class_obscure, backtrace_limit, set_backtrace_cmdlist, show_backtrace_cmdlist,
      {.set_doc = _("Set an upper bound on the number of backtrace levels."),
       .show_doc = _("Show the upper bound on the number of backtrace levels."),
       .help_doc = _("No more than the specified number of frames can be displayed or examined.\n"
                     "Zero is unlimited."),
       .shown_as = _("An upper bound on the number of backtrace levels is %s.\n")});
  add_setshow_zinteger_cmd("frame", class_maintenance, frame_debug, setdebuglist, showdebuglist,
                           {.set_doc = _("Set frame debugging."),
                            .show_doc = _("Show frame debugging."),
                            .help_doc = _("When non-zero, frame specific internal debugging is "
                                          "enabled."),
                            .shown_as = _("Frame debugging is %s.\n")});
}

// Finds the source position to show for a frame, with a separate path for one that has calls
// inlined at its pc.
symtab_and_line find_frame_sal(frame_info *frame) {
  // The line table at this pc describes the inlined body and not this function, so the position is
  // taken from the inlined function's symbol.
  if (frame_inlined_callees(frame) > 0) {
    // With a next frame, that frame is the inlined call and supplies the symbol. At level 0 there
    // is none, because the inlined frames are being passed over, and the thread's skipped symbol
    // is used.
    symbol *sym = get_next_frame(frame) != nullptr ? get_frame_function(get_next_frame(frame))
                                                   : inline_skipped_symbol(inferior_ptid);
    zox_assert(sym != NULL);
    symtab_and_line sal;
    init_sal(sal);
    if (sym->line != 0) {
      sal.symtab = sym->symtab;
      sal.line = sym->line;
    } else {
      // Without a line for the symbol, the pc is all that can be reported.
      sal.pc = get_frame_pc(frame);
    }
    return sal;
  }
  CORE_ADDR pc = get_frame_pc(frame);
  // The second argument is true if pc is a return address, so that the line looked up is that of
  // the call and not of the code after it.
  return find_pc_line(pc, pc != get_frame_address_in_block(frame));
}
