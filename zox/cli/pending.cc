// Temporary bodies that let the command interpreter run before the modules above it exist.

#include "zox/cli/pending.h"

#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "zox/arch/target_desc.h"
#include "zox/arch/zoxarch.h"
#include <cerrno>

#include "zox/arch/regcache.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/number_text.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/completion.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/registration.h"
#include "zox/expr/expression.h"
#include "zox/frame/dwarf2_frame.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/cp_abi.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/readers/dwarf/sections.h"
#include "zox/run/infcall.h"
#include "zox/run/inferior.h"
#include "zox/run/progspace.h"
#include "zox/run/thread.h"
#include "zox/symtab/addrmap.h"
#include "zox/symtab/block.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/symtab.h"
#include "zox/target/exec.h"
#include "zox/target/memory.h"
#include "zox/target/ptid.h"
#include "zox/target/target.h"
#include "zox/value/convenience.h"
#include "zox/value/printing.h"
#include "zox/value/target_float.h"
#include "zox/value/type_print.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type_factory.h"

[[noreturn]] static void not_yet(const char *what) { error(_("%s is not available yet."), what); }

int user_reg_map_name_to_regnum(zoxarch *, std::string_view) { return -1; }
void put_frame_register_bytes(frame_info *, int, LONGEST, byte_span) {
  not_yet("Writing registers");
}
void get_frame_register_bytes(frame_info *, int, LONGEST, mutable_byte_span) {
  not_yet("Reading registers");
}

void error_outside_object() { error(_("The value lies outside its object.")); }

// Variable objects.
bool apply_val_pretty_printer(type *, byte_span, LONGEST, CORE_ADDR, ui_file *, int,
                              const value_print_options &, const language_defn *) {
  return false;
}

// Symbol tables: none yet, so a location is "*" and an address.
std::optional<std::string> finish_return_value_text(symbol *) { return std::nullopt; }

// What frames and registers use of the values, symbol tables and targets.

namespace {

/// Every value made here, until the chain is swept.
std::vector<std::unique_ptr<value>> &pending_values() {
  static std::vector<std::unique_ptr<value>> values;
  return values;
}

value *pending_new_value(type *of, bool lazy) {
  auto made = std::make_unique<value>();
  made->type = of;
  made->enclosing_type = of;
  made->lazy = lazy;
  made->contents.resize(of->length);
  pending_values().push_back(std::move(made));
  return pending_values().back().get();
}

}  // namespace

static type *pending_type(zoxarch *arch, type_code code, unsigned length, const char *name,
                          unsigned flags = 0, const floatformat_pair *formats = nullptr) {
  auto *main = new main_type;
  main->code = code;
  main->name = name;
  main->owner_arch = arch;
  main->flags = flags;
  main->floatformats = formats;
  auto *made = new type;
  made->main = main;
  made->length = length;
  made->type_chain = made;
  return made;
}

void register_remote_g_packet_guess(zoxarch *, int, const target_desc *) {}

void remote_file_put(std::string_view, std::string_view, bool) {
  error(_("command can only be used with remote target"));
}
void remote_file_get(std::string_view, std::string_view, bool) {
  error(_("command can only be used with remote target"));
}
void remote_file_delete(std::string_view, bool) {
  error(_("command can only be used with remote target"));
}
