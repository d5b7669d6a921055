/*
 * Turns stab directives, and line information for the assembly source itself, into entries of a
 * stab section and its string section. Both kinds meet in record_stab, which reads the value from
 * the input, so generated stabs supply theirs as a line of text. The first entry of each stab
 * section is a header, reserved when the section is first entered. stabs_finish_sections completes
 * it and so has to run when the section sizes are final.
 */
#include "dorp/debug/stabs.h"

#include "dorp/debug/ecoff.h"
#include "dorp/debug/prefix_map.h"
#include "dorp/directives/data.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/listing.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/cursor.h"
#include "dorp/input/source.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "formats/stab.h"
#include "pallum/text.h"

namespace {

constexpr std::string_view default_stab_section = ".stab";
constexpr std::string_view string_section_suffix = "str";
constexpr int stab_alignment = 2;

/// All of a stab but its value.
struct stab {
  char kind;  ///< the last letter of its directive
  std::string string;
  int type = 0;
  int other = 0;
  int desc = 0;
};

uint64_t get_stab_string_offset(std::string_view string, const quv_section *stabs) {
  const scoped_section saved_place;
  quv_section *strings = subseg_new(concat(stabs->name, string_section_suffix), 0);
  uint64_t &size = seg_info(strings)->si_stab_strings_size;
  // The first use stores a lone zero byte, which makes offset 0 the empty string.
  if (size == 0) {
    strings->flags = SEC_READONLY | SEC_DEBUGGING;
    frag_append_1_char(0);
    size = 1;
  }
  if (string.empty()) return 0;
  emit_c_string(string);
  // Returns the size before the string was added: "ab" as the first string gets offset 1 and
  // leaves the size at 4. The count holds only if strings are added nowhere else.
  return std::exchange(size, size + string.size() + 1);
}

void enter_stab_section(std::string_view name) {
  quv_section *section = subseg_new(name, 0);
  uint8_t *&header = seg_info(section)->si_stab_header;
  // The header pointer also marks the section as set up, so this part runs once for each section.
  if (header) return;
  section->flags = SEC_READONLY | SEC_RELOC | SEC_DEBUGGING;
  section->alignment_power = stab_alignment;
  header = frag_more(stab_entry_size);
  md_number_to_chars(header + stab_string_offset, get_stab_string_offset(as_where_file(), section),
                     4);
}

void write_entry(const stab &entry, std::string_view section_name) {
  // A .stabd has no value in the input and takes the current location. Either way the value is
  // settled before the section changes, while the location is still the one in the code.
  as_expression value = entry.kind == 'd' ? current_location() : as_expression();
  mips_emit_delays();
  if (entry.kind != 'd') expression(value);

  const scoped_section saved_place;
  enter_stab_section(section_name);
  emit_number(get_stab_string_offset(entry.string, now_seg), 4);
  frag_append_1_char(entry.type);
  frag_append_1_char(entry.other);
  emit_number(entry.desc, 2);
  emit_expr(value, 4);
}

/// Records a stab whose value, unless it is a .stabd, comes next in the input.
void record_stab(const stab &entry, std::string_view section_name) {
  // The field has 16 bits and may be meant as signed or unsigned, so -32768 to 65535 passes. A
  // value outside gets a warning, but the stab is still recorded.
  if (entry.desc > UINT16_MAX || entry.desc < INT16_MIN) {
    as_warn(_(".stab%c: description field '%x' too big, try a different debug format"), entry.kind,
            entry.desc);
  }
  if (entry.type == N_SLINE) listing_source_line(entry.desc);
  if (entry.type == N_SO || entry.type == N_SOL) listing_source_file(entry.string);

  if (mips_flag_mdebug) {
    ecoff_stab(entry.kind, entry.string, entry.type, entry.other, entry.desc);
  } else {
    write_entry(entry, section_name);
  }
  demand_empty_rest_of_line();
}

bool read_number_fields(stab &entry) {
  entry.type = get_absolute_expression();
  if (!accept_comma()) return false;
  entry.other = get_absolute_expression();
  if (!accept_comma()) return false;
  entry.desc = get_absolute_expression();
  // The last comma introduces the value, which a .stabd lacks.
  return entry.kind == 'd' || accept_comma();
}

void s_stab_generic(char kind, std::string_view section_name) {
  stab entry{kind};
  if (kind == 's') {
    std::optional<std::string> string = demand_copy_C_string();
    if (!string) return;
    entry.string = std::move(*string);
  }
  if ((kind == 's' && !accept_comma()) || !read_number_fields(entry)) {
    as_warn(_(".stab%c: missing comma"), kind);
    return ignore_rest_of_line();
  }
  record_stab(entry, section_name);
}

// Stabs for the assembly source itself.

struct generated_stabs {
  std::optional<std::string> file;
  source_position line;
  // Set between the start and the end of a function; line stabs are then relative to it.
  std::optional<std::string> function_label;
  bool has_void_type = false;
  unsigned file_labels = 0;
  unsigned line_labels = 0;
  unsigned function_end_labels = 0;
};

generated_stabs generated;

std::string next_label(std::string_view purpose, unsigned &counter) {
  return concat(FAKE_LABEL_NAME, purpose, std::to_string(counter++));
}

void generate_stab(const stab &entry, std::string_view value) {
  // The newline ends the statement, as demand_empty_rest_of_line expects after the value.
  std::string text = concat(value, "\n");
  const scoped_input input(text);
  record_stab(entry, default_stab_section);
}

void generate_asm_file(int type, std::string_view name) {
  if (generated.file == name) return;
  generated.file = name;
  const std::string label = next_label("F", generated.file_labels);
  // The stab refers to the label before colon defines it. The label still lands in the code, since
  // write_entry returns to the section it came from.
  generate_stab({'s', std::string(name), type}, label);
  colon(label);
}

}  // namespace

