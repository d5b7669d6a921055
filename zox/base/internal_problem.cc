#include "zox/base/internal_problem.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

#include "pallum/process.h"
#include "pallum/scope.h"
#include "zox/base/exceptions.h"
#include "zox/base/hooks.h"
#include "zox/base/options.h"
#include "zox/output/printing.h"

internal_problem internal_error_problem{"internal-error"};
internal_problem internal_warning_problem{"internal-warning"};

namespace {

/// How many reports are under way, one inside another.
int report_depth = 0;

/// A report that fails cannot be reported; each further level trusts less of the debugger.
void stop_if_recursive() {
  static constexpr char text[] = "Recursive internal problem.\n";
  if (report_depth == 2) {
    fputs_unfiltered(text, zox_stderr);
    std::abort();
  }
  if (report_depth > 2) {
    if (write(STDERR_FILENO, text, sizeof text) != sizeof text) std::abort();
    std::_Exit(1);
  }
}

bool can_dump_core(const std::string &message) {
  rlimit limit;
  if (getrlimit(RLIMIT_CORE, &limit) != 0 || limit.rlim_max != 0) return true;
  fprintf_unfiltered(
      zox_stderr,
      _("%s\nUnable to dump core, use `ulimit -c unlimited' before executing ZOX next time.\n"),
      message.c_str());
  return false;
}

[[noreturn]] void dump_core() {
  const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
  setrlimit(RLIMIT_CORE, &unlimited);
  std::abort();
}

bool decide_to_quit(problem_response response, const std::string &message) {
  if (response != problem_response::ask) return response == problem_response::yes;
  if (caution) return query(_("%s\nQuit this debugging session? "), message.c_str());
  fprintf_unfiltered(zox_stderr, "%s\n", message.c_str());
  return true;
}

bool decide_to_dump_core(problem_response response, const std::string &message) {
  if (response == problem_response::no || !can_dump_core(message)) return false;
  return response == problem_response::yes ||
         query(_("%s\nCreate a core file of ZOX? "), message.c_str());
}

/// A compiler cache may have named the file relative to the build folder.
const char *path_in_tree(std::string_view file) {
  if (consume(file, ZOX_SOURCE_FROM_BUILD)) return file.data();
  while (consume(file, "../")) continue;
  return file.data();
}

void report_problem(const internal_problem &problem, const char *file, int line,
                    const std::string &reason) {
  scoped_restore reporting(report_depth, report_depth + 1);
  stop_if_recursive();

  core.terminal_ours();
  begin_line();
  zox_flush(zox_stdout);
  std::string message = string_printf(_("%s:%d: %s: %s\nA problem internal to ZOX has been "
                                        "detected,\nfurther debugging may prove unreliable."),
                                      path_in_tree(file), line, problem.name, reason.c_str());
  bool quitting = decide_to_quit(problem.should_quit, message);
  bool dumping = decide_to_dump_core(problem.should_dump_core, message);

  std::fflush(nullptr);
  if (dumping && (quitting || fork() == 0)) dump_core();
  if (quitting) exit_debugger(1);
}

}  // namespace

void internal_verror(const char *file, int line, const char *format, va_list args) {
  report_problem(internal_error_problem, file, line, string_vprintf(format, args));
  deprecated_throw_reason(REASON_ERROR);
}

void internal_error(const char *file, int line, const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string reason = string_vprintf(format, args);
  va_end(args);
  report_problem(internal_error_problem, file, line, reason);
  deprecated_throw_reason(REASON_ERROR);
}

void internal_vwarning(const char *file, int line, const char *format, va_list args) {
  report_problem(internal_warning_problem, file, line, string_vprintf(format, args));
}

void internal_warning(const char *file, int line, const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string reason = string_vprintf(format, args);
  va_end(args);
  report_problem(internal_warning_problem, file, line, reason);
}

void assertion_failed(const char *file, int line, const char *function, const char *condition) {
  internal_error(file, line, _("%s: Assertion `%s' failed."), function, condition);
}

void nomem(long size) {
  if (size <= 0) internal_error(__FILE__, __LINE__, _("virtual memory exhausted."));
  internal_error(__FILE__, __LINE__, _("virtual memory exhausted: can't allocate %ld bytes."),
                 size);
}

void report_exhausted_memory_as_internal_error() {
  set_out_of_memory_action([](size_t size) { nomem(static_cast<long>(size)); });
}
