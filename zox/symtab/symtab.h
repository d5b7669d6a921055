// Symbols, symbol tables and source positions: the records that the readers fill and that every
// lookup returns.
//
// Everything here lives in its object file's pool and goes with the object file. A name is stored
// once per object file, with its demangled form beside it, so comparing two names of one file is
// cheap and no symbol owns its text. The full symbol tables of a compilation unit (one per source
// file) share one `blockvector`; only the unit's primary table owns it.

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zox/base/defs.h"

struct addrmap;
struct blockvector;
struct dictionary;
struct macro_table;
struct obj_section;
struct quv_section;
struct partial_symtab;
struct symbol_computed_ops;
/// How a register symbol finds its register.
struct symbol_register_ops {
  int (*register_number)(symbol *sym, zoxarch *arch);
};

/// Name spaces. The last four are kinds of search, never the domain of a symbol.
enum domain_enum : uint8_t {
  UNDEF_DOMAIN,
  VAR_DOMAIN,     ///< Variables, functions and typedef names.
  STRUCT_DOMAIN,  ///< Struct, union and enum tags.
  LABEL_DOMAIN,
  VARIABLES_DOMAIN,
  FUNCTIONS_DOMAIN,
  TYPES_DOMAIN,
  METHODS_DOMAIN,
};

/// How a symbol's value is found.
enum address_class : uint8_t {
  LOC_UNDEF,
  LOC_CONST,
  LOC_STATIC,
  LOC_REGISTER,
  LOC_ARG,
  LOC_REF_ARG,
  LOC_REGPARM_ADDR,
  LOC_LOCAL,
  LOC_TYPEDEF,
  LOC_LABEL,
  LOC_BLOCK,
  LOC_CONST_BYTES,
  LOC_UNRESOLVED,
  LOC_OPTIMIZED_OUT,
  LOC_COMPUTED,
};

/// The name part that full, partial and minimal symbols share.
struct general_symbol_info {
  /// The linkage (mangled) name, owned by the object file.
  const char *name = nullptr;
  /// Read as the address class says.
  union {
    LONGEST ivalue;
    CORE_ADDR address;
    struct block *block;
    const zox_byte *bytes;
    struct symbol *chain;
  } value = {0};
  /// The demangled name of a C++, Objective-C or Java symbol; the decoded name of an Ada one.
  const char *demangled_name = nullptr;
  enum language language = language_unknown;
  /// Among the object file's sections; -1 when none.
  int section = 0;
  struct obj_section *obj_section = nullptr;  ///< Null until known.
};

/// A full debugging symbol.
struct symbol {
  general_symbol_info ginfo;
  struct type *type = nullptr;
  struct symtab *symtab = nullptr;
  domain_enum domain = UNDEF_DOMAIN;
  address_class aclass = LOC_UNDEF;
  bool is_argument : 1 = false;
  bool is_inlined : 1 = false;  ///< On the function symbol of an inlined body's block.
  /// A symbol has one table of operations or the other: the readers that describe locations by
  /// expressions (for LOC_COMPUTED symbols and the frame bases of functions) never make register
  /// symbols, and those that make register symbols have no expressions.  A program has a few
  /// such tables and hundreds of thousands of symbols, so each names its table by number.
  uint8_t ops_number = 0;
  unsigned line = 0;  ///< Of the declaration; 0 when not recorded.
  void *location_baton = nullptr;
  symbol *hash_next = nullptr;  ///< In its hashed dictionary.

  const symbol_computed_ops *computed_ops() const;
  const symbol_register_ops *register_ops() const;
  void set_computed_ops(const symbol_computed_ops *ops);
  void set_register_ops(const symbol_register_ops *ops);
};

/// The tables of operations of symbols by their numbers; 0 is none.
extern const void *symbol_ops_tables[UINT8_MAX + 1];
/// The number of a table, which is given one when first asked.
uint8_t symbol_ops_number(const void *table);

inline const symbol_computed_ops *symbol::computed_ops() const {
  return static_cast<const symbol_computed_ops *>(symbol_ops_tables[ops_number]);
}
inline const symbol_register_ops *symbol::register_ops() const {
  return static_cast<const symbol_register_ops *>(symbol_ops_tables[ops_number]);
}
inline void symbol::set_computed_ops(const symbol_computed_ops *ops) {
  ops_number = symbol_ops_number(ops);
}
inline void symbol::set_register_ops(const symbol_register_ops *ops) {
  ops_number = symbol_ops_number(ops);
}

