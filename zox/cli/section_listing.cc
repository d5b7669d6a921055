// "maintenance info sections": the sections of the executable and of every object file, chosen by
// name or by flag.

#include "pallum/char_class.h"
#include "quv/core/handle.h"
#include "quv/core/section.h"
#include "quv/core/target.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/number_text.h"
#include "zox/cli/commands.h"
#include "zox/cli/registration.h"
#include "zox/output/printing.h"
#include "zox/run/progspace.h"
#include "zox/symtab/objfiles.h"

namespace {

struct section_flag {
  flagword bit;
  const char *name;
};

/// In the order of the listing.
constexpr section_flag section_flags[] = {
    {SEC_ALLOC, "ALLOC"},
    {SEC_LOAD, "LOAD"},
    {SEC_RELOC, "RELOC"},
    {SEC_READONLY, "READONLY"},
    {SEC_CODE, "CODE"},
    {SEC_DATA, "DATA"},
    {SEC_ROM, "ROM"},
    {SEC_CONSTRUCTOR, "CONSTRUCTOR"},
    {SEC_HAS_CONTENTS, "HAS_CONTENTS"},
    {SEC_NEVER_LOAD, "NEVER_LOAD"},
    {SEC_COFF_SHARED_LIBRARY, "COFF_SHARED_LIBRARY"},
    {SEC_IS_COMMON, "IS_COMMON"},
};

/// Whether `word` is one of the blank-separated words of `text`.
bool match_substring(std::string_view text, std::string_view word) {
  for (size_t at = text.find(word); at != text.npos; at = text.find(word, at + 1)) {
    const bool starts = at == 0 || is_blank(text[at - 1]);
    const size_t end = at + word.size();
    if (starts && (end == text.size() || is_blank(text[end]))) return true;
  }
  return false;
}

bool section_wanted(const quv_section *section, std::string_view filter) {
  if (filter.empty()) return true;
  if (section->name && match_substring(filter, section->name)) return true;
  for (const section_flag &flag : section_flags) {
    if ((section->flags & flag.bit) && match_substring(filter, flag.name)) return true;
  }
  return false;
}

void print_section(quv *file, const quv_section *section, CORE_ADDR start, CORE_ADDR end) {
  zoxarch *arch = zoxarch_from_quv(file);
  const int digits = (arch ? zoxarch_addr_bit(arch) : 64) / 8;
  printf_filtered("    %s", hex_string_custom(significant_address(arch, start), digits));
  printf_filtered("->%s", hex_string_custom(significant_address(arch, end), digits));
  printf_filtered(" at %s", hex_string_custom(section->filepos, 8));
  printf_filtered(": %s", section->name ? section->name : "");
  for (const section_flag &flag : section_flags) {
    if (section->flags & flag.bit) printf_filtered(" %s", flag.name);
  }
  printf_filtered("\n");
}

void list_exec_sections(quv *file, std::string_view filter) {
  for (const quv_section *section = file->sections; section; section = section->next) {
    if (section_wanted(section, filter)) {
      print_section(file, section, section->vma, section->vma + section->size);
    }
  }
}

void list_objfile_sections(std::string_view filter) {
  for (objfile *file : all_objfiles()) {
    printf_filtered(_("  Object file: %s\n"), file->name.c_str());
    for (obj_section &section : file->sections) {
      if (section_wanted(section.the_quv_section, filter)) {
        print_section(file->oquv, section.the_quv_section, obj_section_addr(&section),
                      obj_section_endaddr(&section));
      }
    }
  }
}

void maintenance_info_sections(std::string_view args, bool) {
  quv *exec = current_program_space_exec_quv();
  if (!exec) return;
  printf_filtered(_("Exec file:\n"));
  printf_filtered("    `%s', ", exec->filename);
  wrap_here("        ");
  printf_filtered(_("file type %s.\n"), exec->xvec ? exec->xvec->name : "unknown");
  if (match_substring(args, "ALLOBJ")) {
    list_objfile_sections(args == "ALLOBJ" ? std::string_view() : args);
  } else {
    list_exec_sections(exec, args);
  }
}

}  // namespace

void register_section_listing_command() {
  add_cmd("sections", class_maintenance, maintenance_info_sections,
          _("List the QUV sections of the exec and core files. \n"
            "Arguments may be any combination of:\n"
            "\t[one or more section names]\n"
            "\tALLOC LOAD RELOC READONLY CODE DATA ROM CONSTRUCTOR\n"
            "\tHAS_CONTENTS NEVER_LOAD COFF_SHARED_LIBRARY IS_COMMON\n"
            "Sections matching any argument will be listed (no argument\n"
            "implies all sections).  In addition, the special argument\n"
            "\tALLOBJ\n"
            "lists all sections from all object files, including shared libraries."),
          maintenanceinfolist);
}
