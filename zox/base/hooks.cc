#include "zox/base/hooks.h"

core_services core;

decltype(deprecated_command_loop_hook) deprecated_command_loop_hook;
decltype(deprecated_query_hook) deprecated_query_hook;
decltype(deprecated_warning_hook) deprecated_warning_hook;
decltype(deprecated_interactive_hook) deprecated_interactive_hook;
decltype(deprecated_ui_loop_hook) deprecated_ui_loop_hook;
decltype(deprecated_readline_begin_hook) deprecated_readline_begin_hook;
decltype(deprecated_readline_end_hook) deprecated_readline_end_hook;
decltype(deprecated_register_changed_hook) deprecated_register_changed_hook;
decltype(deprecated_context_hook) deprecated_context_hook;
decltype(deprecated_target_wait_hook) deprecated_target_wait_hook;
decltype(deprecated_print_frame_info_listing_hook) deprecated_print_frame_info_listing_hook;
decltype(deprecated_show_load_progress) deprecated_show_load_progress;
decltype(deprecated_set_hook) deprecated_set_hook;

void clear_interpreter_hooks() {
  deprecated_command_loop_hook = nullptr;
  deprecated_query_hook = nullptr;
  deprecated_warning_hook = nullptr;
  deprecated_interactive_hook = nullptr;
  deprecated_ui_loop_hook = nullptr;
  deprecated_readline_begin_hook = nullptr;
  deprecated_readline_end_hook = nullptr;
  deprecated_register_changed_hook = nullptr;
  deprecated_context_hook = nullptr;
  deprecated_target_wait_hook = nullptr;
  deprecated_print_frame_info_listing_hook = nullptr;
  deprecated_show_load_progress = nullptr;
}
