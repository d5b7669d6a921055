// The symbol-file reader of COFF files and PE images: the symbol table in one pass with its line
// numbers, then the stabs of the ".stab" sections, DWARF, and a separate debug file when nothing
// gave partial symbols.
//
// The entries are read through the handle's COFF private data, which says where they are and
// how they swap in; the symbol, line and string tables are read whole before the pass.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "pallum/byte_reader.h"
#include "quv/core/io.h"
#include "quv/core/queries.h"
#include "quv/core/section.h"
#include "quv/core/target.h"
#include "zox/base/errors.h"
#include "zox/frame/dwarf2_frame.h"
#include "zox/readers/coff/coff_format_data.h"
#include "zox/readers/coff/coff_symbols.h"
#include "zox/readers/coff/pe_exports.h"
#include "zox/readers/complaints.h"
#include "zox/readers/dwarf/sections.h"
#include "zox/readers/stabs/stab_reading.h"
#include "zox/readers/stabs/stabs_file_info.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/section_addresses.h"
#include "zox/symtab/symfile.h"

namespace {

/// What the reader keeps of an objfile from its initialisation to its finish.
struct coff_symfile_info {
  // File positions that enclose the line-number entries of all sections, filled by
  // `read_line_numbers`. Both stay 0 when no section has any.
  int64_t min_lineno_offset = 0;
  int64_t max_lineno_offset = 0;
  // The address of the section named exactly ".text", whereas `textsize` adds up all whose names
  // begin so: ".text" of 0x1000 bytes and ".text.hot" of 0x200 give 0x1200.
  CORE_ADDR textaddr = 0;
  uint64_t textsize = 0;
  std::vector<quv_section *> stabsects;
  quv_section *stabstrsect = nullptr;
};

constexpr uint8_t C_LABEL = 6;

/// Whether a PE image gives the symbol's value relative to its section.
bool section_relative_in_pe(uint8_t sclass) {
  // A class not in this list, `C_FILE` for one, keeps its value as it was read.
  static constexpr uint8_t classes[] = {
      C_EXT,           C_THUMBEXT, C_THUMBEXTFUNC, C_SECTION, C_NT_WEAK, C_STAT, C_THUMBSTAT,
      C_THUMBSTATFUNC, C_LABEL,    C_THUMBLABEL,   C_BLOCK,   C_FCN,     C_EFCN};
  return std::find(std::begin(classes), std::end(classes), sclass) != std::end(classes);
}

bool pe_target_name(std::string_view name) {
  // Matches names such as "pe-i386", "pei-x86-64" and "epoc-pe-arm-little".
  return name.starts_with("pe") || name.starts_with("epoc-pe");
}

/// The symbol table of a file as the pass reads it, from the tables read whole beforehand.
class coff_file_source : public coff_symbol_source {
public:
  coff_file_source(objfile *file, const coff_format_data &data, std::vector<zox_byte> symbols,
                   std::vector<zox_byte> strings, std::vector<zox_byte> lines,
                   int64_t lines_position)
      : handle_(file->oquv), data_(data), symbols_(std::move(symbols)),
        strings_(std::move(strings)), lines_(std::move(lines)), lines_position_(lines_position),
        pe_file_(pe_target_name(handle_->xvec->name ? handle_->xvec->name : "")) {
    // `try_emplace` keeps the entry already there, so of sections with the same number the first
    // in the handle's order counts.
    for (quv_section *section : quv_sections(handle_))
      sections_by_number_.try_emplace(section->target_index, section);
  }

  // The count that the handle claims. The table may have been cut short by the end of the file, in
  // which case `read_symbol` answers false for the indexes beyond it.
  int64_t symbol_count() const override { return handle_->symcount; }

  bool read_symbol(int64_t index, coff_syment &symbol, std::string &name,
                   coff_auxent &aux) const override {
    coff_entry_name entry_name;
    coff_aux_record record;
    if (!read_entry(index, symbol, entry_name, record)) return false;
    name = name_text(entry_name);
    aux = record.aux;
    // Number 0 means that the symbol is in no section, so there is nothing to add. Otherwise the
    // value becomes an address: 0x20 in a section at 0x401000 gives 0x401020. Numbers without a
    // section in the map leave the value alone.
    if (pe_file_ && symbol.n_scnum != 0 && section_relative_in_pe(symbol.n_sclass)) {
      const quv_section *section = section_of(symbol.n_scnum);
      symbol.n_value += section ? section->vma : 0;
    }
    return true;
  }

