// Whatever an executable holds, the debugger loads it as its program, reading the minimal symbols
// and each kind of debugging information that it carries (DWARF, stabs, ECOFF, COFF), and then
// answers lookups of names, addresses and lines from it, or refuses with an error.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <sanitizer/lsan_interface.h>

#include "quv/core/quv.h"
#include "zox/base/exceptions.h"
#include "zox/cli/commands.h"
#include "zox/cli/registration.h"
#include "zox/output/stream.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/symfile.h"
#include "zox/symtab/symtab.h"
#include "zox/value/value.h"

namespace {

/// What the reports cost grows with the file; a few dozen symbols show every path.
constexpr int addresses_looked_up = 32;

constexpr const char *commands[] = {
    "info line main",       "info scope main",     "ptype main",   "info address main",
    "info functions .",     "info variables .",    "info types .", "info sources",
    "maint print msymbols", "maint info sections",
};

/// Discards everything the debugger prints.
ui_file quiet;

void try_command(const char *command) {
  const scoped_value_mark values;  // as each command's values are freed after it
  try {
    execute_command(command, false);
  } catch (const exception_record &) {
  }
}

void look_up_addresses(objfile *file) {
  std::vector<CORE_ADDR> addresses;
  for (int i = 0; i < std::min(file->minimal_symbol_count, addresses_looked_up); ++i)
    addresses.push_back(msymbol_address(&file->msymbols[i]));
  for (const CORE_ADDR address : addresses) {
    try {
      (void)lookup_minimal_symbol_by_pc(address);
      (void)find_pc_line(address, false);
      (void)find_pc_line(address, true);
      try_command(("info symbol " + std::to_string(address)).c_str());
    } catch (const exception_record &) {
    }
  }
}

void look_up_names() {
  for (const char *name : {"main", "_start", main_name()}) {
    try {
      (void)lookup_symbol(name, nullptr, VAR_DOMAIN, nullptr);
      (void)lookup_minimal_symbol(name, nullptr, nullptr);
    } catch (const exception_record &) {
    }
  }
}

}  // namespace

/// The embedded Python interpreter keeps what it allocates for the life of the process. So, by
/// design, does the registry of architectures: one is made for each kind of file seen and lives
/// for the whole run, but the registry's own list goes with the static destructors, before the
/// leak check at exit, which then finds them unreferenced. The suppressions match function names,
/// which the sanitizer learns from the symbolizer that the build names (sanitizer_options.cc).
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libpython\nleak:zoxarch_find_by_info\n";
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  __lsan_disable();
  zox_init();
  __lsan_enable();
  divert_standard_streams(&quiet);
  // The library's complaints about damage are made, but not printed.
  quv_set_error_handler(
      [](const char *format, va_list arguments) { (void)quv_format_message(format, arguments); });
  try_command("set complaints 1000");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  quv *handle = quv_openr_memory("fuzz-input", nullptr, std::vector<quv_byte>(data, data + size));
  if (!handle) return 0;
  if (!quv_check_format(handle, quv_object)) {
    quv_close(handle);
    return 0;
  }
  // An odd size reads every unit at once; an even one reads them as lookups need them.
  const unsigned flags = size % 2 ? OBJF_READNOW : 0;
  const scoped_value_mark values;
  try {
    objfile *file = symbol_file_add_from_quv(handle, SYMFILE_MAIN_PROGRAM, nullptr, flags);
    look_up_names();
    look_up_addresses(file);
    for (const char *command : commands) try_command(command);
  } catch (const exception_record &) {
  }
  symbol_file_clear(false);
  return 0;
}
