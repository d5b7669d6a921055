// Automatic displays: expressions shown again at every stop, while their block is in scope.

#include <list>

#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/observers.h"
#include "zox/base/scanning.h"
#include "zox/cli/commands.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/language.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/run/solib.h"
#include "zox/symtab/block.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symtab.h"
#include "zox/target/target.h"
#include "zox/value/printing.h"
#include "zox/value/value.h"

namespace {

struct display {
  std::string exp_string;
  expression_up exp;
  int number;
  format_data format;
  const block *scope = nullptr;
  bool enabled = true;
};

/// Newest first.
std::list<display> display_chain;
int display_number = 0;
int current_display_number = -1;

void parse_display(display &shown) {
  innermost_block = nullptr;
  shown.exp = parse_expression(shown.exp_string);
  shown.scope = innermost_block;
}

bool in_scope(const display &shown) {
  if (!shown.scope) return true;
  CORE_ADDR pc;
  const block *selected = get_selected_block(&pc);
  return selected && contained_in(selected, shown.scope);
}

void do_one_display(display &shown) {
  if (!shown.enabled) return;
  if (shown.exp && shown.exp->arch != get_current_arch()) {
    shown.exp.reset();
    shown.scope = nullptr;
  }
  if (!shown.exp) {
    exception_record failure = catch_exception(nullptr, [&] { parse_display(shown); });
    if (failure) {
      shown.enabled = false;
      warning(_("Unable to display \"%s\": %s"), shown.exp_string.c_str(), failure.what());
      return;
    }
  }
  if (!in_scope(shown)) return;

  current_display_number = shown.number;
  annotate_display_begin();
  printf_filtered("%d", shown.number);
  annotate_display_number_end();
  printf_filtered(": ");
  const format_data &format = shown.format;
  if (format.size) {
    annotate_display_format();
    printf_filtered("x/");
    if (format.count != 1) printf_filtered("%d", format.count);
    printf_filtered("%c", format.format);
    if (format.format != 'i' && format.format != 's') printf_filtered("%c", format.size);
    printf_filtered(" ");
    annotate_display_expression();
    puts_filtered(shown.exp_string);
    annotate_display_expression_end();
    if (format.count != 1 || format.format == 'i')
      printf_filtered("\n");
    else
      printf_filtered("  ");
    CORE_ADDR address = value_as_address(evaluate_expression(*shown.exp));
    if (format.format == 'i') address = zoxarch_addr_bits_remove(shown.exp->arch, address);
    annotate_display_value();
    do_examine(format, shown.exp->arch, address);
  } else {
    annotate_display_format();
    if (format.format) printf_filtered("/%c ", format.format);
    annotate_display_expression();
    puts_filtered(shown.exp_string);
    annotate_display_expression_end();
    printf_filtered(" = ");
    annotate_display_expression();
    value_print_options options = get_formatted_print_options(format.format);
    options.raw = format.raw;
    print_formatted(evaluate_expression(*shown.exp), 0, options, zox_stdout);
    printf_filtered("\n");
  }
  annotate_display_end();
  zox_flush(zox_stdout);
  current_display_number = -1;
}

void display_command(std::string_view args, bool from_tty) {
  dont_repeat();
  if (args.empty()) {
    do_displays();
    return;
  }
  format_data format{.count = 0, .format = 0, .size = 0, .raw = false};
  std::string_view text = args;
  if (args.starts_with('/')) {
    std::string copy(args.substr(1));
    const char *at = copy.c_str();
    format = decode_format(at, 0, 0);
    if (format.size && !format.format) format.format = 'x';
    if (format.format == 'i' || format.format == 's') format.size = 'b';
    text = args.substr(1 + (at - copy.c_str()));
  }
  display made{.exp_string = std::string(text), .number = display_number + 1, .format = format};
  parse_display(made);
  ++display_number;
  display_chain.push_front(std::move(made));
  if (from_tty && target_has_execution()) do_one_display(display_chain.front());
}

/// Calls `visit` with each number of a list; "1x" is refused.
template <typename Visit>
void for_each_number(std::string_view args, Visit visit) {
  while (!args.empty()) {
    size_t end = 0;
    while (end < args.size() && args[end] >= '0' && args[end] <= '9') ++end;
    if (end == 0 || (end < args.size() && args[end] != ' ' && args[end] != '\t'))
      error(_("Arguments must be display numbers."));
    visit(leading_int(args.substr(0, end)));
    args = args.substr(end);
    while (!args.empty() && (args.front() == ' ' || args.front() == '\t')) args.remove_prefix(1);
  }
}

void undisplay_command(std::string_view args, bool) {
  dont_repeat();
  if (args.empty()) {
    if (query(_("Delete all auto-display expressions? "))) clear_displays();
    return;
  }
  for_each_number(args, [](int number) {
    auto found = std::find_if(display_chain.begin(), display_chain.end(),
                              [&](const display &shown) { return shown.number == number; });
    if (found == display_chain.end()) error(_("No display number %d."), number);
    display_chain.erase(found);
  });
}

void enable_or_disable(std::string_view args, bool enable) {
  if (args.empty()) {
    for (display &shown : display_chain) shown.enabled = enable;
    return;
  }
  for_each_number(args, [&](int number) {
    for (display &shown : display_chain)
      if (shown.number == number) {
        shown.enabled = enable;
        return;
      }
    printf_unfiltered(_("No display number %d.\n"), number);
  });
}

void display_info(std::string_view, bool) {
  if (display_chain.empty()) {
    printf_unfiltered(_("There are no auto-display expressions now.\n"));
    return;
  }
  printf_filtered(_("Auto-display expressions now in effect:\nNum Enb Expression\n"));
  for (const display &shown : display_chain) {
    printf_filtered("%d:   %c  ", shown.number, shown.enabled ? 'y' : 'n');
    if (shown.format.size)
      printf_filtered("/%d%c%c ", shown.format.count, shown.format.format, shown.format.size);
    else if (shown.format.format)
      printf_filtered("/%c ", shown.format.format);
    puts_filtered(shown.exp_string);
    if (shown.scope && !in_scope(shown))
      printf_filtered(_(" (cannot be evaluated in the current context)"));
    printf_filtered("\n");
    zox_flush(zox_stdout);
  }
}

}  // namespace

