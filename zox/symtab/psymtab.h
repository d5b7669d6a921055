// Partial symbol tables: what a reader makes of a compilation unit at load time (its global and
// file-static names, their domains and classes, and its code range), expanded into full symbol
// tables only when a lookup needs the unit.
//
// Partial symbols are immutable and shared through the objfile's byte cache: two units that declare
// the same global share one record, and a global is listed once in the objfile's global list.

#pragma once

#include <vector>

#include "pallum/objalloc.h"

#include "zox/symtab/symtab.h"

struct partial_symbol {
  general_symbol_info ginfo;
  domain_enum domain = UNDEF_DOMAIN;
  address_class aclass = LOC_UNDEF;
};

/// One of an objfile's two lists of partial symbols. A table's symbols are a slice of it.
struct psymbol_allocation_list {
  std::vector<partial_symbol *> list;
  /// The position of the next symbol to add.
  int next() const { return static_cast<int>(list.size()); }
};

struct partial_symtab {
  partial_symtab *next = nullptr;
  const char *filename = nullptr;
  char *fullname = nullptr;  ///< Once found (heap).
  const char *dirname = nullptr;
  struct objfile *objfile = nullptr;
  const CORE_ADDR *section_offsets = nullptr;
  CORE_ADDR textlow = 0;
  CORE_ADDR texthigh = 0;
  partial_symtab **dependencies = nullptr;
  int number_of_dependencies = 0;
  int globals_offset = 0;
  int n_global_syms = 0;
  int statics_offset = 0;
  int n_static_syms = 0;
  struct symtab *symtab = nullptr;  ///< The primary symtab once expanded.
  void (*read_symtab)(partial_symtab *pst) = nullptr;
  void *read_symtab_private = nullptr;
  bool readin = false;  ///< Set once expanded, even when that made no symtab.
  /// The reader put the unit's code in the objfile's address map, which then says alone which
  /// addresses the unit holds: its text range may span code of other units and of none.
  bool in_address_map = false;

  std::span<partial_symbol *const> global_symbols() const;
  std::span<partial_symbol *const> static_symbols() const;
};

/// Expansions in progress; types are not completed from names while it is nonzero.
extern int currently_reading_symtab;

partial_symtab *allocate_psymtab(const char *filename, objfile *file);
/// The callers pass the lists' current `next()` as the start of the table's slices.
partial_symtab *start_psymtab_common(objfile *file, const CORE_ADDR *section_offsets,
                                     const char *filename, CORE_ADDR textlow, int global_syms,
                                     int static_syms);
void discard_psymtab(partial_symtab *pst);
/// Expands the table once; null when that made no symtab.
symtab *psymtab_to_symtab(partial_symtab *pst);
void init_psymbol_list(objfile *file, int total_symbols);
/// The stored value is `val` when it is nonzero, else `address`.
const partial_symbol *add_psymbol_to_list(std::string_view name, bool copy_name, domain_enum domain,
                                          address_class aclass, psymbol_allocation_list &list,
                                          LONGEST val, CORE_ADDR address, enum language lang,
                                          objfile *file);
/// Sorts the table's global slice by search name.
void sort_pst_symbols(partial_symtab *pst);
partial_symbol *lookup_partial_symbol(partial_symtab *pst, std::string_view name,
                                      const char *linkage_name, bool global, domain_enum domain);
partial_symbol *fixup_psymbol_section(partial_symbol *psym, objfile *file);

partial_symtab *find_pc_sect_psymtab(CORE_ADDR pc, obj_section *section);
partial_symtab *find_pc_psymtab(CORE_ADDR pc);
/// The function partial symbol of the table nearest below `pc` (null `pst`: find the table).
partial_symbol *find_pc_sect_psymbol(partial_symtab *pst, CORE_ADDR pc, obj_section *section);
partial_symbol *find_pc_psymbol(partial_symtab *pst, CORE_ADDR pc);

/// Copies on a pool.
const char *obsavestring(std::string_view text, objalloc &pool);
const char *obconcat(objalloc &pool, std::string_view a, std::string_view b, std::string_view c);

/// Reads with `read` each unit that a partial table depends on and that is not read yet, naming
/// each in verbose mode (" and NAME...").
void read_psymtab_dependencies(partial_symtab *pst, void (*read)(partial_symtab *));
