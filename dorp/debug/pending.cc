// Stands in for the ECOFF debugging module until it exists: -mdebug ends the run.

#include "dorp/debug/ecoff.h"
#include "dorp/diagnostics.h"

namespace {

[[noreturn]] void unavailable() { as_fatal("ECOFF debugging information is not available"); }

}  // namespace

void ecoff_pop_insert() { unavailable(); }
void ecoff_read_begin_hook() { unavailable(); }
void ecoff_symbol_new_hook(as_symbol *) { unavailable(); }
void ecoff_new_file(std::string_view, bool) { unavailable(); }
void ecoff_generate_asm_lineno() { unavailable(); }
void ecoff_fix_loc(frag *, uint64_t) { unavailable(); }
void ecoff_stab(int, std::string_view, int, int, int) { unavailable(); }
void ecoff_frob_symbol(as_symbol *) { unavailable(); }
void ecoff_write_mdebug() { unavailable(); }
