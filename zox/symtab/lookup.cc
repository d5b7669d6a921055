// What a name means at a place in the program: blocks outwards, the members of "this", the
// language's non-local rule, then the static and global blocks of every symbol table, expanding
// partial tables on demand.

#include <algorithm>
#include <cctype>
#include <cstring>

#include "pallum/demangle/demangle.h"
#include "pallum/files.h"
#include "zox/base/errors.h"
#include "zox/base/observers.h"
#include "zox/base/paths.h"
#include "zox/base/scanning.h"
#include "zox/lang/language.h"
#include "zox/run/progspace.h"
#include "zox/symtab/block.h"
#include "zox/symtab/cp_names.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/source.h"
#include "zox/symtab/symtab.h"
#include "zox/symtab/symtab_index.h"
#include "zox/value/members.h"
#include "zox/value/types/type.h"

#include "quv/core/quv.h"

// Resolves names to symbols, types and source files, searching from the innermost scope outwards.
// lookup_symbol_in_language drives the symbol search: it normalizes the name, walks the local
// blocks, tries the members of the current object, then follows the language's rule and at last
// the static symbols of other files. Expanded symtabs are searched before partial ones, since a
// partial hit has to be expanded into a full symtab. Hits in blocks and expanded symtabs store
// their block in the shared block_found, so read it right after a successful lookup. Most symbols
// found have their section filled in on the way out.
const block *block_found;

namespace {

// Separate bits, combined with | in the calls to cplus_demangle.
constexpr int demangle_parameters = 1, demangle_ansi = 2, demangle_java = 4;

// Cache for main_name; empty means that the name has yet to be determined.
std::string name_of_main;

// Raised when a partial symtab promised a name that its expanded symtab lacks. The name is copied
// first because a string_view need not end in a null byte, which %s requires.
[[noreturn]] void psymtab_without_symbol(bool global, std::string_view name,
                                         const partial_symtab *pst) {
  std::string n(name);
  error(_("Internal: %s symbol `%s' found in %s psymtab but not in symtab.\n%s may be an "
          "inlined function, or may be a template function\n(if a template, try specifying an "
          "instantiation: %s<type>)."),
        global ? "global" : "static", n.c_str(), pst->filename, n.c_str(), n.c_str());
}

// A null linkage name accepts any symbol. Otherwise the name must be identical, which tells
// overloads apart.
bool linkage_matches(const general_symbol_info &g, const char *linkage_name) {
  return !linkage_name || std::strcmp(g.name, linkage_name) == 0;
}

/// The primary symtabs of an objfile that may hold the name in that block, in list order.
std::vector<symtab *> candidate_symtabs(objfile *file, int block_index, std::string_view name) {
  if (case_sensitivity == case_sensitive_on) {
    // The index is consulted only when case matters. An engaged but empty result means that no
    // table has the name; only a missing result falls back to the list of primary symtabs.
    if (auto tables = symtabs_naming(file, block_index, name)) return std::move(*tables);
  }
  std::vector<symtab *> all;
  for (symtab *s = file->symtabs; s; s = s->next)
    if (s->primary) all.push_back(s);
  return all;
}

/// The partial symtabs of an objfile that may hold the name, in list order.
std::vector<partial_symtab *> candidate_psymtabs(objfile *file, bool global,
                                                 std::string_view name) {
  if (case_sensitivity == case_sensitive_on) return psymtabs_naming(file, global, name);
  // With case ignored the index is bypassed and the partial symtabs are all returned, leaving the
  // caller to test them.
  std::vector<partial_symtab *> all;
  for (partial_symtab *p = file->psymtabs; p; p = p->next) all.push_back(p);
  return all;
}

}  // namespace

// In C++, Java and Ada a class name also serves as an ordinary name, so a VAR_DOMAIN search
// accepts a STRUCT_DOMAIN symbol. The reverse does not hold, and in C "struct foo" is found only
// by a STRUCT_DOMAIN search.
bool symbol_matches_domain(enum language symbol_language, domain_enum symbol_domain,
                           domain_enum domain) {
  if (symbol_language == language_cplus || symbol_language == language_java ||
      symbol_language == language_ada) {
    if (domain == VAR_DOMAIN && symbol_domain == STRUCT_DOMAIN) return true;
  }
  return symbol_domain == domain;
}

