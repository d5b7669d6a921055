// Collecting, installing and looking up minimal symbols.

#include "zox/symtab/minsyms.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "quv/core/quv.h"
#include "zox/base/errors.h"
#include "zox/base/scanning.h"
#include "zox/lang/cp_abi.h"
#include "zox/lang/language.h"
#include "zox/run/progspace.h"
#include "zox/symtab/cp_names.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symfile.h"

namespace {

// Once filled, a bunch is never resized or moved, so a pointer returned by a record call stays
// valid while further symbols are collected.
constexpr int bunch_size = 127;

struct msym_bunch {
  std::unique_ptr<msym_bunch> next;
  minimal_symbol contents[bunch_size];
};

/// The collection under way.
struct collection {
  // Head of the chain. Only this bunch can be partly filled; those behind it are full.
  std::unique_ptr<msym_bunch> newest;
  // Next free slot in the newest bunch. Starting at bunch_size makes an empty collection look
  // full, so the first symbol recorded allocates a bunch and no null check on newest is needed.
  int bunch_index = bunch_size;
  int count = 0;
};
collection msym;

}  // namespace

void init_minimal_symbol_collection() { msym = collection{}; }
void discard_minimal_symbols() {
  // Unlinked iteratively: a long chain would otherwise recurse.
  while (msym.newest) msym.newest = std::move(msym.newest->next);
  msym = collection{};
}

// Unsigned arithmetic wraps, so long names overflow harmlessly. The cast to signed char gives
// bytes above 127 the same hash whether plain char is signed or not. For "ab": 0 * 67 + 97 - 113 =
// -16, then -16 * 67 + 98 - 113 = -1087, taken modulo the range of unsigned.
unsigned msymbol_hash(std::string_view name) {
  unsigned hash = 0;
  for (char c : name) {
    if (c == '\0') break;
    hash = hash * 67 + static_cast<signed char>(c) - 113;
  }
  return hash;
}

// Skips white space and stops at the first parenthesis, so "foo", "foo (int)" and "foo(char)" land
// on one chain. The table of demangled names must be filled and searched with this same function.
unsigned msymbol_hash_iw(std::string_view name) {
  unsigned hash = 0;
  for (char c : name) {
    if (c == '\0') break;
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (c == '(') break;
    hash = hash * 67 + static_cast<signed char>(c) - 113;
  }
  return hash;
}

std::span<minimal_symbol> objfile_msymbols(const objfile *file) {
  return {file->msymbols, static_cast<size_t>(file->minimal_symbol_count)};
}

// Derives the section index from the symbol type for callers that have none. Text and data symbols
// need the objfile's index to be set already; a negative one is an internal error.
minimal_symbol *prim_record_minimal_symbol(std::string_view name, CORE_ADDR address,
                                           minimal_symbol_type type, objfile *file) {
  int section;
  switch (type) {
  case mst_text:
  case mst_file_text:
  case mst_solib_trampoline:
    if (file->sect_index_text < 0)
      internal_error(__FILE__, __LINE__, _("sect_index_text not initialized"));
    section = file->sect_index_text;
    break;
  case mst_data:
  case mst_file_data:
    if (file->sect_index_data < 0)
      internal_error(__FILE__, __LINE__, _("sect_index_data not initialized"));
    section = file->sect_index_data;
    break;
  case mst_bss:
  case mst_file_bss: section = file->sect_index_bss; break;
  // The remaining types, mst_abs among them, are tied to no section here.
  default: section = -1;
  }
  return prim_record_minimal_symbol_and_info(name, address, type, section, nullptr, file);
}

minimal_symbol *prim_record_minimal_symbol_and_info(std::string_view name, CORE_ADDR address,
                                                    minimal_symbol_type type, int section,
                                                    struct quv_section *quv_section,
                                                    objfile *file) {
  return prim_record_minimal_symbol_full(name, true, address, type, section, quv_section, file);
}

