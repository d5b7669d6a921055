/*
 * Throws exception records as either errors or quits, and catches them again according to a mask
 * of reasons. `catch_exception` hands the record back silently; `catch_exceptions` and
 * `catch_errors` build on it and print the message as well. Printing first takes the terminal back
 * and flushes ordinary output, so that messages appear in order. `undo_guard` uses the same
 * catching to run its action from a destructor.
 */
#include "zox/base/exceptions.h"

#include <termios.h>
#include <unistd.h>

#include <utility>

#include "pallum/scope.h"
#include "zox/base/hooks.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"

namespace {

// A record without a message still counts as caught, but nothing is printed for it.
bool is_printable(const exception_record &exception) { return exception && exception.message; }

// Relies on reasons being zero or negative: a reason of -2 selects bit 2, whose value is 4.
bool mask_covers(catch_mask mask, exception_reason reason) { return mask & (1 << -reason); }

void flush_pending_output() {
  core.terminal_ours();
  wrap_here("");
  zox_flush(zox_stdout);
}

/// Waits until a terminal has shown everything, so that the error cannot overtake it.
void drain_pending_output() {
  flush_pending_output();
  zox_flush(zox_stderr);
  tcdrain(STDOUT_FILENO);
}

/// Each line is a write of its own, and so a record of its own in the machine interface.
void print_exception(ui_file *stream, std::string_view prefix, const exception_record &exception) {
  annotate_error_begin();
  fputs_filtered(prefix, stream);
  std::string_view rest = *exception.message;
  // For "a\nb" the loop writes "a\n", and the lines after it write "b" and the closing newline.
  for (size_t end; (end = rest.find('\n')) != rest.npos; rest.remove_prefix(end + 1)) {
    ui_file_write(stream, rest.substr(0, end + 1));
  }
  fputs_filtered(rest, stream);
  fputs_filtered("\n", stream);
  if (exception.reason == REASON_QUIT) {
    annotate_quit();
  } else {
    annotate_error();
  }
}

/// While logging, errors pass through the pager; declining to read on must not throw out of the
/// catcher that is reporting them.
void report_caught(const char *prefix, const exception_record &exception) {
  if (!is_printable(exception)) return;
  try {
    flush_pending_output();
    print_exception(zox_stderr, prefix, exception);
  } catch (const zox_quit &) {
  }
}

}  // namespace

void throw_exception(exception_record exception) {
  // A command that fails after the termination signal ends the debugger, as one that polls does.
  if (termination_requested && core.terminate) core.terminate();
  // Clearing the flags keeps an interrupt that has led to this throw from causing a second quit
  // when the catcher polls.
  quit_flag = 0;
  immediate_quit = 0;
  core.before_throw();
  // Two types let a handler catch quits apart from errors, while `catch_exception` takes both as
  // `exception_record`.
  if (exception.reason == REASON_QUIT) throw zox_quit{std::move(exception)};
  throw zox_error{std::move(exception)};
}

void deprecated_throw_reason(exception_reason reason) {
  if (reason == REASON_NONE) internal_error(__FILE__, __LINE__, _("bad switch"));
  throw_exception({reason, reason == REASON_ERROR ? ERR_GENERIC : ERR_NONE});
}

void error_stream(ui_file *stream) {
  throw_exception({REASON_ERROR, ERR_GENERIC, std::string(stream->contents())});
}

exception_record catch_exception(ui_out *builder, function_ref<void()> body, catch_mask mask) {
  // The previous builder is back before the callers print, whether the body returns or throws.
  scoped_restore current_builder(uiout, builder);
  try {
    body();
  } catch (exception_record &exception) {
    // A bare `throw` passes on the original object, so outer handlers still see its own type.
    if (!mask_covers(mask, exception.reason)) throw;
    return std::move(exception);
  }
  return {};
}

exception_record catch_exceptions(ui_out *builder, function_ref<void()> body, catch_mask mask) {
  exception_record exception = catch_exception(builder, body, mask);
  report_caught("", exception);
  return exception;
}

bool catch_errors(function_ref<void()> body, const char *prefix, catch_mask mask) {
  exception_record exception = catch_exception(uiout, body, mask);
  report_caught(prefix, exception);
  return !exception;
}

void exception_print(ui_file *stream, const exception_record &exception) {
  exception_fprintf(stream, exception, "%s", "");
}

void exception_fprintf(ui_file *stream, const exception_record &exception,
                       const char *prefix_format, ...) {
  if (!is_printable(exception)) return;
  va_list args;
  va_start(args, prefix_format);
  std::string prefix = string_vprintf(prefix_format, args);
  va_end(args);
  drain_pending_output();
  print_exception(stream, prefix, exception);
}

// Exchanging leaves the source empty for certain, which a plain move of a `std::function` does not
// promise; otherwise both guards could run the action.
undo_guard::undo_guard(undo_guard &&other) noexcept : action_(std::exchange(other.action_, {})) {}

undo_guard &undo_guard::operator=(undo_guard &&other) noexcept {
  // The action held so far is run, not dropped, before the new one is taken over.
  run_and_report();
  action_ = std::exchange(other.action_, {});
  return *this;
}

undo_guard::~undo_guard() { run_and_report(); }

void undo_guard::run() {
  // Emptied before the call, so an action that throws is not run again by the destructor.
  if (action_) std::exchange(action_, {})();
}

void undo_guard::run_and_report() {
  // Used by the destructor and a `noexcept` assignment, where an escaping exception would end the
  // process.
  if (action_) catch_errors([this] { run(); });
}