// Searches this one block, not its superblocks. In a function's block an argument is only
// remembered while the search goes on, so a non-argument of the same name wins; failing that, the
// last matching argument is returned. In other blocks the first match is returned.
symbol *lookup_block_symbol(const block *scope, std::string_view name, const char *linkage_name,
                            domain_enum domain) {
  dict_iterator it;
  symbol *argument = nullptr;
  for (symbol *sym = dict_iter_name_first(scope->dict, name, it); sym;
       sym = dict_iter_name_next(name, it)) {
    if (!symbol_matches_domain(sym->ginfo.language, sym->domain, domain)) continue;
    if (!linkage_matches(sym->ginfo, linkage_name)) continue;
    if (!scope->function || !sym->is_argument) return sym;
    argument = sym;
  }
  return argument;
}

// Searches one block and records it in block_found on a hit. The section is fixed up with the
// objfile of the symbol's own symtab, as no objfile is at hand here.
symbol *lookup_symbol_aux_block(std::string_view name, const char *linkage_name, const block *scope,
                                domain_enum domain) {
  symbol *sym = lookup_block_symbol(scope, name, linkage_name, domain);
  if (!sym) return nullptr;
  block_found = scope;
  return fixup_symbol_section(sym, nullptr);
}

// Searches the file-level static block around the scope; null when the scope has none.
symbol *lookup_symbol_static(std::string_view name, const char *linkage_name, const block *scope,
                             domain_enum domain) {
  const block *static_block = block_static_block(scope);
  return static_block ? lookup_symbol_aux_block(name, linkage_name, static_block, domain) : nullptr;
}

// Finds the owner by comparing global block pointers. For a separate debug file the program file
// it belongs to is returned instead; a null or unknown scope gives null.
objfile *lookup_objfile_from_block(const block *scope) {
  if (!scope) return nullptr;
  const block *global = block_global_block(scope);
  for (objfile *file : all_objfiles()) {
    for (symtab *s = file->symtabs; s; s = s->next) {
      if (s->blockvector->global_block() == global)
        return file->separate_debug_objfile_backlink ? file->separate_debug_objfile_backlink : file;
    }
  }
  return nullptr;
}

// Searches the chosen block of the symtabs already expanded. Objfile order decides between equal
// names, so the first file with a match wins.
symbol *lookup_symbol_aux_symtabs(int block_index, std::string_view name, const char *linkage_name,
                                  domain_enum domain) {
  for (objfile *file : all_objfiles()) {
    for (symtab *s : candidate_symtabs(file, block_index, name)) {
      const block *b = s->blockvector->blocks[block_index];
      if (symbol *sym = lookup_block_symbol(b, name, linkage_name, domain)) {
        block_found = b;
        return fixup_symbol_section(sym, file);
      }
    }
  }
  return nullptr;
}

// Expands the first partial symtab that claims the name. Those already read in are skipped, so the
// expanded symtabs must have been searched beforehand, as the callers here do.
symbol *lookup_symbol_aux_psymtabs(int block_index, std::string_view name, const char *linkage_name,
                                   domain_enum domain) {
  bool global = block_index == GLOBAL_BLOCK;
  for (objfile *file : all_objfiles()) {
    for (partial_symtab *pst : candidate_psymtabs(file, global, name)) {
      if (pst->readin || !lookup_partial_symbol(pst, name, linkage_name, global, domain)) continue;
      symtab *s = pst->symtab ? pst->symtab : psymtab_to_symtab(pst);
      if (!s) psymtab_without_symbol(global, name, pst);
      const blockvector *bv = s->blockvector;
      symbol *sym = lookup_block_symbol(bv->blocks[block_index], name, linkage_name, domain);
      // A partial symtab may file a symbol as global while the full one has it as static, or the
      // reverse, so the other block is tried too. The ! relies on the two block indexes being 0
      // and 1.
      if (!sym) sym = lookup_block_symbol(bv->blocks[!block_index], name, linkage_name, domain);
      if (!sym) psymtab_without_symbol(global, name, pst);
      return fixup_symbol_section(sym, file);
    }
  }
  return nullptr;
}

symbol *lookup_symbol_global(std::string_view name, const char *linkage_name, const block *scope,
                             domain_enum domain) {
  if (objfile *file = lookup_objfile_from_block(scope)) {
    (void)file;  // the shared-library back end of this system knows no symbols
  }
  // Expanded symtabs come first, so no debugging information is read in for a name that is already
  // available.
  if (symbol *sym = lookup_symbol_aux_symtabs(GLOBAL_BLOCK, name, linkage_name, domain)) return sym;
  return lookup_symbol_aux_psymtabs(GLOBAL_BLOCK, name, linkage_name, domain);
}

