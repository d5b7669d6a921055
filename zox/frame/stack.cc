// The stack commands and the printing of frames: "backtrace", "frame", "up", "down",
// "info frame", "info locals", "info args", "return".

#include "zox/frame/stack.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "zox/arch/regcache.h"
#include "zox/arch/reggroups.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/hooks.h"
#include "zox/base/number_text.h"
#include "zox/base/options.h"
#include "zox/base/scanning.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/frame/frame.h"
#include "zox/frame/frame_internal.h"
#include "zox/frame/function_of_pc.h"
#include "zox/frame/register_values.h"
#include "zox/frame/special_frames.h"
#include "zox/lang/language.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/symtab/block.h"
#include "zox/symtab/cp_names.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/linespec.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/source.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

// Selects frames and prints them. The commands find a frame by level, address or distance, select
// it, and print through print_stack_frame, which calls print_frame_info and then moves the current
// source position there. print_frame_info labels special frames itself and gives ordinary ones to
// print_location_line, which takes the name from find_frame_funname and the arguments from
// print_frame_args. The selected frame and the output object uiout are shared by nearly all of
// this, along with two settings declared here. return_command goes further: it pops frames and
// stores a return value in the registers.
const char *const print_frame_arguments_choices[] = {"all", "scalars", "none"};
// Compared by content in print_frame_args: "none" prints dots without reading values, and
// "scalars" turns on the summary form.
const char *print_frame_arguments = "scalars";
// With auto, an instruction is shown only where there is no source line; with on, the code of a
// source line is listed as well.
auto_boolean disassemble_next_line = auto_boolean_off;

/// Whether the location line must show the pc: not at the start of a line.
bool frame_show_address(frame_info *frame, const symtab_and_line &sal) {
  if (sal.symtab == nullptr) return true;
  // A line without addresses stands for the call site of an inlined function. The pc is then
  // inside the inlined body, so showing it beside the call line would mislead. The assertions
  // check that such a callee exists, either hidden at the innermost frame or shown as the next
  // frame in.
  if (sal.line != 0 && sal.pc == 0 && sal.end == 0) {
    if (get_next_frame(frame) == nullptr)
      zox_assert(inline_skipped_frames(inferior_ptid) > 0);
    else
      zox_assert(get_frame_type(get_next_frame(frame)) == INLINE_FRAME);
    return false;
  }
  // For a line whose code starts at 0x500, a pc of 0x500 needs no address, while 0x504 is in the
  // middle of the line and does.
  return get_frame_pc(frame) != sal.pc;
}

bool is_argument_class(const symbol *sym) { return sym->is_argument; }

/// Prints the value of a variable in a frame, or why it cannot be read.
void print_symbol_value(symbol *sym, frame_info *frame, ui_file *stream,
                        const value_print_options &options) {
  // The error is printed in place of the value, so one unreadable variable does not end the list
  // it is part of.
  try {
    value *val = read_var_value(sym, frame);
    if (val == nullptr) {
      fprintf_filtered(stream, "???");
      return;
    }
    common_val_print(val, stream, 2, options, current_language);
  } catch (const zox_error &e) {
    fprintf_filtered(stream, "<error reading variable %s (%s)>", symbol_print_name(sym), e.what());
  }
}

// A C++ function's name without its parameter list; the name whole when it
// does not parse as a function.
std::string cplus_function_name(const std::string &name) {
  std::optional<std::string> bare = cp_remove_params(name);
  return bare ? *bare : name;
}

}  // namespace

// One argument can have two symbols, one for how it was passed and one for where it lives in the
// body. A lookup by name finds the symbol the body sees, and that is preferred. If the name leads
// to a different argument, as with two parameters of the same name, sym is kept so that each shows
// its own value. The result is null when the lookup finds nothing.
symbol *frame_argument_shown(symbol *sym, const block *b) {
  symbol *found = lookup_symbol(symbol_linkage_name(sym), b, VAR_DOMAIN, nullptr);
  if (found != nullptr && found->is_argument && found != sym) return sym;
  return found;
}

frame_function_name find_frame_funname(frame_info *frame) {
  frame_function_name result;
  // In a calling frame the pc is a return address, which can lie past the function's end if the
  // call was its last instruction; hence the address within the block.
  CORE_ADDR pc = get_frame_address_in_block(frame);
  if (symbol *function = get_frame_function(frame)) {
    // An inlined function's code sits inside another function, so a minimal symbol found by
    // address would name that other one.
    minimal_symbol *msymbol = function->is_inlined ? nullptr : lookup_minimal_symbol_by_pc(pc);
    // A minimal symbol that starts after the function's block is closer to the pc and wins. With
    // the block at 0x1000 and the pc at 0x1210, a minimal symbol at 0x1200 gives the name, while
    // one at 0x1000 leaves it to the function.
    if (msymbol != nullptr && msymbol_address(msymbol) > function->ginfo.value.block->start) {
      result.name = symbol_print_name(msymbol);
      result.language = msymbol->ginfo.language;
    } else {
      result.name = symbol_print_name(function);
      result.language = function->ginfo.language;
      // The arguments are printed after the name, so a parameter list inside it would appear
      // twice.
      if (result.language == language_cplus) result.name = cplus_function_name(result.name);
    }
  } else if (minimal_symbol *msymbol = lookup_minimal_symbol_by_pc(pc)) {
    result.name = symbol_print_name(msymbol);
    result.language = msymbol->ginfo.language;
  }
  return result;
}

