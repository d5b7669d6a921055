// Target commands and settings, and the log of target operations.

#include "zox/target/target_log.h"

#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/inferior.h"
#include "zox/run/progspace.h"
#include "zox/symtab/objfiles.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"

namespace {

/// The flattened stack as it was before the wrappers went in.
target_ops debug_target;

// The attribute goes on a separate declaration because GCC does not accept it after the declarator
// of a definition. It makes the compiler check each call's arguments against the format, which is
// why the wrappers below cast their values to match `%lx` and `%ld`.
void log_line(const char *format, ...) PRINTF_LIKE(1, 2);
void log_line(const char *format, ...) {
  va_list args;
  va_start(args, format);
  vfprintf_unfiltered(zox_stdlog, format, args);
  va_end(args);
}

// Walks from the top layer down and prints the layers that have memory now, leaving out the dummy
// layer. The has-memory and has-all-memory members are called without a null test, so a layer on
// the stack must have both set; `to_files_info` may be null.
void target_info(std::string_view, bool) {
  if (current_program_space->symfile_object_file) {
    printf_unfiltered(_("Symbols from \"%s\".\n"), c_str(current_program_space->exec_filename));
  }
  bool had_all_memory = false;
  for (target_ops *layer = target_stack; layer; layer = layer->beneath) {
    if (!layer->to_has_memory(layer) || layer->to_stratum <= stratum_dummy) continue;
    // The flag describes the last layer printed, since skipped layers never reach the assignment
    // below. With a process layer that has all memory above the executable, the process is listed
    // first, then this line, then the executable, whose memory is hidden while the process runs.
    if (had_all_memory) {
      printf_unfiltered(_("\tWhile running this, ZOX does not access memory from...\n"));
    }
    printf_unfiltered("%s:\n", layer->to_longname);
    if (layer->to_files_info) layer->to_files_info(layer);
    had_all_memory = layer->to_has_all_memory(layer);
  }
}

// Unlike `target_info`, this applies no filter: the dummy layer and layers without memory are
// listed too, topmost first.
void maintenance_print_target_stack(std::string_view, bool) {
  printf_filtered(_("The current target stack is:\n"));
  for (target_ops *layer = target_stack; layer; layer = layer->beneath) {
    printf_filtered("  - %s (%s)\n", layer->to_shortname, layer->to_longname);
  }
}

// The walk only establishes that some layer implements the operation; the call itself goes through
// the flattened table. Testing the flattened member instead would not answer that, because a
// flattened member may hold a default rather than a layer's own operation.
void monitor_command(std::string_view args, bool) {
  for (target_ops *layer = target_stack; layer; layer = layer->beneath) {
    if (layer->to_rcmd) {
      current_target.to_rcmd(args, zox_stdtarg);
      return;
    }
  }
  error(_("\"monitor\" command not supported by this target."));
}

}  // namespace

// Only an exit status or a signal name is added to the kind's text. Fork, exec and system-call
// reports give the bare kind, without the related process, path or call number. An exit with
// `integer` 3 gives "status->kind = exited, status = 3".
std::string target_waitstatus_to_string(const target_waitstatus &status) {
  const char *prefix = "status->kind = ";
  switch (status.kind) {
  case TARGET_WAITKIND_EXITED:
    return string_printf("%sexited, status = %d", prefix, status.integer);
  case TARGET_WAITKIND_STOPPED:
    return string_printf("%sstopped, signal = %s", prefix, target_signal_to_name(status.sig));
  case TARGET_WAITKIND_SIGNALLED:
    return string_printf("%ssignalled, signal = %s", prefix, target_signal_to_name(status.sig));
  case TARGET_WAITKIND_LOADED: return string_printf("%sloaded", prefix);
  case TARGET_WAITKIND_FORKED: return string_printf("%sforked", prefix);
  case TARGET_WAITKIND_VFORKED: return string_printf("%svforked", prefix);
  case TARGET_WAITKIND_EXECD: return string_printf("%sexecd", prefix);
  case TARGET_WAITKIND_SYSCALL_ENTRY: return string_printf("%sentered syscall", prefix);
  case TARGET_WAITKIND_SYSCALL_RETURN: return string_printf("%sexited syscall", prefix);
  case TARGET_WAITKIND_SPURIOUS: return string_printf("%sspurious", prefix);
  case TARGET_WAITKIND_IGNORE: return string_printf("%signore", prefix);
  case TARGET_WAITKIND_NO_HISTORY: return string_printf("%sno-history", prefix);
  default: return string_printf("%sunknown???", prefix);
  }
}