// The default non-local rule: a static of the scope's own file hides a global of the same name.
symbol *basic_lookup_symbol_nonlocal(std::string_view name, const char *linkage_name,
                                     const block *scope, domain_enum domain) {
  if (symbol *sym = lookup_symbol_static(name, linkage_name, scope, domain)) return sym;
  return lookup_symbol_global(name, linkage_name, scope, domain);
}

namespace {

/// Whether `name` is a member of the class of the current method's object.
bool is_member_of_this(std::string_view name, const block *scope, const language_defn *lang) {
  // Inner blocks carry no function of their own, so this climbs to the nearest block that does;
  // the object symbol is looked up there.
  const block *function_block = scope;
  while (function_block && !function_block->function) function_block = function_block->superblock;
  if (!function_block || dict_empty(function_block->dict)) return false;
  symbol *self = lookup_block_symbol(function_block, lang->name_of_this, nullptr, VAR_DOMAIN);
  if (!self) return false;
  type *t = check_typedef(self->type);
  // The object may be held by pointer or by reference. Typedefs are resolved before and after
  // following it, so the code tests below see the real type.
  if (t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF) t = check_typedef(t->target_type());
  if (!t->is_struct_or_union())
    error(_("Internal error: `%s' is not an aggregate"), lang->name_of_this);
  return check_field(t, name);
}

}  // namespace

// Returns the symbol, or null. A null result with *is_a_field_of_this set to 1 means that the name
// is a member of the current object and the caller must go through that object.
symbol *lookup_symbol_in_language(std::string_view name, const block *scope, domain_enum domain,
                                  enum language lang, int *is_a_field_of_this) {
  std::string search_storage, linkage_storage;
  std::string_view search = name;
  const char *linkage_name = nullptr;
  if (lang == language_cplus) {
    // A mangled name is searched in its readable form and checked by linkage name: "_Z3fooi"
    // searches for "foo(int)" but accepts only the symbol linked as _Z3fooi. A name that does not
    // demangle is brought to canonical spelling instead. The views and pointers refer to the two
    // storage strings, which therefore live for the whole function.
    if (auto demangled = cplus_demangle(name, demangle_parameters | demangle_ansi)) {
      search_storage = std::move(*demangled);
      search = search_storage;
      linkage_storage = name;
      linkage_name = linkage_storage.c_str();
    } else if (auto canonical = cp_canonicalize_string(name)) {
      search_storage = std::move(*canonical);
      search = search_storage;
    }
  } else if (lang == language_java) {
    if (auto demangled =
            cplus_demangle(name, demangle_parameters | demangle_ansi | demangle_java)) {
      search_storage = std::move(*demangled);
      search = search_storage;
      linkage_storage = name;
      linkage_name = linkage_storage.c_str();
    }
  }
  if (case_sensitivity == case_sensitive_off) {
    search_storage = name;
    // The cast matters: tolower is undefined for negative values other than EOF, which a plain
    // char may hold.
    for (char &c : search_storage)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    search = search_storage;
  }
  // Cleared before any return, so that callers never read a stale value.
  if (is_a_field_of_this) *is_a_field_of_this = 0;

  const block *static_block = block_static_block(scope);
  if (static_block) {
    // Stops short of the static block, which the non-local rule handles along with the global one.
    // With a null scope there is no static block and the walk is skipped.
    for (const block *b = scope; b != static_block; b = b->superblock) {
      if (symbol *sym = lookup_symbol_aux_block(search, linkage_name, b, domain)) return sym;
      // The block of an inlined function is still searched itself, but the blocks around it belong
      // to the function it was inlined into, whose locals are not visible in its source.
      if (block_inlined_p(b)) break;
    }
  }

  const language_defn *defn = language_def(lang);
  // Members rank after locals and before file-level names. Callers that pass no flag pointer skip
  // this step, as they could not be told about the result.
  if (defn && defn->name_of_this && is_a_field_of_this && scope &&
      is_member_of_this(search, scope, defn)) {
    *is_a_field_of_this = 1;
    return nullptr;
  }

  auto nonlocal = defn ? defn->lookup_symbol_nonlocal : basic_lookup_symbol_nonlocal;
  if (symbol *sym = nonlocal(search, linkage_name, scope, domain)) return sym;
  // Last resort: a static of some unrelated file, so that a name can be used from outside the file
  // that defines it.
  if (symbol *sym = lookup_symbol_aux_symtabs(STATIC_BLOCK, search, linkage_name, domain))
    return sym;
  return lookup_symbol_aux_psymtabs(STATIC_BLOCK, search, linkage_name, domain);
}