inline type *symbol_type(const symbol *s) { return s->type; }

// The names of a symbol: natural is what a user writes, search is what dictionaries hash,
// print is natural when "print demangle" is on and linkage otherwise.
const char *symbol_natural_name(const general_symbol_info &g);
const char *symbol_demangled_name(const general_symbol_info &g);
const char *symbol_search_name(const general_symbol_info &g);
const char *symbol_print_name(const general_symbol_info &g);
inline const char *symbol_linkage_name(const general_symbol_info &g) { return g.name; }
template <typename Symbol>
const char *symbol_natural_name(const Symbol *s) {
  return symbol_natural_name(s->ginfo);
}
template <typename Symbol>
const char *symbol_demangled_name(const Symbol *s) {
  return symbol_demangled_name(s->ginfo);
}
template <typename Symbol>
const char *symbol_search_name(const Symbol *s) {
  return symbol_search_name(s->ginfo);
}
template <typename Symbol>
const char *symbol_print_name(const Symbol *s) {
  return symbol_print_name(s->ginfo);
}
template <typename Symbol>
const char *symbol_linkage_name(const Symbol *s) {
  return s->ginfo.name;
}

/// Gives `g` its linkage name (the first `length` bytes of `linkage_name`) and its demangled
/// name. Without `copy_name` the text must live as long as the object file.
void symbol_set_names(general_symbol_info &g, std::string_view linkage_name, bool copy_name,
                      objfile *file);
void symbol_init_language_specific(general_symbol_info &g, enum language lang);

/// A line table: entries in the order recorded, sorted by address for reordered object files.
/// A line of 0 marks the end of a sequence of addresses, or code that belongs to no line.
struct linetable_entry {
  int line;
  /// False where a line is taken on again after code of no line, in the middle of its
  /// statement: the code has that line, but a step that arrives there has not begun a line.
  bool is_stmt = true;
  CORE_ADDR pc;
};
struct linetable {
  std::span<linetable_entry> items;
  /// Whether the addresses never decrease, so that a lookup may bisect; the readers of most
  /// formats sort, some keep the order of the file.
  bool sorted_by_pc = false;
  /// The entries' indexes ordered by line, and by index among equal lines; made when first
  /// needed.
  mutable std::vector<int> by_line;
  int nitems() const { return static_cast<int>(items.size()); }
};

/// The full symbol table of one source file.
struct symtab {
  symtab *next = nullptr;  ///< Of the same object file, newest first.
  struct blockvector *blockvector = nullptr;
  struct linetable *linetable = nullptr;
  int block_line_section = 0;  ///< The section whose offset relocates blocks and lines.
  bool primary = false;        ///< The unit's main file, which owns the blockvector.
  /// Its unit's code is in the objfile's address map of partial symtabs, which says alone which
  /// addresses the unit holds (of a primary symtab).
  bool in_address_map = false;
  struct macro_table *macro_table = nullptr;
  const char *filename = nullptr;
  const char *dirname = nullptr;
  int free_code = 0;  ///< 1: the line table is its own.
  void (*free_func)(symtab *) = nullptr;
  int nlines = 0;  ///< Filled by the source-file code, with `line_charpos`.
  int *line_charpos = nullptr;
  enum language language = language_unknown;
  const char *debugformat = "unknown";
  const char *producer = nullptr;
  char *fullname = nullptr;  ///< The absolute path of the source, once found (heap).
  struct objfile *objfile = nullptr;
};

/// A source position with its address range. Passed and returned by value.
struct symtab_and_line {
  program_space *pspace = nullptr;
  struct symtab *symtab = nullptr;
  obj_section *section = nullptr;
  int line = 0;         ///< 0: no line.
  CORE_ADDR pc = 0;     ///< The first instruction.
  CORE_ADDR end = 0;    ///< Just past the line's code; 0 when not determined.
  bool is_stmt = true;  ///< `pc` begins a statement of the line (see `linetable_entry`).
  bool explicit_pc = false;
  bool explicit_line = false;
};
using symtabs_and_lines = std::vector<symtab_and_line>;
inline void init_sal(symtab_and_line &sal) { sal = {}; }

inline enum language symtab_language(const symtab *of) { return of->language; }

// Looking names up. A non-null `linkage_name` must also equal the symbol's linkage name.

/// The block in which the last successful lookup of a block, a symtab or an object file found its
/// symbol.
extern const block *block_found;

symbol *lookup_symbol(std::string_view name, const block *scope, domain_enum domain,
                      int *is_a_field_of_this);
