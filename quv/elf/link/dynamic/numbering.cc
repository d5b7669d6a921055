// The final numbers of the dynamic symbols and the final offsets of the dynamic strings.

#include <algorithm>

#include "quv/core/intl.h"
#include "quv/elf/link/dynamic.h"
#include "quv/elf/link/dynamic/hash_sections.h"
#include "quv/elf/link/elf_link.h"

namespace {

constexpr quv_vma string_tags[] = {DT_NEEDED, DT_SONAME,    DT_RPATH, DT_RUNPATH,
                                   DT_FILTER, DT_AUXILIARY, DT_AUDIT, DT_DEPAUDIT};

void allocate(quv *output, quv_section *section, quv_size_type size) {
  section->size = size;
  section->contents = quv_new_array<quv_byte>(output, size).data();
}

void finalize_strings(quv *output, quv_link_info &info) {
  elf_link_hash_table &table = elf_hash_table(info);
  elf_strtab_hash &strings = table.dynamic_strings;
  strings.finalize();
  elf_dynamic_section(info, ".dynstr")->size = strings.size();

  elf_edit_dynamic_entries(info, [&](elf_internal_dyn &entry) {
    if (entry.d_tag == DT_STRSZ) entry.d_un = strings.size();
    if (std::ranges::count(string_tags, entry.d_tag) != 0) entry.d_un = strings.offset(entry.d_un);
    return true;
  });
  for (local_dynamic_entry &local : table.dynamic_locals) {
    local.sym.st_name = strings.offset(local.sym.st_name);
  }
  elf_link_hash_traverse(info, [&](elf_link_hash_entry *entry) {
    if (entry->has_dynamic_index()) entry->dynstr_offset = strings.offset(entry->dynstr_offset);
  });
  for (quv_byte *field : table.version_name_fields) {
    quv_put_32(output, strings.offset(quv_get_32(output, field)), field);
  }
}

}  // namespace

elf_dynsym_counts _quv_elf_link_renumber_dynsyms(quv *output, quv_link_info &info) {
  elf_link_hash_table &table = elf_hash_table(info);
  size_t last = 0;
  const bool wants_sections = info.shared || table.relocatable_executable;
  for (quv_section *section : quv_sections(output)) {
    const bool has_symbol = wants_sections &&
                            (section->flags & (SEC_ALLOC | SEC_EXCLUDE)) == SEC_ALLOC &&
                            !elf_backend(output).omit_section_dynsym(output, info, section);
    elf_output_data(section).dynindx = has_symbol ? ++last : 0;
  }
  const size_t section_symbols = last;
  const auto number_entries = [&](bool local) {
    elf_link_hash_traverse(info, [&](elf_link_hash_entry *entry) {
      if (entry->has_dynamic_index() && entry->made_local == local) entry->dynamic_index = ++last;
    });
  };
  number_entries(true);
  for (local_dynamic_entry &local : table.dynamic_locals) local.dynamic_index = ++last;
  number_entries(false);
  table.dynamic_symbol_count = last != 0 ? last + 1 : 0;
  return {table.dynamic_symbol_count, section_symbols};
}

bool quv_elf_size_dynsym_hash_dynstr(quv *output, quv_link_info &info) {
  if (!is_elf_hash_table(info)) return true;
  elf_backend(output).init_index_section(output, info);
  if (!elf_hash_table(info).dynamic_sections_made) return true;

  const size_t count = _quv_elf_link_renumber_dynsyms(output, info).symbols;
  quv_section *versions = elf_dynamic_section(info, ".gnu.version");
  if (count != 0 && !(versions->flags & SEC_EXCLUDE)) {
    allocate(output, versions, count * ELF_VERSYM_SIZE);
    if (!_quv_elf_add_dynamic_entry(info, DT_VERSYM, 0)) return false;
  }
  allocate(output, elf_dynamic_section(info, ".dynsym"), count * elf_sizes(output).sizeof_sym);
  if (info.emit_hash) elf_size_hash_section(output, info, elf_dynamic_section(info, ".hash"));
  if (info.emit_bloom_hash) {
    elf_build_bloom_hash_section(output, info, elf_dynamic_section(info, ".gnu.hash"));
  }
  finalize_strings(output, info);
  for (uint64_t i = 0; i <= info.spare_dynamic_tags; ++i) {
    if (!_quv_elf_add_dynamic_entry(info, DT_NULL, 0)) return false;
  }
  return true;
}

bool elf_store_dynamic_symbol(quv *output, quv_section *dynsym, size_t index,
                              const elf_internal_sym &sym) {
  // There is no table of extended indexes for dynamic symbols.
  if (sym.st_shndx >= SHN_FILE_LORESERVE && sym.st_shndx < SHN_LORESERVE) {
    _quv_error_handler(_("%B: Too many sections: %d (>= %d)"), output, output->section_count,
                       SHN_FILE_LORESERVE);
    return quv_fail(quv_error_nonrepresentable_section);
  }
  const elf_size_info &sizes = elf_sizes(output);
  if (index >= dynsym->size / sizes.sizeof_sym) return quv_fail(quv_error_bad_value);
  sizes.swap_symbol_out(output, sym,
                        {dynsym->contents + index * sizes.sizeof_sym, sizes.sizeof_sym}, {});
  return true;
}