void s_stab(int kind) { s_stab_generic(static_cast<char>(kind), default_stab_section); }

void s_xstab(int kind) {
  const std::optional<std::string> section_name = demand_copy_C_string();
  if (!section_name) return;
  if (accept_comma()) return s_stab_generic(static_cast<char>(kind), *section_name);
  as_bad(_("comma missing in .xstabs"));
  ignore_rest_of_line();
}

void stabs_generate_asm_file() {
  if (use_kro_debug_info_extensions) generate_asm_file(N_SO, debug_working_directory() + "/");
  generate_asm_file(N_SO, as_where().file);
}

void stabs_generate_asm_lineno() {
  const source_position where = as_where();
  const source_position previous = std::exchange(generated.line, where);
  // Several instructions from one source line give one stab. The file names are compared by
  // content, as equal names may have different pointers.
  if (previous.file && previous.line == where.line &&
      std::string_view(previous.file) == where.file) {
    return;
  }
  generate_asm_file(N_SOL, where.file);
  const std::string label = next_label("L", generated.line_labels);
  generate_stab({.kind = 'n', .type = N_SLINE, .desc = static_cast<int>(where.line)},
                generated.function_label ? concat(label, "-", *generated.function_label) : label);
  colon(label);
}

void stabs_generate_asm_func(std::string_view name, std::string_view start_label) {
  // The void type is defined once, ahead of the first function, because the ":F1" below refers to
  // type 1.
  if (!std::exchange(generated.has_void_type, true)) generate_stab({'s', "void:t1=1", N_LSYM}, "0");
  generate_stab({'s', concat(name, ":F1"), N_FUN, 0, static_cast<int>(as_where().line + 1)},
                start_label);
  generated.function_label = start_label;
}

void stabs_generate_asm_endfunc(std::string_view, std::string_view start_label) {
  const std::string label = next_label("endfunc", generated.function_end_labels);
  colon(label);
  // An N_FUN without a name closes the function, and its value is the function's length.
  generate_stab({'s', "", N_FUN}, concat(label, "-", start_label));
  generated.function_label.reset();
}

void stabs_finish_sections() {
  for (const quv_section *section : quv_sections(stdoutput)) {
    uint8_t *header = seg_info(section) ? seg_info(section)->si_stab_header : nullptr;
    // String sections share the prefix, but get_stab_string_offset gives them no header, so they
    // are skipped.
    if (!header || !std::string_view(section->name).starts_with(default_stab_section)) continue;
    const quv_section *strings =
        quv_get_section_by_name(stdoutput, concat(section->name, string_section_suffix));
    // The header does not count itself: a section with room for six entries records 5.
    md_number_to_chars(header + stab_desc_offset, section->size / stab_entry_size - 1, 2);
    md_number_to_chars(header + stab_value_offset, strings->size, 4);
  }
}
