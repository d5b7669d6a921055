// The command table of the machine interface, and the option scanner that its commands share.
//
// A front end types "-" and a name from "mi_cmds.def". A row either has a handler, which receives
// the split arguments, or names the console command that carries it out, which receives the text
// after the thread and frame options unchanged.

#pragma once

#include <span>
#include <string>
#include <string_view>

/// A handler: the command name without its "-", and the arguments.
using mi_cmd_argv_ftype = void(std::string_view command, std::span<const std::string> argv);

struct mi_cmd {
  const char *name;
  const char *cli_command;  ///< Null for a row with a handler.
  bool cli_args_p;          ///< The arguments follow the console command.
  mi_cmd_argv_ftype *argv_func;
};

/// The row of that name, or null.
const mi_cmd *mi_lookup(std::string_view name);

/// Builds the table that `mi_lookup` searches.
void _initialize_mi_cmds();

/// One option of a command: its text after a single "-", what `mi_getopt` answers for it, and
/// whether the next argument is its value.
struct mi_opt {
  const char *name;
  int index;
  bool arg_p;
};

/// Answers the index of the option at `optind` and moves past it, setting `optarg` to its value
/// or null; -1 at the end of the options, which "--" or an argument without "-" marks.
int mi_getopt(std::string_view prefix, std::span<const std::string> argv,
              std::span<const mi_opt> options, int &optind, const std::string *&optarg);

/// Whether no arguments are given; an option is an error.
bool mi_valid_noargs(std::string_view prefix, std::span<const std::string> argv);

// The handlers.
mi_cmd_argv_ftype mi_cmd_break_commands, mi_cmd_break_insert, mi_cmd_break_watch;
mi_cmd_argv_ftype mi_cmd_disassemble, mi_cmd_data_evaluate_expression,
    mi_cmd_data_list_changed_registers, mi_cmd_data_list_register_names,
    mi_cmd_data_list_register_values, mi_cmd_data_read_memory, mi_cmd_data_write_memory,
    mi_cmd_data_write_register_values;
mi_cmd_argv_ftype mi_cmd_enable_timings, mi_cmd_enable_pretty_printing;
mi_cmd_argv_ftype mi_cmd_env_cd, mi_cmd_env_dir, mi_cmd_env_path, mi_cmd_env_pwd;
mi_cmd_argv_ftype mi_cmd_exec_continue, mi_cmd_exec_finish, mi_cmd_exec_jump, mi_cmd_exec_interrupt,
    mi_cmd_exec_next, mi_cmd_exec_next_instruction, mi_cmd_exec_return, mi_cmd_exec_step,
    mi_cmd_exec_step_instruction;
mi_cmd_argv_ftype mi_cmd_file_list_exec_source_file, mi_cmd_file_list_exec_source_files;
mi_cmd_argv_ftype mi_cmd_zox_exit, mi_cmd_interpreter_exec, mi_cmd_list_features,
    mi_cmd_list_target_features, mi_cmd_list_thread_groups;
mi_cmd_argv_ftype mi_cmd_inferior_tty_set, mi_cmd_inferior_tty_show;
mi_cmd_argv_ftype mi_cmd_stack_info_depth, mi_cmd_stack_info_frame, mi_cmd_stack_list_args,
    mi_cmd_stack_list_frames, mi_cmd_stack_list_locals, mi_cmd_stack_list_variables,
    mi_cmd_stack_select_frame;
mi_cmd_argv_ftype mi_cmd_symbol_list_lines;
mi_cmd_argv_ftype mi_cmd_target_detach, mi_cmd_target_file_delete, mi_cmd_target_file_get,
    mi_cmd_target_file_put;
mi_cmd_argv_ftype mi_cmd_thread_info, mi_cmd_thread_list_ids, mi_cmd_thread_select;
mi_cmd_argv_ftype mi_cmd_var_assign, mi_cmd_var_create, mi_cmd_var_delete,
    mi_cmd_var_evaluate_expression, mi_cmd_var_info_path_expression, mi_cmd_var_info_expression,
    mi_cmd_var_info_num_children, mi_cmd_var_info_type, mi_cmd_var_list_children,
    mi_cmd_var_set_format, mi_cmd_var_set_frozen, mi_cmd_var_set_update_range,
    mi_cmd_var_set_visualizer, mi_cmd_var_show_attributes, mi_cmd_var_show_format,
    mi_cmd_var_update;