// Writes one log line piece by piece: the label, the number in parentheses, then the contents if
// there are any to show. A negative `regno` names no single register, so only the number appears.
void debug_print_register(const char *label, regcache *regs, int regno) {
  fprintf_unfiltered(zox_stdlog, "%s ", label);
  zoxarch *arch = get_regcache_arch(regs);
  if (regno < 0) {
    fprintf_unfiltered(zox_stdlog, "(%d)", regno);
  } else {
    fprintf_unfiltered(zox_stdlog, "(%d)", regno);
    // Only raw registers can be collected from the cache, so a number at or above the
    // architecture's raw count is logged without a value.
    if (regno < zoxarch_num_regs(arch)) {
      const int size = register_size(arch, regno);
      // The collect call writes the register's full size into this buffer, so it must be sized
      // from the same architecture as the cache.
      std::vector<zox_byte> bytes(size);
      regcache_raw_collect(regs, regno, bytes.data());
      fprintf_unfiltered(zox_stdlog, " = ");
      // The bytes are dumped in the order they are stored, not as a number. A little-endian
      // four-byte register holding 16 shows as 10000000 here and as 0x10 and 16 below.
      for (zox_byte b : bytes) fprintf_unfiltered(zox_stdlog, "%02x", b);
      // Wider registers, such as vector ones, do not fit a ULONGEST and get the byte dump alone.
      // The load does not extend the sign: eight bytes of ff print as -1 in decimal, but four
      // bytes of ff print as 4294967295.
      if (size <= 8) {
        const ULONGEST number = load_unsigned(bytes, zoxarch_byte_order(arch));
        fprintf_unfiltered(zox_stdlog, " %s %s", core_addr_to_string_nz(number),
                           plongest(static_cast<LONGEST>(number)));
      }
    }
  }
  fprintf_unfiltered(zox_stdlog, "\n");
}

void target_log_command(std::string_view line) {
  if (current_target.to_log_command) current_target.to_log_command(line);
}

