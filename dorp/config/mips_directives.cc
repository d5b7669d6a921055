// The MIPS directives: .set and .option, section switches with the small-data sections, data
// that aligns itself, and the symbol directives with MIPS conventions.

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dorp/config/elf_format.h"
#include "dorp/config/mips.h"
#include "dorp/debug/dwarf_line.h"
#include "dorp/debug/stabs.h"
#include "dorp/diagnostics.h"
#include "dorp/directives/control.h"
#include "dorp/directives/data.h"
#include "dorp/directives/layout.h"
#include "dorp/directives/macros.h"
#include "dorp/directives/symbols.h"
#include "dorp/directives/table.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/cursor.h"
#include "dorp/input/source.h"
#include "dorp/target.h"
#include "quv/core/queries.h"

namespace {

// Implements the MIPS-specific directives and registers them through two tables that
// mips_pop_insert installs. Handlers read their operands at input_line_pointer and act on shared
// state: mips_opts for .set, the current section, and auto_align, which decides whether data
// directives pad first. Data directives keep a fixed order: fetch the newest pending label, flush
// delays, align and move that label, clear the pending labels, then emit. The .set push and pop
// options save and restore whole copies of mips_opts on this stack.
std::vector<mips_settings> mips_opts_stack;
bool first_file_directive = false;

// The list belongs to the current section, so a reference obtained here no longer means the
// current list after a section switch.
std::vector<as_symbol *> &pending_labels() { return seg_info(now_seg)->si_tc.labels; }
as_symbol *newest_label() { return pending_labels().empty() ? nullptr : pending_labels().back(); }

// The fallback text keeps the %s in the warnings valid for an ISA that has no table entry.
const char *isa_name(int isa) {
  const mips_cpu_info *info = mips_cpu_info_from_isa(isa);
  return info ? info->name : "?";
}

// A flag of 1 selects 32-bit registers. The widths first follow the ISA; restore_file_widths then
// puts back the file-wide choices, which may differ from the ISA's own.
void set_isa_widths(bool restore_file_widths) {
  if (mips_opts.isa > 9) as_bad(_("unknown ISA level %d"), mips_opts.isa);
  if (isa_is_64bit(mips_opts.isa)) {
    mips_opts.gp32 = mips_opts.fp32 = 0;
  } else {
    mips_opts.gp32 = mips_opts.fp32 = 1;
  }
  if (restore_file_widths) {
    mips_opts.gp32 = file_mips_gp32;
    mips_opts.fp32 = file_mips_fp32;
  }
}

// Applies one .set option. Exact names such as mips16, mips3d and mips0 are tested before the
// general mips prefix, which would otherwise take them for CPU names; new options with that prefix
// have to go above it too.
void set_option(char *name) {
  const std::string_view option = name;
  // These two ISA values are the ones that take the DSP, DSP R2 and MT options without a warning.
  const bool release2 = mips_opts.isa == 7 || mips_opts.isa == 9;
  if (option == "reorder") {
    // The reorder functions are called only on an actual change of state, so repeating an option
    // has no effect.
    if (mips_opts.noreorder) end_noreorder();
  } else if (option == "noreorder") {
    if (!mips_opts.noreorder) start_noreorder();
  } else if (option.starts_with("at=")) {
    char *s = name + 3;
    int reg = 0;
    // The register is the whole rest of the option: "at=$5 junk" names no register.
    if (!reg_lookup(s, RTYPE_NUM | RTYPE_GP, &reg) || *s != '\0') {
      as_bad(_("Unrecognized register name `%s'"), name + 3);
    } else {
      mips_opts.at_register = reg;
    }
  } else if (option == "at") {
    // 1 reserves the usual $at and 0 reserves nothing; at= stores any other register number in the
    // same field.
    mips_opts.at_register = 1;
  } else if (option == "noat") {
    mips_opts.at_register = 0;
  } else if (option == "macro") {
    mips_opts.macro_warnings = 0;
  } else if (option == "nomacro") {
    // The error does not stop the option: macro warnings are switched on either way.
    if (mips_opts.noreorder == 0) as_bad(_("`noreorder' must be set before `nomacro'"));
    mips_opts.macro_warnings = 1;
  } else if (option == "move" || option == "novolatile") {
    mips_opts.nomove = 0;
  } else if (option == "nomove" || option == "volatile") {
    mips_opts.nomove = 1;
  } else if (option == "bopt") {
    mips_opts.nobopt = 0;
  } else if (option == "nobopt") {
    mips_opts.nobopt = 1;
  } else if (option == "gp=default") {
    mips_opts.gp32 = file_mips_gp32;
  } else if (option == "gp=32") {
    mips_opts.gp32 = 1;
  } else if (option == "gp=64") {
    // An ISA without 64-bit registers draws a warning, but the width is changed as asked.
    if (!isa_is_64bit(mips_opts.isa)) {
      as_warn(_("%s isa does not support 64-bit registers"), isa_name(mips_opts.isa));
    }
    mips_opts.gp32 = 0;
  } else if (option == "fp=default") {
    mips_opts.fp32 = file_mips_fp32;
  } else if (option == "fp=32") {
    mips_opts.fp32 = 1;
  } else if (option == "fp=64") {
    if (!isa_has_64bit_fprs(mips_opts.isa)) {
      as_warn(_("%s isa does not support 64-bit floating point registers"),
              isa_name(mips_opts.isa));
    }
    mips_opts.fp32 = 0;
  } else if (option == "softfloat") {
    mips_opts.soft_float = 1;
  } else if (option == "hardfloat") {
    mips_opts.soft_float = 0;
  } else if (option == "singlefloat") {
    mips_opts.single_float = 1;
  } else if (option == "doublefloat") {
    mips_opts.single_float = 0;
  } else if (option == "mips16" || option == "MIPS-16") {
    mips_opts.mips16 = 1;
  } else if (option == "nomips16" || option == "noMIPS-16") {
    mips_opts.mips16 = 0;
  } else if (option == "smartmips") {
    if (mips_opts.isa != 6 && mips_opts.isa != 7) {
      as_warn(_("%s ISA does not support SmartMIPS ASE"), isa_name(mips_opts.isa));
    }
    mips_opts.smartmips = 1;
  } else if (option == "nosmartmips") {
    mips_opts.smartmips = 0;
  } else if (option == "mips3d") {
    mips_opts.mips3d = 1;
  } else if (option == "nomips3d") {
    mips_opts.mips3d = 0;
  } else if (option == "mdmx") {
    mips_opts.mdmx = 1;
  } else if (option == "nomdmx") {
    mips_opts.mdmx = 0;
  } else if (option == "dsp") {
    if (!release2) as_warn(_("%s ISA does not support DSP ASE"), isa_name(mips_opts.isa));
    mips_opts.dsp = 1;
    // The two DSP flags move together: dsp drops to the first revision, dspr2 turns on both, and
    // nodsp and nodspr2 each turn off both.
    mips_opts.dspr2 = 0;
  } else if (option == "nodsp") {
    mips_opts.dsp = mips_opts.dspr2 = 0;
  } else if (option == "dspr2") {
    if (!release2) as_warn(_("%s ISA does not support DSP R2 ASE"), isa_name(mips_opts.isa));
    mips_opts.dspr2 = mips_opts.dsp = 1;
  } else if (option == "nodspr2") {
    mips_opts.dspr2 = mips_opts.dsp = 0;
  } else if (option == "mt") {
    if (!release2) as_warn(_("%s ISA does not support MT ASE"), isa_name(mips_opts.isa));
    mips_opts.mt = 1;
  } else if (option == "nomt") {
    mips_opts.mt = 0;
  } else if (option == "mips0" || option == "arch=default") {
    // The ISA has to be restored before the widths, because set_isa_widths reads it.
    mips_opts.isa = file_mips_isa;
    mips_opts.arch = file_mips_arch;
    set_isa_widths(true);
  } else if (option.starts_with("mips") || option.starts_with("arch=")) {
    const bool is_arch = option.starts_with("arch=");
    // The parser gets mips names whole but arch= names without their five-character prefix.
    const mips_cpu_info *info = mips_parse_cpu("internal use", is_arch ? name + 5 : name);
    if (!info) {
      if (is_arch) {
        as_bad(_("unknown architecture %s"), name + 5);
      } else {
        as_bad(_("unknown ISA level %s"), name + 4);
      }
    } else {
      mips_opts.arch = info->cpu;
      mips_opts.isa = info->isa;
      // Widths follow the new ISA, which drops any gp= or fp= choice made earlier.
      set_isa_widths(false);
    }
  } else if (option == "autoextend") {
    mips_opts.noautoextend = 0;
  } else if (option == "noautoextend") {
    mips_opts.noautoextend = 1;
  } else if (option == "push") {
    mips_opts_stack.push_back(mips_opts);
  } else if (option == "pop") {
    if (mips_opts_stack.empty()) {
      as_bad(_(".set pop with no .set push"));
    } else {
      // Copied before pop_back, which destroys the element that back() refers to.
      const mips_settings saved = mips_opts_stack.back();
      mips_opts_stack.pop_back();
      // A change of reorder state has to go through the start and end functions rather than a
      // plain copy. They run before the other settings are replaced.
      if (saved.noreorder && !mips_opts.noreorder) {
        start_noreorder();
      } else if (!saved.noreorder && mips_opts.noreorder) {
        end_noreorder();
      }
      // Keeps the value those functions left, so the saved copy does not overwrite it.
      const int noreorder = mips_opts.noreorder;
      mips_opts = saved;
      mips_opts.noreorder = noreorder;
    }
  } else if (option == "sym32") {
    mips_opts.sym32 = 1;
  } else if (option == "nosym32") {
    mips_opts.sym32 = 0;
  } else {
    as_warn(_("Tried to set unrecognized symbol: %s\n"), name);
  }
}

// Handles both uses of .set: with a comma it assigns a symbol and goes to s_set, without one it
// names an option.
void s_mipsset(int) {
  char *start = input_line_pointer;
  char *end = find_end_of_line(start);
  while (end > start && end[-1] == ' ') --end;
  // input_line_pointer has not moved yet, so s_set reads the operands from their beginning.
  if (std::memchr(start, ',', end - start)) {
    s_set(0);
    return;
  }
  // The line is ended temporarily so that the option can be copied out, then the character is put
  // back. set_option gets the copy, so the input buffer stays unchanged.
  const char saved = *end;
  *end = '\0';
  std::string option(start);
  *end = saved;
  input_line_pointer = end;
  const int was_mips16 = mips_opts.mips16;
  set_option(option.data());
  // Comparing before and after also catches a pop that changes the mode, not just mips16 and
  // nomips16.
  if (mips_opts.mips16 != was_mips16) mips_begin_mode();
  demand_empty_rest_of_line();
}

void s_option(int) {
  const std::string_view name = read_name();
  const std::string option(name);
  if (option.starts_with("O")) {
    // Optimisation hints are ignored.
  } else if (option.starts_with("pic")) {
    // Text without digits converts to 0, so a bare pic selects NO_PIC.
    const int level = std::atoi(option.c_str() + 3);
    if (level == 0) {
      mips_pic = NO_PIC;
    } else if (level == 2) {
      mips_pic = SVR4_PIC;
      mips_abicalls = 1;
    } else {
      as_bad(_(".option pic%d not supported"), level);
    }
    // Runs after any accepted or rejected level while the mode is SVR4_PIC. The small-data limit
    // drops to 0 here and in the output file, with a warning if -G had asked for another value.
    if (mips_pic == SVR4_PIC) {
      if (g_switch_seen && g_switch_value != 0) as_warn(_("-G may not be used with SVR4 PIC code"));
      g_switch_value = 0;
      quv_set_gp_size(stdoutput, 0);
    }
  } else {
    as_warn(_("Unrecognized option \"%s\""), option.c_str());
  }
  demand_empty_rest_of_line();
}

// The operand is a power of two, so 3 aligns to 8 bytes; values outside 0 to 28 are brought to the
// nearest limit.
void s_align(int) {
  int64_t power = get_absolute_expression();
  if (power > 28) {
    as_bad(_("Alignment too large: %d. assumed."), 28);
    power = 28;
  } else if (power < 0) {
    as_warn(_("Alignment negative: 0 assumed."));
    power = 0;
  }
  uint8_t fill = 0;
  bool has_fill = false;
  // An explicit fill of 0 differs from none: without a fill, mips_align receives null and pads a
  // text section as code.
  if (accept_comma()) {
    fill = static_cast<uint8_t>(get_absolute_expression());
    has_fill = true;
  }
  if (power > 0) {
    auto_align = true;
    mips_align(static_cast<int>(power), has_fill ? &fill : nullptr, newest_label());
  } else {
    // An .align 0 turns automatic alignment off, so a following .word stays at an odd offset. A
    // non-zero .align or a switch through s_change_sec turns it on again.
    auto_align = false;
  }
  demand_empty_rest_of_line();
}

void s_float_cons(int type) {
  as_symbol *label = newest_label();
  mips_emit_delays();
  // Doubles align to 1 << 3 = 8 bytes, the other types to 4.
  if (auto_align) mips_align(type == 'd' ? 3 : 2, nullptr, label);
  // These labels now belong to this data, so the alignment of a later directive must not move
  // them.
  pending_labels().clear();
  float_cons(type);
}

// Accepts a list of names, each optionally followed by a section name that tells whether the
// symbol is a function or an object.
void s_mips_globl(int) {
  for (;;) {
    const std::optional<std::string_view> name = demand_name();
    if (!name) return;
    as_symbol *symbol = symbol_find_or_make(*name);
    S_SET_EXTERNAL(symbol);
    skip_blank();
    if (!is_end_of_line(*input_line_pointer) && *input_line_pointer != ',') {
      const std::string section_name(read_name());
      quv_section *section = quv_get_section_by_name(stdoutput, section_name);
      if (!section) as_bad(_("%s: no such section"), section_name.c_str());
      // An unknown section has already been reported; the symbol is then marked as an object.
      const bool is_code = section && (section->flags & SEC_CODE);
      symbol_get_quvsym(symbol)->flags |= is_code ? QSF_FUNCTION : QSF_OBJECT;
    } else {
      // Whether the label is code is known only once it is defined, which may be further on.
      symbol_get_obj(symbol).object_unless_code = true;
    }
    // As in the core's list of names, a comma may end the line.
    if (!accept_comma() || is_it_end_of_statement()) break;
  }
  demand_empty_rest_of_line();
}

// With one name the symbol just becomes weak; a second operand makes it an alias of another
// symbol.
void s_mips_weakext(int) {
  const std::optional<std::string_view> name = demand_name();
  if (!name) return;
  as_symbol *symbol = symbol_find_or_make(*name);
  S_SET_WEAK(symbol);
  skip_blank();
  // The comma is optional: any further text on the line is read as the value.
  if (*input_line_pointer == ',' || !is_end_of_line(*input_line_pointer)) {
    // A symbol that already has a definition cannot take an alias value. It has been made weak by
    // this point all the same.
    if (S_IS_DEFINED(symbol)) {
      as_bad(_("ignoring attempt to redefine symbol %s"), S_GET_NAME(symbol));
      ignore_rest_of_line();
      return;
    }
    if (*input_line_pointer == ',') {
      ++input_line_pointer;
      skip_blank();
    }
    as_expression value;
    expression(value);
    // Only a plain symbol is accepted; a constant, or an expression with another operator, is
    // rejected.
    if (value.X_op != as_operator::symbol) {
      as_bad(_("bad .weakext directive"));
      ignore_rest_of_line();
      return;
    }
    symbol_set_value_expression(symbol, value);
  }
  demand_empty_rest_of_line();
}

// Marks the pending labels as MIPS16 code, for instructions written as data, where no instruction
// would do it.
void s_insn(int) {
  mips16_mark_labels();
  demand_empty_rest_of_line();
}

void s_mips_stab(int type) {
  if (type == 'n') mips16_mark_labels();
  s_stab(type);
}

void s_mips_file(int) {
  if (mips_flag_mdebug) {
    skip_blank();
    // The file number is read only to step past it, leaving the name for s_app_file.
    if (std::isdigit(static_cast<unsigned char>(*input_line_pointer))) get_number();
    s_app_file(0);
    return;
  }
  const char *name = dwarf2_directive_file(0);
  // Without a name there is nothing to pass on. The first name becomes both the logical source
  // name and the file symbol.
  if (name && !first_file_directive) {
    first_file_directive = true;
    new_logical_line(name, -1);
    // A file symbol made by an earlier .file "name" already names this source.
    s_app_file_string(name, true);
  }
}

void s_mips_loc(int) { dwarf2_directive_loc(0); }

void s_change_section(int) {
  char *start = input_line_pointer;
  skip_blank();
  char *name_start = input_line_pointer;
  while (!is_end_of_line(*input_line_pointer) && *input_line_pointer != ',' &&
         *input_line_pointer != ' ') {
    ++input_line_pointer;
  }
  const std::string name(name_start, input_line_pointer - name_start);
  skip_blank();
  // Only numbers follow the comma in the IRIX form; flags in quotes and attribute words
  // introduced by "#" are the core's.
  const auto after_comma = [] { return input_line_pointer[input_line_pointer[1] == ' ' ? 2 : 1]; };
  if (*input_line_pointer != ',' || after_comma() == '"' || after_comma() == '#' || name.empty() ||
      name.front() == '"') {
    // Goes back to the start because obj_elf_section parses the whole operand list itself.
    input_line_pointer = start;
    obj_elf_section(0);
    return;
  }
  ++input_line_pointer;
  int64_t type = get_absolute_expression();
  // Fields left out at the end count as 0. Each one is read only after a comma, so the order is
  // type, flags, entry size and a fourth number.
  int64_t flags = accept_comma() ? get_absolute_expression() : 0;
  int64_t entry_size = accept_comma() ? get_absolute_expression() : 0;
  // The fourth number is read to get past it and then dropped.
  if (accept_comma()) get_absolute_expression();
  if (type == 0x7000001e) type = 1;
  elf_section_request request{.name = name,
                              .type = static_cast<uint32_t>(type),
                              .attributes = static_cast<uint64_t>(flags),
                              .entry_size = entry_size};
  obj_elf_change_section(request);
  demand_empty_rest_of_line();
}

// Each row gives a name, a handler and the handler's argument. For s_cons that is the base-two
// logarithm of the size, so word with 2 emits 1 << 2 = 4 bytes; for s_change_sec it is the letter
// of the section.
constexpr pseudo_op mips_pseudo_table[] = {
    {"option", s_option, 0},
    {"set", s_mipsset, 0},
    {"rdata", s_change_sec, 'r'},
    {"sdata", s_change_sec, 's'},
    {"livereg", s_ignore, 0},
    {"abicalls", s_abicalls, 0},
    {"cpload", s_cpload, 0},
    {"cpsetup", s_cpsetup, 0},
    {"cplocal", s_cplocal, 0},
    {"cprestore", s_cprestore, 0},
    {"cpreturn", s_cpreturn, 0},
    {"dtprelword", s_dtprelword, 0},
    {"dtpreldword", s_dtpreldword, 0},
    {"gpvalue", s_gpvalue, 0},
    {"gpword", s_gpword, 0},
    {"gpdword", s_gpdword, 0},
    {"cpadd", s_cpadd, 0},
    {"insn", s_insn, 0},
    {"asciiz", stringer, 8 | STRING_TERMINATED},
    {"bss", s_change_sec, 'b'},
    {"err", s_err, 0},
    {"half", s_cons, 1},
    {"dword", s_cons, 3},
    {"weakext", s_mips_weakext, 0},
    {"origin", s_org, 0},
    {"repeat", s_rept, 0},
    {"align", s_align, 0},
    {"byte", s_cons, 0},
    {"data", s_change_sec, 'd'},
    {"double", s_float_cons, 'd'},
    {"float", s_float_cons, 'f'},
    {"globl", s_mips_globl, 0},
    {"global", s_mips_globl, 0},
    {"hword", s_cons, 1},
    {"int", s_cons, 2},
    {"long", s_cons, 2},
    {"octa", s_cons, 4},
    {"quad", s_cons, 3},
    {"section", s_change_section, 0},
    {"short", s_cons, 1},
    {"single", s_float_cons, 'f'},
    {"stabn", s_mips_stab, 'n'},
    {"text", s_change_sec, 't'},
    {"word", s_cons, 2},
    {"extern", ecoff_directive_extern, 0},
};

// These handlers are installed only when mips_flag_mdebug is off.
constexpr pseudo_op mips_nonecoff_pseudo_table[] = {
    {"aent", s_mips_ent, 1},     {"bgnb", s_ignore, 0},      {"end", s_mips_end, 0},
    {"endb", s_ignore, 0},       {"ent", s_mips_ent, 0},     {"file", s_mips_file, 0},
    {"fmask", s_mips_mask, 'F'}, {"frame", s_mips_frame, 0}, {"loc", s_mips_loc, 0},
    {"mask", s_mips_mask, 'R'},  {"verstamp", s_ignore, 0},
};

}  // namespace

