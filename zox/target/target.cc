// The target stack: pushing and popping layers, flattening them into `current_target`, and the
// dispatch of the operations that walk the stack.

#include "zox/target/target.h"

#include <cerrno>
#include <cstring>

#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/frame/frame.h"
#include "zox/frame/special_frames.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/progspace.h"
#include "zox/run/terminal.h"
#include "zox/run/thread.h"
#include "zox/target/exec.h"
#include "zox/target/memory.h"
#include "zox/target/memory_regions.h"
#include "zox/target/target_log.h"

// Keeps a stack of target layers sorted by stratum and routes the debugger's operations to them.
// Pushing or removing a layer rebuilds `current_target`, a flat vector whose inherited members
// come from the highest layer that sets them, with defaults for many of the rest. Some operations
// call that vector directly; others walk from `current_target.beneath` to the first layer that has
// the member. The kinds in `target_kinds` are a separate registry, behind the `target` command and
// the dummy layer's search for something to run. `initialize_targets` must put the dummy layer at
// the bottom before other operations count on its fallbacks.
target_ops current_target;
// The topmost layer; the others hang off it through `beneath`, in falling order of stratum with
// one layer per stratum. `push_target` keeps that order, and `pop_all_targets_above` relies on it
// by looking at the top alone.
target_ops *target_stack;
// Nonzero makes the dispatchers below log to `zox_stdlog`. The wrappers for the flat vector are
// installed only when `update_current_target` runs, so changing this value alone does not add
// them.
int targetdebug;
bool trust_readonly;
bool show_memory_breakpoints;
bool target_async_permitted;
bool stack_cache_enabled_p = true;