// Prints the arguments that have symbols, then, if num is known, the remaining stack words as
// plain numbers. A num of -1 means that the count is unknown and suppresses the second part.
void print_frame_args(symbol *function, frame_info *frame, int num, ui_file *stream) {
  bool none = std::string_view(print_frame_arguments) == "none";
  value_print_options options = get_user_print_options();
  options.summary = std::string_view(print_frame_arguments) == "scalars";
  options.deref_references = false;
  bool first = true;
  // Stays at -1 until an argument passed on the stack is seen; the unnamed words then start where
  // the architecture says.
  LONGEST highest_offset = -1;
  int args_printed = 0;
  if (function != nullptr) {
    const block *b = function->ginfo.value.block;
    for (symbol *sym : block_symbols(b->dict)) {
      poll_quit();
      if (!is_argument_class(sym)) continue;
      if (sym->aclass == LOC_ARG || sym->aclass == LOC_REF_ARG) {
        LONGEST current_offset = sym->ginfo.value.ivalue;
        int arg_size = check_typedef(sym->type)->length;
        // Sizes are rounded up to 4-byte words. A 6-byte argument at offset 8 takes two words, so
        // the next free offset is 16 and args_printed grows by 2.
        current_offset += (arg_size + 3) / 4 * 4;
        highest_offset = std::max(highest_offset, current_offset);
        args_printed += (arg_size + 3) / 4;
      }
      symbol *shown = sym;
      const char *name = symbol_natural_name(sym);
      // A nameless argument cannot be looked up, so its own symbol is used.
      if (name != nullptr && *name != '\0') {
        symbol *found = frame_argument_shown(sym, b);
        zox_assert(found != NULL);
        // If the body's copy is an ordinary register variable, the incoming argument is shown
        // instead, since a register is often reused later in the function. print_frame_arg_vars
        // does not make this exception.
        if (!(found->aclass == LOC_REGISTER && !found->is_argument)) shown = found;
      }
      if (!first) ui_out_text(uiout, ", ");
      ui_out_wrap_hint(uiout, "    ");
      annotate_arg_begin();
      {
        // The scope closes the tuple before annotate_arg_end, so each argument is one complete
        // record in structured output.
        tuple_scope arg(uiout);
        mem_file name_text;
        fprintf_symbol_filtered(&name_text, symbol_print_name(sym), sym->ginfo.language, 3);
        ui_out_field_stream(uiout, "name", name_text);
        annotate_arg_name_end();
        ui_out_text(uiout, "=");
        mem_file value_text;
        if (none) {
          // The value is never read in this mode, which also avoids errors and delays from target
          // memory.
          fprintf_filtered(&value_text, "...");
        } else {
          annotate_arg_value(shown->type);
          // The name printed is that of sym, but the value comes from the symbol chosen above.
          print_symbol_value(shown, frame, &value_text, options);
        }
        ui_out_field_stream(uiout, "value", value_text);
      }
      annotate_arg_end();
      first = false;
    }
  }
  if (num != -1) {
    CORE_ADDR addr = get_frame_args_address(frame);
    // Without a known argument address there is nowhere to read the unnamed words from.
    if (addr == 0) return;
    LONGEST start = highest_offset == -1 ? LONGEST(zoxarch_frame_args_skip(get_frame_arch(frame)))
                                         : highest_offset;
    // args_printed counts words. With num 3 and one 4-byte argument printed, two more words are
    // read; if more words than num were printed, the loop does not run.
    for (int i = 0; i < num - args_printed; ++i) {
      poll_quit();
      LONGEST word =
          read_memory_integer(addr + start, 4, zoxarch_byte_order(get_frame_arch(frame)));
      if (!first) fprintf_filtered(stream, ", ");
      fprintf_filtered(stream, "%ld", long(word));
      first = false;
      start += 4;
    }
  }
}

namespace {

// Builds one line such as "#1  0x504 in name (args) at file:line". The tuple must be closed before
// the newline, so the newline stands outside its scope.
void print_location_line(frame_info *frame, int print_level, print_what what, int print_args,
                         const symtab_and_line &sal) {
  zoxarch *arch = get_frame_arch(frame);
  frame_function_name function = find_frame_funname(frame);
  CORE_ADDR pc = get_frame_pc(frame);
  annotate_frame_begin(print_level ? frame_relative_level(frame) : 0, arch, pc);
  {
    tuple_scope tuple(uiout, "frame");
    if (print_level) {
      ui_out_text(uiout, "#");
      ui_out_field_fmt_int(uiout, 2, align_left, "level", frame_relative_level(frame));
    }
    // The address needs the user's address setting in any case; even LOC_AND_ADDRESS does not
    // override it.
    if (get_user_print_options().address_print &&
        (frame_show_address(frame, sal) || sal.symtab == nullptr || what == LOC_AND_ADDRESS)) {
      annotate_frame_address();
      ui_out_field_core_addr(uiout, "addr", arch, pc);
      annotate_frame_address_end();
      ui_out_text(uiout, " in ");
    }
    annotate_frame_function_name();
    mem_file name_text;
    fprintf_symbol_filtered(&name_text, function.name.empty() ? "??" : function.name,
                            function.language, 1);
    ui_out_field_stream(uiout, "func", name_text);
    ui_out_wrap_hint(uiout, "   ");
    annotate_frame_args();
    ui_out_text(uiout, " (");
    if (print_args) {
      // Stays -1 if the architecture cannot count arguments, and then only those with symbols are
      // printed.
      int num = -1;
      if (zoxarch_frame_num_args_p(arch)) {
        num = zoxarch_frame_num_args(arch, frame);
        zox_assert(num >= 0);
      }
      // Opened before the arguments, so that their tuples nest in it, and closed before the right
      // parenthesis.
      list_scope args(uiout, "args");
      // An error is reported and the line continues, so the parenthesis and the source position
      // still appear.
      try {
        // The frame's own function: for an inlined frame, the inlined one, not its caller.
        print_frame_args(get_frame_function(frame), frame, num, zox_stdout);
      } catch (const zox_error &e) {
        exception_print(zox_stderr, e);
      }
      poll_quit();
    }
    ui_out_text(uiout, ")");
    if (sal.symtab != nullptr && sal.symtab->filename != nullptr) {
      annotate_frame_source_begin();
      ui_out_wrap_hint(uiout, "   ");
      ui_out_text(uiout, " at ");
      annotate_frame_source_file();
      ui_out_field_string(uiout, "file", sal.symtab->filename);
      // The full path goes only to machine-readable output; people see the file name as recorded
      // in the symbol table.
      if (ui_out_is_mi_like_p(uiout)) {
        if (const char *full = symtab_to_fullname(sal.symtab))
          ui_out_field_string(uiout, "fullname", full);
      }
      annotate_frame_source_file_end();
      ui_out_text(uiout, ":");
      annotate_frame_source_line();
      ui_out_field_int(uiout, "line", sal.line);
      annotate_frame_source_end();
    }
  }
  ui_out_text(uiout, "\n");
}

/// The instructions the program runs next; an error is reported, a quit ends the listing.
void do_disassemble(zoxarch *arch, CORE_ADDR low, CORE_ADDR high, int how_many) {
  try {
    zox_disassembly(arch, uiout, zox_disassembly_raw_bytes, how_many, low, high);
  } catch (const zox_error &e) {
    exception_print(zox_stderr, e);
  } catch (const zox_quit &) {
  }
}

}  // namespace

