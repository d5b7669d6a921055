// Whatever a file holds, every display of the dumper and every listing of the symbol lister ends
// in output or in a message: over an object, a core file, or each member of an archive. Both
// tools end the program on some damage, so each display runs in a child of its own.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/isolated_run.h"
#include "tandriks/common/tool.h"
#include "tandriks/kodrim/dump.h"
#include "tandriks/vyn/lister.h"

namespace {

/// Headers, symbols, debugging information, and a disassembly with the relocations and source
/// lines among the instructions.
dump_settings disassembly(const std::string &file) {
  return {.dump_ar_hdrs = true,
          .dump_file_header = true,
          .dump_private_headers = true,
          .dump_section_headers = true,
          .dump_symtab = true,
          .dump_dynamic_symtab = true,
          .dump_reloc_info = true,
          .disassemble = true,
          .dump_debugging = true,
          .files = {file},
          .dump_special_syms = true,
          .do_demangle = true,
          .display_file_offsets = true,
          .with_line_numbers = true,
          .disassemble_all = true,
          .disassemble_zeroes = true};
}

/// Every display that a disassembly leaves out, with the debugging information as tags.
dump_settings tables(const std::string &file) {
  return {.dump_dwarf_section_info = true,
          .dump_stab_section_info = true,
          .dump_reloc_info = true,
          .dump_dynamic_reloc_info = true,
          .dump_section_contents = true,
          .dump_debugging = true,
          .dump_debugging_tags = true,
          .files = {file},
          .wide_output = true};
}

/// The symbols with their lines and sizes; then the dynamic and synthetic ones in columns.
list_settings listing(const std::string &file, bool dynamic) {
  if (dynamic) {
    return {.files = {file},
            .dynamic = true,
            .show_synthetic = true,
            .sort_by_size = true,
            .style = listing_style::sysv,
            .do_demangle = true};
  }
  return {.files = {file},
          .print_debug_syms = true,
          .allow_special_symbols = true,
          .sort_numerically = true,
          .line_numbers = true,
          .print_size = true,
          .print_armap = true};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  static char name[] = "dumps";
  static char *arguments[] = {name, nullptr};
  (void)start_tool(1, arguments);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string file = write_scratch_file("input", std::span(data, size));
  // Ending as the programs do flushes what the displays left buffered.
  run_isolated([&] { finish_tool(run_dumper(disassembly(file))); });
  run_isolated([&] { finish_tool(run_dumper(tables(file))); });
  run_isolated([&] { finish_tool(run_lister(listing(file, false))); });
  run_isolated([&] { finish_tool(run_lister(listing(file, true))); });
  return 0;
}
