// Temporary bodies for the DWARF printer and the debugging-information converter, which are still
// to be written: asking for either ends the run with a message.

#include "tandriks/common/tool.h"
#include "tandriks/debug_info/debug_info.h"
#include "tandriks/dwarf_dump/dwarf_dump.h"
#include "pallum/intl.h"

namespace {
[[noreturn]] void unavailable(const char *what) { fatal(_("%s is not available"), what); }
}  // namespace

void dwarf_select_sections_by_letters(std::string_view) {}
void dwarf_select_sections_by_names(std::string_view) {}
void dwarf_select_sections_all() {}
bool dump_dwarf(quv *, quv_symbol_table, bool) { unavailable("printing DWARF sections"); }

std::shared_ptr<debug_handle> read_debugging_info(quv *, quv_symbol_table, bool) {
  unavailable("converting debugging information");
}
bool print_debugging_info(FILE *, debug_handle &, quv *, quv_symbol_table, symbol_demangler, bool) {
  unavailable("converting debugging information");
}
