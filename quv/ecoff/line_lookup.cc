// Source lines of addresses from ECOFF line numbers and from stabs kept in ECOFF local symbols.

#include "quv/ecoff/line_lookup.h"

#include <algorithm>

#include "formats/ecoff.h"
#include "formats/stab.h"
#include "quv/core/section.h"

namespace {

/// What a file descriptor holds in the tables, with every index checked.
class file_tables {
public:
  // Holds references to the tables, the swap table and the descriptor, so an instance must not
  // outlive any of them. The callers here build one on the stack for a single descriptor and drop
  // it after use.
  file_tables(const quv *file, const ecoff_debug_info &info, const ecoff_debug_swap &swap,
              const ecoff_fdr &fdr)
      : file_(file), info_(info), swap_(swap), fdr_(fdr) {}

  std::optional<ecoff_sym> symbol(int64_t index) const {
    // The index counts from the file's own first symbol. Checking it against `csym` keeps a bad
    // index from reaching a neighbouring file's symbols, which share the same table;
    // `ecoff_record` then checks the table's end.
    if (index < 0 || index >= fdr_.csym) return std::nullopt;
    const auto record = ecoff_record(info_.external_sym, fdr_.isymBase + index, swap_.size_sym);
    if (!record) return std::nullopt;
    return swap_.sym_in(file_, *record);
  }

  // Only the end of the whole table is checked here, not the file's `cpd`; `index_procedures`
  // keeps its indexes within `cpd` itself.
  std::optional<ecoff_pdr> procedure(int64_t index) const {
    const auto record = ecoff_record(info_.external_pdr, fdr_.ipdFirst + index, swap_.size_pdr);
    if (!record) return std::nullopt;
    return swap_.pdr_in(file_, *record);
  }

  const char *string(int64_t iss) const {
    return iss < 0 ? nullptr : string_at(info_.ss, fdr_.issBase + iss);
  }

  const char *external_name(int64_t index) const {
    // Externals are numbered across the whole object, so unlike the local lookups this one adds no
    // base from the file descriptor.
    const auto record = ecoff_record(info_.external_ext, index, swap_.size_ext);
    if (!record) return nullptr;
    const ecoff_ext ext = swap_.ext_in(file_, *record);
    return ext.asym.iss < 0 ? nullptr : string_at(info_.ssext, ext.asym.iss);
  }

  bool holds_stabs() const {
    // A file with stabs is known by the name of its second symbol. The null test below must come
    // first, because a `string_view` cannot be built from a null pointer.
    const auto second = symbol(1);
    const char *name = second ? string(second->iss) : nullptr;
    return name != nullptr && std::string_view(name) == STABS_SYMBOL;
  }