namespace {

// The bottom layer. It is pushed directly and not registered through `add_target`, so the search
// over `target_kinds` does not come back to it.
target_ops dummy_target;
// Pointers to the registered kinds, whether or not they are on the stack. Nothing here frees them,
// so a kind must outlive its registration.
std::vector<target_ops *> target_kinds;
cmd_list targetlist;

template <typename Result>
Result return_zero_of() {
  return Result{};
}

void target_ignore() {}
int return_zero() { return 0; }
int return_one() { return 1; }
int return_minus_one() { return -1; }

// Reports that no bytes were moved and leaves the reason in `errno`, which a caller has to read
// before another call overwrites it.
int nomemory(CORE_ADDR, zox_byte *, int, int, mem_region *, target_ops *) {
  errno = EIO;
  return 0;
}

int nosymbol(std::string_view, CORE_ADDR *) { return 1; }

void default_terminal_info(std::string_view, bool) {
  printf_unfiltered(_("No saved terminal information.\n"));
}

// The range is half open: with `start` 0x1000 and `length` 4, addresses 0x1000 to 0x1003 match and
// 0x1004 does not.
int default_watchpoint_addr_within_range(target_ops *, CORE_ADDR address, CORE_ADDR start,
                                         int length) {
  return address >= start && address < start + length;
}

// Accepts a region no wider than a pointer of `target_zoxarch`. With 64-bit pointers the limit is
// 64 / 8 = 8 bytes, so a length of 8 passes and 9 is refused.
int default_region_ok_for_hw_watchpoint(CORE_ADDR, int length) {
  return length <= zoxarch_ptr_bit(target_zoxarch) / 8;
}

zoxarch *default_thread_architecture(target_ops *, ptid) { return target_zoxarch; }

// Takes the process from `inferior_ptid`, so the answer is right only while the task's process is
// the selected one.
ptid default_get_ada_task_ptid(long lwp, long thread) {
  return ptid_build(inferior_ptid.pid, lwp, thread);
}

std::string dummy_pid_to_str(target_ops *, ptid which) { return normal_pid_to_str(which); }

[[noreturn]] void not_implemented() { error(_("Command not implemented for this target.")); }

// Counts the registered kinds that say they can run a program and answers one only when the choice
// is unambiguous. With two such kinds the count is 2 and the result is null, not the first or last
// match.
target_ops *find_default_run_target_quietly() {
  target_ops *found = nullptr;
  int count = 0;
  for (target_ops *kind : target_kinds) {
    if (kind->to_can_run && kind->to_can_run()) {
      found = kind;
      ++count;
    }
  }
  return count == 1 ? found : nullptr;
}

// This and the two functions after it let the dummy layer answer for the kind that "run" would
// pick, before that kind is on the stack. No unique kind, or a kind without the member, gives 0.
int find_default_can_async_p() {
  target_ops *kind = find_default_run_target_quietly();
  return kind && kind->to_can_async_p ? kind->to_can_async_p() : 0;
}

int find_default_is_async_p() {
  target_ops *kind = find_default_run_target_quietly();
  return kind && kind->to_is_async_p ? kind->to_is_async_p() : 0;
}

int find_default_supports_non_stop() {
  target_ops *kind = find_default_run_target_quietly();
  return kind && kind->to_supports_non_stop ? kind->to_supports_non_stop() : 0;
}

// Installed as the flat vector's transfer routine. It hands the request to the top of the stack
// and passes that layer itself, not the flat vector, so that the layer's routine can go on through
// its own `beneath`. An empty stack gives -1.
LONGEST current_xfer_partial(target_ops *self, target_object object, const char *annex,
                             zox_byte *readbuf, const zox_byte *writebuf, ULONGEST offset,
                             LONGEST length) {
  target_ops *top = self->beneath;
  if (!top || !top->to_xfer_partial) return -1;
  return top->to_xfer_partial(top, object, annex, readbuf, writebuf, offset, length);
}

void fill_dummy_target() {
  dummy_target.to_shortname = "None";
  dummy_target.to_longname = "None";
  dummy_target.to_doc = "";
  // Attaching, and creating an inferior below, fall through to the sole runnable kind, so both
  // commands can work while no process layer has been pushed.
  dummy_target.to_attach = find_default_attach;
  // Doing nothing here means that a detach with no layer above to handle it ends quietly in the
  // walk instead of reaching the internal error in `target_detach`.
  dummy_target.to_detach = [](target_ops *, std::string_view, bool) {};
  dummy_target.to_create_inferior = find_default_create_inferior;
  dummy_target.to_can_async_p = find_default_can_async_p;
  dummy_target.to_is_async_p = find_default_is_async_p;
  dummy_target.to_supports_non_stop = find_default_supports_non_stop;
  dummy_target.to_pid_to_str = dummy_pid_to_str;
  dummy_target.to_find_memory_regions =
      [](function_ref<int(CORE_ADDR, unsigned long, int, int, int)>) -> int { not_implemented(); };
  dummy_target.to_make_corefile_notes = [](quv *) -> std::vector<zox_byte> { not_implemented(); };
  dummy_target.to_get_bookmark = [](std::string_view, bool) -> std::optional<std::string> {
    tcomplain();
  };
  dummy_target.to_goto_bookmark = [](std::string_view, bool) { tcomplain(); };
  dummy_target.to_xfer_partial = default_xfer_partial;
  // The dummy does not pass through `add_target`, which fills in these refusals for registered
  // kinds, so they are set by hand.
  dummy_target.to_has_all_memory = [](target_ops *) { return 0; };
  dummy_target.to_has_memory = [](target_ops *) { return 0; };
  dummy_target.to_has_stack = [](target_ops *) { return 0; };
  dummy_target.to_has_registers = [](target_ops *) { return 0; };
  dummy_target.to_has_execution = [](target_ops *) { return 0; };
  dummy_target.to_stratum = stratum_dummy;
  // `push_target` stops with an internal error on a layer without this value, so it has to be set
  // before the dummy is pushed.
  dummy_target.to_magic = OPS_MAGIC;
}

/// Copies the members that the topmost layer setting them decides.
void inherit_from(target_ops &flat, const target_ops &layer) {
// Copies a member only while the flat one is still empty. As the layers are visited from the top
// down, the first to set a member wins and lower ones cannot replace it. The test is for a false
// value, so a zero or null in an upper layer counts as unset and lets a lower layer's value
// through.
#define INHERIT(member)                                                                            \
  if (!flat.member) flat.member = layer.member;
  // Members missing from this list, such as `to_resume`, `to_wait` and `to_kill`, are not
  // flattened and must be reached by walking the stack. A new member that is called through
  // `current_target` needs a row here, and a row in `fill_defaults` unless its callers check for
  // null.
  INHERIT(to_shortname)
  INHERIT(to_longname)
  INHERIT(to_doc)
  INHERIT(to_post_attach)
  INHERIT(to_prepare_to_store)
  INHERIT(deprecated_xfer_memory)
  INHERIT(to_files_info)
  INHERIT(to_insert_breakpoint)
  INHERIT(to_remove_breakpoint)
  INHERIT(to_can_use_hw_breakpoint)
  INHERIT(to_insert_hw_breakpoint)
  INHERIT(to_remove_hw_breakpoint)
  INHERIT(to_insert_watchpoint)
  INHERIT(to_remove_watchpoint)
  INHERIT(to_stopped_by_watchpoint)
  INHERIT(to_watchpoint_step_flag)
  INHERIT(to_second_watchpoint_flag)
  INHERIT(to_stopped_data_address)
  INHERIT(to_watchpoint_addr_within_range)
  INHERIT(to_region_ok_for_hw_watchpoint)
  INHERIT(to_terminal_init)
  INHERIT(to_terminal_inferior)
  INHERIT(to_terminal_ours_for_output)
  INHERIT(to_terminal_ours)
  INHERIT(to_terminal_save_ours)
  INHERIT(to_terminal_info)
  INHERIT(to_load)
  INHERIT(to_lookup_symbol)
  INHERIT(to_post_startup_inferior)
  INHERIT(to_acknowledge_created_inferior)
  INHERIT(to_insert_fork_catchpoint)
  INHERIT(to_remove_fork_catchpoint)
  INHERIT(to_insert_vfork_catchpoint)
  INHERIT(to_remove_vfork_catchpoint)
  INHERIT(to_insert_exec_catchpoint)
  INHERIT(to_remove_exec_catchpoint)
  INHERIT(to_set_syscall_catchpoint)
  INHERIT(to_has_exited)
  INHERIT(to_can_run)
  INHERIT(to_notice_signals)
  INHERIT(to_extra_thread_info)
  INHERIT(to_stop)
  INHERIT(to_rcmd)
  INHERIT(to_pid_to_exec_file)
  INHERIT(to_log_command)
  INHERIT(to_thread_control_flags)
  INHERIT(to_attach_no_wait)
  INHERIT(to_can_async_p)
  INHERIT(to_is_async_p)
  INHERIT(to_async)
  INHERIT(to_async_mask)
  INHERIT(to_find_memory_regions)
  INHERIT(to_make_corefile_notes)
  INHERIT(to_get_bookmark)
  INHERIT(to_goto_bookmark)
  INHERIT(to_get_ada_task_ptid)
  INHERIT(to_can_execute_reverse)
  INHERIT(to_supports_multi_process)
  INHERIT(to_thread_architecture)
  INHERIT(to_trace_init)
  INHERIT(to_download_tracepoint)
  INHERIT(to_download_trace_state_variable)
  INHERIT(to_trace_set_readonly_regions)
  INHERIT(to_trace_start)
  INHERIT(to_get_trace_status)
  INHERIT(to_trace_stop)
  INHERIT(to_trace_find)
  INHERIT(to_get_trace_state_variable_value)
  INHERIT(to_save_trace_data)
  INHERIT(to_upload_tracepoints)
  INHERIT(to_upload_trace_state_variables)
  INHERIT(to_get_raw_trace_data)
  INHERIT(to_set_disconnected_tracing)
  INHERIT(to_magic)
#undef INHERIT
  if (flat.to_stratum == stratum_dummy) flat.to_stratum = layer.to_stratum;
}

// Runs after all layers, the dummy included, have been merged, so a default applies only where
// none of them set the member. The defaults fall into groups: harmless no-ops, answers such as 0
// or -1 that tell the caller the feature is absent, and functions that raise an error. Callers of
// the flat vector rely on this to skip null checks.
void fill_defaults(target_ops &flat) {
// The preprocessor splits macro arguments at commas outside parentheses. The commas in the
// lambdas' parameter lists are protected, but a capture list with a comma would break the call.
#define DEFAULT(member, value)                                                                     \
  if (!flat.member) flat.member = value;
  DEFAULT(to_open, [](std::string_view, bool) { tcomplain(); })
  DEFAULT(to_close, [](bool) {})
  DEFAULT(to_post_attach, [](int) {})
  DEFAULT(to_prepare_to_store, [](regcache *) { noprocess(); })
  DEFAULT(deprecated_xfer_memory, nomemory)
  DEFAULT(to_files_info, [](target_ops *) {})
  DEFAULT(to_insert_breakpoint, memory_insert_breakpoint)
  DEFAULT(to_remove_breakpoint, memory_remove_breakpoint)
  DEFAULT(to_can_use_hw_breakpoint, [](int, int, int) { return 0; })
  DEFAULT(to_insert_hw_breakpoint, [](zoxarch *, bp_placement *) { return -1; })
  DEFAULT(to_remove_hw_breakpoint, [](zoxarch *, bp_placement *) { return -1; })
  DEFAULT(to_remove_watchpoint, [](CORE_ADDR, int, int) { return -1; })
  DEFAULT(to_insert_watchpoint, [](CORE_ADDR, int, int) { return -1; })
  DEFAULT(to_stopped_by_watchpoint, return_zero)
  DEFAULT(to_stopped_data_address, [](target_ops *, CORE_ADDR *) { return 0; })
  DEFAULT(to_watchpoint_addr_within_range, default_watchpoint_addr_within_range)
  DEFAULT(to_region_ok_for_hw_watchpoint, default_region_ok_for_hw_watchpoint)
  DEFAULT(to_terminal_init, target_ignore)
  DEFAULT(to_terminal_inferior, target_ignore)
  DEFAULT(to_terminal_ours_for_output, target_ignore)
  DEFAULT(to_terminal_ours, target_ignore)
  DEFAULT(to_terminal_save_ours, target_ignore)
  DEFAULT(to_terminal_info, default_terminal_info)
  DEFAULT(to_load, [](std::string_view, bool) { tcomplain(); })
  DEFAULT(to_lookup_symbol, nosymbol)
  DEFAULT(to_post_startup_inferior, [](ptid) {})
  DEFAULT(to_acknowledge_created_inferior, [](int) {})
  DEFAULT(to_insert_fork_catchpoint, [](int) { tcomplain(); })
  DEFAULT(to_remove_fork_catchpoint, [](int) -> int { tcomplain(); })
  DEFAULT(to_insert_vfork_catchpoint, [](int) { tcomplain(); })
  DEFAULT(to_remove_vfork_catchpoint, [](int) -> int { tcomplain(); })
  DEFAULT(to_insert_exec_catchpoint, [](int) { tcomplain(); })
  DEFAULT(to_remove_exec_catchpoint, [](int) -> int { tcomplain(); })
  DEFAULT(to_set_syscall_catchpoint, [](int, int, int, int, int *) -> int { tcomplain(); })
  DEFAULT(to_has_exited, [](int, int, int *) { return 0; })
  DEFAULT(to_can_run, return_zero)
  DEFAULT(to_notice_signals, [](ptid) {})
  DEFAULT(to_extra_thread_info, [](thread_info *) -> const char * { return nullptr; })
  DEFAULT(to_stop, [](ptid) {})
  DEFAULT(to_rcmd, [](std::string_view, ui_file *) { tcomplain(); })
  DEFAULT(to_pid_to_exec_file, [](int) -> const char * { return nullptr; })
  DEFAULT(to_async, [](void (*)(int, void *), void *) { tcomplain(); })
  DEFAULT(to_async_mask, [](int) { return 1; })
  DEFAULT(to_get_ada_task_ptid, default_get_ada_task_ptid)
  DEFAULT(to_can_execute_reverse, return_zero)
  DEFAULT(to_supports_multi_process, return_zero)
  DEFAULT(to_thread_architecture, default_thread_architecture)
  DEFAULT(to_trace_init, [] { tcomplain(); })
  DEFAULT(to_download_tracepoint, [](breakpoint *) { tcomplain(); })
  DEFAULT(to_download_trace_state_variable, [](trace_state_variable *) { tcomplain(); })
  DEFAULT(to_trace_set_readonly_regions, [] { tcomplain(); })
  DEFAULT(to_trace_start, [] { tcomplain(); })
  DEFAULT(to_get_trace_status, [](trace_status *) { return -1; })
  DEFAULT(to_trace_stop, [] { tcomplain(); })
  DEFAULT(to_trace_find, [](int, int, ULONGEST, ULONGEST, int *) { return 0; })
  DEFAULT(to_get_trace_state_variable_value, [](int, LONGEST *) { return 0; })
  DEFAULT(to_save_trace_data, [](std::string_view) -> int { tcomplain(); })
  DEFAULT(to_upload_tracepoints, [](uploaded_tp **) { return 0; })
  DEFAULT(to_upload_trace_state_variables, [](uploaded_tsv **) { return 0; })
  DEFAULT(to_get_raw_trace_data, [](zox_byte *, ULONGEST, LONGEST) -> LONGEST { tcomplain(); })
  DEFAULT(to_set_disconnected_tracing, [](int) { tcomplain(); })
#undef DEFAULT
  (void)return_one;
  (void)return_minus_one;
}

void target_command(std::string_view, bool) {
  fputs_filtered(_("Argument required (target name).  Try `help target'\n"), zox_stdout);
}

}  // namespace