// The same search under the rules of the current language.
symbol *lookup_symbol(std::string_view name, const block *scope, domain_enum domain,
                      int *is_a_field_of_this) {
  return lookup_symbol_in_language(name, scope, domain, current_language->language,
                                   is_a_field_of_this);
}

// Looks for a global in one objfile and its separate debug files, and in no other objfile. Each
// file's expanded symtabs are tried before its partial ones.
symbol *lookup_global_symbol_from_objfile(const objfile *main_file, std::string_view name,
                                          const char *linkage_name, domain_enum domain) {
  for (const objfile *file = main_file; file;
       file = objfile_separate_debug_iterate(main_file, file)) {
    for (symtab *s = file->symtabs; s; s = s->next) {
      const block *b = s->blockvector->global_block();
      if (symbol *sym = lookup_block_symbol(b, name, linkage_name, domain)) {
        block_found = b;
        return fixup_symbol_section(sym, const_cast<objfile *>(file));
      }
    }
    for (partial_symtab *pst = file->psymtabs; pst; pst = pst->next) {
      if (pst->readin || !lookup_partial_symbol(pst, name, linkage_name, true, domain)) continue;
      symtab *s = psymtab_to_symtab(pst);
      if (!s) return nullptr;
      symbol *sym = lookup_block_symbol(s->blockvector->global_block(), name, linkage_name, domain);
      // The symbol may be null when only the partial symtab listed it as global; the fixup passes
      // null through, so the caller sees a plain miss.
      return fixup_symbol_section(sym, const_cast<objfile *>(file));
    }
  }
  return nullptr;
}

// Tells whether a partial symtab lists the name, without expanding it. Globals are expected in
// sorted order and are searched by halving; statics are scanned from the start.
partial_symbol *lookup_partial_symbol(partial_symtab *pst, std::string_view name,
                                      const char *linkage_name, bool global, domain_enum domain) {
  std::span<partial_symbol *const> slice = global ? pst->global_symbols() : pst->static_symbols();
  // Also protects the size() - 1 below, which would wrap around for an empty slice.
  if (slice.empty()) return nullptr;
  auto matches = [&](const partial_symbol *p) {
    if (linkage_name) return std::strcmp(p->ginfo.name, linkage_name) == 0;
    return strcmp_iw(symbol_search_name(p->ginfo), name) == 0;
  };
  bool do_linear_search = !global;
  if (global) {
    // Narrows to the first entry not ordered before the name. For "c" in a, c, c, f: center 1
    // moves top to 1, center 0 moves bottom to 1, and the scan starts at the first c. If every
    // entry sorts lower, top rests on the last one and matches rejects it.
    size_t bottom = 0, top = slice.size() - 1;
    while (top > bottom) {
      size_t center = bottom + (top - bottom) / 2;
      // Meeting a Java symbol adds a full scan as a fallback in case the sorted search misses.
      if (slice[center]->ginfo.language == language_java) do_linear_search = true;
      if (strcmp_iw_ordered(symbol_search_name(slice[center]->ginfo), name) >= 0)
        top = center;
      else
        bottom = center + 1;
    }
    // Entries of equal name are adjacent but may differ in domain, so the run is followed until
    // one fits.
    for (size_t i = top; i < slice.size() && matches(slice[i]); ++i) {
      if (symbol_matches_domain(slice[i]->ginfo.language, slice[i]->domain, domain))
        return slice[i];
    }
  }
  if (do_linear_search) {
    for (partial_symbol *p : slice) {
      if (symbol_matches_domain(p->ginfo.language, p->domain, domain) && matches(p)) return p;
    }
  }
  return nullptr;
}

