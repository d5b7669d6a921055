/*
 * Reports the program's events to the front end, as callbacks that `mi_attach_observers` registers
 * and as a separate hook for load progress. Thread and process notifications go through the event
 * stream, the other records straight to `raw_stdout`. The callbacks share flags with the command
 * executor: `mi_about_to_proceed` sets `mi_proceeded`, and `mi_on_resume` then writes "^running"
 * and sets `running_result_record_printed`, which keeps the executor from writing a second result.
 */
#include "zox/mi/mi_events.h"

#include <sys/time.h>

#include "pallum/scope.h"

#include "zox/base/errors.h"
#include "zox/base/observers.h"
#include "zox/cli/interpreter.h"
#include "zox/frame/frame.h"
#include "zox/frame/stack.h"
#include "zox/mi/mi_interp.h"
#include "zox/mi/mi_out.h"
#include "zox/output/printing.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/solib.h"
#include "zox/run/thread.h"
#include "zox/target/target.h"

namespace {

// Indexed by `async_reply_reason`, so the order has to match the enumerators:
// EXEC_ASYNC_FUNCTION_FINISHED is 4 and selects "function-finished".
constexpr const char *async_reason_string_lookup[] = {
    "breakpoint-hit",          "watchpoint-trigger",
    "read-watchpoint-trigger", "access-watchpoint-trigger",
    "function-finished",       "location-reached",
    "watchpoint-scope",        "end-stepping-range",
    "exited-signalled",        "exited",
    "exited-normally",         "signal-received",
};

// The formats leave out the leading "=", which is the prefix that the machine interface's event
// stream is created with. The flush sends the notification out at once.
PRINTF_LIKE(2, 3) void notify(bool take_terminal, const char *format, ...) {
  if (take_terminal) target_terminal_ours();
  va_list args;
  va_start(args, format);
  const std::string text = string_vprintf(format, args);
  va_end(args);
  ui_file *event = mi_event_stream();
  event->write(text);
  event->flush();
}

void mi_new_thread(thread_info *thread) {
  notify(false, "thread-created,id=\"%d\",group-id=\"%d\"", thread->num, thread->id.pid);
}

void mi_thread_exit(thread_info *thread, bool silent) {
  if (silent) return;
  notify(true, "thread-exited,id=\"%d\",group-id=\"%d\"", thread->num, thread->id.pid);
}

void mi_inferior_appeared(int pid) { notify(true, "thread-group-created,id=\"%d\"", pid); }
void mi_inferior_exit(int pid) { notify(true, "thread-group-exited,id=\"%d\"", pid); }

/// Writes a library notification. The names come from the target, so each is escaped as a
/// quoted string here and the record goes straight to the raw stream: the event stream would
/// leave a double quote in a name bare and end the string early.
void notify_library(std::string_view kind, const solib &library,
                    std::optional<bool> symbols_loaded) {
  target_terminal_ours();
  std::string record = "=";
  record += kind;
  for (auto [field, name] : {std::pair{",id=", &library.reported_name},
                             std::pair{",target-name=", &library.reported_name},
                             std::pair{",host-name=", &library.name}}) {
    record += field;
    record += '"';
    mi_append_escaped(record, *name, '"');
    record += '"';
  }
  // An unloaded library passes no value, and its record then lacks the field altogether.
  if (symbols_loaded) record += *symbols_loaded ? ",symbols-loaded=\"1\"" : ",symbols-loaded=\"0\"";
  record += '\n';
  // Whatever the event stream still holds has to come out ahead of this record, which bypasses it.
  mi_event_stream()->flush();
  raw_stdout->write(record);
  raw_stdout->flush();
}

void mi_solib_loaded(solib *library) {
  notify_library("library-loaded", *library, library->symbols_loaded);
}
void mi_solib_unloaded(solib *library) {
  notify_library("library-unloaded", *library, std::nullopt);
}

void mi_on_resume(const ptid &which) {
  // A wildcard or a whole process names no single thread, so the current thread decides whether
  // this resumption belongs to a function call made by the debugger, which is not reported.
  thread_info *concerned = which == minus_one_ptid || ptid_is_pid(which)
                               ? find_thread_ptid(inferior_ptid)
                               : find_thread_ptid(which);
  if (concerned && concerned->in_infcall) return;

  // A command gets one "^running" however often it resumes the program, while "*running" is
  // written for each reported resumption. With the token "12" the result reads "12^running".
  const bool result_now = !running_result_record_printed && mi_proceeded;
  if (result_now) {
    raw_stdout->write(current_token);
    raw_stdout->write("^running\n");
  }

  if (which.pid == -1) {
    raw_stdout->write("*running,thread-id=\"all\"\n");
  } else if (ptid_is_pid(which)) {
    // If only one inferior has a process, resuming that process resumes everything, hence "all".
    // With processes 100 and 200 live, resuming 100 writes one record for each thread of 100 and
    // none for those of 200.
    int live = 0;
    for (inferior *inf = inferior_list; inf; inf = inf->next) live += inf->pid != 0;
    if (live == 1) {
      raw_stdout->write("*running,thread-id=\"all\"\n");
    } else {
      for (thread_info *thread = thread_list; thread; thread = thread->next) {
        if (thread->id.pid == which.pid)
          raw_stdout->write(string_printf("*running,thread-id=\"%d\"\n", thread->num));
      }
    }
  } else {
    thread_info *thread = find_thread_ptid(which);
    zox_assert(thread);
    raw_stdout->write(string_printf("*running,thread-id=\"%d\"\n", thread->num));
  }

  if (result_now) {
    // Tells `captured_mi_execute_command` that the result is out, so it discards the builder's
    // fields instead of writing "^done".
    running_result_record_printed = true;
    // A synchronous target does not come back to the event loop before it stops, and the front end
    // may send commands meanwhile.
    if (!target_is_async_p()) raw_stdout->write("(zox) \n");
  }
  raw_stdout->flush();
}

void mi_on_normal_stop(bpstat *, bool print_frame) {
  ui_out *top = interp_ui_out(top_level_interpreter());
  if (print_frame) {
    // The record takes its fields from `top`, so when another builder is current the frame has to
    // be printed again into `top`. The builder that was current comes back at the end of the
    // block.
    if (uiout != top) {
      scoped_restore builder(uiout, top);
      print_stack_frame(get_selected_frame(nullptr), 0, SRC_AND_LOC);
    }
    const int number = pid_to_thread_id(inferior_ptid);
    ui_out_field_int(top, "thread-id", number);
    if (non_stop) {
      list_scope stopped(top, "stopped-threads");
      // Elements of a list have no name, hence the empty one.
      ui_out_field_int(top, "", number);
    } else {
      ui_out_field_string(top, "stopped-threads", "all");
    }
    const int core = target_core_of_thread(inferior_ptid);
    if (core != -1) ui_out_field_int(top, "core", core);
  }
  raw_stdout->write("*stopped");
  // Puts the fields gathered above, and those already in the builder, after "*stopped". The
  // newline has to wait until the timing is appended, as it ends the record.
  mi_out_put(top, raw_stdout);
  mi_print_timing_maybe();
  raw_stdout->write("\n");
  raw_stdout->flush();
}

void mi_about_to_proceed() {
  // A function call made by the debugger leaves the flag clear, so the command that made it still
  // answers with its own result rather than "^running".
  if (thread_info *current = find_thread_ptid(inferior_ptid); current && current->in_infcall)
    return;
  mi_proceeded = true;
}

/// The load progress state: the section last announced, and when progress was last shown.
struct load_progress {
  std::string previous_section;
  // Without this flag a first section with an empty name would equal the initial
  // `previous_section` and go unannounced.
  bool announced = false;
  timeval last_update{};
} progress;

}  // namespace