// With no unique runnable kind, `find_default_run_target` raises an error because a purpose is
// given, so `kind` is not null on the next line. The kind is passed as the first argument in place
// of the dummy that the walk found.
void find_default_attach(target_ops *, std::string_view args, bool from_tty) {
  target_ops *kind = find_default_run_target("attach");
  kind->to_attach(kind, args, from_tty);
}

void find_default_create_inferior(target_ops *, std::string_view exec_file, std::string_view args,
                                  const std::vector<std::string> &environment, bool from_tty) {
  target_ops *kind = find_default_run_target("run");
  kind->to_create_inferior(kind, exec_file, args, environment, from_tty);
}

target_ops *current_target_ops() { return &current_target; }

// Has to follow each change of the stack, as `push_target` and `unpush_target` do; until then,
// flat calls still reach the old layers. The vector is rebuilt from nothing so that no member of a
// removed layer survives.
void update_current_target() {
  current_target = target_ops{};
  // Cleared so that the `to_magic` row of `inherit_from` takes the value from a layer.
  current_target.to_magic = 0;
  for (target_ops *layer = target_stack; layer; layer = layer->beneath) {
    inherit_from(current_target, *layer);
  }
  fill_defaults(current_target);
  // Overrides whatever the merge produced: transfers must start at the top layer with that layer
  // as their `self`.
  current_target.to_xfer_partial = current_xfer_partial;
  // Descriptions are found by `target_read_description`, which asks the layers one by one, so the
  // flat vector offers none.
  current_target.to_read_description = nullptr;
  // The walking dispatchers start from this pointer and not from `target_stack`, so they too
  // depend on this function having run after a change.
  current_target.beneath = target_stack;
  // Comes last, when the members are filled in and the walk has its starting point.
  if (targetdebug) install_target_log_wrappers();
}