// The members are plain function pointers, so the lambdas cannot capture anything and reach the
// saved operations through the file-level `debug_target`. Each wrapper calls the operation first
// and logs afterwards, so an operation that throws leaves no line, and lines logged inside it come
// before its own.
void install_target_log_wrappers() {
  // The copy must be taken before any member is replaced, and from a table that holds no wrappers
  // yet. Copying an already wrapped table would make `debug_target.to_open` the wrapper itself,
  // which would then call itself without end.
  debug_target = current_target;
  current_target.to_open = [](std::string_view args, bool from_tty) {
    debug_target.to_open(args, from_tty);
    log_line("target_open (%s, %d)\n", c_str(args), from_tty ? 1 : 0);
  };
  current_target.to_post_attach = [](int pid) {
    debug_target.to_post_attach(pid);
    log_line("target_post_attach (%d)\n", pid);
  };
  current_target.to_prepare_to_store = [](regcache *regs) {
    debug_target.to_prepare_to_store(regs);
    log_line("target_prepare_to_store ()\n");
  };
  current_target.to_files_info = [](target_ops *self) {
    debug_target.to_files_info(self);
    log_line("target_files_info (xxx)\n");
  };
  current_target.to_insert_breakpoint = [](zoxarch *arch, bp_placement *placement) {
    const int answer = debug_target.to_insert_breakpoint(arch, placement);
    // The address is read after the call, so the log shows any change the operation made to the
    // placement. The "xxx" stands for an argument that is not printed.
    log_line("target_insert_breakpoint (0x%lx, xxx) = %ld\n",
             static_cast<unsigned long>(placement->placed_address), static_cast<long>(answer));
    return answer;
  };
  current_target.to_remove_breakpoint = [](zoxarch *arch, bp_placement *placement) {
    const int answer = debug_target.to_remove_breakpoint(arch, placement);
    log_line("target_remove_breakpoint (0x%lx, xxx) = %ld\n",
             static_cast<unsigned long>(placement->placed_address), static_cast<long>(answer));
    return answer;
  };
  current_target.to_stopped_by_watchpoint = [] {
    const int answer = debug_target.to_stopped_by_watchpoint();
    log_line("target_stopped_by_watchpoint () = %ld\n", static_cast<long>(answer));
    return answer;
  };
  current_target.to_terminal_init = [] {
    debug_target.to_terminal_init();
    log_line("target_terminal_init ()\n");
  };
  current_target.to_terminal_inferior = [] {
    debug_target.to_terminal_inferior();
    log_line("target_terminal_inferior ()\n");
  };
  current_target.to_terminal_ours_for_output = [] {
    debug_target.to_terminal_ours_for_output();
    log_line("target_terminal_ours_for_output ()\n");
  };
  current_target.to_terminal_ours = [] {
    debug_target.to_terminal_ours();
    log_line("target_terminal_ours ()\n");
  };
  current_target.to_terminal_save_ours = [] {
    debug_target.to_terminal_save_ours();
    log_line("target_terminal_save_ours ()\n");
  };
  current_target.to_load = [](std::string_view args, bool from_tty) {
    debug_target.to_load(args, from_tty);
    log_line("target_load (%s, %d)\n", c_str(args), from_tty ? 1 : 0);
  };
  current_target.to_can_run = [] {
    const int answer = debug_target.to_can_run();
    log_line("target_can_run () = %d\n", answer);
    return answer;
  };
  current_target.to_notice_signals = [](ptid which) {
    debug_target.to_notice_signals(which);
    log_line("target_notice_signals (%d)\n", which.pid);
  };
  current_target.to_stop = [](ptid which) {
    debug_target.to_stop(which);
    // The temporary string lives until the end of the full expression, so its `c_str()` stays
    // valid during the log call.
    log_line("target_stop (%s)\n", target_pid_to_str(which).c_str());
  };
}

// Needs two parts: a layer that can find a thread's block, and an architecture hook that turns the
// object file into a load module address. Failures in either step are caught and reworded to name
// the file and thread.
CORE_ADDR target_translate_tls_address(objfile *file, CORE_ADDR offset) {
  target_ops *layer = target_stack;
  while (layer && !layer->to_get_thread_local_address) layer = layer->beneath;
  if (!layer || !zoxarch_fetch_tls_load_module_address_p(target_zoxarch)) {
    error(_("Cannot find thread-local variables on this target"));
  }
  CORE_ADDR address = 0;
  exception_record failure = catch_exception(uiout, [&] {
    const CORE_ADDR module = zoxarch_fetch_tls_load_module_address(target_zoxarch, file);
    // Zero means the linker has no module for the file. Throwing here, inside the guarded block,
    // sends this case through the same switch as errors raised by the layer.
    if (module == 0) throw_error(ERR_TLS_NO_MODULE, _("TLS load module not found"));
    address = layer->to_get_thread_local_address(layer, inferior_ptid, module, offset);
  });
  // A negative reason marks a caught exception; otherwise the block ran to its end and `address`
  // is set.
  if (failure.reason >= 0) return address;
  const bool shared = (file->flags & OBJF_SHARED) != 0;
  const char *name = file->name.c_str();
  const std::string thread = target_pid_to_str(inferior_ptid);
  // `error` does not return, so no case falls through to the next, and the message after each `if
  // (shared)` is the one for an executable.
  switch (failure.error) {
  case ERR_TLS_NO_LIBRARY: error(_("Cannot find thread-local variables in this thread library."));
  case ERR_TLS_NO_MODULE:
    if (shared)
      error(_("Cannot find shared library `%s' in dynamic linker's load module list"), name);
    error(_("Cannot find executable file `%s' in dynamic linker's load module list"), name);
  case ERR_TLS_NOT_ALLOCATED:
    if (shared) {
      error(_("The inferior has not yet allocated storage for thread-local variables in\n"
              "the shared library `%s'\nfor %s"),
            name, thread.c_str());
    }
    error(_("The inferior has not yet allocated storage for thread-local variables in\n"
            "the executable `%s'\nfor %s"),
          name, thread.c_str());
  case ERR_TLS:
    if (shared) {
      error(_("Cannot find thread-local storage for %s, shared library %s:\n%s"), thread.c_str(),
            name, failure.what());
    }
    error(_("Cannot find thread-local storage for %s, executable file %s:\n%s"), thread.c_str(),
          name, failure.what());
  // Other failures are passed on unchanged, so the caller still sees the original error code.
  default: throw_exception(std::move(failure));
  }
}

