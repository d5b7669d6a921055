// Whether a program's main procedure is written in Ada, and its name: the Ada binder writes the
// name into the program as a string and calls the elaboration routine "adainit" first.

#include "zox/base/errors.h"
#include "zox/lang/ada/ada_lang.h"
#include "zox/symtab/minsyms.h"
#include "zox/target/memory.h"

namespace {

constexpr const char ada_main_program_symbol_name[] = "__brult_ada_main_program_name";
/// The longest main procedure name read.
constexpr int max_main_name_length = 1024;

}  // namespace

std::optional<std::string> ada_main_name() {
  minimal_symbol *marker = lookup_minimal_symbol(ada_main_program_symbol_name, nullptr, nullptr);
  if (!marker) return std::nullopt;
  CORE_ADDR address = msymbol_address(marker);
  if (address == 0) error(_("Invalid address for Ada main program name."));
  target_string name = target_read_string(address, max_main_name_length);
  if (name.error != 0) return std::nullopt;
  return std::string(name.text.c_str());
}

enum language ada_update_initial_language(enum language given, partial_symtab *) {
  if (lookup_minimal_symbol("adainit", nullptr, nullptr)) return language_ada;
  return given;
}