// Inserts the layer below those of higher stratum and in place of one of equal stratum. With
// strata 5, 3 and 1 on the stack, pushing another 3 passes the 5, unlinks and closes the old 3,
// and links the new one above the 1. The result is 1 there because the 5 stays on top; it is 0
// when the new layer becomes the top.
int push_target(target_ops *layer) {
  if (layer->to_magic != OPS_MAGIC) {
    fprintf_unfiltered(zox_stderr, "Magic number of %s target struct wrong\n", layer->to_shortname);
    internal_error(__FILE__, __LINE__, _("failed internal consistency check"));
  }
  target_ops **place = &target_stack;
  while (*place && (*place)->to_stratum > layer->to_stratum) place = &(*place)->beneath;
  // Pushing a layer that is already on the stack also comes through here: it is unlinked and
  // closed, then linked again below.
  while (*place && (*place)->to_stratum == layer->to_stratum) {
    target_ops *old = *place;
    *place = old->beneath;
    // The old layer is fully detached before its close routine runs, so that routine cannot reach
    // lower layers through `beneath`. `current_target` still describes the previous stack at that
    // moment.
    old->beneath = nullptr;
    target_close(old, false);
  }
  layer->beneath = *place;
  *place = layer;
  update_current_target();
  return layer != target_stack;
}

// Answers 1 when the layer was found and removed. A layer that is not on the stack gives 0 and is
// neither closed nor changed.
int unpush_target(target_ops *layer) {
  // The dummy must stay, because the walks and the flat vector take their last fallbacks from it.
  if (layer->to_stratum == stratum_dummy) {
    internal_error(__FILE__, __LINE__, _("Attempt to unpush the dummy target"));
  }
  target_ops **place = &target_stack;
  while (*place && *place != layer) place = &(*place)->beneath;
  if (!*place) return 0;
  // Closed while still linked, unlike in `push_target`, so the close routine can still use the
  // layers beneath its own.
  target_close(layer, false);
  *place = layer->beneath;
  layer->beneath = nullptr;
  update_current_target();
  return 1;
}

