// The shared libraries of each program space: the list the program reports through the
// architecture's back end, their files and sections, and their symbols.
//
// A back end is a table of operations (`target_so_ops`). This system has only the null back end,
// which never reports a library, so the list stays empty; the rest is complete for one that does.

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zox/base/defs.h"
#include "zox/base/options.h"
#include "zox/target/exec.h"

struct symbol;
enum domain_enum : uint8_t;

/// One shared library known to the debugger.
struct solib {
  solib *next = nullptr;
  void *private_info = nullptr;
  std::string reported_name;  ///< As the program reported it.
  std::string name;           ///< The file used; after mapping, the full path of the file opened.
  program_space *pspace = nullptr;
  bool symbols_loaded = false;
  bool from_tty = false;
  quv *handle = nullptr;  ///< Holds a reference while the library is known.
  struct objfile *objfile = nullptr;
  std::vector<target_section> sections;
  CORE_ADDR addr_low = 0;
  CORE_ADDR addr_high = 0;
};

/// A back end's operations. `current_sos` makes its records with `new`; `free_so_list` frees
/// them.
struct target_so_ops {
  void (*relocate_section_addresses)(solib *library, target_section *section);
  void (*free_so)(solib *library);
  void (*clear_solib)();
  void (*solib_create_inferior_hook)(bool from_tty);
  void (*special_symbol_handling)();
  /// A new list, owned by the caller, of the libraries as the program sees them now.
  solib *(*current_sos)();
  int (*open_symbol_file_object)(bool *from_tty);
  int (*in_dynsym_resolve_code)(CORE_ADDR pc);
  quv *(*quv_open)(const std::string &path);
  int (*find_and_open)(const char *name, int open_flags, std::string *path) = nullptr;
  symbol *(*global_lookup)(const objfile *file, const char *name, const char *linkage_name,
                           domain_enum domain) = nullptr;
  int (*same)(solib *ours, solib *theirs) = nullptr;
  int (*keep_data_in_core)(CORE_ADDR address, unsigned long size) = nullptr;
};

extern target_so_ops null_so_ops;
extern target_so_ops *current_target_so_ops;
extern bool auto_solib_add;
extern std::string solib_search_path;

const target_so_ops *solib_ops(zoxarch *arch);
void set_solib_ops(zoxarch *arch, target_so_ops *ops);

void solib_add(const char *pattern, bool from_tty, target_ops *target, bool readsyms);
void no_shared_libraries(std::string_view args, bool from_tty);
void clear_solib();
void solib_create_inferior_hook(bool from_tty);
int in_solib_dynsym_resolve_code(CORE_ADDR pc);
bool solib_keep_data_in_core(CORE_ADDR address, unsigned long size);
symbol *solib_global_lookup(const objfile *file, const char *name, const char *linkage_name,
                            domain_enum domain);
bool solib_contains_address_p(const solib *library, CORE_ADDR address);
const char *solib_name_from_address(program_space *pspace, CORE_ADDR address);
/// Frees a list that `current_sos` made, or a program space's.
void free_so_list(solib *list);
/// The current program space's list.
solib *master_so_list();
bool libpthread_name_p(std::string_view name);
quv *solib_quv_open(const std::string &path);

/// Where a library file is: the path found, and a descriptor open on it or -1. An empty path is
/// not found.
struct found_library {
  std::string path;
  int descriptor = -1;
};
found_library solib_find(std::string_view path);
