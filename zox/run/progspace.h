// Program spaces, which hold what one program image has: its executable, its section table and
// its object files; and address spaces, against which breakpoint addresses are matched.
//
// Each inferior is bound to one program space. Spaces are numbered from 1 and listed newest first.

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zox/base/defs.h"
#include "zox/target/exec.h"

struct address_space {
  int num = 0;
};

/// Per-program-space data of other modules, kept under a key.
struct program_space_data_key {
  unsigned index = 0;
  std::function<void(program_space *, void *)> cleanup;
};

struct program_space {
  program_space *next = nullptr;
  int num = 0;
  quv *exec_handle = nullptr;  ///< Owned; see "zox/target/exec.h".
  std::string exec_filename;
  long exec_mtime = 0;
  address_space *aspace = nullptr;
  /// A vfork child shares this space's memory: nothing may be planted in it meanwhile.
  bool breakpoints_not_allowed = false;
  target_section_table target_sections;
  objfile *objfiles = nullptr;  ///< The object files, maintained by the symbol tables.
  objfile *symfile_object_file = nullptr;
  solib *so_list = nullptr;  ///< The shared libraries, newest last; owned.
  std::vector<void *> data;  ///< Indexed by `program_space_data_key::index`.
};

extern program_space *program_spaces;
extern program_space *current_program_space;

/// The executable of the current program space, or null.
quv *current_program_space_exec_quv();

/// Creates program space 1 on address space 1 and makes it current.
void initialize_progspace();
address_space *new_address_space();
/// A new space; a null `aspace` gives it a new address space of its own.
program_space *add_program_space(address_space *aspace);
void remove_program_space(program_space *pspace);
void set_current_program_space(program_space *pspace);
/// Deletes every space but the current one that no inferior uses.
void prune_program_spaces();
int number_of_program_spaces();
/// Re-assigns address spaces after an architecture change.
void update_address_spaces();
/// Opens in `dest` the executable and main symbol file that `src` has.
program_space *clone_program_space(program_space *dest, program_space *src);

program_space_data_key *register_program_space_data();
program_space_data_key *
register_program_space_data_with_cleanup(std::function<void(program_space *, void *)> cleanup);
void *program_space_data(program_space *pspace, const program_space_data_key *key);
void set_program_space_data(program_space *pspace, const program_space_data_key *key, void *datum);