void pop_target() {
  target_close(target_stack, false);
  if (unpush_target(target_stack)) return;
  fprintf_unfiltered(zox_stderr, "pop_target couldn't find target %s\n",
                     current_target.to_shortname);
  internal_error(__FILE__, __LINE__, _("failed internal consistency check"));
}

void pop_all_targets_above(target_stratum above, bool quitting) {
  // The stack is sorted, so once the top is not above the limit, nothing below it is either. The
  // comparison is strict: a layer whose stratum equals `above` stays.
  while (target_stack && target_stack->to_stratum > above) {
    target_ops *top = target_stack;
    target_close(top, quitting);
    if (!unpush_target(top)) {
      fprintf_unfiltered(zox_stderr, "pop_all_targets couldn't find target %s\n",
                         top->to_shortname);
      internal_error(__FILE__, __LINE__, _("failed internal consistency check"));
    }
  }
}

// The limit is the dummy's own stratum, so the dummy survives; `unpush_target` would refuse to
// remove it.
void pop_all_targets(bool quitting) { pop_all_targets_above(stratum_dummy, quitting); }

// `to_close_with_ops` takes precedence and `to_close` is then not called, so a layer that sets
// both is closed through the first only. A layer with neither is left as it is.
void target_close(target_ops *layer, bool quitting) {
  if (layer->to_close_with_ops) {
    layer->to_close_with_ops(layer, quitting);
  } else if (layer->to_close) {
    layer->to_close(quitting);
  }
  if (targetdebug) fprintf_unfiltered(zox_stdlog, "target_close (%d)\n", quitting ? 1 : 0);
}

// Fills gaps in the caller's own structure, then registers it and creates its subcommand of
// `target`. The name and help text must therefore be set before the call.
void add_target(target_ops *kind) {
  if (!kind->to_xfer_partial) kind->to_xfer_partial = default_xfer_partial;
  auto answer_no = [](target_ops *) { return 0; };
  if (!kind->to_has_all_memory) kind->to_has_all_memory = answer_no;
  if (!kind->to_has_memory) kind->to_has_memory = answer_no;
  if (!kind->to_has_stack) kind->to_has_stack = answer_no;
  if (!kind->to_has_registers) kind->to_has_registers = answer_no;
  if (!kind->to_has_execution) kind->to_has_execution = answer_no;
  target_kinds.push_back(kind);
  // The size is tested after the kind was added, so 1 means this is the first. The `target` prefix
  // is thus created once, when there is a subcommand to put under it.
  if (target_kinds.size() == 1) {
    add_prefix_cmd("target", class_running, target_command,
                   _("Connect to a target machine or process.\n"
                     "The first argument is the type or protocol of the target machine.\n"
                     "Remaining arguments are interpreted by the target protocol.  For more\n"
                     "information on the arguments for a particular protocol, type\n"
                     "`help target ' followed by the protocol name."),
                   targetlist, "target ", unknown_words::refuse, cmdlist);
  }
  // The pointer is copied now, so a later change to `kind->to_open` does not affect the command. A
  // kind without one still gets its command, which then only complains.
  auto open = kind->to_open;
  add_cmd(
      kind->to_shortname, class_running,
      [open](std::string_view args, bool from_tty) {
        if (open) {
          open(args, from_tty);
        } else {
          tcomplain();
        }
      },
      kind->to_doc, targetlist);
}

// Clears the way for a new target: deals with existing inferiors, pops the layers above the file
// stratum, then drops cached state. Refusing the question raises an error before anything is
// killed or popped.
void target_preopen(bool from_tty) {
  dont_repeat();
  if (have_inferiors()) {
    // The question is asked only for a command typed at the terminal while an inferior is live.
    // Otherwise the inferiors are ended without asking.
    if (from_tty && have_live_inferiors() &&
        !query(_("A program is being debugged already.  Kill it? "))) {
      error(_("Program not killed."));
    }
    iterate_over_inferiors(
        [](inferior *inf, void *) {
          thread_info *thread = any_thread_of_process(inf->pid);
          if (!thread) return false;
          // `target_kill` and `target_detach` take no process argument, so the thread has to be
          // selected first. An inferior without a thread was passed over above.
          switch_to_thread(thread->id);
          // A target that has no execution, for which killing makes no sense, is detached instead.
          if (target_has_execution_1()) {
            target_kill();
          } else {
            target_detach({}, false);
          }
          return false;
        },
        nullptr);
  }
  // Layers at the file stratum and below remain, so a loaded program file outlives the change of
  // target.
  pop_all_targets_above(stratum_file, false);
  target_pre_inferior(from_tty);
}

// Memory regions and register contents read from the previous target must not be taken for those
// of the next one.
void target_pre_inferior(bool) {
  invalidate_target_mem_regions();
  registers_changed();
}