// Finds a full definition of a struct type. Globals are tried before statics, and for each of
// these the expanded symtabs of all objfiles come before the partial ones.
type *basic_lookup_transparent_type(std::string_view name) {
  // Rejects a missing symbol as well as an opaque type. If one file only declares "struct foo;"
  // and another defines it, the declaration is passed over and the search goes on.
  auto complete = [](symbol *sym) {
    return sym && !type_is_opaque(sym->type) ? sym->type : nullptr;
  };
  for (int index : {GLOBAL_BLOCK, STATIC_BLOCK}) {
    for (objfile *file : all_objfiles()) {
      for (symtab *s : candidate_symtabs(file, index, name)) {
        if (type *t = complete(
                lookup_block_symbol(s->blockvector->blocks[index], name, nullptr, STRUCT_DOMAIN)))
          return t;
      }
    }
    for (objfile *file : all_objfiles()) {
      for (partial_symtab *pst : candidate_psymtabs(file, index == GLOBAL_BLOCK, name)) {
        if (pst->readin ||
            !lookup_partial_symbol(pst, name, nullptr, index == GLOBAL_BLOCK, STRUCT_DOMAIN))
          continue;
        symtab *s = psymtab_to_symtab(pst);
        if (!s) psymtab_without_symbol(index == GLOBAL_BLOCK, name, pst);
        symbol *sym =
            lookup_block_symbol(s->blockvector->blocks[index], name, nullptr, STRUCT_DOMAIN);
        if (!sym)
          sym = lookup_block_symbol(s->blockvector->blocks[!index], name, nullptr, STRUCT_DOMAIN);
        if (!sym) psymtab_without_symbol(index == GLOBAL_BLOCK, name, pst);
        if (type *t = complete(sym)) return t;
      }
    }
  }
  return nullptr;
}

type *lookup_transparent_type(std::string_view name) {
  return current_language->lookup_transparent_type(name);
}

namespace {

/// Whether a file named `recorded` is the one asked for.
bool symtab_name_matches(const char *recorded, const char *fullname, std::string_view name,
                         const std::string &full_path, const std::string &real_path) {
  // Tries the cheapest test first: the recorded name, then the absolute path, then the path with
  // symbolic links resolved. An empty full_path means the name asked for was not absolute, and
  // then only the first test applies.
  if (filename_cmp(recorded, name) == 0) return true;
  if (full_path.empty() || !fullname) return false;
  if (filename_cmp(fullname, full_path) == 0) return true;
  return filename_cmp(zox_realpath(fullname), real_path) == 0;
}

}  // namespace

// Finds the first partial symtab for a file name without expanding it. The absolute forms are
// computed once, and only for a name starting with a slash.
partial_symtab *lookup_partial_symtab(std::string_view name) {
  std::string full_path, real_path;
  if (name.starts_with('/')) {
    full_path = xfullpath(name);
    real_path = zox_realpath(name);
  }
  for (objfile *file : all_objfiles()) {
    for (partial_symtab *pst = file->psymtabs; pst; pst = pst->next) {
      if (filename_cmp(pst->filename, name) == 0) return pst;
      if (!full_path.empty()) {
        const char *fullname = psymtab_to_fullname(pst);
        if (symtab_name_matches(pst->filename, fullname, name, full_path, real_path)) return pst;
      }
    }
  }
  // A name without a directory also matches by its last component, so "foo.c" finds "src/foo.c".
  // This is a second pass over the files so that an exact match anywhere is preferred.
  if (lbasename(name) == name) {
    for (objfile *file : all_objfiles()) {
      for (partial_symtab *pst = file->psymtabs; pst; pst = pst->next)
        if (filename_cmp(lbasename(pst->filename), name) == 0) return pst;
    }
  }
  return nullptr;
}

// Finds a symtab by file name, expanding a partial symtab when no expanded one fits. Matching
// follows the same order as lookup_partial_symtab.
symtab *lookup_symtab(std::string_view name) {
  std::string full_path, real_path;
  if (name.starts_with('/')) {
    full_path = xfullpath(name);
    real_path = zox_realpath(name);
  }
  for (;;) {
    for (objfile *file : all_objfiles()) {
      for (symtab *s = file->symtabs; s; s = s->next) {
        if (filename_cmp(s->filename, name) == 0) return s;
        if (!full_path.empty() &&
            symtab_name_matches(s->filename, symtab_to_fullname(s), name, full_path, real_path))
          return s;
      }
    }
    if (lbasename(name) == name) {
      for (objfile *file : all_objfiles()) {
        for (symtab *s = file->symtabs; s; s = s->next)
          if (filename_cmp(lbasename(s->filename), name) == 0) return s;
      }
    }
    partial_symtab *pst = lookup_partial_symtab(name);
    if (!pst) return nullptr;
    // The passes above found no symtab although this partial one has been read in. Expanding it
    // again could not help, so the error ends the loop.
    if (pst->readin) {
      std::string n(name);
      error(_("Internal: readin %s pst for `%s' found when no symtab found."), pst->filename,
            n.c_str());
    }
    // When expansion returns no symtab the loop searches again, since reading may have added
    // symtabs for other files of the same unit.
    if (symtab *s = psymtab_to_symtab(pst)) return s;
  }
}

