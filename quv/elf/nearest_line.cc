// Source positions of addresses: from DWARF, from stabs, and failing those from the symbol table.

#include <algorithm>
#include <unordered_map>

#include "quv/core/stab_lines.h"
#include "quv/elf/symbols.h"
#include "quv/lines/line_lookup.h"

/// The symbols that may be functions, by section and value.
struct elf_function_index {
  struct function {
    quv_vma value;
    quv_source_location location;
  };

  // Compared with the caller's table by address and length only, so a table changed in place would
  // keep its old index.
  quv_symbol_table symbols;  ///< The table that was indexed.
  std::unordered_map<const quv_section *, std::vector<function>> by_section;
};

namespace {

void index_functions(const quv *file, quv_symbol_table symbols, elf_function_index &index) {
  index = {symbols, {}};
  const char *source = nullptr;
  bool seen_symbol = false;
  // Global symbols follow those of all files, so they have a file only if there is just one.
  bool several_sources = false;

  for (const quv_symbol *symbol : symbols) {
    const elf_symbol_type *record = elf_symbol_from(symbol);
    if (record == nullptr) continue;
    const unsigned type = elf_st_type(record->elf_sym.st_info);
    if (type == STT_FILE) {
      source = symbol->name;
      // A file symbol that comes after any other symbol shows a second source. For file a.c, local
      // f, file b.c, local g, global h, f gets a.c and g gets b.c, but h gets no file. With a.c
      // alone, h would get a.c.
      several_sources |= seen_symbol;
      continue;
    }
    seen_symbol = true;
    // Symbols without a type are let in, since labels from assembly code often carry none.
    if (type != STT_NOTYPE && !elf_backend(file).is_function_type(type)) continue;
    const bool has_source = elf_st_bind(record->elf_sym.st_info) == STB_LOCAL || !several_sources;
    index.by_section[symbol->section].push_back(
        {symbol->value, {.file = has_source ? source : nullptr, .function = symbol->name}});
  }
  for (auto &[section, functions] : index.by_section) {
    // Stability matters: symbols of equal value stay in table order, which is what lets the lookup
    // pick the last of them.
    std::ranges::stable_sort(functions, {}, &elf_function_index::function::value);
  }
}

/// The nearest function at or before `offset`; of several at one place, the last in the table.
std::optional<quv_source_location> elf_find_function(quv *file, const quv_section *section,
                                                     quv_symbol_table symbols, quv_vma offset) {
  if (symbols.empty()) return std::nullopt;
  elf_function_index *&index = elf_tdata(file)->extras().function_index;
  // One index per file, made at the first lookup that has symbols and refilled when another table
  // is passed.
  if (index == nullptr) index = quv_new<elf_function_index>(file);
  if (index->symbols.data() != symbols.data() || index->symbols.size() != symbols.size()) {
    index_functions(file, symbols, *index);
  }

  // A section without functions gets an empty list here, which the test against `begin` below
  // turns into no answer.
  const auto &functions = index->by_section[section];
  const auto after =
      std::ranges::upper_bound(functions, offset, {}, &elf_function_index::function::value);
  // With functions at 0x10, 0x10 and 0x40, offset 0x20 finds 0x40 as the first one after it and
  // steps back to the second 0x10. Offset 0x8 has nothing before it. Sizes play no part, so an
  // offset past a function's end still gets its name.
  if (after == functions.begin()) return std::nullopt;
  return std::prev(after)->location;
}

}  // namespace

std::optional<quv_source_location> elf_find_dwarf_line(quv *file, quv_section *section,
                                                       quv_symbol_table symbols, quv_vma offset) {
  elf_obj_tdata &elf = *elf_tdata(file);
  const auto found = _quv_dwarf1_find_nearest_line(file, section, symbols, offset,
                                                   elf.extras().dwarf1_find_line_info);
  if (found) return found;
  return _quv_dwarf2_find_nearest_line(file, section, symbols, offset,
                                       elf.extras().dwarf2_find_line_info);
}

std::optional<quv_source_location> _quv_elf_find_nearest_line(quv *file, quv_section *section,
                                                              quv_symbol_table symbols,
                                                              quv_vma offset) {
  if (auto found = elf_find_dwarf_line(file, section, symbols, offset)) {
    if (found->function != nullptr) return found;
    // DWARF gave a place but no function name. The symbol table supplies the name, and the file
    // only where DWARF had none; the line stays as DWARF gave it.
    if (const auto function = elf_find_function(file, section, symbols, offset)) {
      found->function = function->function;
      if (found->file == nullptr) found->file = function->file;
    }
    return found;
  }

  const stab_line_result stabs = _quv_stab_section_find_nearest_line(
      file, symbols, section, offset, elf_tdata(file)->extras().line_info);
  // A failure to read the stabs ends the search, whereas stabs that merely know nothing of the
  // address let it go on to the symbol table.
  if (!stabs.ok) return std::nullopt;
  // A location with neither function nor line is passed over, even if it names a file.
  if (stabs.location && (stabs.location->function || stabs.location->line != 0)) {
    return stabs.location;
  }
  return elf_find_function(file, section, symbols, offset);
}

std::optional<quv_source_location> _quv_elf_find_line(quv *file, quv_symbol_table symbols,
                                                      quv_symbol *symbol) {
  return _quv_dwarf2_find_line(file, symbols, symbol,
                               elf_tdata(file)->extras().dwarf2_find_line_info);
}

std::optional<quv_source_location> _quv_elf_find_inliner_info(quv *file) {
  // No address is passed, so the answer rests on what an earlier DWARF 2 lookup left in this slot.
  return _quv_dwarf2_find_inliner_info(elf_tdata(file)->extras().dwarf2_find_line_info);
}