// Uses the objfile's own handle, or that of the main symbol file when it has none. A result of 0
// means that nothing is to be stripped from names.
static char leading_symbol_char(const objfile *file) {
  const quv *handle = file->oquv          ? file->oquv
                      : symfile_objfile() ? symfile_objfile()->oquv
                                          : nullptr;
  return handle && handle->xvec ? handle->xvec->symbol_leading_char : 0;
}

// Appends one record to the collection; it is not searchable until install_minimal_symbols copies
// it. The returned pointer refers to the collected record, not the installed one, and dies with
// discard_minimal_symbols. Compiler marker symbols are dropped with a null result, so callers must
// check before using it.
minimal_symbol *prim_record_minimal_symbol_full(std::string_view name, bool copy_name,
                                                CORE_ADDR address, minimal_symbol_type type,
                                                int section, struct quv_section *quv_section,
                                                objfile *file) {
  if (type == mst_file_text && (name == "yrc_compiled." || name == "yrc2_compiled."))
    return nullptr;
  // Stripped before the second marker test, which therefore sees the name without its prefix,
  // while the test above sees it as passed in.
  if (char leading = leading_symbol_char(file); leading && name.starts_with(leading)) {
    name.remove_prefix(1);
    copy_name = true;
  }
  if (type == mst_file_text && name.starts_with("__kro_compiled")) return nullptr;

  if (msym.bunch_index == bunch_size) {
    auto fresh = std::make_unique<msym_bunch>();
    fresh->next = std::move(msym.newest);
    msym.newest = std::move(fresh);
    msym.bunch_index = 0;
  }
  minimal_symbol &m = msym.newest->contents[msym.bunch_index];
  m = minimal_symbol{};
  symbol_init_language_specific(m.ginfo, language_unknown);
  m.ginfo.language = language_auto;
  symbol_set_names(m.ginfo, name, copy_name, file);
  m.ginfo.value.address = address;
  m.ginfo.section = section;
  if (quv_section) {
    // The symbol points into the objfile's own section list, so those sections must not move while
    // the symbol is in use.
    for (obj_section &s : file->sections) {
      if (s.the_quv_section == quv_section) {
        m.ginfo.obj_section = &s;
        break;
      }
    }
  }
  m.type = type;
  ++msym.bunch_index;
  ++msym.count;
  ++file->stat_minsyms;
  return &m;
}

namespace {

// Address order is what the binary search by pc relies on; ordering by name within an address puts
// duplicates side by side for compaction. Two nameless symbols at one address compare equal.
bool compare_minimal_symbols(const minimal_symbol &a, const minimal_symbol &b) {
  if (a.ginfo.value.address != b.ginfo.value.address)
    return a.ginfo.value.address < b.ginfo.value.address;
  const char *an = a.ginfo.name, *bn = b.ginfo.name;
  if (an && bn) return std::strcmp(an, bn) < 0;
  return an && !bn;  // a nameless symbol sorts after one with a name
}

/// Of a run of symbols with one address and name, keeps the last.
int compact_minimal_symbols(minimal_symbol *symbols, int count) {
  // Also keeps the final copy below from reading symbols[-1] when the table is empty.
  if (count < 2) return count;
  int kept = 0;
  // Needs sorted input, since only neighbours are compared. With f at 0x10, f at 0x10 and g at
  // 0x20, the first f is skipped, the second goes to slot 0 and g to slot 1, giving 2. Nameless
  // symbols are never merged. Writing in place works because kept never passes i.
  for (int i = 0; i + 1 < count; ++i) {
    minimal_symbol &a = symbols[i], &b = symbols[i + 1];
    if (a.ginfo.value.address == b.ginfo.value.address && a.ginfo.name && b.ginfo.name &&
        std::strcmp(a.ginfo.name, b.ginfo.name) == 0) {
      // The survivor inherits a known type from the record it replaces, and passes it on if the
      // run continues.
      if (b.type == mst_unknown) b.type = a.type;
      continue;
    }
    symbols[kept++] = a;
  }
  symbols[kept++] = symbols[count - 1];
  return kept;
}

// Grows the size until there is at least one slot per symbol, which keeps chains short on average.
// From a starting size of 100, a count of 500 would give 201, 403, then 807.
size_t hash_size_for(int count) {
  size_t size = minimal_symbol_hash_size;
  while (size < static_cast<size_t>(count)) size = size * 2 + 1;
  return size;
}

// The chains link records by address, so this must run again whenever the table is moved or
// reordered.
void build_minimal_symbol_hash_tables(objfile *file) {
  size_t size = hash_size_for(file->minimal_symbol_count);
  file->msymbol_hash.assign(size, nullptr);
  file->msymbol_demangled_hash.assign(size, nullptr);
  for (minimal_symbol &m : objfile_msymbols(file)) {
    m.hash_next = nullptr;
    m.demangled_hash_next = nullptr;
    // Nameless symbols stay out of both tables, which lets the lookups read the name of a chained
    // symbol without a null check.
    if (!m.ginfo.name) continue;
    minimal_symbol *&head = file->msymbol_hash[msymbol_hash(m.ginfo.name) % size];
    m.hash_next = head;
    // Insertion at the head reverses table order: of two symbols with the same name, the one at
    // the higher address is met first.
    head = &m;
    const char *search = symbol_search_name(m.ginfo);
    // Pointers are compared, not text: a symbol whose search name is its plain name is found
    // through the first table and needs no second entry.
    if (search != m.ginfo.name) {
      minimal_symbol *&dhead = file->msymbol_demangled_hash[msymbol_hash_iw(search) % size];
      m.demangled_hash_next = dhead;
      dhead = &m;
    }
  }
}

}  // namespace

