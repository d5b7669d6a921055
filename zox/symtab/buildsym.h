// The symbol-table builder that every debugging-information reader drives.
//
// A reader starts a unit, announces its source files (subfiles) as it meets them, records lines,
// collects symbols into pending lists, opens and closes lexical blocks on a context stack, and ends
// the unit, which turns the pending blocks into one blockvector shared by one symtab per subfile.
// The state is global: one unit is built at a time.

#pragma once

#include <string_view>

#include "zox/symtab/symtab.h"

class objalloc;
struct using_directive;

/// A chunk of a pending symbol list; the head chunk is the one being filled.
struct pending {
  static constexpr int chunk_size = 100;
  pending *next = nullptr;
  int nsyms = 0;
  struct symbol *symbol[chunk_size] = {};
};

struct pending_block {
  pending_block *next;
  struct block *block;
};

struct subfile {
  subfile *next = nullptr;
  std::string name;
  std::string dirname;  ///< Empty when not known.
  std::vector<linetable_entry> line_vector;
  enum language language = language_unknown;
  std::string producer;
  std::string debugformat;
  struct symtab *symtab = nullptr;  ///< One the reader made already.
};

/// One open function or lexical block.
struct context_stack {
  pending *locals = nullptr;  ///< Of the enclosing scope.
  pending *params = nullptr;
  using_directive *using_directives = nullptr;
  pending_block *old_blocks = nullptr;
  symbol *name = nullptr;  ///< The function, set by the reader.
  CORE_ADDR start_addr = 0;
  CORE_ADDR end_addr = 0;
  int depth = 0;
};

// The builder's state, which readers read and write.
extern pending *file_symbols;
extern pending *global_symbols;
extern pending *local_symbols;
extern pending *param_symbols;
extern using_directive *using_directives;
extern struct macro_table *pending_macros;
extern subfile *current_subfile;
extern const char *last_source_file;
extern CORE_ADDR last_source_start_addr;
extern bool within_function;
extern bool have_line_numbers;
extern int context_stack_depth;
/// Whether the unit came from the system's compiler.
extern int processing_yrc_compilation;

void buildsym_init();
void buildsym_new_init();
void start_symtab(std::string_view name, const char *dirname, CORE_ADDR start_addr);
void start_subfile(std::string_view name, const char *dirname);
void patch_subfile_names(subfile *file, std::string_view name);
/// The name pushed or popped.
const char *push_subfile();
const char *pop_subfile();
/// Line 0 ends a sequence of addresses, or begins code of no line; line 65535 is never stored.
void record_line(subfile *file, int line, CORE_ADDR pc, bool is_stmt = true);
/// Gives back the room that the subfiles' line tables grew into beyond their entries, for a
/// reader that has recorded every line before it reads the symbols.
void settle_line_tables();
void record_producer(const char *producer);
void record_debugformat(const char *format);

/// Symbols whose names begin with '#' are aliases and are not added.
void add_symbol_to_list(symbol *sym, pending **list);
symbol *find_symbol_in_list(const pending *list, std::string_view name);
void merge_symbol_lists(pending **source, pending **target);
void add_free_pendings(pending *list);

context_stack *push_context(int depth, CORE_ADDR start_addr);
context_stack *pop_context();
/// Records that [start, end_inclusive] belongs to the block.
void record_block_range(block *b, CORE_ADDR start, CORE_ADDR end_inclusive);
block *finish_block(symbol *function, pending **list, pending_block *old_blocks, CORE_ADDR start,
                    CORE_ADDR end, objfile *file);
void record_pending_block(objfile *file, block *b, pending_block *after);
/// The unit's primary symtab, or null when it produced nothing.
symtab *end_symtab(CORE_ADDR end_addr, objfile *file, int section);
void free_pending_blocks();
/// Readers run this after each unit, on success or error.
void really_free_pendings();
/// 0 to 126, for the stabs reader's buckets.
int hashname(std::string_view name);
