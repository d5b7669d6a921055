// Walking the stack of the selected thread, and the variables of a frame.

#include <cstdlib>

#include "zox/base/errors.h"
#include "zox/base/hooks.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/frame/register_values.h"
#include "zox/frame/stack.h"
#include "zox/lang/language.h"
#include "zox/mi/mi_cmds.h"
#include "zox/mi/mi_values.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/symtab/block.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/symtab.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"

namespace {

// list_args_or_locals takes these as a plain int, since the enum is private to this file, and
// checks the value for that reason.
enum what_to_list { locals, arguments, all };

/// The next frame outward, after servicing an interrupt, for walks without a bound.
frame_info *step_outward(frame_info *frame) {
  // A deep or damaged stack can make a walk very long, so each step first gives the user a chance
  // to break it off. The result is null past the outermost frame.
  poll_quit();
  if (deprecated_interactive_hook) deprecated_interactive_hook();
  return get_prev_frame(frame);
}

/// The frame `low` levels out from the innermost one, or the error `message`.
frame_info *frame_at_level(int low, const char *message) {
  // With low 2 the walk takes two steps. On a stack of five frames, levels 0 to 4, low 5 steps off
  // the end and raises the error. A low of 0 takes no step.
  frame_info *frame = get_current_frame();
  for (int level = 0; frame && level < low; ++level) frame = step_outward(frame);
  if (!frame) error("%s", message);
  return frame;
}

/// Whether a symbol's address class makes it a variable of the frame.
bool is_frame_variable(const symbol *sym) {
  // The symbols of a block also include names that are no variables, such as types and labels, and
  // the default case drops them.
  switch (sym->aclass) {
  case LOC_STATIC:
  case LOC_REGISTER:
  case LOC_ARG:
  case LOC_REF_ARG:
  case LOC_REGPARM_ADDR:
  case LOC_LOCAL:
  case LOC_COMPUTED: return true;
  default: return false;
  }
}

void list_one_symbol(symbol *sym, const block *scope, mi_print_values mode, frame_info *frame) {
  // Without values the name stands alone in the list; otherwise it shares a tuple with its type or
  // value. The optional keeps that tuple open until the function returns.
  std::optional<tuple_scope> tuple;
  if (mode != PRINT_NO_VALUES) tuple.emplace(uiout);
  ui_out_field_string(uiout, "name",
                      demangle ? symbol_print_name(sym->ginfo) : symbol_linkage_name(sym->ginfo));
  if (mode == PRINT_NO_VALUES) return;

  symbol *shown = sym;
  if (sym->is_argument) {
    // An argument may have another symbol that is better to show. Type and value then come from
    // that one, while the name written above is still that of sym.
    if (symbol *found = frame_argument_shown(sym, scope)) shown = found;
  }
  if (mode == PRINT_SIMPLE_VALUES) {
    mem_file type_text;
    type_print(shown->type, "", &type_text, -1);
    ui_out_field_stream(uiout, "type", type_text);
    // The simple mode gives each type but holds back the values of aggregates such as structs and
    // arrays, which can be large.
    if (!is_aggregate(shown->type)) print_symbol_value_field(shown, frame);
  } else {
    print_symbol_value_field(shown, frame);
  }
}

}  // namespace

void list_args_or_locals(int what, mi_print_values mode, frame_info *frame) {
  const char *name = what == locals ? "locals" : what == arguments ? "args" : "variables";
  // The name above falls back to "variables" for any other number, so this check must come before
  // the list is opened.
  if (what != locals && what != arguments && what != all)
    internal_error(__FILE__, __LINE__, "unexpected what_to_list: %d", what);

  list_scope list(uiout, name);
  // Goes from the innermost block at the frame's position outward. If an inner variable hides an
  // outer one of the same name, both are listed, the inner one first. Without a block the list is
  // empty.
  for (const block *scope = get_frame_block(frame, nullptr); scope; scope = scope->superblock) {
    for (symbol *sym : block_symbols(scope->dict)) {
      if (!is_frame_variable(sym)) continue;
      if ((what == locals && sym->is_argument) || (what == arguments && !sym->is_argument))
        continue;
      list_one_symbol(sym, scope, mode, frame);
    }
    // The outermost block of the function is the last one taken. Beyond it lie the variables of
    // the file and the program, which do not belong to the frame.
    if (scope->function) break;
  }
}