// Merges the collected symbols into the objfile's table and rebuilds its hash tables. The merged
// table is a new array, so pointers to records in the previous one no longer refer to installed
// symbols. The collection itself is kept until discard_minimal_symbols frees it. With nothing
// collected the objfile is left as it was.
void install_minimal_symbols(objfile *file) {
  if (msym.count == 0) return;
  int total = file->minimal_symbol_count + msym.count;
  // The symbols are sorted by what the comparison looks at, and each record is copied once into
  // its place; sorting the records themselves would move each of them many times.
  struct sort_key {
    CORE_ADDR address;
    const char *name;
    const minimal_symbol *symbol;
  };
  std::vector<sort_key> keys;
  keys.reserve(total);
  auto add_keys = [&keys](const minimal_symbol *from, int count) {
    for (const minimal_symbol *m = from; m != from + count; ++m)
      keys.push_back({m->ginfo.value.address, m->ginfo.name, m});
  };
  // Already installed symbols go first. The sort is stable and compaction keeps the last of a run,
  // so a newly collected duplicate replaces the installed one.
  add_keys(file->msymbols, file->minimal_symbol_count);
  // Only the newest bunch may be partly filled. With 300 symbols it holds 46, and the two behind
  // it hold 127 each.
  int used = msym.bunch_index;
  for (msym_bunch *bunch = msym.newest.get(); bunch; bunch = bunch->next.get()) {
    add_keys(bunch->contents, used);
    used = bunch_size;
  }
  msym.bunch_index = bunch_size;
  std::stable_sort(keys.begin(), keys.end(), [](const sort_key &a, const sort_key &b) {
    if (a.address != b.address) return a.address < b.address;
    if (a.name && b.name) return std::strcmp(a.name, b.name) < 0;
    return a.name && !b.name;  // as compare_minimal_symbols
  });
  // The obstack hands out raw memory, hence the placement new below. The extra slot is for the
  // blank record that follows the last symbol.
  auto *symbols = static_cast<minimal_symbol *>(
      file->objfile_obstack.allocate(sizeof(minimal_symbol) * (total + 1)));
  // The keys point into the old table and the bunches, so both must stay intact until this loop
  // has finished.
  for (int i = 0; i < total; ++i) new (&symbols[i]) minimal_symbol(*keys[i].symbol);
  int count = compact_minimal_symbols(symbols, total);
  // Sits just past the compacted symbols and is not included in the count.
  new (&symbols[count]) minimal_symbol{};
  file->msymbols = symbols;
  file->minimal_symbol_count = count;
  terminate_minimal_symbol_table(file);

  // One "_Z" name that really demangled is enough to choose the default; a name that merely begins
  // that way is not.
  for (minimal_symbol &m : objfile_msymbols(file)) {
    if (m.ginfo.name && std::string_view(m.ginfo.name).starts_with("_Z") &&
        m.ginfo.demangled_name) {
      set_cp_abi_as_auto_default("kro-v3");
      break;
    }
  }
  // Comes last because the chains need the records at their final places.
  build_minimal_symbol_hash_tables(file);
}