symbol *lookup_symbol_in_language(std::string_view name, const block *scope, domain_enum domain,
                                  enum language lang, int *is_a_field_of_this);
symbol *lookup_symbol_aux_block(std::string_view name, const char *linkage_name, const block *scope,
                                domain_enum domain);
symbol *lookup_symbol_static(std::string_view name, const char *linkage_name, const block *scope,
                             domain_enum domain);
symbol *lookup_symbol_global(std::string_view name, const char *linkage_name, const block *scope,
                             domain_enum domain);
/// `block_index` 0 searches global blocks, 1 file-static ones.
symbol *lookup_symbol_aux_symtabs(int block_index, std::string_view name, const char *linkage_name,
                                  domain_enum domain);
symbol *lookup_symbol_aux_psymtabs(int block_index, std::string_view name, const char *linkage_name,
                                   domain_enum domain);
symbol *lookup_block_symbol(const block *scope, std::string_view name, const char *linkage_name,
                            domain_enum domain);
symbol *lookup_global_symbol_from_objfile(const objfile *file, std::string_view name,
                                          const char *linkage_name, domain_enum domain);
bool symbol_matches_domain(enum language symbol_language, domain_enum symbol_domain,
                           domain_enum domain);
objfile *lookup_objfile_from_block(const block *scope);
type *lookup_transparent_type(std::string_view name);

/// The symbol table of a source file: by its name as recorded, its full or real path for an
/// absolute name, or its base name. Expands the partial table that names the file.
symtab *lookup_symtab(std::string_view name);
partial_symtab *lookup_partial_symtab(std::string_view name);

symbol *fixup_symbol_section(symbol *sym, objfile *file);
bool matching_obj_sections(const obj_section *a, const obj_section *b);

/// A new symtab at the front of the objfile's list, its language from the file name.
symtab *allocate_symtab(const char *filename, objfile *file);

/// The main function's name: what a reader recorded, else the languages' own, else "main".
const char *main_name();
void set_main_name(const char *name);
partial_symtab *find_main_psymtab();

// Addresses and source lines.
symtab *find_pc_sect_symtab(CORE_ADDR pc, obj_section *section);
symtab *find_pc_symtab(CORE_ADDR pc);
/// `notcurrent`: `pc` is a return address, so the line of `pc - 1` is wanted.
symtab_and_line find_pc_sect_line(CORE_ADDR pc, obj_section *section, bool notcurrent);
symtab_and_line find_pc_line(CORE_ADDR pc, bool notcurrent);

struct pc_range {
  CORE_ADDR start = 0;
  CORE_ADDR end = 0;
};
/// Whether `pc` has a symbol table; the range of its line.
bool find_pc_line_pc_range(CORE_ADDR pc, CORE_ADDR *start, CORE_ADDR *end);
/// The run of code around `pc` that the compiler gave no line (a line-table entry of line 0)
/// inside a function that debugging information describes, clipped to that function. Such code
/// lies between the lines of the function rather than after them, so a step treats it as it
/// treats the middle of a line. None when `pc` has a line or lies in no described function.
std::optional<pc_range> find_pc_no_line_range(CORE_ADDR pc);

/// The index of the entry for `line`, else of the smallest later line; -1 when none.
int find_line_common(const linetable *table, int line, bool *exact);
symtab *find_line_symtab(symtab *file, int line, int *index, bool *exact);
bool find_line_pc(symtab *file, int line, CORE_ADDR *pc);
bool find_line_pc_range(const symtab_and_line &sal, CORE_ADDR *start, CORE_ADDR *end);
/// Every location of the line of `sal` in every program space.
symtabs_and_lines expand_line_sal(const symtab_and_line &sal);

CORE_ADDR find_function_start_pc(zoxarch *arch, CORE_ADDR pc, obj_section *section);
/// With `funfirstline`, the position after the prologue.
symtab_and_line find_function_start_sal(symbol *function, bool funfirstline);
CORE_ADDR skip_prologue_using_lineinfo(CORE_ADDR func_addr, symtab *file);
/// The end of the prologue by the line table; 0 when one line covers the whole function.
CORE_ADDR skip_prologue_using_sal(zoxarch *arch, CORE_ADDR func_addr);
bool in_prologue(zoxarch *arch, CORE_ADDR pc, CORE_ADDR func_start);

/// Whether `c` may join the parts of a C++ name built by old compilers.
constexpr bool is_cplus_marker(char c) { return c == '$' || c == '.'; }