  std::string file_name(int64_t index) const override {
    coff_syment symbol;
    coff_entry_name name;
    coff_aux_record record;
    if (!read_entry(index, symbol, name, record)) return "";
    // The name comes from the first auxiliary entry, not from the symbol's own name. A symbol
    // without one leaves the record empty and gives "".
    return name_text(record.file_name);
  }

  std::vector<coff_line_number> lines_of(int64_t index) const override {
    coff_syment symbol;
    coff_entry_name name;
    coff_aux_record record;
    std::vector<coff_line_number> found;
    if (lines_.empty() || !read_entry(index, symbol, name, record)) return found;
    const auto pointer = static_cast<int64_t>(record.line_number_pointer);
    // Turns a file position into an offset into `lines_`: with the table read from position 0x400,
    // a pointer of 0x40c gives 12, the third entry when entries have 6 bytes.
    int64_t offset = pointer - lines_position_;
    if (pointer < lines_position_) {
      complaint(&symfile_complaints, _("Line number pointer %ld lower than start of line numbers"),
                static_cast<long>(pointer));
      // A pointer below the table is tried as an offset from the table's start, so 12 is taken as
      // offset 12. One that is too large for that as well yields no lines.
      if (pointer > static_cast<int64_t>(lines_.size())) return found;
      offset = pointer;
    }
    const unsigned size = data_.line_entry_size;
    // Stops before an entry that would not fit whole, and does nothing for an entry size of 0,
    // with which `at` would never advance.
    for (auto at = static_cast<size_t>(offset); size != 0 && at + size <= lines_.size();
         at += size) {
      coff_line_number line{};
      data_.swap_lineno_in(handle_, byte_span(lines_).subspan(at, size), line);
      found.push_back(line);
      if (line.line == 0 && found.size() > 1) break;  // the next function, or the end marker
    }
    return found;
  }

  int section_index(int scnum) const override {
    const quv_section *section = section_of(scnum);
    // Translates the file's section number into the index that the handle gives the section, or -1
    // when no section has the number.
    return section ? section->index : -1;
  }

  coff_section_kind section_kind(int scnum) const override {
    const quv_section *section = section_of(scnum);
    if (!section) return coff_section_kind::none;
    // The order decides: a code section is usually also allocated and loaded and would otherwise
    // count as data. What is allocated but not loaded is bss, and what is neither, such as
    // debugging information, is none.
    if (section->flags & SEC_CODE) return coff_section_kind::code;
    if ((section->flags & SEC_ALLOC) && (section->flags & SEC_LOAD)) return coff_section_kind::data;
    if (section->flags & SEC_ALLOC) return coff_section_kind::bss;
    return coff_section_kind::none;
  }

  coff_type_fields type_fields() const override { return data_.type_fields; }
  char leading_char() const override { return handle_->xvec->symbol_leading_char; }
  bool pe_image() const override { return pe_file_; }

private:
  /// Symbol `index` and its first auxiliary entry; false when it or any of its auxiliary
  /// entries lies past the end of the table.
  bool read_entry(int64_t index, coff_syment &symbol, coff_entry_name &name,
                  coff_aux_record &record) const {
    const size_t size = data_.symbol_entry_size;
    // Dividing the table's size avoids a product that could overflow, and counts whole entries
    // only: 40 bytes of 18-byte entries hold two, so index 2 is refused.
    if (index < 0 || size == 0 || static_cast<uint64_t>(index) >= symbols_.size() / size) {
      return false;
    }
    const size_t at = static_cast<size_t>(index) * size;
    symbol = {};
    // `symbol` and `record` are cleared here but `name` is not, so callers pass a fresh one.
    data_.swap_sym_in(handle_, byte_span(symbols_).subspan(at, size), symbol, name);
    record = {};
    if (symbol.n_numaux == 0) return true;
    const size_t aux_size = data_.aux_entry_size;
    // The symbol claims its auxiliary entries itself, so the claim is checked against what is
    // left: two of 18 bytes need 36 bytes after the symbol. The whole symbol is refused even
    // though only the first of them is read.
    if (symbols_.size() - at - size < symbol.n_numaux * aux_size) return false;
    // The 0 is the place of this entry among the symbol's `n_numaux`, which the back end needs,
    // with type and class, to know what the entry means.
    data_.swap_aux_in(handle_, byte_span(symbols_).subspan(at + size, aux_size), symbol.n_type,
                      symbol.n_sclass, 0, symbol.n_numaux, record);
    return true;
  }