// Restores the address order that lookup by pc depends on, for use after addresses have changed.
// Records move within the array, so a pointer held across this call may then refer to a different
// symbol. Duplicates are not removed.
void msymbols_sort(objfile *file) {
  std::stable_sort(file->msymbols, file->msymbols + file->minimal_symbol_count,
                   compare_minimal_symbols);
  build_minimal_symbol_hash_tables(file);
}

namespace {

// A null objf admits every objfile. Otherwise the objfile itself qualifies, and so does a separate
// debug file that links back to it.
bool objfile_searched(const objfile *file, const objfile *objf) {
  return !objf || file == objf || file->separate_debug_objfile_backlink == objf;
}

// Returns the whole chain for the slot, which can hold other names too, so callers must still
// compare. The empty check covers objfiles with no tables built and avoids a modulo by zero.
minimal_symbol *hash_chain(objfile *file, std::string_view name, bool demangled) {
  std::vector<minimal_symbol *> &table =
      demangled ? file->msymbol_demangled_hash : file->msymbol_hash;
  if (table.empty()) return nullptr;
  unsigned hash = demangled ? msymbol_hash_iw(name) : msymbol_hash(name);
  return table[hash % table.size()];
}

}  // namespace

// Prefers an external symbol, then a file-local one, then a trampoline. Only an external symbol
// ends the search; the other two are remembered while the remaining objfiles are tried, since a
// better match may follow.
minimal_symbol *lookup_minimal_symbol(std::string_view name, const char *sfile, objfile *objf) {
  std::string_view file_base;
  // Only the last path component counts: "/src/a/foo.c" is matched as "foo.c".
  if (sfile) {
    file_base = sfile;
    if (size_t slash = file_base.rfind('/'); slash != std::string_view::npos)
      file_base.remove_prefix(slash + 1);
  }
  std::string canonical_storage;
  std::string_view modified_name = name;
  if (current_language->language == language_cplus) {
    if (auto canonical = cp_canonicalize_string(name)) {
      canonical_storage = std::move(*canonical);
      modified_name = canonical_storage;
    }
  }

  minimal_symbol *found_symbol = nullptr, *found_file_symbol = nullptr, *trampoline = nullptr;
  for (objfile *file : all_objfiles()) {
    if (found_symbol) break;
    if (!objfile_searched(file, objf)) continue;
    // Linkage names are tried before demangled ones within each objfile, and the second pass is
    // skipped once an external symbol is found.
    for (int pass = 1; pass <= 2 && !found_symbol; ++pass) {
      bool demangled = pass == 2;
      minimal_symbol *m = hash_chain(file, name, demangled);
      for (; m && !found_symbol; m = demangled ? m->demangled_hash_next : m->hash_next) {
        bool match = demangled ? strcmp_iw(symbol_search_name(m->ginfo), modified_name) == 0
                               : std::string_view(m->ginfo.name) == modified_name;
        if (!match) continue;
        switch (m->type) {
        case mst_file_text:
        case mst_file_data:
        case mst_file_bss:
          // A later file-local match replaces an earlier one, whereas the first trampoline seen is
          // kept. Without sfile any file-local match is accepted.
          if (!sfile || (m->filename && file_base == m->filename)) found_file_symbol = m;
          break;
        case mst_solib_trampoline:
          if (!trampoline) trampoline = m;
          break;
        default: found_symbol = m; break;
        }
      }
    }
  }
  if (found_symbol) return found_symbol;
  if (found_file_symbol) return found_file_symbol;
  return trampoline;
}