// Prints a location line, a source line or both, as `what` asks. The default breakpoint position
// is updated here too, so printing a frame has an effect beyond output.
void print_frame_info(frame_info *frame, int print_level, print_what what, int print_args) {
  zoxarch *arch = get_frame_arch(frame);
  frame_type type = get_frame_type(frame);
  // These frames have no source of their own to show, so they get a fixed label and return early.
  // The default breakpoint is left as it was.
  if (type == DUMMY_FRAME || type == SIGTRAMP_FRAME || type == ARCH_FRAME) {
    CORE_ADDR pc = get_frame_pc(frame);
    tuple_scope tuple(uiout, "frame");
    annotate_frame_begin(print_level ? frame_relative_level(frame) : 0, arch, pc);
    if (print_level) {
      ui_out_text(uiout, "#");
      ui_out_field_fmt_int(uiout, 2, align_left, "level", frame_relative_level(frame));
    }
    // Only machine-readable output carries the pc here.
    if (ui_out_is_mi_like_p(uiout)) {
      annotate_frame_address();
      ui_out_field_core_addr(uiout, "addr", arch, pc);
      annotate_frame_address_end();
    }
    if (type == DUMMY_FRAME) {
      annotate_function_call();
      ui_out_field_string(uiout, "func", "<function called from zox>");
    } else if (type == SIGTRAMP_FRAME) {
      annotate_signal_handler_caller();
      ui_out_field_string(uiout, "func", "<signal handler called>");
    } else {
      ui_out_field_string(uiout, "func", "<cross-architecture call>");
    }
    ui_out_text(uiout, "\n");
    annotate_frame_end();
    return;
  }
  symtab_and_line sal = find_frame_sal(frame);
  bool location = what == LOCATION || what == SRC_AND_LOC || what == LOC_AND_ADDRESS;
  // Without source there would be nothing to print for SRC_LINE, so the location is shown even
  // when it was not requested.
  if (location || sal.symtab == nullptr)
    print_location_line(frame, print_level, what, print_args, sal);
  bool source = what == SRC_LINE || what == SRC_AND_LOC;
  // The limit of one instruction, from a range one byte long, gives just the instruction at the
  // pc. Both auto and on lead here.
  if (source && sal.symtab == nullptr && disassemble_next_line != auto_boolean_off)
    do_disassemble(arch, get_frame_pc(frame), get_frame_pc(frame) + 1, 1);
  if (source && sal.symtab != nullptr) {
    // Only SRC_LINE needs the address in front of the source text; the other kinds have already
    // had a location line with their own address rule.
    bool mid_statement = what == SRC_LINE && frame_show_address(frame, sal);
    // With annotations on, a front end that has been told the position shows the source itself.
    // The text is printed here only if annotation is off or the line could not be identified.
    if (annotation_level == 0 ||
        !identify_source_line(sal.symtab, sal.line, mid_statement, get_frame_pc(frame))) {
      if (deprecated_print_frame_info_listing_hook != nullptr) {
        deprecated_print_frame_info_listing_hook(sal.symtab, sal.line, sal.line + 1, 0);
      } else {
        if (get_user_print_options().address_print && mid_statement) {
          ui_out_field_core_addr(uiout, "addr", arch, get_frame_pc(frame));
          ui_out_text(uiout, "\t");
        }
        print_source_lines(sal.symtab, sal.line, sal.line + 1, false);
      }
    }
  }
  // Here auto is not enough: the source was printed, and only on adds its instructions. The whole
  // range of the line is listed, without a limit on the count.
  if (source && sal.symtab != nullptr && disassemble_next_line == auto_boolean_on)
    do_disassemble(arch, sal.pc, sal.end, -1);
  // Makes this position the default for breakpoints. LOCATION is left out, so a backtrace, which
  // prints every frame that way, does not move the default.
  if (what != LOCATION)
    set_default_breakpoint(true, sal.pspace, get_frame_pc(frame), sal.symtab, sal.line);
  annotate_frame_end();
  zox_stdout->flush();
}

// Without a symbol table the current position is left unchanged.
void set_current_sal_from_frame(frame_info *frame, int center) {
  symtab_and_line sal = find_frame_sal(frame);
  if (sal.symtab == nullptr) return;
  if (center) sal.line = std::max(sal.line - get_lines_to_list() / 2, 1);
  set_current_source_symtab_and_line(sal);
}

void print_stack_frame(frame_info *frame, int print_level, print_what what) {
  // Machine-readable output has one fixed form. As this replaces `what`, the centring test below
  // is false there too.
  if (ui_out_is_mi_like_p(uiout)) what = LOC_AND_ADDRESS;
  // Errors are caught so that the current source position is still set when printing fails
  // halfway.
  catch_errors([&] { print_frame_info(frame, print_level, what, 1); }, "", CATCH_MASK_ERROR);
  set_current_sal_from_frame(frame, what == SRC_LINE || what == SRC_AND_LOC);
}

// Naming a frame by level or address.