void mi_cmd_stack_info_frame(std::string_view, std::span<const std::string> argv) {
  if (!argv.empty()) error(_("mi_cmd_stack_info_frame: No arguments required"));
  print_frame_info(get_selected_frame(nullptr), 1, LOC_AND_ADDRESS, 0);
}

void mi_cmd_stack_select_frame(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 1) error(_("mi_cmd_stack_select_frame: Usage: FRAME_SPEC"));
  select_frame_command(argv[0].c_str(), 0);
}

void mi_cmd_stack_info_depth(std::string_view, std::span<const std::string> argv) {
  if (argv.size() > 1) error(_("mi_cmd_stack_info_depth: Usage: [MAX_DEPTH]"));
  const int limit = argv.empty() ? -1 : std::atoi(argv[0].c_str());
  int depth = 0;
  // A limit of -1 counts the whole stack. With limit 3, a stack of ten frames gives 3 and one of
  // two frames gives 2.
  for (frame_info *frame = get_current_frame(); frame && (limit == -1 || depth < limit);
       frame = step_outward(frame))
    ++depth;
  ui_out_field_int(uiout, "depth", depth);
}

void mi_cmd_stack_list_frames(std::string_view, std::span<const std::string> argv) {
  if (!argv.empty() && argv.size() != 2)
    error(_("mi_cmd_stack_list_frames: Usage: [FRAME_LOW FRAME_HIGH]"));
  const int low = argv.empty() ? 0 : std::atoi(argv[0].c_str());
  const int high = argv.empty() ? -1 : std::atoi(argv[1].c_str());
  // The starting frame is found before the list is opened, so a stack that is too short gives an
  // error and no empty list.
  frame_info *frame =
      frame_at_level(low, _("mi_cmd_stack_list_frames: Not enough frames in stack."));
  list_scope stack(uiout, "stack");
  // The upper level is included: 1 and 3 print levels 1, 2 and 3. A stack that ends sooner just
  // ends the list, unlike one that does not reach the lower level.
  for (int level = low; frame && (high == -1 || level <= high);
       ++level, frame = step_outward(frame))
    print_frame_info(frame, 1, LOC_AND_ADDRESS, 0);
}

void mi_cmd_stack_list_args(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 1 && argv.size() != 3)
    error(_("mi_cmd_stack_list_args: Usage: PRINT_VALUES [FRAME_LOW FRAME_HIGH]"));
  // The mode is parsed before the stack is walked, so a bad one is reported first.
  const mi_print_values mode = parse_print_values(argv[0]);
  const int low = argv.size() == 3 ? std::atoi(argv[1].c_str()) : 0;
  const int high = argv.size() == 3 ? std::atoi(argv[2].c_str()) : -1;
  frame_info *frame = frame_at_level(low, _("mi_cmd_stack_list_args: Not enough frames in stack."));
  list_scope stack(uiout, "stack-args");
  for (int level = low; frame && (high == -1 || level <= high);
       ++level, frame = step_outward(frame)) {
    tuple_scope tuple(uiout, "frame");
    ui_out_field_int(uiout, "level", level);
    // Each frame tuple holds its level and then its own "args" list. The frame is passed on
    // explicitly, so the selected frame does not change.
    list_args_or_locals(arguments, mode, frame);
  }
}

void mi_cmd_stack_list_locals(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 1) error(_("mi_cmd_stack_list_locals: Usage: PRINT_VALUES"));
  // Unlike the commands that take levels, this one works on the frame the user has selected, which
  // need not be the innermost.
  list_args_or_locals(locals, parse_print_values(argv[0]), get_selected_frame(nullptr));
}

void mi_cmd_stack_list_variables(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 1) error(_("Usage: PRINT_VALUES"));
  list_args_or_locals(all, parse_print_values(argv[0]), get_selected_frame(nullptr));
}