// Matches linkage names only. An mst_text symbol is returned at once; a file-local one is used
// only if no searched objfile has an mst_text symbol of that name.
minimal_symbol *lookup_minimal_symbol_text(std::string_view name, objfile *objf) {
  minimal_symbol *found_file_symbol = nullptr;
  for (objfile *file : all_objfiles()) {
    if (!objfile_searched(file, objf)) continue;
    for (minimal_symbol *m = hash_chain(file, name, false); m; m = m->hash_next) {
      if (std::string_view(m->ginfo.name) != name) continue;
      if (m->type == mst_text) return m;
      if (m->type == mst_file_text) found_file_symbol = m;
    }
  }
  return found_file_symbol;
}

// Requires the exact start address, which tells apart symbols sharing a name; a pc inside the
// function does not match.
minimal_symbol *lookup_minimal_symbol_by_pc_name(CORE_ADDR pc, std::string_view name,
                                                 objfile *objf) {
  for (objfile *file : all_objfiles()) {
    if (!objfile_searched(file, objf)) continue;
    for (minimal_symbol *m = hash_chain(file, name, false); m; m = m->hash_next) {
      if (m->ginfo.value.address == pc && std::string_view(m->ginfo.name) == name) return m;
    }
  }
  return nullptr;
}

minimal_symbol *lookup_minimal_symbol_solib_trampoline(std::string_view name, objfile *objf) {
  for (objfile *file : all_objfiles()) {
    if (!objfile_searched(file, objf)) continue;
    for (minimal_symbol *m = hash_chain(file, name, false); m; m = m->hash_next) {
      if (std::string_view(m->ginfo.name) == name && m->type == mst_solib_trampoline) return m;
    }
  }
  return nullptr;
}

// Takes the first match of any type, in objfile order. The caller's found_in is written only on
// success.
minimal_symbol *lookup_minimal_symbol_and_objfile(std::string_view name, objfile **found_in) {
  for (objfile *file : all_objfiles()) {
    for (minimal_symbol *m = hash_chain(file, name, false); m; m = m->hash_next) {
      if (std::string_view(m->ginfo.name) == name) {
        *found_in = file;
        return m;
      }
    }
  }
  return nullptr;
}

// Identifies the symbol by pointer, not by content. It must have a name and be in an installed
// table; a record that is only in the collection ends in the internal error.
objfile *msymbol_objfile(const minimal_symbol *msymbol) {
  for (objfile *file : all_objfiles()) {
    for (minimal_symbol *m = hash_chain(file, msymbol->ginfo.name, false); m; m = m->hash_next)
      if (m == msymbol) return file;
  }
  internal_error(__FILE__, __LINE__, _("failed internal consistency check"));
}