namespace {

// `selected` is true only when no frame was named. frame_info_command then shows the level.
struct frame_spec {
  frame_info *frame;
  bool selected;
};

// Accepts nothing (the selected frame), one word (a level or a stack address) or two words (stack
// address and pc). Words are split at blanks and tabs, so an expression must not contain any.
// `message` is the error used when there is no selected frame.
frame_spec parse_frame_specification(const char *args, const char *message) {
  std::vector<std::string> words;
  if (args != nullptr) {
    std::string_view rest = args;
    while (true) {
      size_t start = rest.find_first_not_of(" \t");
      if (start == std::string_view::npos) break;
      rest.remove_prefix(start);
      size_t end = rest.find_first_of(" \t");
      // When no blank follows, end is npos and substr takes all that is left.
      words.emplace_back(rest.substr(0, end));
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end);
    }
  }
  if (words.empty()) return {get_selected_frame(message), true};
  if (words.size() > 4) error(_("Too many args in frame specification"));
  std::vector<CORE_ADDR> addrs;
  // All words are evaluated before a frame pointer is fetched from the current frame. An
  // expression can call a function in the program, and dummy_frame_pop then drops the frame cache.
  for (const std::string &word : words) addrs.push_back(parse_and_eval_address(word));
  if (words.size() == 1) {
    int level = int(addrs[0]);
    // The number is tried as a level first. find_relative_frame leaves in level the steps it could
    // not take: 2 on a stack of five frames leaves 0 and is accepted, while a large number leaves
    // a remainder and is treated as an address.
    frame_info *frame = find_relative_frame(get_current_frame(), &level);
    if (level == 0) return {frame, false};
    frame_id id = frame_id_build_wild(addrs[0]);
    for (frame_info *fid = get_current_frame(); fid != nullptr; fid = get_prev_frame(fid)) {
      if (!frame_id_eq(id, get_frame_id(fid))) continue;
      // Neighbouring frames can match the same address. The search goes on to the outermost of
      // such a run.
      while (true) {
        frame_info *prev = get_prev_frame(fid);
        if (prev == nullptr || !frame_id_eq(id, get_frame_id(prev))) break;
        fid = prev;
      }
      return {fid, false};
    }
    // No frame on the stack matches, so one is made up at that address with a pc of 0.
    return {create_new_frame(addrs[0], 0), false};
  }
  if (words.size() == 2) return {create_new_frame(addrs[0], addrs[1]), false};
  error(_("Too many args in frame specification"));
}

void frame_command(std::string_view args, bool from_tty) {
  // Selection comes first, since the print below takes whatever frame is selected.
  select_frame_command(args.empty() ? nullptr : args.data(), from_tty);
  print_stack_frame(get_selected_frame(nullptr), 1, SRC_AND_LOC);
}

void up_silently(std::string_view args) {
  int count = 1;
  // Evaluated before the selected frame is fetched, as the expression may run code in the program
  // and replace the frames.
  if (!args.empty()) count = int(parse_and_eval_long(args));
  frame_info *frame = get_selected_frame(_("No stack."));
  frame = find_relative_frame(frame, &count);
  // count now holds the steps that could not be taken. A plain "up" at the outermost frame is an
  // error, but "up 100" with three frames above moves by three and stays silent.
  if (count != 0 && args.empty()) error(_("Initial frame selected; you cannot go up."));
  select_frame(frame);
}

void down_silently(std::string_view args) {
  int count = -1;
  // Going down is a negative distance: "down 2" gives -2, and "down -2" moves up. As in
  // up_silently, an explicit count that is too large stops at the last frame without an error.
  if (!args.empty()) count = -int(parse_and_eval_long(args));
  frame_info *frame = get_selected_frame(_("No stack."));
  frame = find_relative_frame(frame, &count);
  if (count != 0 && args.empty())
    error(_("Bottom (innermost) frame selected; you cannot go down."));
  select_frame(frame);
}

// Prints from the innermost block outward, so a variable in a nested block appears before one it
// hides, and both are listed.
void print_frame_local_vars(frame_info *frame, int num_tabs, ui_file *stream) {
  const block *b = get_frame_block(frame, nullptr);
  if (b == nullptr) {
    fprintf_filtered(stream, _("No symbol table info available.\n"));
    return;
  }
  bool printed = false;
  value_print_options options = get_user_print_options();
  for (; b != nullptr; b = b->superblock) {
    for (symbol *sym : block_symbols(b->dict)) {
      if (sym->is_argument) continue;
      // Other storage classes, such as type names, have no value in the frame and are passed over.
      if (sym->aclass != LOC_LOCAL && sym->aclass != LOC_REGISTER && sym->aclass != LOC_STATIC &&
          sym->aclass != LOC_COMPUTED)
        continue;
      // Each tab is 8 columns: "backtrace full" passes 1, "info locals" passes 0.
      fprintf_filtered(stream, "%*s%s = ", 2 * 4 * num_tabs, "", symbol_print_name(sym));
      print_symbol_value(sym, frame, stream, options);
      fprintf_filtered(stream, "\n");
      printed = true;
    }
    // Tested after the block's symbols are printed, so the function's outermost block is included
    // and nothing beyond it. Inlined functions' blocks also name a function, so the walk stops at
    // their edge as well.
    if (b->function != nullptr) break;
  }
  if (!printed) fprintf_filtered(stream, _("No locals.\n"));
}

// Unlike print_frame_args, this always prints the user's normal format, one argument per line,
// whatever print_frame_arguments says.
void print_frame_arg_vars(frame_info *frame, ui_file *stream) {
  symbol *function = get_frame_function(frame);
  if (function == nullptr) {
    fprintf_filtered(stream, _("No symbol table info available.\n"));
    return;
  }
  const block *b = function->ginfo.value.block;
  bool printed = false;
  value_print_options options = get_user_print_options();
  for (symbol *sym : block_symbols(b->dict)) {
    if (!sym->is_argument) continue;
    symbol *shown = frame_argument_shown(sym, b);
    // The lookup may find nothing, for instance for a nameless argument; the argument's own symbol
    // then serves.
    if (shown == nullptr) shown = sym;
    fprintf_filtered(stream, "%s = ", symbol_print_name(sym));
    print_symbol_value(shown, frame, stream, options);
    fprintf_filtered(stream, "\n");
    printed = true;
  }
  if (!printed) fprintf_filtered(stream, _("No arguments.\n"));
}

