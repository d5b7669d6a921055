// The section names that imply a type and flags.

#include "quv/elf/sections.h"

namespace {

using enum elf_name_match;

/// The first match holds.
constexpr elf_special_section special_sections[] = {
    {".bss", dotted_prefix, SHT_NOBITS, SHF_WRITE | SHF_ALLOC},
    {".comment", exact, SHT_PROGBITS, 0},
    {".data", dotted_prefix, SHT_PROGBITS, SHF_WRITE | SHF_ALLOC},
    {".data1", exact, SHT_PROGBITS, SHF_WRITE | SHF_ALLOC},
    {".debug", exact, SHT_PROGBITS, 0},
    {".debug_line", exact, SHT_PROGBITS, 0},
    {".debug_info", exact, SHT_PROGBITS, 0},
    {".debug_abbrev", exact, SHT_PROGBITS, 0},
    {".debug_aranges", exact, SHT_PROGBITS, 0},
    {".dynamic", exact, SHT_DYNAMIC, SHF_ALLOC},
    {".dynstr", exact, SHT_STRTAB, SHF_ALLOC},
    {".dynsym", exact, SHT_DYNSYM, SHF_ALLOC},
    {".fini", exact, SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR},
    {".fini_array", exact, SHT_FINI_ARRAY, SHF_WRITE | SHF_ALLOC},
    {".gnu.linkonce.b", dotted_prefix, SHT_NOBITS, SHF_WRITE | SHF_ALLOC},
    {".got", exact, SHT_PROGBITS, SHF_WRITE | SHF_ALLOC},
    {".gnu.version", exact, SHT_GNU_versym, 0},
    {".gnu.version_d", exact, SHT_GNU_verdef, 0},
    {".gnu.version_r", exact, SHT_GNU_verneed, 0},
    {".gnu.liblist", exact, SHT_GNU_LIBLIST, SHF_ALLOC},
    {".gnu.conflict", exact, SHT_RELA, SHF_ALLOC},
    {".gnu.hash", exact, SHT_GNU_HASH, SHF_ALLOC},
    {".hash", exact, SHT_HASH, SHF_ALLOC},
    {".init", exact, SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR},
    {".init_array", exact, SHT_INIT_ARRAY, SHF_WRITE | SHF_ALLOC},
    {".interp", exact, SHT_PROGBITS, 0},
    {".line", exact, SHT_PROGBITS, 0},
    {".note.GNU-stack", exact, SHT_PROGBITS, 0},
    {".note", prefix, SHT_NOTE, 0},
    {".preinit_array", exact, SHT_PREINIT_ARRAY, SHF_WRITE | SHF_ALLOC},
    {".plt", exact, SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR},
    {".rodata", dotted_prefix, SHT_PROGBITS, SHF_ALLOC},
    {".rodata1", exact, SHT_PROGBITS, SHF_ALLOC},
    {".rela", prefix, SHT_RELA, 0},
    {".rel", prefix, SHT_REL, 0},
    {".shstrtab", exact, SHT_STRTAB, 0},
    {".strtab", exact, SHT_STRTAB, 0},
    {".symtab", exact, SHT_SYMTAB, 0},
    {".stab", with_suffix, SHT_STRTAB, 0, "str"},
    {".text", dotted_prefix, SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR},
    {".tbss", dotted_prefix, SHT_NOBITS, SHF_WRITE | SHF_ALLOC | SHF_TLS},
    {".tdata", dotted_prefix, SHT_PROGBITS, SHF_WRITE | SHF_ALLOC | SHF_TLS},
    {".zdebug_line", exact, SHT_PROGBITS, 0},
    {".zdebug_info", exact, SHT_PROGBITS, 0},
    {".zdebug_abbrev", exact, SHT_PROGBITS, 0},
    {".zdebug_aranges", exact, SHT_PROGBITS, 0},
};

bool matches(const elf_special_section &entry, std::string_view name, bool rela) {
  if (!name.starts_with(entry.prefix)) return false;
  const std::string_view rest = name.substr(entry.prefix.size());
  if (entry.match == with_suffix) return rest.ends_with(entry.suffix);
  if (rest.empty()) return true;
  if (entry.match == exact) return false;
  return rest.front() == '.' || (entry.match == prefix && !(rela && entry.type == SHT_REL));
}

}  // namespace

const elf_special_section *_quv_elf_get_special_section(std::string_view name,
                                                        std::span<const elf_special_section> list,
                                                        bool rela) {
  for (const elf_special_section &entry : list) {
    if (matches(entry, name, rela)) return &entry;
  }
  return nullptr;
}

const elf_special_section *_quv_elf_get_sec_type_attr(quv *file, const quv_section *section) {
  if (section->name == nullptr) return nullptr;
  const std::string_view name = section->name;
  const bool rela = section->use_rela_p;
  const auto *own = _quv_elf_get_special_section(name, elf_backend(file).special_sections, rela);
  return own ? own : _quv_elf_get_special_section(name, special_sections, rela);
}