  const ecoff_fdr &fdr() const { return fdr_; }

private:
  const quv *file_;
  const ecoff_debug_info &info_;
  const ecoff_debug_swap &swap_;
  const ecoff_fdr &fdr_;
};

bool cmp_fdrtab_entry(const ecoff_fdrtab_entry &a, const ecoff_fdrtab_entry &b) {
  return a.base < b.base;
}

/// Among entries sorted by `key`, the first of those with the highest key at or below `address`.
template <typename Entry, typename Key>
const Entry *first_of_highest_at_or_below(const std::vector<Entry> &entries, quv_vma address,
                                          Key key) {
  // With keys 10, 20, 20, 30 and address 25, the upper bound lands on 30, the highest key below it
  // is 20, and the lower bound then steps back to the first of the two 20s.
  auto after = std::upper_bound(entries.begin(), entries.end(), address,
                                [&](quv_vma a, const Entry &e) { return a < key(e); });
  // Also the way out for an empty table, so `std::prev` has an element to step back to.
  if (after == entries.begin()) return nullptr;
  const quv_vma highest = key(*std::prev(after));
  return &*std::lower_bound(entries.begin(), after, highest,
                            [&](const Entry &e, quv_vma h) { return key(e) < h; });
}

/// Where a procedure starts. Its address counts from its file's first procedure, which lies at
/// the file's address.
quv_vma entry_address(const ecoff_fdr &fdr, const ecoff_pdr &first, const ecoff_pdr &pdr) {
  // With a file at 0x400000, a first procedure at 0x100 and this one at 0x180, the entry is
  // 0x400080, or 0x400070 when `prof` is set.
  const quv_vma entry = fdr.adr + pdr.adr - first.adr;
  return pdr.prof ? entry - 16 : entry;
}

/// The nearest procedure at or below an address is the one with the highest entry address, and
/// among several at that address the first of the walk; sorting them once makes each lookup a
/// search rather than a walk of every procedure of every file.
void index_procedures(const quv *file, const ecoff_debug_info &info, const ecoff_debug_swap &swap,
                      ecoff_find_line &find_line) {
  for (const ecoff_fdrtab_entry &entry : find_line.fdrtab) {
    const file_tables tables(file, info, swap, info.fdr[entry.fdr]);
    const auto first = tables.procedure(0);
    // Without the first procedure no entry address can be worked out, so the whole file is passed
    // over.
    if (!first) continue;
    for (int64_t i = 0; i < tables.fdr().cpd; ++i) {
      const auto pdr = tables.procedure(i);
      // Records lie one after another, so once one is past the table's end the rest are too.
      if (!pdr) break;
      find_line.procedures.push_back(
          {.entry = entry_address(tables.fdr(), *first, *pdr), .fdr = entry.fdr, .pdr = *pdr});
    }
  }
  // Stability matters: procedures that share an entry address must stay in the order they were
  // pushed, since lookups take the first of them.
  std::stable_sort(find_line.procedures.begin(), find_line.procedures.end(),
                   [](const ecoff_procedure_entry &a, const ecoff_procedure_entry &b) {
                     return a.entry < b.entry;
                   });
}

void build_fdrtab(const quv *file, const ecoff_debug_info &info, const ecoff_debug_swap &swap,
                  ecoff_find_line &find_line) {
  for (size_t i = 0; i < info.fdr.size(); ++i) {
    // Files without procedures are left out, so they can never be chosen as covering an address.
    if (info.fdr[i].cpd > 0) find_line.fdrtab.push_back({.base = info.fdr[i].adr, .fdr = i});
  }
  std::stable_sort(find_line.fdrtab.begin(), find_line.fdrtab.end(), cmp_fdrtab_entry);
  // Must follow the sort above, because procedures are gathered in the order of `fdrtab` and that
  // order settles ties.
  index_procedures(file, info, swap, find_line);
  find_line.fdrtab_built = true;
}

/// The first of the entries with the highest base at or below the address.
const ecoff_fdrtab_entry *covering_entry(const std::vector<ecoff_fdrtab_entry> &fdrtab,
                                         quv_vma address) {
  return first_of_highest_at_or_below(fdrtab, address,
                                      [](const ecoff_fdrtab_entry &e) { return e.base; });
}

struct procedure_choice {
  size_t fdr;
  ecoff_pdr pdr;
  // Kept beside the descriptor because `pdr.adr` is not an absolute address; the line walk
  // measures from here.
  quv_vma entry;
};

std::optional<procedure_choice> nearest_procedure(const ecoff_find_line &find_line,
                                                  quv_vma address) {
  const ecoff_procedure_entry *nearest = first_of_highest_at_or_below(
      find_line.procedures, address, [](const ecoff_procedure_entry &e) { return e.entry; });
  if (nearest == nullptr) return std::nullopt;
  return procedure_choice{nearest->fdr, nearest->pdr, nearest->entry};
}

/// Walks a procedure's line numbers to the entry that covers the address. Each entry is a byte
/// whose high nibble is the line delta (8 meaning that a 16-bit delta follows, high byte first)
/// and whose low nibble is the number of instructions it covers, less one.
std::optional<int64_t> walk_lines(const ecoff_debug_info &info, const ecoff_fdr &fdr,
                                  const procedure_choice &choice, quv_vma address,
                                  ecoff_find_line &find_line) {
  const int64_t begin = fdr.cbLineOffset + choice.pdr.cbLineOffset;
  // The file's own extent is cut to the bytes really present, so a descriptor that claims too much
  // cannot lead the walk out of the table.
  const int64_t end = std::min<int64_t>(fdr.cbLineOffset + fdr.cbLine, info.line.size());
  if (begin < 0 || fdr.cbLineOffset < 0 || begin > end) return std::nullopt;

  int64_t line = choice.pdr.lnLow;
  quv_vma rest = address - choice.entry;
  // If the bytes run out before the address is reached, the last line worked out is still the
  // answer, but `stop` is not moved, so that answer is not reused for later addresses.
  for (int64_t at = begin; at < end;) {
    const uint8_t entry = info.line[at++];
    int64_t delta = entry >> 4;
    if (delta == 8) {
      if (end - at < 2) break;
      // The cast gives the delta its sign: bytes 0xff 0xfe mean -2.
      delta = static_cast<int16_t>(info.line[at] << 8 | info.line[at + 1]);
      at += 2;
    } else if (delta > 8) {
      // Nibbles 9 to 15 stand for -7 to -1.
      delta -= 16;
    }
    line += delta;
    // Instructions are 4 bytes long. Entry 0x23 adds 2 to the line and covers 4 instructions, or
    // 16 bytes; with `rest` at 8, `stop` moves 8 bytes past the address.
    const quv_vma covered = 4 * ((entry & 0xf) + 1);
    if (rest < covered) {
      find_line.stop += covered - rest;
      break;
    }
    rest -= covered;
  }
  return line;
}

bool lookup_ecoff_line(const quv *file, const ecoff_debug_info &info, const ecoff_debug_swap &swap,
                       quv_vma address, ecoff_find_line &find_line) {
  const auto choice = nearest_procedure(find_line, address);
  if (!choice) return false;
  const ecoff_fdr &fdr = info.fdr[choice->fdr];
  const auto line = walk_lines(info, fdr, *choice, address, find_line);
  if (!line) return false;

  const file_tables tables(file, info, swap, fdr);
  // A file without a name has no local symbols to consult for its procedures, so `isym` is taken
  // as an index among the externals, with -1 for no symbol.
  if (fdr.rss == issNil) {
    find_line.filename = nullptr;
    find_line.functionname =
        choice->pdr.isym == -1 ? nullptr : tables.external_name(choice->pdr.isym);
  } else {
    find_line.filename = tables.string(fdr.rss);
    const auto sym = tables.symbol(choice->pdr.isym);
    find_line.functionname = sym ? tables.string(sym->iss) : nullptr;
  }
  // A line of -1 is reported as 0.
  find_line.line_num = *line == -1 ? 0 : static_cast<unsigned>(*line);
  return true;
}

bool lookup_stabs_line(const file_tables &tables, quv_vma address, ecoff_find_line &find_line) {
  const char *directory = nullptr;
  const char *main_file = nullptr;
  const char *current_file = nullptr;
  const char *function = nullptr;
  const char *line_file = nullptr;
  int64_t line = 0;
  bool found_line = false;
  quv_vma lowest_function = 0, lowest_line = 0;
  bool past_function = false, past_line = false;

  // Starts after the marker symbol that `holds_stabs` tested. The scan ends early only when both a
  // function and a line label beyond the address have been seen, as either may still improve until
  // then.
  for (int64_t i = 2; i < tables.fdr().csym && !(past_function && past_line); ++i) {
    const auto sym = tables.symbol(i);
    if (!sym) break;
    const char *name = tables.string(sym->iss);
    const quv_vma value = sym->value;
    if (!ecoff_is_stab(sym->index)) {
      // Among symbols that are not stabs, a label carries a line number in `index`, and `indexNil`
      // means it has none.
      if (sym->st != stLabel || sym->index == indexNil) continue;
      if (value > address) {
        // Labels above the address end the search for lines; at or below it, `>=` lets the later
        // of two labels at one address win.
        past_line = true;
      } else if (value >= lowest_line) {
        lowest_line = value;
        line = sym->index;
        // Remembered with the line, because later stabs may change the current file before the
        // scan ends.
        line_file = current_file;
        found_line = true;
      }
      continue;
    }
    switch (sym->index - STABS_SYMBOL_MARK) {
    case N_SO: {
      main_file = current_file = name;
      const auto next = tables.symbol(i + 1);
      // Two N_SO stabs in a row give the directory and then the file. The second is consumed here,
      // so the loop does not take it for a new file.
      if (next && ecoff_is_stab(next->index) && next->index - STABS_SYMBOL_MARK == N_SO) {
        directory = main_file;
        main_file = current_file = tables.string(next->iss);
        ++i;
      }
      break;
    }
    case N_SOL: current_file = name; break;
    case N_FUN:
      if (value > address) {
        past_function = true;
      } else if (value >= lowest_function) {
        lowest_function = value;
        function = name;
      }
      break;
    }
  }
  if (found_line) main_file = line_file;

  std::string_view function_name = function != nullptr ? function : "";
  // The stab's name carries type information after a colon: "main:F1" becomes "main". Without a
  // colon the whole name is kept.
  function_name = function_name.substr(0, function_name.find(':'));
  std::string file_name;
  if (main_file != nullptr) {
    // The directory is put in front of relative names only, and no separator is added: "/src/" and
    // "a.c" give "/src/a.c".
    if (directory != nullptr && main_file[0] != '/') file_name = directory;
    file_name += main_file;
  }
  // Both names share one buffer, parted by a 0 byte: "main", 0, "/src/a.c" puts the file name at 4
  // + 1 = 5. The pointers are taken only after the last append, which could move the bytes, and
  // the next stabs lookup overwrites them.
  find_line.find_buffer.assign(function_name);
  find_line.find_buffer.push_back('\0');
  find_line.find_buffer.append(file_name);
  find_line.functionname = function != nullptr ? find_line.find_buffer.c_str() : nullptr;
  find_line.filename =
      main_file != nullptr ? find_line.find_buffer.c_str() + function_name.size() + 1 : nullptr;
  find_line.line_num = static_cast<unsigned>(line);
  return true;
}

bool lookup_line(const quv *file, const ecoff_debug_info &info, const ecoff_debug_swap &swap,
                 quv_vma address, ecoff_find_line &find_line) {
  // A flag rather than a test for an empty table, so an object without procedures is not scanned
  // again at each lookup.
  if (!find_line.fdrtab_built) build_fdrtab(file, info, swap, find_line);
  const ecoff_fdrtab_entry *entry = covering_entry(find_line.fdrtab, address);
  if (entry == nullptr) return false;
  const file_tables tables(file, info, swap, info.fdr[entry->fdr]);
  // The covering file only decides whether stabs are used. Otherwise the search runs over the
  // procedures of all files, and the nearest may belong to another one.
  if (tables.holds_stabs()) return lookup_stabs_line(tables, address, find_line);
  return lookup_ecoff_line(file, info, swap, address, find_line);
}

}  // namespace

std::optional<quv_source_location> _quv_ecoff_locate_line(quv *file, const quv_section *section,
                                                          quv_vma offset,
                                                          const ecoff_debug_info &info,
                                                          const ecoff_debug_swap &swap,
                                                          ecoff_find_line &find_line) {
  const quv_vma address = offset + section->vma;
  const bool cached =
      find_line.sect == section && find_line.start <= address && address < find_line.stop;
  if (!cached) {
    find_line.sect = section;
    // The range starts empty and only `walk_lines` widens it, so a stabs answer is worked out anew
    // each time.
    find_line.start = find_line.stop = address;
    if (!lookup_line(file, info, swap, address, find_line)) {
      // The names of an earlier answer may still be in `find_line`; clearing the section keeps
      // them from being matched.
      find_line.sect = nullptr;
      return std::nullopt;
    }
  }
  return quv_source_location{
      .file = find_line.filename, .function = find_line.functionname, .line = find_line.line_num};
}