// Looks for a layer that can create an inferior. A layer without that ability ends the search with
// an error, even if a lower one has it, except in the two strata passed over below. The dummy has
// the member, so on an initialized stack the walk ends there at the latest.
void target_require_runnable() {
  for (target_ops *layer = target_stack; layer; layer = layer->beneath) {
    if (layer->to_create_inferior) return;
    if (layer->to_stratum == 4 || layer->to_stratum == 6) continue;
    error(_("The \"%s\" target does not support \"run\".  Try \"help target\" or \"continue\"."),
          layer->to_shortname);
  }
  internal_error(__FILE__, __LINE__, _("No targets found"));
}

target_ops *find_target_beneath(target_ops *layer) { return layer->beneath; }

// A null `purpose` makes this a quiet query that may return null. With a purpose, a missing or
// ambiguous kind raises an error instead.
target_ops *find_default_run_target(const char *purpose) {
  target_ops *kind = find_default_run_target_quietly();
  if (!kind && purpose) error(_("Don't know how to %s.  Try \"help target\"."), purpose);
  return kind;
}

// Like the search for a runnable kind, this answers null both when no core kind is registered and
// when there are several.
target_ops *find_core_target() {
  target_ops *found = nullptr;
  int count = 0;
  for (target_ops *kind : target_kinds) {
    if (kind->to_stratum == stratum_core) {
      found = kind;
      ++count;
    }
  }
  return count == 1 ? found : nullptr;
}

// The walked members: the first layer from the top that has one does the work.
#define WALK(member)                                                                               \
  for (target_ops *layer = current_target.beneath; layer; layer = layer->beneath)                  \
    if (layer->member)

// Cached memory is dropped before the layer is called, since the running program may change it.
// The thread is marked as executing and running only after the layer has returned, so an error
// raised by the layer leaves those marks alone.
void target_resume(ptid which, bool step, target_signal sig) {
  target_dcache_invalidate();
  WALK(to_resume) {
    layer->to_resume(layer, which, step, sig);
    if (targetdebug) {
      fprintf_unfiltered(zox_stdlog, "target_resume (%d, %s, %s)\n", which.pid,
                         step ? "step" : "continue", target_signal_to_name(sig));
    }
    set_executing(which, true);
    set_running(which, true);
    clear_inline_frame_state(which);
    // The frames of a thread that runs are gone; a command given meanwhile must not find the
    // selected one of the last stop.
    reinit_frame_cache();
    return;
  }
  noprocess();
}

ptid target_wait(ptid which, target_waitstatus &status, int options) {
  WALK(to_wait) {
    const ptid event = layer->to_wait(layer, which, status, options);
    if (targetdebug) {
      fprintf_unfiltered(zox_stdlog, "target_wait (%d, status) = %d,   %s\n", which.pid, event.pid,
                         target_waitstatus_to_string(status).c_str());
    }
    return event;
  }
  noprocess();
}

// With no layer to fetch from, this returns silently and leaves `regs` untouched, whereas
// `target_store_registers` raises an error because a write would be lost.
void target_fetch_registers(regcache *regs, int regno) {
  WALK(to_fetch_registers) {
    layer->to_fetch_registers(layer, regs, regno);
    if (targetdebug) debug_print_register("target_fetch_registers", regs, regno);
    return;
  }
}

void target_store_registers(regcache *regs, int regno) {
  WALK(to_store_registers) {
    layer->to_store_registers(layer, regs, regno);
    if (targetdebug) debug_print_register("target_store_registers", regs, regno);
    return;
  }
  noprocess();
}

void target_prepare_to_store(regcache *regs) { current_target.to_prepare_to_store(regs); }

void target_attach(std::string_view args, bool from_tty) {
  WALK(to_attach) {
    layer->to_attach(layer, args, from_tty);
    if (targetdebug) {
      fprintf_unfiltered(zox_stdlog, "target_attach (%s, %d)\n", c_str(args), from_tty ? 1 : 0);
    }
    return;
  }
  internal_error(__FILE__, __LINE__, _("could not find a target to attach"));
}

void target_detach(std::string_view args, bool from_tty) {
  // Breakpoints come out while the target is still attached; afterwards there may be no way to
  // reach the process's memory.
  remove_breakpoints_pid(inferior_ptid.pid);
  WALK(to_detach) {
    layer->to_detach(layer, args, from_tty);
    if (targetdebug) {
      fprintf_unfiltered(zox_stdlog, "target_detach (%s, %d)\n", c_str(args), from_tty ? 1 : 0);
    }
    return;
  }
  internal_error(__FILE__, __LINE__, _("could not find a target to detach"));
}

// The log line is written before the layer is called, so it appears even if the layer raises an
// error. Breakpoints are removed first, while the connection still exists.
void target_disconnect(std::string_view args, bool from_tty) {
  remove_breakpoints();
  WALK(to_disconnect) {
    if (targetdebug) {
      fprintf_unfiltered(zox_stdlog, "target_disconnect (%s, %d)\n", c_str(args), from_tty ? 1 : 0);
    }
    layer->to_disconnect(layer, args, from_tty);
    return;
  }
  tcomplain();
}

void target_kill() {
  if (targetdebug) fprintf_unfiltered(zox_stdlog, "target_kill ()\n");
  WALK(to_kill) {
    layer->to_kill(layer);
    return;
  }
  noprocess();
}

