#include "quv/elf/vxworks.h"

#include "quv/elf/link/dynamic.h"
#include "quv/elf/sections.h"

namespace {

enum class tls_fact { address, size, alignment };

struct tls_tag {
  quv_vma tag;
  const char *section;
  tls_fact fact;
};

constexpr tls_tag tls_tags[] = {
    {0x60000010, ".tls_data", tls_fact::address},   {0x60000011, ".tls_data", tls_fact::size},
    {0x60000015, ".tls_data", tls_fact::alignment}, {0x60000012, ".tls_vars", tls_fact::address},
    {0x60000013, ".tls_vars", tls_fact::size},
};

const char *unloaded_relocs_name(bool rela) {
  return rela ? ".rela.plt.unloaded" : ".rel.plt.unloaded";
}

void set_binding(elf_internal_sym &sym, unsigned binding) {
  sym.st_info = elf_st_info(binding, elf_st_type(sym.st_info));
}

}  // namespace

bool elf_vxworks_gott_symbol_p(const quv *file, std::string_view name) {
  if (const char leading = file->xvec->symbol_leading_char) {
    if (!name.starts_with(leading)) return false;
    name.remove_prefix(1);
  }
  return name == "__GOTT_BASE__" || name == "__GOTT_INDEX__";
}

bool elf_vxworks_add_symbol_hook(quv *input, quv_link_info &info, const elf_added_symbol &symbol) {
  if ((info.shared || (input->flags & DYNAMIC)) && elf_vxworks_gott_symbol_p(input, symbol.name)) {
    set_binding(symbol.sym, STB_WEAK);
    symbol.flags |= QSF_WEAK;
  }
  return true;
}

elf_symbol_output elf_vxworks_link_output_symbol_hook(quv_link_info &info, const char *name,
                                                      elf_internal_sym &sym, quv_section *,
                                                      elf_link_hash_entry *entry) {
  if (name && entry && entry->type == quv_link_hash_undefweak &&
      elf_vxworks_gott_symbol_p(info.output_quv, name)) {
    set_binding(sym, STB_GLOBAL);
  }
  return elf_symbol_output::written;
}

bool elf_vxworks_create_dynamic_sections(quv *owner, quv_link_info &info,
                                         quv_section *&unloaded_relocs) {
  if (!info.shared) {
    unloaded_relocs = quv_make_section_with_flags(
        owner, unloaded_relocs_name(elf_backend(owner).default_use_rela_p),
        SEC_HAS_CONTENTS | SEC_IN_MEMORY | SEC_READONLY | SEC_LINKER_CREATED);
    if (unloaded_relocs == nullptr) return false;
    unloaded_relocs->alignment_power = elf_sizes(owner).log_file_align;
  }

  // The unloaded relocations name these two, so they are written whatever is stripped.
  elf_link_hash_table &table = elf_hash_table(info);
  if (elf_link_hash_entry *plt = table.plt_symbol) {
    plt->output_index = elf_index_wanted;
    plt->symbol_type = STT_FUNC;
  }
  elf_link_hash_entry *got = table.got_symbol;
  if (got == nullptr) return true;
  got->output_index = elf_index_wanted;
  got->set_visibility(STV_DEFAULT);
  got->made_local = false;
  return quv_elf_link_record_dynamic_symbol(info, got);
}

bool elf_vxworks_add_dynamic_entries(quv *output, quv_link_info &info) {
  for (const tls_tag &entry : tls_tags) {
    if (quv_get_section_by_name(output, entry.section) == nullptr) continue;
    if (!_quv_elf_add_dynamic_entry(info, entry.tag, 0)) return false;
  }
  return true;
}

bool elf_vxworks_finish_dynamic_entry(const quv *output, elf_internal_dyn &entry) {
  for (const tls_tag &known : tls_tags) {
    if (known.tag != entry.d_tag) continue;
    const quv_section *section = quv_get_section_by_name(output, known.section);
    if (section == nullptr) return true;
    switch (known.fact) {
    case tls_fact::address: entry.d_un = section->vma; break;
    case tls_fact::size: entry.d_un = section->size; break;
    case tls_fact::alignment: entry.d_un = quv_vma{1} << section->alignment_power; break;
    }
    return true;
  }
  return false;
}

void elf_vxworks_final_write_processing(quv *file, bool) {
  quv_section *relocs = quv_get_section_by_name(file, unloaded_relocs_name(false));
  if (relocs == nullptr) relocs = quv_get_section_by_name(file, unloaded_relocs_name(true));
  if (relocs == nullptr) return;
  elf_internal_shdr &header = elf_data(relocs)->this_hdr;
  header.sh_link = elf_tdata(file)->symtab_section;
  header.sh_info = elf_index_of_section(file, ".plt").value_or(header.sh_info);
}

bool elf_vxworks_emit_relocs(quv *output, quv_section *input_section,
                             const elf_internal_shdr &input_rel_hdr,
                             std::span<elf_internal_rela> relocs,
                             std::span<elf_link_hash_entry *> rel_hashes) {
  const elf_size_info &sizes = elf_sizes(output);
  const size_t records = elf_is_linked(output) ? elf_entry_count(input_rel_hdr) : 0;
  for (size_t i = 0; i < records; ++i) {
    const elf_link_hash_entry *entry = rel_hashes[i];
    if (!entry || !entry->defined_dynamic || entry->defined_regular || !entry->is_defined() ||
        !entry->def.section->output_section) {
      continue;
    }
    const quv_section *section = entry->def.section;
    for (auto &reloc : relocs.subspan(i * sizes.int_rels_per_ext_rel, sizes.int_rels_per_ext_rel)) {
      reloc.r_info =
          sizes.r_info(section->output_section->target_index, sizes.r_type(reloc.r_info));
      reloc.r_addend += entry->def.value + section->output_offset;
    }
    rel_hashes[i] = nullptr;
  }
  return _quv_elf_link_output_relocs(output, input_section, input_rel_hdr, relocs, rel_hashes);
}
