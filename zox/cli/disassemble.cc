// The "disassemble" command: the instructions of a function or of a range of memory.

#include "pallum/char_class.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/options.h"
#include "zox/cli/completion.h"
#include "zox/cli/registration.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/value/printing.h"
#include "zox/value/value.h"

namespace {

/// The flags that the modifiers after a '/' ask for; consumes them and the blanks after.
int consume_modifiers(std::string_view &args) {
  if (!args.starts_with('/')) return 0;
  args.remove_prefix(1);
  if (args.empty() || is_space(args.front())) error(_("Missing modifier."));
  int flags = 0;
  for (; !args.empty() && !is_space(args.front()); args.remove_prefix(1)) {
    switch (args.front()) {
    case 'm': flags |= zox_disassembly_source; break;
    case 'r': flags |= zox_disassembly_raw_bytes; break;
    default: error(_("Invalid disassembly modifier."));
    }
  }
  args = skip_blanks(args);
  return flags;
}

void print_disassembly(zoxarch *arch, const char *name, CORE_ADDR low, CORE_ADDR high, int flags) {
  printf_filtered("Dump of assembler code ");
  if (name) {
    printf_filtered("for function %s:\n", name);
  } else {
    printf_filtered("from %s to %s:\n", paddress(arch, low), paddress(arch, high));
  }
  zox_disassembly(arch, uiout, flags, -1, low, high);
  printf_filtered("End of assembler dump.\n");
  zox_flush(zox_stdout);
}

/// The function around `pc`, with `complaint` when there is none.
partial_function function_around(CORE_ADDR pc, const char *complaint) {
  partial_function found;
  if (!find_pc_partial_function(pc, &found)) error("%s", complaint);
  return found;
}

void disassemble_command(std::string_view args, bool) {
  zoxarch *arch = get_current_arch();
  int flags = consume_modifiers(args);

  if (args.empty()) {
    frame_info *frame = get_selected_frame(_("No frame selected."));
    arch = get_frame_arch(frame);
    const partial_function function = function_around(
        get_frame_pc(frame), _("No function contains program counter for selected frame."));
    print_disassembly(arch, function.name, function.start, function.end,
                      flags | zox_disassembly_no_function_name);
    return;
  }

  const std::string text(args);
  const char *rest = text.c_str();
  const CORE_ADDR low = value_as_address(parse_to_comma_and_eval(rest));
  std::string_view after(rest);
  if (after.starts_with(',')) after.remove_prefix(1);
  after = skip_blanks(after);
  if (after.empty()) {
    const partial_function function =
        function_around(low, _("No function contains specified address."));
    print_disassembly(arch, function.name, function.start, function.end,
                      flags | zox_disassembly_no_function_name);
    return;
  }
  print_disassembly(arch, nullptr, low, parse_and_eval_address(after), flags);
}

}  // namespace

void register_disassemble_command() {
  cmd_element *c =
      add_com("disassemble", class_data, disassemble_command,
              _("Disassemble a specified section of memory.\n"
                "Default is the function surrounding the pc of the selected frame.\n"
                "With a /m modifier, source lines are included (if available).\n"
                "With a /r modifier, raw instructions in hex are included.\n"
                "With a single argument, the function surrounding that address is dumped.\n"
                "Two arguments (separated by a comma) are taken as a range of memory to dump."));
  set_cmd_completer(c, location_completer);
  if (xdb_commands) add_com_alias("va", "disassemble", class_xdb_compat, alias_kind::listed);
}
