// The table of trace state variables.

#include "zox/trace/trace_state_variable.h"

#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/base/scanning.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/output/printing.h"
#include "zox/target/target.h"
#include "zox/trace/trace_run.h"
#include "zox/trace/tracepoint.h"
#include "zox/value/convenience.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/value.h"

// Keeps the list of trace state variables and answers "$name" for them in expressions. The
// commands create, find and delete entries by name, while the target is asked for values by
// number. A value the target gives is stored in the entry, where `trace_state_variable_value` can
// fall back on it once no run or frame is active. `initialize_trace_variable_commands` must run
// first, as it installs the hook through which expressions get here.
std::vector<trace_state_variable> tvariables;

namespace {

// Only ever counts up: after making a (1) and b (2) and deleting b, the next variable gets 3.
int next_tsv_number = 1;

}  // namespace

trace_state_variable *create_trace_state_variable(std::string_view name) {
  // Does not look for an existing entry of that name, so callers search first; a second one would
  // be hidden from `find_trace_state_variable`, which stops at the first. The vector may move its
  // elements as it grows, so pointers obtained earlier do not outlive this call.
  tvariables.push_back({.name = std::string(name), .number = next_tsv_number++});
  return &tvariables.back();
}

trace_state_variable *find_trace_state_variable(std::string_view name) {
  for (trace_state_variable &variable : tvariables) {
    if (variable.name == name) return &variable;
  }
  return nullptr;
}

void delete_trace_state_variable(std::string_view name) {
  for (trace_state_variable &variable : tvariables) {
    if (variable.name != name) continue;
    // Deleting a from a, b, c leaves c, b. The test keeps the last element from being moved onto
    // itself, and the return that follows matters because the loop's iterators are no longer good.
    if (&variable != &tvariables.back()) variable = std::move(tvariables.back());
    tvariables.pop_back();
    return;
  }
  warning(_("No trace variable named \"$%.*s\", not deleting"), static_cast<int>(name.size()),
          name.data());
}

void delete_all_trace_state_variables() { tvariables.clear(); }

// The commands.