void target_create_inferior(std::string_view exec_file, std::string_view args,
                            const std::vector<std::string> &environment, bool from_tty) {
  WALK(to_create_inferior) {
    layer->to_create_inferior(layer, exec_file, args, environment, from_tty);
    if (targetdebug) {
      fprintf_unfiltered(zox_stdlog, "target_create_inferior (%s, %s, xxx, %d)\n", c_str(exec_file),
                         c_str(args), from_tty ? 1 : 0);
    }
    return;
  }
  internal_error(__FILE__, __LINE__, _("could not find a target to create inferior"));
}

int target_follow_fork(int follow_child) {
  WALK(to_follow_fork) {
    const int answer = layer->to_follow_fork(layer, follow_child);
    if (targetdebug) {
      fprintf_unfiltered(zox_stdlog, "target_follow_fork (%d) = %d\n", follow_child, answer);
    }
    return answer;
  }
  internal_error(__FILE__, __LINE__, _("could not find a target to follow fork"));
}

void target_mourn_inferior() {
  WALK(to_mourn_inferior) {
    layer->to_mourn_inferior(layer);
    if (targetdebug) fprintf_unfiltered(zox_stdlog, "target_mourn_inferior ()\n");
    return;
  }
  internal_error(__FILE__, __LINE__, _("could not find a target to follow mourn inferiour"));
}

// When no layer can tell, the thread counts as not alive.
int target_thread_alive(ptid which) {
  WALK(to_thread_alive) {
    const int answer = layer->to_thread_alive(layer, which);
    if (targetdebug) {
      fprintf_unfiltered(zox_stdlog, "target_thread_alive (%d) = %d\n", which.pid, answer);
    }
    return answer;
  }
  return 0;
}

void target_find_new_threads() {
  WALK(to_find_new_threads) {
    layer->to_find_new_threads(layer);
    if (targetdebug) fprintf_unfiltered(zox_stdlog, "target_find_new_threads ()\n");
    return;
  }
}

// On an initialized stack the dummy provides this member, so the last line matters only before the
// dummy has been pushed.
std::string target_pid_to_str(ptid which) {
  WALK(to_pid_to_str) return layer->to_pid_to_str(layer, which);
  return normal_pid_to_str(which);
}

int target_core_of_thread(ptid which) {
  WALK(to_core_of_thread) {
    const int answer = layer->to_core_of_thread(layer, which);
    if (targetdebug) {
      fprintf_unfiltered(zox_stdlog, "target_core_of_thread (%d) = %d\n", which.pid, answer);
    }
    return answer;
  }
  return -1;
}

address_space *target_thread_address_space(ptid which) {
  address_space *aspace = nullptr;
  bool found = false;
  WALK(to_thread_address_space) {
    aspace = layer->to_thread_address_space(layer, which);
    // A layer that offers this member must know the answer. Null is not a way to pass the question
    // down; only a missing member leads to the inferior's own space.
    zox_assert(aspace);
    found = true;
    break;
  }
  if (!found) {
    // Without a thread (no process yet) the registers are those of the current inferior's space.
    inferior *inf = which.pid != 0 ? find_inferior_pid(which.pid) : current_inferior();
    if (!inf || !inf->aspace) {
      internal_error(__FILE__, __LINE__,
                     _("Can't determine the current address space of thread %s\n"),
                     target_pid_to_str(which).c_str());
    }
    aspace = inf->aspace;
  }
  if (targetdebug) {
    fprintf_unfiltered(zox_stdlog, "target_thread_address_space (%s) = %d\n",
                       target_pid_to_str(which).c_str(), aspace->num);
  }
  return aspace;
}

// The function called gets the flat vector as its first argument and not the layer it came from,
// so it cannot assume that this argument is its own layer.
zoxarch *target_thread_architecture(ptid which) {
  return current_target.to_thread_architecture(&current_target, which);
}

// The highest layer with the member decides. When that is the dummy, the answer is that of the
// sole runnable kind, so the question can be asked before a program is started.
int target_supports_non_stop() {
  WALK(to_supports_non_stop) return layer->to_supports_non_stop();
  return 0;
}

// Starts at the layer given, not at the top, and takes the first layer with the member even if its
// table is null.
target_section_table *target_get_section_table(target_ops *start) {
  if (targetdebug) fprintf_unfiltered(zox_stdlog, "target_get_section_table ()\n");
  for (target_ops *layer = start; layer; layer = layer->beneath) {
    if (layer->to_get_section_table) return layer->to_get_section_table(layer);
  }
  return nullptr;
}

// Unlike the walks that stop at the first layer with the member, a null answer here moves on to
// the next layer, so an upper layer can decline and leave the matter to one beneath.
const target_desc *target_read_description(target_ops *start) {
  for (target_ops *layer = start; layer; layer = layer->beneath) {
    if (!layer->to_read_description) continue;
    if (const target_desc *description = layer->to_read_description(layer)) return description;
  }
  return nullptr;
}

void target_flash_erase(ULONGEST address, LONGEST length) {
  if (targetdebug) {
    fprintf_unfiltered(zox_stdlog, "target_flash_erase (%s, %s)\n", hex_string(address),
                       phex(length, 0));
  }
  WALK(to_flash_erase) {
    layer->to_flash_erase(layer, address, length);
    return;
  }
  tcomplain();
}

void target_flash_done() {
  if (targetdebug) fprintf_unfiltered(zox_stdlog, "target_flash_done\n");
  WALK(to_flash_done) {
    layer->to_flash_done(layer);
    return;
  }
  tcomplain();
}

#undef WALK

