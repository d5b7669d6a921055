// The state that reading stabs keeps: the type numbering of the unit and of its header files, the
// forward references still to resolve, the global symbols awaiting their addresses, and the
// continuation of a stab text split over several entries.  One file is read at a time.

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zox/readers/stabs/stabs_file_info.h"
#include "zox/readers/stabs/type_numbers.h"

struct pending;

struct stabs_state {
  objfile *file = nullptr;
  std::vector<type *> type_vector;  ///< File number 0: the unit's own types.
  /// The header files of the unit, by file number, as indexes of `headers`; entry 0 is unused.
  std::vector<int> this_object_header_files = {-1};
  std::vector<stabs_header_file> *headers = nullptr;
  std::unordered_map<std::string, int> *header_index = nullptr;
  /// The structure, union and enumeration tags among the unit's file symbols, by name, each with
  /// the chunk of `file_symbols` it went into, in the order they were added.
  struct file_tag {
    const pending *chunk;
    symbol *sym;
  };
  std::unordered_map<std::string_view, std::vector<file_tag>> file_tags;
  /// Forward references to structures by name, and types used before their definition.
  std::vector<type *> undef_types;
  std::vector<std::pair<type_number, type *>> noname_undefs;
  /// The 127 buckets of symbols that wait for their addresses.
  std::vector<symbol *> global_sym_chain[127];
  /// The open common block: its name, and where its members start in `local_symbols`.
  const char *common_block_name = nullptr;
  pending *common_block = nullptr;
  int common_block_i = 0;
  /// The members of each common block symbol, which wait for the block's address.
  std::unordered_map<symbol *, std::vector<symbol *>> common_block_members;
  /// The next part of a stab text that ends in '\\'.
  std::function<const char *()> next_symbol_text;
  int symnum = 0;
  int previous_stab_code = 0;
  /// How deeply `read_type` is nested in itself; a type text is read no deeper than a limit.
  int type_depth = 0;
};

extern stabs_state stabs;

/// Adds a tag to the file symbols, where cross references find it.
void add_file_tag(symbol *sym);
/// Calls `visit` on the file symbols' tags of a name in the order a walk of `file_symbols` meets
/// them (the newest chunk first, each chunk from its start), until it answers false.
void for_each_file_tag(std::string_view name, const std::function<bool(symbol *)> &visit);

/// Begins and ends the reading of a unit's types.
void start_stabs();
void end_stabs();
/// Empties the global-symbol buckets when a new main symbol file is read.
void stabsread_new_init();

/// Parses one type at the cursor and moves past it; the error type when the text is malformed.
type *read_type(stab_cursor &cursor, objfile *file);
/// Complains, skips the rest of the text and its continuations, and gives the error type.
type *error_type(stab_cursor &cursor, objfile *file);

/// Turns one NAME:DESCRIPTOR stab into a symbol on a pending list; null when it names none.
symbol *define_symbol(CORE_ADDR value, const char *text, int description, int stab_type,
                      objfile *file);

void common_block_start(const char *name, objfile *file);
void common_block_end(objfile *file);
/// Gives the symbols waiting in `global_sym_chain` the addresses of their minimal symbols.
void scan_file_globals(objfile *file);