void register_target_commands() {
  add_info("target", target_info,
           _("Names of targets and files being debugged.\nShows the entire stack of targets "
             "currently in use (including the exec-file,\ncore-file, and process, if any), as well "
             "as the symbol file name."));
  add_info("files", target_info,
           _("Names of targets and files being debugged.\nShows the entire stack of targets "
             "currently in use (including the exec-file,\ncore-file, and process, if any), as well "
             "as the symbol file name."));
  // No hook runs on a change: the setting only stores the number. The wrappers go in when the
  // stack is flattened, hence the delay that the help text describes.
  add_setshow_zinteger_cmd(
      "target", class_maintenance, targetdebug, setdebuglist, showdebuglist,
      {.set_doc = _("Set target debugging."),
       .show_doc = _("Show target debugging."),
       .help_doc = _("When non-zero, target debugging is enabled.  Higher numbers are more\n"
                     "verbose.  Changes do not take effect until the next \"run\" or \"target\"\n"
                     "command."),
       .shown_as = _("Target debugging is %s.\n")});
  add_setshow_boolean_cmd(
      "trust-readonly-sections", class_support, trust_readonly, setlist, showlist,
      {.set_doc = _("Set mode for reading from readonly sections."),
       .show_doc = _("Show mode for reading from readonly sections."),
       .help_doc = _("When this mode is on, memory reads from readonly sections (such as .text)\n"
                     "will be read from the object file instead of from the target.  This will\n"
                     "result in significant performance improvement for remote targets."),
       .shown_as = _("Mode for reading from readonly sections is %s.\n")});
  // The command writes to this copy, and the hook decides whether the value reaches
  // `target_async_permitted`. It is static because the setting keeps using it after this function
  // has returned.
  static bool target_async_permitted_1 = false;
  add_setshow_boolean_cmd(
      "target-async", class_none, target_async_permitted_1, setlist, showlist,
      {.set_doc = _("Set whether zox controls the inferior in asynchronous mode."),
       .show_doc = _("Show whether zox controls the inferior in asynchronous mode."),
       .help_doc = _("Tells zox whether to control the inferior in asynchronous mode."),
       .shown_as = _("Controlling the inferior in asynchronous mode is %s.\n"),
       .on_set = [](bool) {
         if (have_live_inferiors()) {
           // The copy is put back before `error` leaves the hook. If the user turns the setting on
           // while a program is live, the copy goes from true back to the value in force, so
           // "show" does not report a change that was refused.
           target_async_permitted_1 = target_async_permitted;
           error(_("Cannot change this setting while the inferior is running."));
         }
         target_async_permitted = target_async_permitted_1;
       }});
  static bool stack_cache_setting = true;
  add_setshow_boolean_cmd(
      "stack-cache", class_support, stack_cache_setting, setlist, showlist,
      {.set_doc = _("Set cache use for stack access."),
       .show_doc = _("Show cache use for stack access."),
       .help_doc = _("When on, use the data cache for all stack access, regardless of any\n"
                     "configured memory regions.  This improves remote performance "
                     "significantly.\nBy default, caching for stack access is on."),
       .shown_as = _("Cache use for stack accesses is %s.\n"),
       .on_set = [](bool) {
         // The comparison must come before the assignment, which makes the two equal. Cached data
         // is dropped only on a real change; setting the same value again keeps the cache.
         if (stack_cache_setting != stack_cache_enabled_p) target_dcache_invalidate();
         stack_cache_enabled_p = stack_cache_setting;
       }});
  add_com("monitor", class_obscure, monitor_command,
          _("Send a command to the remote monitor (remote targets only)."));
  add_cmd("target-stack", class_maintenance, maintenance_print_target_stack,
          _("Print the name of each layer of the internal target stack."), maintenanceprintlist);
}
