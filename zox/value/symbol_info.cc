// "info symbol", what is at an address, and "info address", where a symbol is stored.

#include "quv/core/section.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/cli/commands.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/readers/symbol_computed_ops.h"
#include "zox/symtab/block.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/symtab.h"
#include "zox/value/printing.h"
#include "zox/value/value.h"

namespace {

void sym_info(std::string_view args, bool) {
  if (args.empty()) error_no_arg(_("address"));
  const CORE_ADDR address = parse_and_eval_address(args);
  int files = 0;
  for (objfile *file : all_objfiles())
    if (!file->separate_debug_objfile_backlink) ++files;
  bool matched = false;
  for (objfile *file : all_objfiles()) {
    if (file->separate_debug_objfile_backlink) continue;
    for (obj_section &section : file->sections) {
      CORE_ADDR at = address;
      const bool in_load_range = pc_in_unmapped_range(address, &section);
      if (in_load_range) at = overlay_mapped_address(address, &section);
      if (at < obj_section_addr(&section) || at >= obj_section_endaddr(&section)) continue;
      minimal_symbol *msymbol = lookup_minimal_symbol_by_pc_section(at, &section);
      if (!msymbol) continue;
      matched = true;
      const unsigned offset = static_cast<unsigned>(at - msymbol_address(msymbol));
      const std::string location =
          offset ? string_printf("%s + %u", symbol_print_name(msymbol->ginfo), offset)
                 : std::string(symbol_print_name(msymbol->ginfo));
      const char *section_name = obj_section_name(&section);
      const char *file_name = file->name.c_str();
      const bool overlay = section_is_overlay(&section);
      const char *mapped = section_is_mapped(&section) ? "mapped" : "unmapped";
      if (in_load_range && overlay) {
        if (files > 1)
          printf_filtered(_("%s in load address range of %s overlay section %s of %s\n"),
                          location.c_str(), mapped, section_name, file_name);
        else
          printf_filtered(_("%s in load address range of %s overlay section %s\n"),
                          location.c_str(), mapped, section_name);
      } else if (in_load_range) {
        if (files > 1)
          printf_filtered(_("%s in load address range of section %s of %s\n"), location.c_str(),
                          section_name, file_name);
        else
          printf_filtered(_("%s in load address range of section %s\n"), location.c_str(),
                          section_name);
      } else if (overlay) {
        if (files > 1)
          printf_filtered(_("%s in %s overlay section %s of %s\n"), location.c_str(), mapped,
                          section_name, file_name);
        else
          printf_filtered(_("%s in %s overlay section %s\n"), location.c_str(), mapped,
                          section_name);
      } else if (files > 1) {
        printf_filtered(_("%s in section %s of %s\n"), location.c_str(), section_name, file_name);
      } else {
        printf_filtered(_("%s in section %s\n"), location.c_str(), section_name);
      }
    }
  }
  if (!matched) printf_filtered(_("No symbol matches %s.\n"), c_str(args));
}

void print_overlay_load(CORE_ADDR address, obj_section *section, zoxarch *arch) {
  if (!section || !section_is_overlay(section)) return;
  printf_filtered(_(",\n -- loaded at "));
  fputs_filtered(paddress(arch, overlay_unmapped_address(address, section)), zox_stdout);
  printf_filtered(_(" in overlay section %s"), obj_section_name(section));
}

void address_info(std::string_view args, bool) {
  if (args.empty()) error(_("Argument required."));
  const std::string name(args);
  CORE_ADDR pc;
  int is_a_field_of_this = 0;
  symbol *sym = lookup_symbol(name, get_selected_block(&pc), VAR_DOMAIN, &is_a_field_of_this);
  zoxarch *arch = get_current_arch();
  if (!sym) {
    if (is_a_field_of_this) {
      printf_filtered(_("Symbol \""));
      fprintf_symbol_filtered(zox_stdout, name, current_language->language, 0);
      printf_filtered(_("\" is a field of the local class variable "));
      printf_filtered(current_language->language == language_objc ? "`self'\n" : "`this'\n");
      return;
    }
    minimal_symbol *msymbol = lookup_minimal_symbol(name, nullptr, nullptr);
    if (!msymbol) error(_("No symbol \"%s\" in current context."), name.c_str());
    printf_filtered(_("Symbol \""));
    fprintf_symbol_filtered(zox_stdout, name, current_language->language, 0);
    printf_filtered(_("\" is at "));
    fputs_filtered(paddress(arch, msymbol_address(msymbol)), zox_stdout);
    printf_filtered(_(" in a file compiled without debugging"));
    print_overlay_load(msymbol_address(msymbol), msymbol->ginfo.obj_section, arch);
    printf_filtered(".\n");
    return;
  }
  printf_filtered(_("Symbol \""));
  fputs_filtered(symbol_print_name(sym), zox_stdout);
  printf_filtered(_("\" is "));
  const CORE_ADDR value_address = sym->ginfo.value.address;
  obj_section *section = sym->ginfo.obj_section;
  switch (sym->aclass) {
  case LOC_CONST:
  case LOC_CONST_BYTES: printf_filtered(_("constant")); break;
  case LOC_LABEL:
    printf_filtered(_("a label at address "));
    fputs_filtered(paddress(arch, value_address), zox_stdout);
    print_overlay_load(value_address, section, arch);
    break;
  case LOC_STATIC:
    printf_filtered(_("static storage at address "));
    fputs_filtered(paddress(arch, value_address), zox_stdout);
    print_overlay_load(value_address, section, arch);
    break;
  case LOC_REGISTER:
  case LOC_REGPARM_ADDR: {
    const char *regname = zoxarch_register_name(arch, static_cast<int>(sym->ginfo.value.ivalue));
    if (sym->aclass == LOC_REGPARM_ADDR)
      printf_filtered(_("address of an argument in register %s"), regname);
    else if (sym->is_argument)
      printf_filtered(_("an argument in register %s"), regname);
    else
      printf_filtered(_("a variable in register %s"), regname);
    break;
  }
  case LOC_ARG:
    printf_filtered(_("an argument at offset %ld"), static_cast<long>(sym->ginfo.value.ivalue));
    break;
  case LOC_LOCAL:
    printf_filtered(_("a local variable at frame offset %ld"),
                    static_cast<long>(sym->ginfo.value.ivalue));
    break;
  case LOC_REF_ARG:
    printf_filtered(_("a reference argument at offset %ld"),
                    static_cast<long>(sym->ginfo.value.ivalue));
    break;
  case LOC_TYPEDEF: printf_filtered(_("a typedef")); break;
  case LOC_BLOCK:
    printf_filtered(_("a function at address "));
    fputs_filtered(paddress(arch, sym->ginfo.value.block->start), zox_stdout);
    print_overlay_load(sym->ginfo.value.block->start, section, arch);
    break;
  case LOC_UNRESOLVED: {
    minimal_symbol *msymbol = lookup_minimal_symbol(sym->ginfo.name, nullptr, nullptr);
    if (!msymbol) {
      printf_filtered(_("unresolved"));
    } else if (msymbol->ginfo.obj_section && msymbol->ginfo.obj_section->the_quv_section &&
               (msymbol->ginfo.obj_section->the_quv_section->flags & SEC_THREAD_LOCAL)) {
      printf_filtered(
          _("a thread-local variable at offset %s in the thread-local storage for `%s'"),
          paddress(arch, msymbol_address(msymbol)), msymbol_objfile(msymbol)->name.c_str());
    } else {
      printf_filtered(_("static storage at address "));
      fputs_filtered(paddress(arch, msymbol_address(msymbol)), zox_stdout);
      print_overlay_load(msymbol_address(msymbol), msymbol->ginfo.obj_section, arch);
    }
    break;
  }
  case LOC_OPTIMIZED_OUT: printf_filtered(_("optimized out")); break;
  case LOC_COMPUTED:
    if (sym->computed_ops() && sym->computed_ops()->describe_location) {
      sym->computed_ops()->describe_location(sym, zox_stdout);
      break;
    }
    [[fallthrough]];
  default: printf_filtered(_("of unknown (botched) type")); break;
  }
  printf_filtered(".\n");
}

}  // namespace

void register_symbol_info_commands() {
  add_info("symbol", sym_info,
           _("Describe what symbol is at location ADDR.\n"
             "Only for symbols with fixed locations (global or static scope)."));
  add_info("address", address_info, _("Describe where symbol SYM is stored."));
}