// A null count_exp means all frames, a positive count the innermost ones and a negative count the
// outermost ones.
void backtrace_command_1(const char *count_exp, bool show_locals, bool from_tty) {
  if (!target_has_stack()) error(_("No stack."));
  frame_info *trailing = get_current_frame();
  // With -1, the test `count--` stays nonzero for as long as there are frames.
  int count = -1;
  if (count_exp != nullptr) {
    count = int(parse_and_eval_long(count_exp));
    if (count < 0) {
      frame_info *current = trailing;
      int lead = -count;
      // Two pointers are kept a fixed distance apart. For -3 on ten frames, current first moves to
      // frame 3; both then advance until current runs out, leaving trailing at frame 7, so 7, 8
      // and 9 are printed. If the stack is shorter than the count, trailing stays at the innermost
      // frame and everything is printed.
      while (current != nullptr && lead-- > 0) {
        poll_quit();
        current = get_prev_frame(current);
      }
      while (current != nullptr) {
        poll_quit();
        trailing = get_prev_frame(trailing);
        current = get_prev_frame(current);
      }
      count = -1;
    }
  }
  // A first pass looks up the symbol tables of the same frames, so that messages about reading
  // symbols come before the trace and not between its lines.
  if (info_verbose) {
    int left = count;
    for (frame_info *fi = trailing; fi != nullptr && left--; fi = get_prev_frame(fi)) {
      poll_quit();
      find_pc_symtab(get_frame_address_in_block(fi));
    }
  }
  frame_info *fi = trailing;
  frame_info *last = nullptr;
  // The null test comes first, so count is not used up when the stack ends. Afterwards fi is null
  // if the stack ran out, or else the first frame not printed.
  for (; fi != nullptr && count--; fi = get_prev_frame(fi)) {
    poll_quit();
    print_frame_info(fi, 1, LOCATION, 1);
    if (show_locals) print_frame_local_vars(fi, 1, zox_stdout);
    last = fi;
  }
  if (fi != nullptr && from_tty) printf_filtered(_("(More stack frames follow...)\n"));
  // The walk ran out of frames, so the last one printed knows why. Reasons up to and including
  // FRAME_UNWIND_FIRST_ERROR are not mentioned.
  if (fi == nullptr && last != nullptr) {
    unwind_stop_reason reason = get_frame_unwind_stop_reason(last);
    if (reason > FRAME_UNWIND_FIRST_ERROR)
      printf_filtered(_("Backtrace stopped: %s\n"), frame_stop_reason_string(reason));
  }
}