namespace {

bool trace_running_or_frame_selected();

void trace_variable_command(std::string_view args, bool) {
  if (args.empty()) error_no_arg(_("trace state variable name"));
  expression_up exp = parse_expression(args);
  if (exp->elts.empty()) error(_("No expression?"));
  const exp_opcode top = exp->op(0);
  // Operators come before their operands: "$x = 5" has the assignment at 0, the variable's opcode
  // at 1 and the variable itself at 2, while a plain "$x" has them at 0 and 1. "$x + 1" is refused
  // since its first element is neither opcode.
  const int variable_at = top == BINOP_ASSIGN ? 1 : 0;
  if ((top != OP_INTERNALVAR && top != BINOP_ASSIGN) || exp->op(variable_at) != OP_INTERNALVAR) {
    error(_("Syntax must be $NAME [ = EXPR ]"));
  }
  const char *name = internalvar_name(exp->elts[variable_at + 1].var);
  if (!name) error(_("No name given"));
  if (!*name) error(_("Must supply a non-empty variable name"));
  // Stays 0 without "= EXPR", so a plain "tvariable $x" sets the initial value of an existing
  // variable back to 0.
  LONGEST initial = 0;
  if (top == BINOP_ASSIGN) {
    // The right side starts after the operator and the three elements of the variable. Evaluating
    // from there leaves out the assignment itself.
    int pos = 4;
    initial = value_as_long(evaluate_subexp(nullptr, *exp, pos, EVAL_NO_SIDE_EFFECTS));
  }
  if (trace_state_variable *existing = find_trace_state_variable(name)) {
    // Only the initial value changes; the number and the last value obtained stay.
    existing->initial_value = initial;
    printf_filtered(_("Trace state variable $%s now has initial value %s.\n"),
                    existing->name.c_str(), plongest(initial));
    return;
  }
  trace_state_variable *created = create_trace_state_variable(name);
  created->initial_value = initial;
  printf_filtered(_("Trace state variable $%s created, with initial value %s.\n"),
                  created->name.c_str(), plongest(initial));
}

void delete_trace_variable_command(std::string_view args, bool) {
  dont_repeat();
  if (args.empty()) {
    if (query(_("Delete all trace state variables? "))) delete_all_trace_state_variables();
    return;
  }
  for (const std::string &word : zox_buildargv(args)) {
    if (word.starts_with('$')) {
      delete_trace_state_variable(std::string_view(word).substr(1));
    } else {
      // One bad word does not stop the rest: "$a b $c" deletes a and c.
      warning(_("Name \"%s\" not prefixed with '$', ignoring"), word.c_str());
    }
  }
}

void tvariables_info(std::string_view, bool) {
  if (tvariables.empty()) {
    printf_filtered(_("No trace state variables.\n"));
    return;
  }
  for (trace_state_variable &variable : tvariables) {
    // A target that gives no answer clears the flag, so a value known from before is not listed as
    // current.
    variable.value_known =
        current_target.to_get_trace_state_variable_value(variable.number, &variable.value);
  }
  printf_filtered(_("Name\t\t  Initial\tCurrent\n"));
  for (const trace_state_variable &variable : tvariables) {
    printf_filtered("$%s", variable.name.c_str());
    // "$", the name and the padding fill 18 columns, which is where the heading's two tabs and two
    // spaces put "Initial". The next field takes 12 and two spaces follow, so the current value
    // starts at column 32, under "Current".
    print_spaces_filtered(17 - static_cast<int>(variable.name.size()), zox_stdout);
    const std::string initial = plongest(variable.initial_value);
    printf_filtered("%s ", initial.c_str());
    print_spaces_filtered(11 - static_cast<int>(initial.size()), zox_stdout);
    if (variable.value_known) {
      // "<unknown>" means that a run or a frame could hold a value but the target gave none;
      // "<undefined>" means that there is neither.
      printf_filtered("  %s", plongest(variable.value));
    } else if (trace_running_or_frame_selected()) {
      printf_filtered(_("  <unknown>"));
    } else {
      printf_filtered(_("  <undefined>"));
    }
    printf_filtered("\n");
  }
}

// Either is enough: a frame can still be selected when no run is in progress.
bool trace_running_or_frame_selected() { return trace_running_p() || traceframe_number != -1; }

/// "$name" of a trace state variable: what the target holds while a run is on or a frame is
/// selected (void when it does not say), else the last value obtained, else the initial value.
value *trace_state_variable_value(zoxarch *arch, std::string_view name) {
  trace_state_variable *variable = find_trace_state_variable(name);
  // Null means that the name is no trace state variable, which differs from the void value given
  // below for one whose value cannot be had.
  if (!variable) return nullptr;
  type *long_long = builtin_type(arch)->bt_long_long;
  LONGEST answer = 0;
  if (current_target.to_get_trace_state_variable_value(variable->number, &answer)) {
    variable->value_known = 1;
    variable->value = answer;
    return value_from_longest(long_long, answer);
  }
  // The stored value may belong to another moment or frame, so it is not offered here.
  if (trace_running_or_frame_selected()) return allocate_value(builtin_type(arch)->bt_void);
  return value_from_longest(long_long,
                            variable->value_known ? variable->value : variable->initial_value);
}

}  // namespace

void initialize_trace_variable_commands() {
  internalvar_value_hook = trace_state_variable_value;
  cmd_element *command = add_com("tvariable", class_tracepoints, trace_variable_command,
                                 _("Define a trace state variable.\n"
                                   "Argument is a $-prefixed name, optionally followed\n"
                                   "by '=' and an expression that sets the initial value\n"
                                   "at the start of tracing."));
  command->completer = expression_completer;
  add_cmd("tvariable", class_tracepoints, delete_trace_variable_command,
          _("Delete one or more trace state variables.\n"
            "Arguments are the names of the variables to delete.\n"
            "If no arguments are supplied, delete all variables."),
          deletelist);
  add_info("tvariables", tvariables_info, _("Status of trace state variables and their values.\n"));
}