void target_load(std::string_view args, bool from_tty) {
  // Loading writes new contents to the target, so memory cached earlier must not be used
  // afterwards.
  target_dcache_invalidate();
  current_target.to_load(args, from_tty);
}

void target_files_info() { current_target.to_files_info(&current_target); }
void target_stop(ptid which) { current_target.to_stop(which); }

// This and the short forwarders after it call through the flat vector without a null check,
// because `fill_defaults` has supplied any member that no layer set.
int target_insert_breakpoint(zoxarch *arch, bp_placement *placement) {
  return current_target.to_insert_breakpoint(arch, placement);
}
int target_remove_breakpoint(zoxarch *arch, bp_placement *placement) {
  return current_target.to_remove_breakpoint(arch, placement);
}
int target_insert_hw_breakpoint(zoxarch *arch, bp_placement *placement) {
  return current_target.to_insert_hw_breakpoint(arch, placement);
}
int target_remove_hw_breakpoint(zoxarch *arch, bp_placement *placement) {
  return current_target.to_remove_hw_breakpoint(arch, placement);
}
int target_insert_watchpoint(CORE_ADDR address, int length, int type) {
  return current_target.to_insert_watchpoint(address, length, type);
}
int target_remove_watchpoint(CORE_ADDR address, int length, int type) {
  return current_target.to_remove_watchpoint(address, length, type);
}
int target_stopped_by_watchpoint() { return current_target.to_stopped_by_watchpoint(); }
int target_can_async_p() {
  // `fill_defaults` has no row for this member or for `to_is_async_p`. The dummy normally provides
  // both, and the test covers the time before the vector is first built.
  return current_target.to_can_async_p ? current_target.to_can_async_p() : 0;
}
int target_is_async_p() {
  return current_target.to_is_async_p ? current_target.to_is_async_p() : 0;
}
// Asks the highest layer with the member and accepts a no from it; lower layers are not consulted.
bool target_supports_multi_process() {
  for (target_ops *layer = target_stack; layer; layer = layer->beneath) {
    if (layer->to_supports_multi_process) return layer->to_supports_multi_process() != 0;
  }
  return false;
}

bool target_can_execute_reverse() { return current_target.to_can_execute_reverse(); }

namespace {

// Goes on past layers that answer 0, so one yes anywhere on the stack is enough. A process layer
// over an exec file can thus lack a property that the file layer still provides.
bool any_layer(int (*target_ops::*member)(target_ops *)) {
  for (target_ops *layer = target_stack; layer; layer = layer->beneath) {
    if (layer->*member && (layer->*member)(layer)) return true;
  }
  return false;
}

}  // namespace

bool target_has_all_memory_1() { return any_layer(&target_ops::to_has_all_memory); }
bool target_has_memory_1() { return any_layer(&target_ops::to_has_memory); }
bool target_has_stack_1() { return any_layer(&target_ops::to_has_stack); }
bool target_has_registers_1() { return any_layer(&target_ops::to_has_registers); }
bool target_has_execution_1() { return any_layer(&target_ops::to_has_execution); }
bool target_has_execution() { return target_has_execution_1(); }

void target_terminal_init() { current_target.to_terminal_init(); }
void target_terminal_inferior() {
  // While the target runs in the background the user goes on typing commands, so the terminal
  // stays with the debugger. It is handed over when execution is synchronous or the target is not
  // asynchronous.
  if (target_can_async_p() && !sync_execution) return;
  current_target.to_terminal_inferior();
}
void target_terminal_ours() { current_target.to_terminal_ours(); }
void target_terminal_ours_for_output() { current_target.to_terminal_ours_for_output(); }

// Cleans up after a process that is gone. The identity is saved and `inferior_ptid` cleared first,
// so that the `default_child_has_*` answers are already 0 during the later steps. The saved value
// is still needed to retire the right inferior, and is skipped if it was already null. Registers
// and frames are dropped since they described the dead process.
void generic_mourn_inferior() {
  const ptid was = inferior_ptid;
  inferior_ptid = null_ptid;
  if (was != null_ptid) exit_inferior(was.pid);
  breakpoint_init_inferior(inf_exited);
  registers_changed();
  reopen_exec_file();
  reinit_frame_cache();
}

std::string normal_pid_to_str(ptid which) { return string_printf("process %d", which.pid); }

void tcomplain() {
  // The name comes from the flat vector, so it is that of the highest layer with a name, which
  // need not be the layer that lacked the operation.
  error(_("You can't do that when your target is `%s'"), current_target.to_shortname);
}

void noprocess() { error(_("You can't do that without a process to debug.")); }

// These five answers ignore the layer passed in and depend only on whether a process is selected,
// so a layer that uses them reports yes or no as `inferior_ptid` changes, without being pushed or
// popped.
int default_child_has_all_memory(target_ops *) { return inferior_ptid != null_ptid; }
int default_child_has_memory(target_ops *) { return inferior_ptid != null_ptid; }
int default_child_has_stack(target_ops *) { return inferior_ptid != null_ptid; }
int default_child_has_registers(target_ops *) { return inferior_ptid != null_ptid; }
int default_child_has_execution(target_ops *) { return inferior_ptid != null_ptid; }

// The dummy must be filled before it is pushed, because `push_target` checks its magic number and
// at once builds `current_target` from its members.
void initialize_targets() {
  fill_dummy_target();
  push_target(&dummy_target);
  register_target_commands();
}