// Separates the word "full" from the count, wherever it stands. "3 full" and "full 3" both give
// the count "3 ".
void backtrace_command(std::string_view args, bool from_tty) {
  // Declared out here because count_exp points into it until the trace is done.
  std::string count;
  const char *count_exp = nullptr;
  bool full = false;
  if (!args.empty()) {
    std::vector<std::string> words = zox_buildargv(args);
    for (std::string &word : words)
      for (char &c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int full_index = -1;
    for (size_t i = 0; i < words.size(); ++i)
      if (subset_compare(words[i], "full")) {
        full_index = int(i);
        break;
      }
    if (full_index >= 0) {
      full = true;
      for (size_t i = 0; i < words.size(); ++i)
        if (int(i) != full_index) count += words[i] + " ";
      // With "full" alone the count stays empty and count_exp null, which asks for all frames.
      if (!count.empty()) count_exp = count.c_str();
    } else {
      count = std::string(args);
      count_exp = count.c_str();
    }
  }
  // Errors end here after being reported, so a failed backtrace does not stop the command that
  // asked for it.
  catch_errors([&] { backtrace_command_1(count_exp, full, from_tty); }, "", CATCH_MASK_ERROR);
}

// Describes one frame in full: position, caller and callee, argument and local addresses, then
// where the caller's registers were saved. Several lines are printed in pieces, so the separators
// depend on which pieces came before.
void frame_info_command(std::string_view args, bool) {
  frame_spec spec = parse_frame_specification(args.empty() ? nullptr : args.data(), _("No stack."));
  frame_info *fi = spec.frame;
  zoxarch *arch = get_frame_arch(fi);
  symtab_and_line sal = find_frame_sal(fi);
  symtab *s = sal.symtab;
  int pc_regnum = zoxarch_pc_regnum(arch);
  const char *pc_regname = pc_regnum >= 0 ? zoxarch_register_name(arch, pc_regnum) : "pc";
  CORE_ADDR pc = get_frame_pc(fi);
  frame_function_name function;
  if (symbol *sym = get_frame_function(fi)) {
    function.name = symbol_print_name(sym);
    if (sym->ginfo.language == language_cplus) function.name = cplus_function_name(function.name);
  } else if (minimal_symbol *msymbol = lookup_minimal_symbol_by_pc(pc)) {
    function.name = symbol_print_name(msymbol);
  }
  // Unwound before the first output. If there is no caller, the frame's stop reason explains it
  // further down.
  frame_info *calling = get_prev_frame(fi);
  // A frame named by an argument is shown without a level, even if it is on the stack.
  if (spec.selected && frame_relative_level(fi) >= 0)
    printf_filtered(_("Stack level %d, frame at "), frame_relative_level(fi));
  else
    printf_filtered(_("Stack frame at "));
  fputs_filtered(paddress(arch, get_frame_base(fi)), zox_stdout);
  printf_filtered(":\n");
  printf_filtered(" %s = ", pc_regname);
  fputs_filtered(paddress(arch, pc), zox_stdout);
  wrap_here("   ");
  if (!function.name.empty()) {
    printf_filtered(" in ");
    fputs_filtered(function.name.c_str(), zox_stdout);
  }
  wrap_here("   ");
  if (s != nullptr) printf_filtered(" (%s:%d)", s->filename, sal.line);
  printf_filtered("; ");
  wrap_here("    ");
  printf_filtered("saved %s ", pc_regname);
  fputs_filtered(paddress(arch, frame_unwind_caller_pc(fi)), zox_stdout);
  printf_filtered("\n");
  frame_info *next = get_next_frame(fi);
  if (calling == nullptr) {
    unwind_stop_reason reason = get_frame_unwind_stop_reason(fi);
    if (reason != FRAME_UNWIND_NO_REASON)
      printf_filtered(_(" Outermost frame: %s\n"), frame_stop_reason_string(reason));
  } else if (get_frame_type(fi) == INLINE_FRAME) {
    // An inlined function shares the stack frame of its caller, so a level says more than an
    // address would.
    printf_filtered(" inlined into frame %d", frame_relative_level(calling));
  } else {
    printf_filtered(" called by frame at ");
    fputs_filtered(paddress(arch, get_frame_base(calling)), zox_stdout);
  }
  // The comma belongs only between the caller and callee parts, when both are printed.
  if (next != nullptr && calling != nullptr) printf_filtered(",");
  wrap_here("   ");
  if (next != nullptr) {
    printf_filtered(" caller of frame at ");
    fputs_filtered(paddress(arch, get_frame_base(next)), zox_stdout);
  }
  if (next != nullptr || calling != nullptr) printf_filtered("\n");
  if (s != nullptr) printf_filtered(" source language %s.\n", language_str(s->language));
  {
    CORE_ADDR arg_list = get_frame_args_address(fi);
    if (arg_list == 0) {
      printf_filtered(" Arglist at unknown address.\n");
    } else {
      printf_filtered(" Arglist at ");
      fputs_filtered(paddress(arch, arg_list), zox_stdout);
      printf_filtered(",");
      // Remains -1 when the architecture gives no count, and print_frame_args then leaves out
      // unnamed words.
      int numargs = -1;
      if (zoxarch_frame_num_args_p(arch)) {
        numargs = zoxarch_frame_num_args(arch, fi);
        zox_assert(numargs >= 0);
        if (numargs == 0)
          printf_filtered(" no args.");
        else if (numargs == 1)
          printf_filtered(" 1 arg: ");
        else
          printf_filtered(" %d args: ", numargs);
      } else {
        printf_filtered(" args: ");
      }
      print_frame_args(get_frame_function(fi), fi, numargs, zox_stdout);
      puts_filtered("\n");
    }
  }
  {
    CORE_ADDR locals = get_frame_locals_address(fi);
    if (locals == 0) {
      printf_filtered(" Locals at unknown address,");
    } else {
      printf_filtered(" Locals at ");
      fputs_filtered(paddress(arch, locals), zox_stdout);
      printf_filtered(",");
    }
  }
  // Records whether a line about the stack pointer ended the open "Locals at" line; the final
  // newline depends on it.
  bool said_sp = false;
  int sp_regnum = zoxarch_sp_regnum(arch);
  if (sp_regnum >= 0) {
    zox_byte buf[MAX_REGISTER_SIZE];
    int size = register_size(arch, sp_regnum);
    // The stack pointer is treated apart from the other registers because the caller's value is
    // often computed and not stored. The buffer is needed for that not_lval case, where the value
    // itself is printed; otherwise the memory address or the register name is.
    frame_register_location where = frame_register_unwind(fi, sp_regnum, {buf, size_t(size)});
    if (!where.optimized_out && where.lval == not_lval) {
      ULONGEST sp = extract_unsigned_integer({buf, size_t(size)}, zoxarch_byte_order(arch));
      printf_filtered(" Previous frame's sp is ");
      fputs_filtered(paddress(arch, sp), zox_stdout);
      printf_filtered("\n");
      said_sp = true;
    } else if (!where.optimized_out && where.lval == lval_memory) {
      printf_filtered(" Previous frame's sp at ");
      fputs_filtered(paddress(arch, where.address), zox_stdout);
      printf_filtered("\n");
      said_sp = true;
    } else if (!where.optimized_out && where.lval == lval_register) {
      printf_filtered(" Previous frame's sp in %s\n", zoxarch_register_name(arch, where.realnum));
      said_sp = true;
    }
  }
  int count = 0;
  int numregs = zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch);
  for (int i = 0; i < numregs; ++i) {
    if (i == sp_regnum || !zoxarch_register_reggroup_p(arch, i, all_reggroup)) continue;
    frame_register_location where = frame_register_unwind(fi, i);
    // Only registers saved in memory are listed; those still in a register or without a known
    // value are left out.
    if (where.optimized_out || where.lval != lval_memory) continue;
    // The heading comes with the first register found, so a frame that saved none has no empty
    // list.
    printf_filtered(count == 0 ? " Saved registers:\n " : ",");
    wrap_here(" ");
    printf_filtered(" %s at ", zoxarch_register_name(arch, i));
    fputs_filtered(paddress(arch, where.address), zox_stdout);
    ++count;
  }
  // Ends the register list, or the "Locals at" line if no stack pointer line did.
  if (count || !said_sp) puts_filtered("\n");
}

/// dbx's "func": selects the innermost frame running the named function.
void func_command(std::string_view args, bool) {
  if (args.empty()) return;
  // The search begins at level 0, whichever frame is selected.
  frame_info *frame = parse_frame_specification("0", _("No stack.")).frame;
  symtabs_and_lines sals = decode_line_spec(args, true);
  std::vector<partial_function> bounds;
  for (const symtab_and_line &sal : sals) {
    partial_function found;
    // A location without a known function gets a blank range, so nothing left over from the failed
    // lookup is used.
    if (sal.pc == 0 || !find_pc_partial_function(sal.pc, &found)) found = {};
    bounds.push_back(found);
  }
  for (; frame != nullptr; frame = get_prev_frame(frame)) {
    CORE_ADDR pc = get_frame_pc(frame);
    for (const partial_function &range : bounds)
      if (pc >= range.start && pc < range.end) {
        // If the frame is already selected, the command succeeds without printing.
        if (frame != deprecated_safe_get_selected_frame()) {
          select_frame(frame);
          print_stack_frame(frame, 1, SRC_AND_LOC);
        }
        return;
      }
  }
  printf_filtered(_("'%s' not within current stack frame.\n"), std::string(args).c_str());
}

}  // namespace