void do_displays() {
  for (display &shown : display_chain) do_one_display(shown);
}

void clear_displays() { display_chain.clear(); }

void disable_display(int number) {
  for (display &shown : display_chain)
    if (shown.number == number) {
      shown.enabled = false;
      return;
    }
  printf_unfiltered(_("No display number %d.\n"), number);
}

void disable_current_display() {
  if (current_display_number >= 0) {
    disable_display(current_display_number);
    fprintf_unfiltered(zox_stderr, _("Disabling display %d to avoid infinite recursion.\n"),
                       current_display_number);
  }
  current_display_number = -1;
}

namespace {

bool block_in_library(const block *scope, const solib *library) {
  if (!scope) return false;
  const objfile *file = lookup_objfile_from_block(scope);
  if (file && file->pspace != library->pspace) return false;
  return solib_contains_address_p(library, scope->start);
}

/// Whether a variable of the expression lives in the library: the operators are walked from the
/// last, each covering its own cells.
bool refers_into_library(const expression &exp, const solib *library) {
  for (int end = exp.nelts(); end > 0;) {
    const operator_shape shape = exp.language->exp_desc->operator_length(exp, end);
    if (shape.length < 1)
      internal_error(__FILE__, __LINE__, _("operator length %d in a display expression"),
                     shape.length);
    const int start = end - shape.length;
    if (exp.op(start) == OP_VAR_VALUE) {
      const symbol *variable = exp.elts[start + 2].sym;
      if (block_in_library(exp.elts[start + 1].blk, library)) return true;
      if (library->objfile && variable && variable->symtab &&
          variable->symtab->objfile == library->objfile)
        return true;
    }
    end = start;
  }
  return false;
}

/// A display whose expression holds what an unloaded library owned is parsed again when shown.
void clear_dangling_display_expressions(solib *library) {
  for (display &shown : display_chain) {
    if (!shown.exp) continue;
    if (block_in_library(shown.scope, library) || refers_into_library(*shown.exp, library)) {
      shown.exp.reset();
      shown.scope = nullptr;
    }
  }
}

}  // namespace

void register_display_commands() {
  observer_attach_solib_unloaded(clear_dangling_display_expressions);
  add_info("display", display_info,
           _("Expressions to display when program stops, with code numbers."));
  add_com("undisplay", class_data, undisplay_command,
          _("Cancel some expressions to be displayed when program stops.\n"
            "Arguments are the code numbers of the expressions to stop displaying.\n"
            "No argument means cancel all automatic-display expressions.\n"
            "\"delete display\" has the same effect as this command.\n"
            "Do \"info display\" to see current list of code numbers."));
  add_com("display", class_data, display_command,
          _("Print value of expression EXP each time the program stops.\n"
            "/FMT may be used before EXP as in the \"print\" command.\n"
            "/FMT \"i\" or \"s\" or including a size-letter is allowed,\n"
            "as in the \"x\" command, and then EXP is used to get the address to examine\n"
            "and examining is done as in the \"x\" command.\n\n"
            "With no argument, display all currently requested auto-display expressions.\n"
            "Use \"undisplay\" to cancel display requests previously made."));
  add_cmd(
      "display", class_data, [](std::string_view args, bool) { enable_or_disable(args, true); },
      _("Enable some expressions to be displayed when program stops.\n"
        "Arguments are the code numbers of the expressions to resume displaying.\n"
        "No argument means enable all automatic-display expressions.\n"
        "Do \"info display\" to see current list of code numbers."),
      enablelist);
  add_cmd(
      "display", class_data, [](std::string_view args, bool) { enable_or_disable(args, false); },
      _("Disable some expressions to be displayed when program stops.\n"
        "Arguments are the code numbers of the expressions to stop displaying.\n"
        "No argument means disable all automatic-display expressions.\n"
        "Do \"info display\" to see current list of code numbers."),
      disablelist);
  add_cmd("display", class_data, undisplay_command,
          _("Cancel some expressions to be displayed when program stops.\n"
            "Arguments are the code numbers of the expressions to stop displaying.\n"
            "No argument means cancel all automatic-display expressions.\n"
            "Do \"info display\" to see current list of code numbers."),
          deletelist);
}
