// Object files in the debugger: one record for each symbol file loaded (the main program, a file
// added by "add-symbol-file", a separate debug file), owning everything read from it.
//
// An objfile's pool holds its sections, symbols, symbol tables, blocks and names; nothing in it is
// freed singly, so throwing an objfile away is one step. The objfiles of a program space form a
// list in load order; a separate debug objfile sits just before the objfile it serves. Other
// modules keep data with an objfile through `objfile_data`.

#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pallum/hashtab.h"
#include "pallum/objalloc.h"
#include "zox/base/attachments.h"
#include "zox/base/defs.h"
#include "zox/base/flat_table.h"
#include "zox/symtab/psymtab.h"

struct addrmap;
struct bcache;
struct quv;
struct quv_section;
struct sym_fns;

// Objfile flags.
inline constexpr unsigned OBJF_REORDERED = 0x1;   ///< Code not in source order: sort lines.
inline constexpr unsigned OBJF_SHARED = 0x2;      ///< A shared library's.
inline constexpr unsigned OBJF_READNOW = 0x4;     ///< Expand every partial table at once.
inline constexpr unsigned OBJF_USERLOADED = 0x8;  ///< Loaded by an explicit command.

/// One allocated section of an objfile.
struct obj_section {
  quv_section *the_quv_section = nullptr;
  struct objfile *objfile = nullptr;
  int ovly_mapped = 0;  ///< -1 unknown, 0 not mapped, 1 mapped.
};
/// The section's run address with its objfile's offset; the end is that plus its size.
CORE_ADDR obj_section_addr(const obj_section *section);
CORE_ADDR obj_section_endaddr(const obj_section *section);
/// The index of the section in its file.
int obj_section_index(const obj_section *section);
const char *obj_section_name(const obj_section *section);

/// Minimal symbols are hashed into at least this many chains.
inline constexpr unsigned minimal_symbol_hash_size = 2039;

struct minimal_symbol;

struct objfile {
  objfile();
  objfile(const objfile &) = delete;
  ~objfile();

  objfile *next = nullptr;
  std::string name;
  unsigned flags = 0;
  program_space *pspace = nullptr;
  symtab *symtabs = nullptr;  ///< Newest first.
  partial_symtab *psymtabs = nullptr;
  addrmap *psymtabs_addrmap = nullptr;
  partial_symtab *free_psymtabs = nullptr;
  quv *oquv = nullptr;  ///< A counted reference; null for an anonymous objfile.
  zoxarch *arch = nullptr;
  long mtime = 0;
  objalloc objfile_obstack;
  std::unique_ptr<bcache> psymbol_cache;
  std::unique_ptr<bcache> macro_cache;
  std::unique_ptr<bcache> filename_cache;
  /// Linkage name to demangled name ("" when it has none), both in the pool, with the language
  /// that demangling found. Every symbol's name is filed here, so the table keeps its entries in
  /// its own slots, two words each: the name ends with its NUL, and a demangled name is preceded
  /// in the pool by one byte that holds the language (which only a demangled name settles).  A
  /// name is looked up once a symbol, so the slots are used up to seven eighths.
  struct demangled_name_entry {
    const char *name;
    const char *demangled;
    enum language language() const { return static_cast<enum language>(demangled[-1]); }
  };
  struct demangled_name_traits {
    static hashval_t hash(std::string_view name) { return htab_hash_string(name); }
    static constexpr hashval_t hash(const demangled_name_entry &entry) {
      // As `htab_hash_string` of the name, in the same pass that finds its end.
      hashval_t hash = 0;
      for (const char *c = entry.name; *c; ++c)
        hash = hash * 67 + static_cast<unsigned char>(*c) - 113;
      return hash;
    }
    static bool equal(const demangled_name_entry &entry, std::string_view name) {
      const char *stored = entry.name;
      for (char c : name)
        if (c == '\0' || *stored++ != c) return false;
      return *stored == '\0';
    }
    static bool is_free(const demangled_name_entry &entry) { return entry.name == nullptr; }
  };
  flat_table<demangled_name_entry, demangled_name_traits, 7> demangled_names_hash;
  psymbol_allocation_list global_psymbols;
  psymbol_allocation_list static_psymbols;