const char *async_reason_lookup(async_reply_reason reason) {
  return async_reason_string_lookup[reason];
}

void mi_attach_observers() {
  observer_attach_new_thread(mi_new_thread);
  observer_attach_thread_exit(mi_thread_exit);
  observer_attach_inferior_appeared(mi_inferior_appeared);
  observer_attach_inferior_exit(mi_inferior_exit);
  observer_attach_normal_stop(mi_on_normal_stop);
  observer_attach_target_resumed(mi_on_resume);
  observer_attach_solib_loaded(mi_solib_loaded);
  observer_attach_solib_unloaded(mi_solib_unloaded);
  observer_attach_about_to_proceed(mi_about_to_proceed);
}

void mi_load_progress(std::string_view section_name, ULONGEST sent_so_far, ULONGEST total_section,
                      ULONGEST total_sent, ULONGEST grand_total) {
  int version;
  // The name of the current interpreter picks the version of the output, "mi" being the same as
  // "mi2". Under an interpreter with any other name nothing is shown.
  if (current_interp_named_p("mi") || current_interp_named_p("mi2")) {
    version = 2;
  } else if (current_interp_named_p("mi1")) {
    version = 1;
  } else if (current_interp_named_p("mi3")) {
    version = 3;
  } else {
    return;
  }
  // A builder of its own keeps the progress fields apart from those that the running command has
  // gathered for its result. `uiout` gets its former value back on return.
  ui_out_ptr builder = mi_out_new(version);
  scoped_restore current_builder(uiout, builder.get());

  timeval now;
  gettimeofday(&now, nullptr);
  long seconds = now.tv_sec - progress.last_update.tv_sec;
  long microseconds = now.tv_usec - progress.last_update.tv_usec;
  // Borrows a second when the microseconds went backwards: from 10 s 900000 to 12 s 100000 gives 2
  // and -800000, which becomes 1 and 200000.
  if (microseconds < 0) {
    --seconds;
    microseconds += 1000000;
  }

  auto write_record = [&](auto fields) {
    raw_stdout->write(current_token);
    raw_stdout->write("+download");
    {
      // The tuple has to be closed before `mi_out_put` writes the builder out, hence the inner
      // block.
      tuple_scope tuple(uiout);
      fields();
    }
    mi_out_put(uiout, raw_stdout);
    raw_stdout->write("\n");
    raw_stdout->flush();
  };
  auto count = [](std::string_view name, ULONGEST number) {
    ui_out_field_int(uiout, name, static_cast<int>(number));
  };

  // A new section is announced with its sizes only. The same call can go on to write a progress
  // record below.
  if (!progress.announced || section_name != progress.previous_section) {
    progress.previous_section = section_name;
    progress.announced = true;
    write_record([&] {
      ui_out_field_string(uiout, "section", section_name);
      count("section-size", total_section);
      count("total-size", grand_total);
    });
  }
  if (seconds >= 0 && microseconds >= 500000) {
    progress.last_update = now;
    write_record([&] {
      ui_out_field_string(uiout, "section", section_name);
      count("section-sent", sent_so_far);
      count("section-size", total_section);
      count("total-sent", total_sent);
      count("total-size", grand_total);
    });
  }
}
