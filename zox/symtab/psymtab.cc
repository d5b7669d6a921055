// Allocating partial symbol tables, keeping partial symbols, and expanding tables.

#include "zox/symtab/psymtab.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>

#include "pallum/scope.h"
#include "zox/base/options.h"
#include "zox/base/scanning.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/symtab/bcache.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symfile.h"

int currently_reading_symtab;

std::span<partial_symbol *const> partial_symtab::global_symbols() const {
  return std::span(objfile->global_psymbols.list).subspan(globals_offset, n_global_syms);
}
std::span<partial_symbol *const> partial_symtab::static_symbols() const {
  return std::span(objfile->static_psymbols.list).subspan(statics_offset, n_static_syms);
}

symtab *allocate_symtab(const char *filename, objfile *file) {
  symtab *s = file->objfile_obstack.make<symtab>();
  s->filename = bcache_string(filename, *file->filename_cache);
  s->language = deduce_language_from_filename(filename);
  s->objfile = file;
  s->next = file->symtabs;
  file->symtabs = s;
  ++file->symtabs_generation;
  return s;
}

partial_symtab *allocate_psymtab(const char *filename, objfile *file) {
  partial_symtab *pst;
  if (file->free_psymtabs) {
    pst = file->free_psymtabs;
    file->free_psymtabs = pst->next;
    *pst = partial_symtab{};
  } else {
    pst = file->objfile_obstack.make<partial_symtab>();
  }
  pst->filename = bcache_string(filename, *file->filename_cache);
  pst->objfile = file;
  pst->next = file->psymtabs;
  file->psymtabs = pst;
  ++file->psymtabs_generation;
  return pst;
}

partial_symtab *start_psymtab_common(objfile *file, const CORE_ADDR *section_offsets,
                                     const char *filename, CORE_ADDR textlow, int global_syms,
                                     int static_syms) {
  partial_symtab *pst = allocate_psymtab(filename, file);
  pst->section_offsets = section_offsets;
  pst->textlow = pst->texthigh = textlow;
  pst->globals_offset = global_syms;
  pst->statics_offset = static_syms;
  return pst;
}

void discard_psymtab(partial_symtab *pst) {
  objfile *file = pst->objfile;
  for (partial_symtab **link = &file->psymtabs; *link; link = &(*link)->next) {
    if (*link == pst) {
      *link = pst->next;
      break;
    }
  }
  pst->next = file->free_psymtabs;
  file->free_psymtabs = pst;
  ++file->psymtabs_generation;
}

symtab *psymtab_to_symtab(partial_symtab *pst) {
  if (pst->symtab || pst->readin) return pst->symtab;
  ++currently_reading_symtab;
  scope_exit lower([] { --currently_reading_symtab; });
  pst->read_symtab(pst);
  pst->readin = true;
  return pst->symtab;
}

void init_psymbol_list(objfile *file, int total_symbols) {
  for (psymbol_allocation_list *list : {&file->global_psymbols, &file->static_psymbols}) {
    list->list.clear();
    list->list.shrink_to_fit();
    if (total_symbols / 10 > 0) list->list.reserve(total_symbols / 10);
  }
}

const partial_symbol *add_psymbol_to_list(std::string_view name, bool copy_name, domain_enum domain,
                                          address_class aclass, psymbol_allocation_list &list,
                                          LONGEST val, CORE_ADDR address, enum language lang,
                                          objfile *file) {
  // Compared byte for byte by the cache, so the padding must be zero too.
  alignas(partial_symbol) std::byte storage[sizeof(partial_symbol)] = {};
  partial_symbol &templ = *new (storage) partial_symbol;
  if (val != 0)
    templ.ginfo.value.ivalue = val;
  else
    templ.ginfo.value.address = address;
  templ.ginfo.section = 0;
  templ.ginfo.language = lang;
  templ.domain = domain;
  templ.aclass = aclass;
  symbol_set_names(templ.ginfo, name, copy_name, file);
  auto [copy, added] = bcache_full(std::as_bytes(std::span(&templ, 1)), *file->psymbol_cache);
  auto *psym = const_cast<partial_symbol *>(static_cast<const partial_symbol *>(copy));
  if (&list == &file->global_psymbols && !added) return psym;
  if (list.list.capacity() == 0) list.list.reserve(255);
  list.list.push_back(psym);
  ++file->stat_psyms;
  return psym;
}

