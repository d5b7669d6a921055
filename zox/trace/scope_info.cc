// "info scope": what collecting the locals of a place would mean, symbol by symbol.

#include "zox/trace/tracepoint.h"

#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/readers/symbol_computed_ops.h"
#include "zox/symtab/block.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/linespec.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symtab.h"
#include "zox/value/types/type.h"

namespace {

// Resolves a place in the program to a code address, then prints where each symbol visible there
// is stored, from the innermost block out to the enclosing function. `scope_info` drives the walk
// and keeps the count, while `describe_symbol` prints one sentence by storage class and answers
// whether the symbol counts. Names of registers and the format of addresses depend on the
// architecture, which comes from the symbol's own object file when it has one and from the current
// target otherwise.
zoxarch *symbol_arch(const symbol *sym) {
  return sym->symtab && sym->symtab->objfile ? get_objfile_arch(sym->symtab->objfile)
                                             : target_zoxarch;
}

const char *register_name_of(zoxarch *arch, symbol *sym) {
  // A symbol with register operations works out its number through them; for the others the stored
  // value is the number itself.
  const int regnum = sym->register_ops() ? sym->register_ops()->register_number(sym, arch)
                                         : static_cast<int>(sym->ginfo.value.ivalue);
  const char *name = zoxarch_register_name(arch, regnum);
  // The result goes straight to a `%s`, so a register without a name gives an empty string, not
  // null.
  return name ? name : "";
}

/// Describes one symbol; answers whether it counts as a local or argument.
bool describe_symbol(symbol *sym) {
  zoxarch *arch = symbol_arch(sym);
  printf_filtered(_("Symbol %s is "), symbol_print_name(sym));
  // Most cases leave the sentence open for the length added after the switch. Those that print
  // their own newline return at once, or a length would follow on a line of its own.
  switch (sym->aclass) {
  case LOC_CONST:
    // The same value in signed decimal and as raw bits: 10 prints as 10 (0xa).
    printf_filtered(_("a constant with value %ld (0x%lx)"),
                    static_cast<long>(sym->ginfo.value.ivalue),
                    static_cast<unsigned long>(sym->ginfo.value.ivalue));
    break;
  case LOC_STATIC:
    printf_filtered(_("in static storage at address "));
    printf_filtered("%s", paddress(arch, sym->ginfo.value.address));
    break;
  case LOC_REGISTER:
    printf_filtered(sym->is_argument ? _("an argument in register $%s")
                                     : _("a local variable in register $%s"),
                    register_name_of(arch, sym));
    break;
  case LOC_ARG:
    printf_filtered(_("an argument at stack/frame offset %ld"),
                    static_cast<long>(sym->ginfo.value.ivalue));
    break;
  case LOC_REF_ARG:
    printf_filtered(_("a reference argument at offset %ld"),
                    static_cast<long>(sym->ginfo.value.ivalue));
    break;
  case LOC_REGPARM_ADDR:
    printf_filtered(_("the address of an argument, in register $%s"), register_name_of(arch, sym));
    break;
  case LOC_LOCAL:
    printf_filtered(_("a local variable at frame offset %ld"),
                    static_cast<long>(sym->ginfo.value.ivalue));
    break;
  case LOC_TYPEDEF: printf_filtered(_("a typedef.\n")); return true;
  case LOC_LABEL:
    printf_filtered(_("a label at address "));
    printf_filtered("%s", paddress(arch, sym->ginfo.value.address));
    break;
  case LOC_BLOCK:
    printf_filtered(_("a function at address "));
    printf_filtered("%s", paddress(arch, block_start(sym->ginfo.value.block)));
    break;
  case LOC_CONST_BYTES: {
    printf_filtered(_("constant bytes: "));
    // The byte count comes from the type, looked up through typedefs; without a type no bytes are
    // printed.
    const unsigned length = sym->type ? check_typedef(sym->type)->length : 0;
    for (unsigned i = 0; i < length && sym->ginfo.value.bytes; ++i) {
      printf_filtered(" %02x", sym->ginfo.value.bytes[i]);
    }
    break;
  }
  case LOC_UNRESOLVED:
    // The symbol has no address of its own, so the linker-level symbol of the same linkage name
    // supplies it.
    if (minimal_symbol *msym = lookup_minimal_symbol(symbol_linkage_name(sym), nullptr, nullptr)) {
      printf_filtered(_("static storage at address "));
      printf_filtered("%s", paddress(arch, msymbol_address(msym)));
    } else {
      printf_filtered(_("Unresolved Static"));
    }
    break;
  case LOC_OPTIMIZED_OUT: printf_filtered(_("optimized out.\n")); return true;
  case LOC_COMPUTED:
    if (sym->computed_ops()) sym->computed_ops()->describe_location(sym, zox_stdout);
    break;
  default:
    printf_filtered(_("a bogus symbol, class %d.\n"), static_cast<int>(sym->aclass));
    // A symbol of unknown class is printed but not counted, so a scope holding nothing else still
    // ends with the "no locals" message.
    return false;
  }
  if (sym->type)
    printf_filtered(_(", length %d.\n"), static_cast<int>(check_typedef(sym->type)->length));
  return true;
}

void scope_info(std::string_view args, bool) {
  if (args.empty()) error(_("requires an argument (function, line or *addr) to define a scope"));
  // Parsing works on a view of its own, so `args` stays whole for the messages.
  std::string_view text = args;
  symtabs_and_lines sals = decode_line_1(text, true, nullptr, 0, nullptr, nullptr);
  if (sals.empty()) return;
  // Only the first match is described, even when the text names several places. Its address must
  // be settled before the block lookup below uses it.
  resolve_sal_pc(sals[0]);
  // A `string_view` need not end in a null byte, which `%s` requires, hence the copy.
  const std::string shown(args);
  int count = 0;
  bool header = false;
  for (const block *b = block_for_pc(sals[0].pc); b; b = b->superblock) {
    for (symbol *sym : block_symbols(b->dict)) {
      // The header waits for the first symbol, so an empty scope prints just the closing message.
      if (!header) {
        printf_filtered(_("Scope for %s:\n"), shown.c_str());
        header = true;
      }
      const char *name = symbol_print_name(sym);
      // A nameless symbol is not described, yet it counts, which keeps the closing message from
      // claiming that the scope is empty.
      if (!name || !*name) {
        ++count;
        continue;
      }
      if (describe_symbol(sym)) ++count;
    }
    // The function's outermost block is the last one listed, so the file's static and global
    // symbols beyond it stay out.
    if (block_function(b)) break;
  }
  if (count == 0)
    printf_filtered(_("Scope for %s contains no locals or arguments.\n"), shown.c_str());
}

}  // namespace

void initialize_scope_info() {
  cmd_element *command = add_info("scope", scope_info, _("List the variables local to a scope"));
  command->completer = location_completer;
}
