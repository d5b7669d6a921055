#include "zox/output/annotations.h"

#include "zox/base/hooks.h"
#include "zox/base/observers.h"
#include "zox/base/options.h"
#include "zox/output/printing.h"

void (*deprecated_annotate_signal_hook)();
void (*deprecated_annotate_signalled_hook)();

namespace {

bool ignore_count_changed = false;

bool marking_parts() { return annotation_level == 2; }
bool marking_events() { return annotation_level > 1; }

std::string marker(std::string_view name) { return concat("\n\032\032", name, "\n"); }

void mark(std::string_view name) { puts_filtered(marker(name)); }

void mark_with_number(const char *name, LONGEST number) {
  mark(concat(name, " ", plongest(number)));
}

/// Tells the front end whether a value of the type can be dereferenced.
void mark_with_type(std::string_view name, type *value_type) {
  mark(concat(name, core.can_dereference(value_type) ? " *" : " -"));
}

/// For markers that may come while the program owns the terminal.
void mark_invalidation(const char *name) {
  core.terminal_ours();
  puts_unfiltered(marker(name));
}

}  // namespace

#define MARKER(function, name)                                                                     \
  void function() {                                                                                \
    if (marking_parts()) mark(name);                                                               \
  }
#include "zox/output/annotations.def"
#undef MARKER

void annotate_arg_value(type *value_type) {
  if (marking_parts()) mark_with_type("arg-value", value_type);
}

void annotate_value_begin(type *value_type) {
  if (marking_parts()) mark_with_type("value-begin", value_type);
}

void annotate_value_history_begin(int history_number, type *value_type) {
  if (!marking_parts()) return;
  mark_with_type(string_printf("value-history-begin %d", history_number), value_type);
}

void annotate_field_begin(type *field_type) {
  if (marking_parts()) mark_with_type("field-begin", field_type);
}

void annotate_array_section_begin(int index, type *element_type) {
  if (marking_parts()) mark_with_type(string_printf("array-section-begin %d", index), element_type);
}

void annotate_elt_rep(unsigned repeat_count) {
  if (marking_parts()) mark_with_number("elt-rep", repeat_count);
}

void annotate_field(int column) {
  if (marking_parts()) mark_with_number("field", column);
}

void annotate_starting() {
  if (marking_events()) mark("starting");
}

void annotate_stopped() {
  if (!marking_events()) return;
  mark("stopped");
  if (std::exchange(ignore_count_changed, false)) breakpoints_changed();
}

void annotate_exited(int exit_status) {
  if (marking_events()) mark_with_number("exited", exit_status);
}

void annotate_signalled() {
  if (deprecated_annotate_signalled_hook) deprecated_annotate_signalled_hook();
  if (marking_events()) mark("signalled");
}

void annotate_signal() {
  if (deprecated_annotate_signal_hook) deprecated_annotate_signal_hook();
  if (marking_events()) mark("signal");
}

void annotate_breakpoint(int number) {
  if (marking_events()) mark_with_number("breakpoint", number);
}

void annotate_catchpoint(int number) {
  if (marking_events()) mark_with_number("catchpoint", number);
}

void annotate_watchpoint(int number) {
  if (marking_events()) mark_with_number("watchpoint", number);
}

void annotate_frame_begin(int level, zoxarch *arch, CORE_ADDR pc) {
  if (marking_events()) mark(string_printf("frame-begin %d %s", level, paddress(arch, pc)));
}

void annotate_error() {
  if (marking_events()) mark("error");
}

void annotate_quit() {
  if (marking_events()) mark("quit");
}

void annotate_error_begin() {
  if (marking_events()) fputs_filtered(marker("error-begin"), zox_stderr);
}

void annotate_thread_changed() {
  if (marking_events()) puts_unfiltered(marker("thread-changed"));
}

void annotate_new_thread() {
  if (marking_events()) puts_unfiltered(marker("new-thread"));
}

void annotate_ignore_count_change() {
  if (marking_events()) ignore_count_changed = true;
}

void annotate_frames_invalid() {
  if (marking_parts()) mark_invalidation("frames-invalid");
}

void breakpoints_changed() {
  if (!marking_parts()) return;
  mark_invalidation("breakpoints-invalid");
  ignore_count_changed = false;
}

void annotate_source(std::string_view file_name, int line, int offset, bool mid_statement,
                     zoxarch *arch, CORE_ADDR pc) {
  puts_filtered(marking_events() ? "\n\032\032source " : "\032\032");
  printf_filtered("%s:%d:%d:%s:%s\n", c_str(file_name), line, offset,
                  mid_statement ? "middle" : "beg", paddress(arch, pc));
}

void annotate_input(const char *stage, const char *what) {
  if (marking_events()) puts_unfiltered(marker(concat(stage, what)));
}

void _initialize_annotate() {
  if (!marking_parts()) return;
  observer_attach_breakpoint_deleted([](int) { breakpoints_changed(); });
  observer_attach_breakpoint_modified([](int) { breakpoints_changed(); });
}
