// Collecting the line table: the directives, and the rows for instructions and labels.

#include "dorp/debug/dwarf_line.h"

#include <unordered_map>
#include <vector>

#include "dorp/debug/line_table.h"
#include "dorp/directives/control.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/listing.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/cursor.h"
#include "dorp/input/source.h"
#include "dorp/notes.h"
#include "dorp/settings.h"
#include "pallum/files.h"
#include "pallum/text.h"

namespace {

/// Every number below the highest must be assigned too, so no real source comes near this.
constexpr int64_t largest_file_number = 100000;

line_table table;
string_map<unsigned> directory_numbers;
std::unordered_map<const quv_section *, line_section *> sections_with_rows;

/// What the latest .loc said.
line_location current;
bool loc_is_pending = false;
bool mark_labels = false;

// Under --gdwarf2: the numbers of the source files, and the position of the latest row.
string_map<unsigned> source_file_numbers;
const char *latest_source_file = nullptr;
unsigned latest_source_file_number = 0;
std::pair<uint32_t, uint32_t> latest_file_and_line;

bool describes_assembly_source() { return debug_type == debug_format::dwarf2; }

line_file split_path(std::string_view path) {
  const std::string_view name = lbasename(path);
  const size_t separator = path.size() - name.size() - 1;
  if (name.size() == path.size() || separator == 0) return {std::string(path)};

  const std::string directory(path.substr(0, separator));
  const auto [entry, is_new] = directory_numbers.try_emplace(directory, table.directories.size());
  if (is_new) table.directories.push_back(directory);
  return {std::string(name), entry->second};
}

unsigned source_file_number(const char *path) {
  if (path == latest_source_file) return latest_source_file_number;
  const auto [entry, is_new] = source_file_numbers.try_emplace(path, table.files.size());
  if (is_new) table.files.emplace_back(split_path(path));
  latest_source_file = path;
  return latest_source_file_number = entry->second;
}

bool is_assigned(int64_t file_number) {
  return file_number < std::ssize(table.files) && table.files[file_number];
}

line_location dwarf2_where() {
  if (!describes_assembly_source()) return current;
  const source_position where = as_where();
  return {.file = source_file_number(where.file),
          .line = where.line,
          .isa = current.isa,
          .discriminator = current.discriminator};
}

void add_row(const line_row &row) {
  if (!section_is_ordinary(now_seg)) return;
  line_section *&section = sections_with_rows[now_seg];
  if (!section) section = &table.sections.emplace_back(now_seg);
  section->subsections[now_subseg].push_back(row);
}

void dwarf2_consume_line_info() {
  loc_is_pending = false;
  current.basic_block = current.prologue_end = current.epilogue_begin = false;
  current.discriminator = 0;
}

void tell_listing(const line_file &file, unsigned line) {
  listing_source_file(file.directory ? concat(table.directories[file.directory], "/", file.name)
                                     : file.name);
  listing_source_line(line);
}

bool read_count(uint32_t &field, const char *negative_message) {
  const int64_t value = get_absolute_expression();
  if (value < 0) {
    as_bad("%s", negative_message);
    return false;
  }
  field = value;
  return true;
}

bool read_loc_option() {
  const std::string_view word = read_name();
  if (word == "isa") return read_count(current.isa, _("isa number less than zero"));
  if (word == "discriminator") {
    return read_count(current.discriminator, _("discriminator less than zero"));
  }
  if (word == "is_stmt") {
    const int64_t value = get_absolute_expression();
    if (value != 0 && value != 1) {
      as_bad(_("is_stmt value not 0 or 1"));
      return false;
    }
    current.is_stmt = value == 1;
  } else if (word == "basic_block") {
    current.basic_block = true;
  } else if (word == "prologue_end") {
    current.prologue_end = true;
  } else if (word == "epilogue_begin") {
    current.epilogue_begin = true;
  } else {
    as_bad(_("unknown .loc sub-directive `%s'"), std::string(word).c_str());
    return false;
  }
  return true;
}

bool read_loc_operands() {
  const int64_t file = get_absolute_expression();
  const int64_t line = get_absolute_expression();
  if (file < 1) {
    as_bad(_("file number less than one"));
    return false;
  }
  if (!is_assigned(file)) {
    as_bad(_("unassigned file number %ld"), file);
    return false;
  }
  current.file = file;
  current.line = line;
  current.discriminator = 0;
  if (listing) tell_listing(*table.files[file], line);

  if (is_digit(*input_line_pointer)) current.column = get_absolute_expression();
  for (; is_alpha(*input_line_pointer); skip_blank()) {
    if (!read_loc_option()) return false;
  }
  return true;
}

}  // namespace

