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


// Symbol tables: none yet, so a location is "*" and an address.
std::optional<std::string> finish_return_value_text(symbol *) { return std::nullopt; }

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