namespace {

/// Finds the section of an address: from a minimal symbol, else from the sections' ranges.
void fixup_section(general_symbol_info &g, CORE_ADDR address, objfile *file) {
  // The minimal symbol must agree in both address and name, and gives the section directly. The
  // range scan below is the fallback; if that fails too, the symbol is left as it was.
  if (minimal_symbol *m = lookup_minimal_symbol_by_pc_name(address, g.name, file)) {
    g.obj_section = m->ginfo.obj_section;
    g.section = m->ginfo.section;
    return;
  }
  for (obj_section &s : file->sections) {
    CORE_ADDR start = s.the_quv_section->vma;
    // The end is exclusive: a section at 0x1000 of size 0x200 covers 0x1000 to 0x11ff.
    if (start <= address && address < start + s.the_quv_section->size) {
      g.obj_section = &s;
      g.section = obj_section_index(&s);
      return;
    }
  }
}

}  // namespace

// Fills in the section once and returns the same symbol; null passes through, so lookups can wrap
// their result directly. The objfile may be null only if the symbol has a symtab.
symbol *fixup_symbol_section(symbol *sym, objfile *file) {
  if (!sym || sym->ginfo.obj_section) return sym;
  zox_assert(file || sym->symtab);
  if (!file) file = sym->symtab->objfile;
  zox_assert(file);
  CORE_ADDR address;
  // Only these classes have a fixed address in the program. Functions take theirs from the start
  // of their block; the others, such as registers and constants, have no section to find.
  switch (sym->aclass) {
  case LOC_STATIC:
  case LOC_LABEL: address = sym->ginfo.value.address; break;
  case LOC_BLOCK: address = sym->ginfo.value.block->start; break;
  default: return sym;
  }
  fixup_section(sym->ginfo, address, file);
  return sym;
}

// The partial counterpart. The objfile is required here, and a function's address is stored in the
// symbol itself because a partial symbol has no block.
partial_symbol *fixup_psymbol_section(partial_symbol *psym, objfile *file) {
  if (!psym || psym->ginfo.obj_section) return psym;
  zox_assert(file);
  if (psym->aclass == LOC_STATIC || psym->aclass == LOC_LABEL || psym->aclass == LOC_BLOCK)
    fixup_section(psym->ginfo, psym->ginfo.value.address, file);
  return psym;
}

// Treats a section of a program and its copy in the separate debug file as one. Two sections of
// the same file match only if they are identical.
bool matching_obj_sections(const obj_section *a, const obj_section *b) {
  if (a == b) return true;
  if (!a || !b) return false;
  quv_section *first = a->the_quv_section, *second = b->the_quv_section;
  if (first == second) return true;
  if (!first->owner || !second->owner || first->owner == second->owner) return false;
  if (first->size != second->size) return false;
  if (!first->name || !second->name || std::strcmp(first->name, second->name) != 0) return false;
  // Compares positions relative to each file's start address, so a file moved as a whole still
  // matches: 0x401000 with start 0x401050 and 0x1000 with start 0x1050 differ by the same amount.
  if (first->vma - a->objfile->oquv->start_address != second->vma - b->objfile->oquv->start_address)
    return false;
  // The link between the two files may be recorded from either side.
  return a->objfile->separate_debug_objfile == b->objfile ||
         b->objfile->separate_debug_objfile == a->objfile;
}

// Determines the name on first use: the language's choice if there is one, else "main". The
// pointer refers to the cached string, so do not keep it across a call to set_main_name.
const char *main_name() {
  if (name_of_main.empty()) name_of_main = language_main_name().value_or("main");
  return name_of_main.c_str();
}

// Null or an empty name clears the cache, and the next main_name works it out afresh.
void set_main_name(const char *name) { name_of_main = name ? name : ""; }

// Returns the first partial symtab that lists the main function among its globals, whether or not
// it has been read in, and expands nothing.
partial_symtab *find_main_psymtab() {
  for (objfile *file : all_objfiles()) {
    for (partial_symtab *pst = file->psymtabs; pst; pst = pst->next)
      if (lookup_partial_symbol(pst, main_name(), nullptr, true, VAR_DOMAIN)) return pst;
  }
  return nullptr;
}