// Takes the language from the symbol table of the selected frame's code. Without a frame or a
// symbol table it answers language_unknown and raises no error.
enum language get_frame_language() {
  frame_info *frame = deprecated_safe_get_selected_frame();
  if (frame == nullptr) return language_unknown;
  symtab *s = find_pc_symtab(get_frame_address_in_block(frame));
  return s != nullptr ? s->language : language_unknown;
}

void select_frame_command(const char *spec, int) {
  select_frame(parse_frame_specification(spec, _("No stack.")).frame);
}

void locals_info(const char *, int) {
  print_frame_local_vars(get_selected_frame(_("No frame selected.")), 0, zox_stdout);
}

void args_info(const char *, int) {
  print_frame_arg_vars(get_selected_frame(_("No frame selected.")), zox_stdout);
}

// Works in a strict order: evaluate and convert the value, ask the user, pop the frame, then store
// the value. Until the user confirms, no frame has been popped, so a refusal leaves the stack as
// it was.
void return_command(const char *retval_exp, int from_tty) {
  frame_info *thisframe = get_selected_frame(_("No selected frame."));
  symbol *thisfun = get_frame_function(thisframe);
  zoxarch *arch = get_frame_arch(thisframe);
  // The test is on the innermost frame, not the selected one. An inlined function has no return
  // address or saved registers of its own to return with.
  if (get_frame_type(get_current_frame()) == INLINE_FRAME)
    error(_("Can not force return from an inlined function."));
  value *return_value = nullptr;
  const char *query_prefix = "";
  if (retval_exp != nullptr) {
    expression_up retval_expr = parse_expression(retval_exp);
    type *return_type = nullptr;
    return_value = evaluate_expression(*retval_expr);
    // A function type's target type is the type it returns.
    if (thisfun != nullptr) return_type = check_typedef(thisfun->type)->target_type();
    if (return_type == nullptr) {
      // Without a known return type, the expression must be a cast at its outermost level: "return
      // (int) 5" is accepted and "return 5" is not.
      if (retval_expr->nelts() == 0 || retval_expr->op(0) != UNOP_CAST)
        error(_("Return value type not available for selected stack frame.\n"
                "Please use an explicit cast of the value to return."));
      return_type = value_type(return_value);
    }
    return_type = check_typedef(return_type);
    return_value = value_cast(return_type, return_value);
    // The contents must be read now: after the pop, the registers and stack they come from no
    // longer hold the same data.
    if (return_value->lazy) value_fetch_lazy(return_value);
    if (return_type->code() == TYPE_CODE_VOID) {
      // The expression has been evaluated for its effects, but a void function has nothing to
      // store.
      return_value = nullptr;
    } else if (language_pass_by_reference(return_type) ||
               using_struct_return(arch, thisfun != nullptr ? thisfun->type : nullptr,
                                   return_type) ||
               zoxarch_return_value(arch, thisfun != nullptr ? thisfun->type : nullptr, return_type,
                                    nullptr, nullptr,
                                    nullptr) != RETURN_VALUE_REGISTER_CONVENTION) {
      // A value returned in memory (also a class the language passes by reference, whatever its
      // size) cannot be stored: where the caller wants it is not known.
      query_prefix = _("The location at which to store the function's return value is unknown.\n"
                       "If you continue, the return value that you specified will be ignored.\n");
      return_value = nullptr;
    }
  }
  if (from_tty) {
    bool confirmed =
        thisfun != nullptr
            ? query(_("%sMake %s return now? "), query_prefix, symbol_print_name(thisfun))
            : query(_("%sMake selected stack frame return now? "), query_prefix);
    // The error leaves the command before anything is popped. Without a terminal no question is
    // asked.
    if (!confirmed) error(_("Not confirmed"));
  }
  // The selected frame is fetched again because evaluating the expression may have rebuilt the
  // frame cache, which would leave thisframe pointing at a dropped frame.
  frame_pop(get_selected_frame(nullptr));
  // The value is stored after the pop, since popping restores the caller's registers and would
  // overwrite it.
  if (return_value != nullptr) {
    type *return_type = value_type(return_value);
    zoxarch *cache_arch = get_regcache_arch(get_current_regcache());
    // With null buffers the call only reports the convention. It must agree with the earlier
    // answer, because the next call writes to the registers.
    zox_assert(zoxarch_return_value(cache_arch, thisfun != nullptr ? thisfun->type : nullptr,
                                    return_type, nullptr, nullptr,
                                    nullptr) == RETURN_VALUE_REGISTER_CONVENTION);
    zoxarch_return_value(cache_arch, thisfun != nullptr ? thisfun->type : nullptr, return_type,
                         get_current_regcache(), nullptr, value_contents(return_value).data());
  }
  // If the caller was a function call made by the debugger, its dummy frame is popped as well,
  // which brings back the state from before that call.
  if (get_frame_type(get_current_frame()) == DUMMY_FRAME) frame_pop(get_current_frame());
  if (from_tty)
    frame_command("0", true);
  else
    select_frame_command("0", 0);
}