namespace {

/// The order of `strcmp_iw_ordered`, which looks through white space. Names seldom hold any, so
/// the common start of two names is passed at once, and only a blank where they part sends them
/// to the general comparison.
bool ordered_before(const char *a, const char *b) {
  size_t i = 0;
  while (a[i] == b[i] && a[i] != '\0' && !is_space(a[i])) ++i;
  if (is_space(a[i]) || is_space(b[i])) return strcmp_iw_ordered(a + i, b + i) < 0;
  if (a[i] == b[i]) return false;  // both ended
  if (a[i] == '\0') return true;
  if (b[i] == '\0') return false;
  if (a[i] == '(') return true;
  if (b[i] == '(') return false;
  return static_cast<signed char>(a[i]) < static_cast<signed char>(b[i]);
}

/// Each byte's rank in the order of `ordered_before` away from white space: a null first, then
/// '(', then the others as signed characters.
constexpr std::array<uint8_t, 256> name_byte_ranks = [] {
  std::array<uint8_t, 256> ranks{};
  unsigned next = 2;
  for (int c = -128; c < 128; ++c) {
    if (c != 0 && c != '(') ranks[static_cast<uint8_t>(c)] = static_cast<uint8_t>(next++);
  }
  ranks['('] = 1;
  return ranks;
}();

/// A name to be sorted, with its first eight bytes as a number in the order of `ordered_before`,
/// so that most comparisons are of two numbers.
struct sorted_name {
  uint64_t prefix = 0;
  const char *name;
  partial_symbol *symbol;
  bool plain = true;        ///< No white space among the bytes of the prefix.
  bool short_name = false;  ///< The name ends inside the prefix.

  sorted_name(const char *text, partial_symbol *of) : name(text), symbol(of) {
    size_t i = 0;
    for (; i < sizeof prefix && text[i]; ++i) {
      prefix = prefix << 8 | name_byte_ranks[static_cast<uint8_t>(text[i])];
      plain &= !is_space(text[i]);
    }
    short_name = i < sizeof prefix;
    // An empty name's prefix is 0 already; a shift by the whole width would be undefined.
    if (short_name && i != 0) prefix <<= 8 * (sizeof prefix - i);
  }
};

bool sorts_before(const sorted_name &a, const sorted_name &b) {
  if (!a.plain || !b.plain) return ordered_before(a.name, b.name);
  if (a.prefix != b.prefix) return a.prefix < b.prefix;
  // Equal prefixes without white space: both names end there, or both go on past them.
  return !a.short_name && ordered_before(a.name + sizeof a.prefix, b.name + sizeof b.prefix);
}

}  // namespace

void sort_pst_symbols(partial_symtab *pst) {
  auto begin = pst->objfile->global_psymbols.list.begin() + pst->globals_offset;
  std::vector<sorted_name> symbols;
  symbols.reserve(pst->n_global_syms);
  for (auto at = begin; at != begin + pst->n_global_syms; ++at)
    symbols.emplace_back(symbol_search_name((*at)->ginfo), *at);
  std::stable_sort(symbols.begin(), symbols.end(), sorts_before);
  for (const sorted_name &one : symbols) *begin++ = one.symbol;
}

const char *obsavestring(std::string_view text, objalloc &pool) { return pool.copy_string(text); }

const char *obconcat(objalloc &pool, std::string_view a, std::string_view b, std::string_view c) {
  std::string joined;
  joined.append(a).append(b).append(c);
  return pool.copy_string(joined);
}

void read_psymtab_dependencies(partial_symtab *pst, void (*read)(partial_symtab *)) {
  for (int i = 0; i < pst->number_of_dependencies; ++i) {
    partial_symtab *dependency = pst->dependencies[i];
    if (dependency->readin) continue;
    if (info_verbose) {
      fputs_filtered(" ", zox_stdout);
      wrap_here("");
      fputs_filtered("and ", zox_stdout);
      wrap_here("");
      printf_filtered("%s...", dependency->filename);
      wrap_here("");
      zox_flush(zox_stdout);
    }
    read(dependency);
  }
}