void mips_pop_insert() {
  pop_insert(mips_pseudo_table);
  if (!mips_flag_mdebug) pop_insert(mips_nonecoff_pseudo_table);
}

void mips_enable_auto_align() { auto_align = true; }

// Aligns the current section to 1 << to bytes and, if a label is given, moves it behind the
// padding. Without a fill, text sections get code padding and others get zeros.
void mips_align(int to, const uint8_t *fill, as_symbol *label) {
  // Delays are flushed first, so that anything they emit comes before the padding.
  mips_emit_delays();
  mips_record_mips16_mode();
  if (fill) {
    frag_align(to, *fill, 0);
  } else if (subseg_text_p(now_seg)) {
    frag_align_code(to, 0);
  } else {
    frag_align(to, 0, 0);
  }
  // The section itself needs at least this alignment, or the padded offset would not give an
  // aligned address.
  record_alignment(now_seg, to);
  if (label) {
    AS_ASSERT(S_GET_SEGMENT(label) == now_seg);
    // With a label at offset 3 and a .word to follow, the padding ends at 4 and the label moves
    // there. Fragment and value have to change together, since the value is an offset within the
    // fragment.
    symbol_set_frag(label, frag_now);
    S_SET_VALUE(label, frag_now_fix());
  }
}

void s_change_sec(int sec) {
  // The hook and the flush run before the switch, while the old section is still current.
  obj_elf_section_change_hook();
  mips_emit_delays();
  switch (sec) {
  case 't': s_text(0); break;
  case 'd': s_data(0); break;
  case 'b':
    // The operand is a subsection number.
    subseg_set(bss_section, static_cast<int>(get_absolute_expression()));
    demand_empty_rest_of_line();
    break;
  case 'r':
  case 's': {
    const char *name = sec == 'r' ? ".rodata" : ".sdata";
    quv_section *section = subseg_new(name, static_cast<int>(get_absolute_expression()));
    section->flags |= sec == 'r' ? SEC_ALLOC | SEC_LOAD | SEC_RELOC | SEC_READONLY | SEC_DATA
                                 : SEC_ALLOC | SEC_LOAD | SEC_RELOC | SEC_DATA;
    // The alignment is a power of two, so 4 means 16 bytes.
    record_alignment(section, 4);
    demand_empty_rest_of_line();
    break;
  }
  default: break;
  }
  // A section switch made here cancels an earlier .align 0.
  auto_align = true;
}