// Finds the symbol covering pc in the section's objfile and its separate debug files, then keeps
// the candidate with the highest address. want_trampoline is only a preference between twin
// symbols, so the result may be of another type.
static minimal_symbol *lookup_minimal_symbol_by_pc_section_1(CORE_ADDR pc, obj_section *section,
                                                             bool want_trampoline) {
  zox_assert(section != nullptr);
  minimal_symbol_type want_type = want_trampoline ? mst_solib_trampoline : mst_text;
  minimal_symbol_type other_type = want_trampoline ? mst_text : mst_solib_trampoline;
  minimal_symbol *best = nullptr;
  objfile *owner = section->objfile;
  for (objfile *file = owner; file; file = objfile_separate_debug_iterate(owner, file)) {
    std::span<minimal_symbol> msymbol = objfile_msymbols(file);
    if (msymbol.empty() || pc < msymbol[0].ginfo.value.address) continue;
    // The first symbol above pc, less one, is the last symbol at or below it. With addresses
    // 0x100, 0x200, 0x200, 0x300 and pc 0x250, above is index 3 and hi is 2, the later of the two
    // at 0x200.
    auto above = std::upper_bound(
        msymbol.begin(), msymbol.end(), pc,
        [](CORE_ADDR address, const minimal_symbol &m) { return address < m.ginfo.value.address; });
    int hi = static_cast<int>(above - msymbol.begin()) - 1;
    minimal_symbol *zero_sized = nullptr;
    auto address = [&](int i) { return msymbol[i].ginfo.value.address; };
    while (hi >= 0) {
      minimal_symbol &m = msymbol[hi];
      if (m.type == mst_abs) {
        --hi;
        continue;
      }
      // A symbol without a section is not ruled out here.
      if (m.ginfo.obj_section && !matching_obj_sections(m.ginfo.obj_section, section)) {
        --hi;
        continue;
      }
      // A text symbol and a trampoline can share address, size and section. If the unwanted kind
      // is on top, step down to the wanted one.
      if (hi > 0 && m.type == other_type && msymbol[hi - 1].type == want_type &&
          m.size == msymbol[hi - 1].size && address(hi) == address(hi - 1) &&
          m.ginfo.obj_section == msymbol[hi - 1].ginfo.obj_section) {
        --hi;
        continue;
      }
      // Remembers the highest zero-sized symbol as a fallback and looks further down for one whose
      // size is known. A second zero-sized symbol ends the walk.
      if (m.size == 0 && !zero_sized) {
        zero_sized = &m;
        --hi;
        continue;
      }
      // Handles a small symbol nested in a larger one. With an outer symbol at 0x100 of size
      // 0x100, an inner at 0x140 of size 0x10 and pc 0x180, the inner ends at 0x150, but the outer
      // reaches 0x200, so step back to it.
      if (hi > 0 && m.size != 0 && pc >= address(hi) + m.size &&
          pc < address(hi - 1) + msymbol[hi - 1].size) {
        --hi;
        continue;
      }
      break;
    }
    minimal_symbol *chosen = hi >= 0 ? &msymbol[hi] : nullptr;
    // A sized symbol found below takes precedence for now; the next check drops it if it ends at
    // or before pc. With a sized symbol at 0x100 of size 0x40, a zero-sized one at 0x200 and pc
    // 0x210, the zero-sized one is chosen. Without it the result for this objfile is null, as pc
    // lies in a gap.
    if (zero_sized && (!chosen || chosen->size == 0)) chosen = zero_sized;
    if (chosen && chosen->size != 0 && pc >= chosen->ginfo.value.address + chosen->size)
      chosen = zero_sized;
    // The strict comparison lets the earlier objfile win a tie, and the section's own objfile
    // comes first.
    if (chosen && (!best || best->ginfo.value.address < chosen->ginfo.value.address)) best = chosen;
  }
  return best;
}

// A null section means it is looked up from pc; a pc outside every known section yields null.
minimal_symbol *lookup_minimal_symbol_by_pc_section(CORE_ADDR pc, obj_section *section) {
  if (!section) section = find_pc_section(pc);
  if (!section) return nullptr;
  return lookup_minimal_symbol_by_pc_section_1(pc, section, false);
}

minimal_symbol *lookup_minimal_symbol_by_pc(CORE_ADDR pc) {
  return lookup_minimal_symbol_by_pc_section(pc, nullptr);
}

minimal_symbol *lookup_solib_trampoline_symbol_by_pc(CORE_ADDR pc) {
  obj_section *section = find_pc_section(pc);
  if (!section) return nullptr;
  minimal_symbol *m = lookup_minimal_symbol_by_pc_section_1(pc, section, true);
  // The search may settle on an ordinary symbol, so the type has to be checked here.
  return m && m->type == mst_solib_trampoline ? m : nullptr;
}

// Pairs a trampoline with the first mst_text symbol of the same name, in objfile order, and
// returns that symbol's address. Zero means either that pc is not in a trampoline or that no
// target was found.
CORE_ADDR find_solib_trampoline_target(frame_info *, CORE_ADDR pc) {
  minimal_symbol *trampoline = lookup_solib_trampoline_symbol_by_pc(pc);
  if (!trampoline) return 0;
  for (objfile *file : all_objfiles()) {
    for (minimal_symbol &m : objfile_msymbols(file)) {
      if (m.type == mst_text && std::strcmp(m.ginfo.name, trampoline->ginfo.name) == 0)
        return m.ginfo.value.address;
    }
  }
  return 0;
}