void _initialize_stack() {
  add_com(
      "return", class_stack,
      [](std::string_view args, bool from_tty) {
        // The string is needed for its terminating null and lives until the call returns. An empty
        // argument becomes null, which the command reads as no value given.
        return_command(args.empty() ? nullptr : std::string(args).c_str(), from_tty);
      },
      _("Make selected stack frame return to its caller.\n"
        "Control remains in the debugger, but when you continue\n"
        "execution will resume in the frame above the one now selected.\n"
        "If an argument is given, it is an expression for the value to return."));
  add_com(
      "up", class_stack,
      [](std::string_view args, bool) {
        up_silently(args);
        print_stack_frame(get_selected_frame(nullptr), 1, SRC_AND_LOC);
      },
      _("Select and print stack frame that called this one.\n"
        "An argument says how many frames up to go."));
  add_com(
      "up-silently", class_support, [](std::string_view args, bool) { up_silently(args); },
      _("Same as the `up' command, but does not print anything.\n"
        "This is useful in command scripts."));
  add_com(
      "down", class_stack,
      [](std::string_view args, bool) {
        down_silently(args);
        print_stack_frame(get_selected_frame(nullptr), 1, SRC_AND_LOC);
      },
      _("Select and print stack frame called by this one.\n"
        "An argument says how many frames down to go."));
  // "do" and "dow" would also fit "down-silently", so they are tied to "down" explicitly.
  add_com_alias("do", "down", class_stack, alias_kind::abbreviation);
  add_com_alias("dow", "down", class_stack, alias_kind::abbreviation);
  add_com(
      "down-silently", class_support, [](std::string_view args, bool) { down_silently(args); },
      _("Same as the `down' command, but does not print anything.\n"
        "This is useful in command scripts."));
  add_com("frame", class_stack, frame_command,
          _("Select and print a stack frame.\n"
            "With no argument, print the selected stack frame.  (See also \"info frame\").\n"
            "An argument specifies the frame to select.\n"
            "It can be a stack frame number or the address of the frame.\n"
            "With argument, nothing is printed if input is coming from\n"
            "a command file or a user-defined command."));
  add_com_alias("f", "frame", class_stack, alias_kind::abbreviation);
  add_com(
      "select-frame", class_stack,
      [](std::string_view args, bool from_tty) {
        select_frame_command(args.empty() ? nullptr : std::string(args).c_str(), from_tty);
      },
      _("Select a stack frame without printing anything.\n"
        "An argument specifies the frame to select.\n"
        "It can be a stack frame number or the address of the frame.\n"));
  add_com("backtrace", class_stack, backtrace_command,
          _("Print backtrace of all stack frames, or innermost COUNT frames.\n"
            "With a negative argument, print outermost -COUNT frames.\n"
            "Use of the 'full' qualifier also prints the values of the local variables.\n"));
  add_com_alias("bt", "backtrace", class_stack, alias_kind::abbreviation);
  add_com_alias("where", "backtrace", class_aliases, alias_kind::listed);
  add_info("stack", backtrace_command, _("Backtrace of the stack, or innermost COUNT frames."));
  add_info_alias("s", "stack", alias_kind::abbreviation);
  add_info("frame", frame_info_command, _("All about selected stack frame, or frame at ADDR."));
  // Read once, during start-up: a later change of the flag neither adds nor removes these
  // commands.
  if (xdb_commands) {
    add_com(
        "L", class_stack,
        [](std::string_view, bool) {
          print_stack_frame(get_selected_frame(_("No stack.")), 1, SRC_AND_LOC);
        },
        _("Print the current stack frame.\n"));
    add_com_alias("V", "frame", class_stack, alias_kind::abbreviation);
    add_com_alias("t", "backtrace", class_stack, alias_kind::listed);
    add_com(
        "T", class_stack,
        [](std::string_view args, bool from_tty) {
          // Putting "full " in front sends the request through the ordinary parser, so a count
          // after T works as it does for backtrace.
          std::string full = "full " + std::string(args);
          backtrace_command(full, from_tty);
        },
        _("Print backtrace of all stack frames, or innermost COUNT frames \n"
          "and the values of the local variables.\n"
          "With a negative argument, print outermost -COUNT frames.\n"
          "Usage: T <count>\n"));
    add_com(
        "l", class_status,
        [](std::string_view, bool from_tty) {
          args_info(nullptr, from_tty);
          locals_info(nullptr, from_tty);
        },
        _("Argument and local variables of current stack frame."));
  }
  if (dbx_commands)
    add_com("func", class_stack, func_command,
            _("Select the stack frame that contains <func>.\nUsage: func <name>\n"));
  add_info_alias("f", "frame", alias_kind::abbreviation);
  add_info(
      "locals", [](std::string_view, bool from_tty) { locals_info(nullptr, from_tty); },
      _("Local variables of current stack frame."));
  add_info(
      "args", [](std::string_view, bool from_tty) { args_info(nullptr, from_tty); },
      _("Argument variables of current stack frame."));
  add_info(
      "catch",
      [](std::string_view, bool) {
        // Called only for its error when there is no frame; the result is not used.
        get_selected_frame(_("No frame selected."));
        printf_filtered("print_frame_label_vars disabled.\n");
      },
      _("Exceptions that can be caught in the current stack frame."));
  add_setshow_enum_cmd("frame-arguments", class_stack, print_frame_arguments_choices,
                       print_frame_arguments, setprintlist, showprintlist,
                       {.set_doc = _("Set printing of non-scalar frame arguments"),
                        .show_doc = _("Show printing of non-scalar frame arguments")});
  add_setshow_auto_boolean_cmd(
      "disassemble-next-line", class_stack, disassemble_next_line, setlist, showlist,
      {.set_doc = _("Set whether to disassemble next source line or insn when execution stops."),
       .show_doc = _("Show whether to disassemble next source line or insn when execution stops."),
       .help_doc = _("If ON, ZOX will display disassembly of the next source line, in addition\n"
                     "to displaying the source line itself.  If the next source line cannot\n"
                     "be displayed (e.g., source is unavailable or there's no line info), ZOX\n"
                     "will display disassembly of next instruction instead of showing the\n"
                     "source line.\n"
                     "If AUTO, display disassembly of next instruction only if the source line\n"
                     "cannot be displayed.\n"
                     "If OFF (which is the default), never display the disassembly of the next\n"
                     "source line."),
       .shown_as = _("Debugger's willingness to use disassemble-next-line is %s.\n")});
}