  /// Sorted by address; the entry after the last is an all-zero terminator.
  minimal_symbol *msymbols = nullptr;
  int minimal_symbol_count = 0;
  /// Chains by linkage name and by demangled name; each lists its symbols from the highest
  /// address down.
  std::vector<minimal_symbol *> msymbol_hash;
  std::vector<minimal_symbol *> msymbol_demangled_hash;

  const sym_fns *sf = nullptr;
  CORE_ADDR entry_point = 0;
  bool entry_point_p = false;
  void *sym_stab_info = nullptr;
  void *sym_private = nullptr;
  attachments data;

  /// Added to every address of each section of the file, by section index.
  std::vector<CORE_ADDR> section_offsets;
  int num_sections() const { return static_cast<int>(section_offsets.size()); }
  int sect_index_text = -1;
  int sect_index_data = -1;
  int sect_index_bss = -1;
  int sect_index_rodata = -1;

  std::vector<obj_section> sections;  ///< Allocated sections with a size, in file order.

  objfile *separate_debug_objfile = nullptr;           ///< The first one.
  objfile *separate_debug_objfile_backlink = nullptr;  ///< The objfile this one serves.
  objfile *separate_debug_objfile_link = nullptr;      ///< The next of the same owner.

  int stat_minsyms = 0;
  int stat_psyms = 0;
  int stat_syms = 0;
  int stat_stabs = 0;
  int stat_types = 0;
  int stat_strtab_size = 0;

  symtab *cp_namespace_symtab = nullptr;

  /// Raised whenever `psymtabs` or `symtabs` change, so that indexes of them know.
  unsigned psymtabs_generation = 0;
  unsigned symtabs_generation = 0;
};

/// What other modules keep with an objfile; it goes when the objfile goes or is read again.
inline attachments &objfile_data(objfile *file) { return file->data; }

/// The main program's objfile in the current program space: each space has its own.
objfile *&symfile_objfile();
/// Set by the readers while they expand symbols of one objfile.
extern objfile *current_objfile;

/// The objfiles of a program space (the current one by default), in load order. Freeing the
/// objfile being visited is allowed.
class objfile_range {
public:
  struct iterator {
    objfile *at;
    objfile *after;
    objfile *operator*() const { return at; }
    iterator &operator++() {
      at = after;
      after = at ? at->next : nullptr;
      return *this;
    }
    bool operator!=(const iterator &other) const { return at != other.at; }
  };
  explicit objfile_range(objfile *first) : first_(first) {}
  iterator begin() const { return {first_, first_ ? first_->next : nullptr}; }
  iterator end() const { return {nullptr, nullptr}; }

private:
  objfile *first_;
};
objfile *&object_files(program_space *pspace);
objfile_range all_objfiles();
objfile_range all_objfiles(program_space *pspace);

objfile *allocate_objfile(quv *file, unsigned flags);
void objfile_to_front(objfile *file);
void unlink_objfile(objfile *file);
void put_objfile_before(objfile *file, objfile *before);
zoxarch *get_objfile_arch(const objfile *file);

bool objfile_has_partial_symbols(const objfile *file);
bool objfile_has_full_symbols(const objfile *file);
bool objfile_has_symbols(objfile *file);
bool have_partial_symbols();
bool have_full_symbols();
bool have_minimal_symbols();
bool in_plt_section(CORE_ADDR pc, const char *name);

bool entry_point_address_query(CORE_ADDR *address);
/// Throws "Entry point address is not known." without one.
CORE_ADDR entry_point_address();

void add_separate_debug_objfile(objfile *file, objfile *parent);
/// The next of the walk over `parent` and its separate debug objfiles after `current`, or null.
objfile *objfile_separate_debug_iterate(const objfile *parent, const objfile *current);
void free_objfile_separate_debug(objfile *file);

void free_objfile(objfile *file);
void free_all_objfiles();
void objfile_purge_solibs();

/// Takes a reference on an object-file handle; `zox_quv_unref` closes it at the last.
quv *zox_quv_ref(quv *file);
void zox_quv_unref(quv *file);

/// Moves an objfile, its separate debug objfiles and their symbols to new section offsets.
void objfile_relocate(objfile *file, std::span<const CORE_ADDR> new_offsets);
/// The current program space's map from addresses to sections must be rebuilt.
void objfiles_changed();
obj_section *find_pc_section(CORE_ADDR pc);
void terminate_minimal_symbol_table(objfile *file);
void build_objfile_section_table(objfile *file);
void init_entry_point_info(objfile *file);