const char *dwarf2_directive_file(int) {
  skip_blank();
  if (*input_line_pointer == '"') {
    s_app_file(0);
    return nullptr;
  }
  const int64_t number = get_absolute_expression();
  const std::optional<std::string> path = demand_copy_C_string();
  if (!path) return nullptr;
  demand_empty_rest_of_line();

  if (number < 1) {
    as_bad(_("file number less than one"));
    return nullptr;
  }
  debug_type = debug_format::none;
  if (number > largest_file_number) {
    as_bad(_("file number %ld is too large"), number);
  } else if (is_assigned(number)) {
    as_bad(_("file number %ld already allocated"), number);
  } else {
    if (number >= std::ssize(table.files)) table.files.resize(number + 1);
    table.files[number] = split_path(*path);
    return notes.copy_string(*path);
  }
  return nullptr;
}

void dwarf2_directive_loc(int) {
  if (loc_is_pending) dwarf2_emit_insn(0);
  if (!read_loc_operands()) return ignore_rest_of_line();
  demand_empty_rest_of_line();
  loc_is_pending = true;
  debug_type = debug_format::none;
}

void dwarf2_directive_loc_mark_labels(int) {
  const int64_t value = get_absolute_expression();
  if (value != 0 && value != 1) {
    as_bad(_("expected 0 or 1"));
    return ignore_rest_of_line();
  }
  mark_labels = value == 1;
  demand_empty_rest_of_line();
}

void dwarf2_emit_insn(int size) {
  if (!loc_is_pending && !describes_assembly_source()) return;
  const line_location location = dwarf2_where();
  dwarf2_consume_line_info();
  // A `.loc` of line 0 marks code that belongs to no line. Its row is kept, or the code would
  // take the line of the row before it, which may be another function's.
  if (location.line == 0 && describes_assembly_source()) return;

  const std::pair file_and_line(location.file, location.line);
  const bool repeats = std::exchange(latest_file_and_line, file_and_line) == file_and_line;
  if (repeats && describes_assembly_source()) return;
  add_row({{frag_now, frag_now_fix() - size}, nullptr, location});
}

void dwarf2_emit_label(as_symbol *label) {
  if (!mark_labels || S_GET_SEGMENT(label) != now_seg || !subseg_text_p(now_seg)) return;
  if (table.files.size() == 1 && !describes_assembly_source()) return;
  line_location location = dwarf2_where();
  location.basic_block = true;
  add_row({{}, label, location});
  dwarf2_consume_line_info();
}

namespace {

/// Whether a row was made at the place of an instruction: at it, or at the end of the frag that
/// was current when the row was made, where the instruction went on in a new one.
bool row_is_at(const line_row &row, frag *fragment, int64_t where, int bias) {
  if (row.label) return false;
  const uint64_t offset = static_cast<uint64_t>(where + bias);
  if (row.position.fragment == fragment) return row.position.offset == offset;
  return where == 0 && row.position.fragment && row.position.fragment->fr_next == fragment &&
         row.position.offset == static_cast<uint64_t>(row.position.fragment->fr_fixed_size + bias);
}

}  // namespace

void dwarf2_move_branch_row(frag *branch_fragment, int64_t branch_where, frag *slot_fragment,
                            int64_t slot_where, int bias) {
  const auto section = sections_with_rows.find(now_seg);
  if (section == sections_with_rows.end()) return;
  std::vector<line_row> &rows = section->second->subsections[now_subseg];
  // The branch's row is the latest one, if it has one; the moved instruction's the one before.
  if (rows.empty() || !row_is_at(rows.back(), branch_fragment, branch_where, bias)) return;
  line_row branch = rows.back();
  rows.pop_back();
  branch.position = {slot_fragment, static_cast<uint64_t>(slot_where + bias)};
  if (!rows.empty() && row_is_at(rows.back(), slot_fragment, slot_where, bias)) {
    rows.back().location = branch.location;
  } else {
    rows.push_back(branch);
  }
}

void dwarf2_finish() {
  const quv_section *info = quv_get_section_by_name(stdoutput, ".debug_info");
  const bool source_has_unit = info && seg_not_empty_p(info);
  if (!source_has_unit && table.sections.empty()) return;

  quv_section *line_program = write_line_program(table);
  if (!source_has_unit) write_compilation_unit(table, line_program);
}