  std::string name_text(const coff_entry_name &name) const {
    if (!name.string_offset) return name.inline_name;
    // Offsets count from the start of the table, its four length bytes included, so the first
    // string is at offset 4. An offset past the end gives "", as does any offset when there is no
    // table.
    const uint64_t offset = *name.string_offset;
    if (offset >= strings_.size()) return "";
    const auto *start = reinterpret_cast<const char *>(strings_.data()) + offset;
    // The length is bounded by the rest of the table, so the search for the NUL cannot run past
    // the buffer.
    return std::string(start, strnlen(start, strings_.size() - offset));
  }

  /// The first section of the handle with that number.
  const quv_section *section_of(int scnum) const {
    auto found = sections_by_number_.find(scnum);
    return found == sections_by_number_.end() ? nullptr : found->second;
  }

  quv *handle_;
  // Only a reference to the handle's private data, which must therefore outlive this object; the
  // three tables below are its own.
  const coff_format_data &data_;
  std::vector<zox_byte> symbols_, strings_, lines_;
  int64_t lines_position_;
  // Worked out from `handle_` in the constructor's initialisers, which run in the order of
  // declaration, so `handle_` has to stay above it.
  bool pe_file_;
  std::unordered_map<int, const quv_section *> sections_by_number_;
};

bool read_at(quv *handle, int64_t position, std::span<zox_byte> buffer) {
  // A short read counts as failure, so callers never use a partly filled buffer as if it were
  // complete.
  return quv_seek(handle, position, SEEK_SET) == 0 &&
         quv_bread(buffer.data(), buffer.size(), handle) == buffer.size();
}

/// The line-number entries of all sections, with one zero entry after them to end the last.
std::vector<zox_byte> read_line_numbers(objfile *file, coff_symfile_info &info,
                                        const coff_format_data &data) {
  quv *handle = file->oquv;
  bool found = false;
  for (const quv_section *section : quv_sections(handle)) {
    // A section without entries is left out, since its file position would otherwise stretch the
    // range.
    if (quv_section_rare_data(section).lineno_count == 0) continue;
    const int64_t start = quv_section_rare_data(section).line_filepos;
    const int64_t end = start + static_cast<int64_t>(quv_section_rare_data(section).lineno_count) *
                                    data.line_entry_size;
    // The first section that counts replaces both bounds whatever they held; without `found` the
    // initial 0 would always win as the minimum. Ten 6-byte entries at 1000 and five at 1060 give
    // the range 1000 to 1090.
    if (!found || start < info.min_lineno_offset) info.min_lineno_offset = start;
    if (!found || end > info.max_lineno_offset) info.max_lineno_offset = end;
    found = true;
  }
  std::vector<zox_byte> lines;
  if (!found) return lines;
  const int64_t size = info.max_lineno_offset - info.min_lineno_offset;
  // Tested before the buffer is allocated, so that section headers with absurd positions or counts
  // end in an error and not in a huge request for memory.
  if (size < 0 || static_cast<uint64_t>(size) > quv_get_size(handle)) {
    error(_("\"%s\": error reading line numbers."), file->name.c_str());
  }
  lines.assign(size + data.line_entry_size, 0);
  if (!read_at(handle, info.min_lineno_offset,
               std::span<zox_byte>(lines).first(static_cast<size_t>(size)))) {
    error(_("\"%s\": error reading line numbers."), file->name.c_str());
  }
  return lines;
}

/// The string table after the symbols: empty when there is none, its four bytes of length kept
/// at its start, as the string offsets count them.
std::vector<zox_byte> read_string_table(objfile *file, int64_t position) {
  quv *handle = file->oquv;
  std::vector<zox_byte> table;
  // `coff_symfile_read` passes 0 when the file has no symbol table, and then there are no strings
  // either.
  if (position == 0) return table;
  zox_byte head[4];
  // Failing to read four bytes is no error: a file may end right after its symbols. A length below
  // 4 is treated likewise, as the length counts its own four bytes.
  if (!read_at(handle, position, head)) return table;
  byte_reader in(byte_span(head), quv_big_endian(handle) ? byte_order::big : byte_order::little);
  const uint32_t length = in.u32();
  if (length < sizeof head) return table;
  if (length > quv_get_size(handle)) error(_("\"%s\": can't get string table"), file->name.c_str());
  table.assign(head, head + sizeof head);
  table.resize(length);
  // A table of the length alone holds no strings. It returns before the check of the last byte,
  // which would here be a byte of the length: in big-endian order that is 4, not 0.
  if (length == sizeof head) return table;
  // With a length of 20, the 16 bytes after the head are read behind it. The last must be NUL, so
  // that the final string is terminated.
  if (!read_at(handle, position + sizeof head, std::span<zox_byte>(table).subspan(sizeof head)) ||
      table.back() != 0) {
    error(_("\"%s\": can't get string table"), file->name.c_str());
  }
  return table;
}

std::vector<zox_byte> read_symbol_entries(objfile *file, const coff_format_data &data) {
  quv *handle = file->oquv;
  // As many entries as the count claims and the file holds; reading past them is the error of
  // the pass, at the symbol that needs them.
  const uint64_t claimed = static_cast<uint64_t>(handle->symcount) * data.symbol_entry_size;
  const uint64_t size = quv_get_size(handle);
  const uint64_t start = static_cast<uint64_t>(std::max<int64_t>(data.symbol_table_position, 0));
  // With 100 symbols of 18 bytes claimed, a table at 500 and a file of 2000 bytes, 1500 of the
  // 1800 bytes are present. They hold 83 whole entries, and `read_entry` refuses index 83. A table
  // that starts past the end gives none.
  const uint64_t present = start < size ? std::min(claimed, size - start) : 0;
  std::vector<zox_byte> entries(present);
  if (quv_seek(handle, data.symbol_table_position, SEEK_SET) != 0) perror_with_name(file->name);
  const quv_size_type got = quv_bread(entries.data(), entries.size(), handle);
  // Cut to what was really read, so that the bounds in `read_entry` do not cover bytes that never
  // came from the file.
  entries.resize(std::min<uint64_t>(got, entries.size()));
  return entries;
}

/// The stab sections are ".stab" and ".stab" followed by digits only.
bool stab_section_name(std::string_view name) {
  if (!name.starts_with(".stab")) return false;
  name.remove_prefix(5);
  // True for an empty rest, which lets ".stab" itself through. ".stab1" passes too, while
  // ".stabstr" fails at its "s" and is not taken for a section of stabs.
  return std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void coff_locate_sections(quv *handle, coff_symfile_info &info) {
  for (quv_section *section : quv_sections(handle)) {
    const std::string_view name = section->name;
    if (name == ".text") info.textaddr = section->vma;
    // This sum and the list of stab sections only grow, so the record must be new for each
    // reading; `coff_symfile_init` sees to that.
    if (name.starts_with(".text")) info.textsize += section->size;
    if (name == ".stabstr") info.stabstrsect = section;
    if (stab_section_name(name)) info.stabsects.push_back(section);
  }
}

void coff_new_init(objfile *) {}

void coff_symfile_init(objfile *file) {
  // `sym_stab_info` is an owning raw pointer. Deleting the old record first lets an objfile be
  // initialised again without a leak, and a null pointer does no harm.
  delete static_cast<stabs_file_info *>(file->sym_stab_info);
  file->sym_stab_info = new stabs_file_info;
  // Erased and then obtained, so that sizes and sections from an earlier reading do not carry
  // over.
  objfile_data(file).erase<coff_symfile_info>();
  objfile_data(file).obtain<coff_symfile_info>();
  file->flags |= OBJF_REORDERED;
  init_entry_point_info(file);
}

void read_stab_sections(objfile *file, coff_symfile_info &info) {
  // Returns before the string section is looked for, so a file without stabs needs no ".stabstr";
  // only stabs without their strings are an error.
  if (info.stabsects.empty()) return;
  if (!info.stabstrsect) {
    error(_("The debugging information in `%s' is corrupted.\nThe file has a `.stabs' section, "
            "but no `.stabstr' section."),
          file->name.c_str());
  }
  coffstab_build_psymtabs(file, info.textaddr, info.textsize, info.stabsects,
                          info.stabstrsect->filepos, info.stabstrsect->size);
}

void read_separate_debug_file(objfile *file, symfile_add_flags add_flags) {
  // Anything that gave partial symbols, stabs or DWARF, makes the separate file unnecessary. That
  // is why `coff_symfile_read` calls this last.
  if (objfile_has_partial_symbols(file)) return;
  if (auto path = find_separate_debug_file_by_debuglink(file)) {
    symbol_file_add_separate(symfile_quv_open(*path), add_flags, file);
  }
}

void coff_symfile_read(objfile *file, symfile_add_flags add_flags) {
  quv *handle = file->oquv;
  coff_symfile_info &info = objfile_data(file).obtain<coff_symfile_info>();
  const coff_format_data *data = quv_coff_data(handle);
  // All three operations are required up front because `coff_file_source` calls them without
  // testing for null.
  if (!data || !data->swap_sym_in || !data->swap_aux_in || !data->swap_lineno_in) {
    error(_("Can't read symbols from %s: %s"), file->name.c_str(),
          _("the file has no COFF symbol table"));
  }
  std::vector<zox_byte> lines;
  if (handle->symcount > 0) lines = read_line_numbers(file, info, *data);
  // The strings follow the last symbol directly: a table at 1000 with 50 entries of 18 bytes puts
  // them at 1900. Position 0 has to stay 0, as `read_string_table` takes that for "no table".
  const int64_t strings_position =
      data->symbol_table_position == 0
          ? 0
          : data->symbol_table_position +
                static_cast<int64_t>(handle->symcount) * data->symbol_entry_size;
  std::vector<zox_byte> strings = read_string_table(file, strings_position);
  // Line numbers are read before this point because `min_lineno_offset`, passed here, is only
  // known afterwards.
  coff_file_source source(file, *data, read_symbol_entries(file, *data), std::move(strings),
                          std::move(lines), info.min_lineno_offset);
  coff_read_symbols(file, source);
  // A PE image without symbols still has its exports, which then supply the minimal symbols.
  if (handle->symcount == 0 && pe_target_name(handle->xvec->name ? handle->xvec->name : "")) {
    minimal_symbol_reader reader;
    read_pe_exported_syms(file);
    install_minimal_symbols(file);
  }

  // Needed before the stabs are read, since it finds their sections and the text range.
  coff_locate_sections(handle, info);
  read_stab_sections(file, info);
  if (dwarf2_has_info(file)) dwarf2_build_psymtabs(file, add_flags & SYMFILE_MAIN_PROGRAM);
  // Called whether or not the file has DWARF symbols, as frame information can be present without
  // them.
  dwarf2_build_frame_info(file);
  read_separate_debug_file(file, add_flags);
}

void coff_symfile_finish(objfile *file) {
  objfile_data(file).erase<coff_symfile_info>();
  delete static_cast<stabs_file_info *>(file->sym_stab_info);
  // Set to null because `coff_symfile_init` deletes whatever the pointer holds; left as it was, it
  // would be deleted twice.
  file->sym_stab_info = nullptr;
  dwarf2_free_objfile(file);
}

// Registered by address, so it has to exist for as long as the debugger runs. The flavour in it is
// what ties these functions to COFF files.
sym_fns coff_sym_fns = {
    .sym_flavour = quv_target_coff_flavour,
    .sym_new_init = coff_new_init,
    .sym_init = coff_symfile_init,
    .sym_read = coff_symfile_read,
    .sym_finish = coff_symfile_finish,
    .sym_offsets = default_symfile_offsets,
    .sym_segments = default_symfile_segments,
};

}  // namespace

void _initialize_coffread() { add_symtab_fns(&coff_sym_fns); }