// Emits data items of 1 << log_size bytes. Single bytes need no padding, so a log_size of 0 skips
// the alignment, but the pending labels are cleared just the same.
void s_cons(int log_size) {
  as_symbol *label = newest_label();
  mips_emit_delays();
  if (log_size > 0 && auto_align) mips_align(log_size, nullptr, label);
  pending_labels().clear();
  cons(1 << log_size);
}

// Reads a decimal, octal or hexadecimal number with an optional minus sign and leaves
// input_line_pointer after it. The return converts to int, so only the low bits of a longer value
// remain.
int get_number() {
  bool negative = false;
  if (*input_line_pointer == '-') {
    ++input_line_pointer;
    negative = true;
  }
  if (!std::isdigit(static_cast<unsigned char>(*input_line_pointer))) {
    as_bad(_("expected simple number"));
  }
  // Unsigned, so that a number too long for the word wraps instead of overflowing.
  unsigned long value = 0;
  // A leading zero selects the base: 0x1f gives 1 * 16 + 15 = 31, 010 gives 8, and a lone 0 falls
  // through the octal loop and gives 0.
  if (input_line_pointer[0] == '0') {
    if (input_line_pointer[1] == 'x') {
      input_line_pointer += 2;
      while (std::isxdigit(static_cast<unsigned char>(*input_line_pointer))) {
        value <<= 4;
        const char c = *input_line_pointer++;
        value |= std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
      }
      return negative ? -value : value;
    }
    ++input_line_pointer;
    while (std::isdigit(static_cast<unsigned char>(*input_line_pointer))) {
      value = (value << 3) | (*input_line_pointer++ - '0');
    }
    return negative ? -value : value;
  }
  // Reached without a digit only after the error above; it returns -1 and leaves the character
  // unread.
  if (!std::isdigit(static_cast<unsigned char>(*input_line_pointer))) {
    std::printf(" *input_line_pointer == '%c' 0x%02x\n", *input_line_pointer, *input_line_pointer);
    as_warn(_("invalid number"));
    return -1;
  }
  while (std::isdigit(static_cast<unsigned char>(*input_line_pointer))) {
    value = value * 10 + (*input_line_pointer++ - '0');
  }
  return negative ? -value : value;
}
