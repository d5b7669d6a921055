// The section headers of an output: their fields, their numbers and the links between them.

#include <utility>

#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/elf/elf.h"
#include "quv/elf/link/elf_link.h"
#include "quv/elf/output_steps.h"
#include "quv/link/link_order.h"

namespace {

void settle_type(elf_internal_shdr &header, const quv_section *section) {
  const uint32_t proposed =
      (section->flags & SEC_GROUP) ? SHT_GROUP : quv_elf_get_default_section_type(section->flags);
  if (header.sh_type == SHT_NULL) {
    header.sh_type = proposed;
  } else if (header.sh_type == SHT_NOBITS && proposed == SHT_PROGBITS &&
             (section->flags & SEC_ALLOC)) {
    _quv_error_handler(_("warning: section `%A' type changed to PROGBITS"), section);
    header.sh_type = SHT_PROGBITS;
  }
}

void set_version_count(elf_internal_shdr &header, unsigned count) {
  header.sh_entsize = 0;
  if (header.sh_info == 0) header.sh_info = count;
  quv_assert(count == 0 || header.sh_info == count);
}

void set_entry_size(const quv *file, elf_internal_shdr &header) {
  const elf_backend_data &backend = elf_backend(file);
  const elf_size_info &sizes = *backend.size_info;
  switch (header.sh_type) {
  case SHT_HASH: header.sh_entsize = sizes.sizeof_hash_entry; break;
  case SHT_DYNSYM: header.sh_entsize = sizes.sizeof_sym; break;
  case SHT_DYNAMIC: header.sh_entsize = sizes.sizeof_dyn; break;
  case SHT_RELA:
    if (backend.may_use_rela_p) header.sh_entsize = sizes.sizeof_rela;
    break;
  case SHT_REL:
    if (backend.may_use_rel_p) header.sh_entsize = sizes.sizeof_rel;
    break;
  case SHT_GNU_versym: header.sh_entsize = ELF_VERSYM_SIZE; break;
  case SHT_GNU_verdef: set_version_count(header, elf_tdata(file)->cverdefs); break;
  case SHT_GNU_verneed: set_version_count(header, elf_tdata(file)->cverrefs); break;
  case SHT_GROUP: header.sh_entsize = GRP_ENTRY_SIZE; break;
  case SHT_GNU_HASH: header.sh_entsize = sizes.arch_size == 64 ? 0 : sizeof(uint32_t); break;
  }
}

void add_flags(elf_internal_shdr &header, const quv_section *section) {
  const flagword flags = section->flags;
  if (flags & SEC_ALLOC) header.sh_flags |= SHF_ALLOC;
  if (!(flags & SEC_READONLY)) header.sh_flags |= SHF_WRITE;
  if (flags & SEC_CODE) header.sh_flags |= SHF_EXECINSTR;
  if (flags & SEC_MERGE) {
    header.sh_flags |= (flags & SEC_STRINGS) ? SHF_MERGE | SHF_STRINGS : SHF_MERGE;
    header.sh_entsize = section->entsize;
  }
  if (!(flags & SEC_GROUP) && elf_rare_data(section).group_name) header.sh_flags |= SHF_GROUP;
  if (flags & SEC_THREAD_LOCAL) header.sh_flags |= SHF_TLS;
}

/// A link gives uninitialised thread-local data no size, as it takes no room among its neighbours.
void restore_thread_local_size(elf_internal_shdr &header, const quv_section *section) {
  const quv_link_order *last = section->map_tail.link_order;
  if ((section->flags & (SEC_THREAD_LOCAL | SEC_HAS_CONTENTS)) != SEC_THREAD_LOCAL ||
      section->size != 0 || last == nullptr) {
    return;
  }
  header.sh_size = last->offset + last->size;
  if (header.sh_size != 0) header.sh_type = SHT_NOBITS;
}

/// Gives a header the next section number.
unsigned append_header(elf_obj_tdata &elf, elf_internal_shdr &header) {
  elf.output().strtab_ptr->addref(header.sh_name);
  elf.elf_sect_ptr.push_back(&header);
  return elf.elf_sect_ptr.size() - 1;
}

/// A group must precede its members.
void number_groups(quv *file) {
  for (quv_section *section : quv_sections(file)) {
    if (elf_section_type(section) != SHT_GROUP) continue;
    const bool is_empty = (section->flags & SEC_GROUP) && !elf_group_has_members(file, section);
    if (is_empty || (section->flags & SEC_LINKER_CREATED)) {
      section->flags |= SEC_NEVER_LOAD;  // Keeps a link from copying its input there.
      quv_section_list_remove(file, section);
      --file->section_count;
    } else {
      elf_data(section)->this_idx = append_header(*elf_tdata(file), elf_data(section)->this_hdr);
    }
  }
}

void number_sections(quv *file, const quv_link_info *info) {
  elf_obj_tdata &elf = *elf_tdata(file);
  elf.elf_sect_ptr.assign(1, quv_new<elf_internal_shdr>(file));
  const bool groups_first = info == nullptr || info->relocatable;
  if (groups_first) number_groups(file);

  for (quv_section *section : quv_sections(file)) {
    elf_section_data &data = *elf_data(section);
    if (!groups_first || data.this_hdr.sh_type != SHT_GROUP) {
      data.this_idx = append_header(elf, data.this_hdr);
    }
    elf_section_output_data &written = elf_output_data(section);
    written.rel_idx =
        (section->flags & SEC_RELOC) ? append_header(elf, elf_rel_hdr_to_write(section)) : 0;
    written.rel_idx2 =
        elf_rare_data(data).rel_hdr2 ? append_header(elf, *elf_rare_data(data).rel_hdr2) : 0;
  }

  elf.shstrtab_section = append_header(elf, elf.shstrtab_hdr);
  if (elf_wants_symbol_table(file, info)) {
    elf.symtab_section = append_header(elf, elf.symtab_hdr);
    if (elf.symtab_section >= SHN_FILE_LORESERVE - 2) {
      elf.symtab_shndx_hdr().sh_name = elf.output().strtab_ptr->add(".symtab_shndx");
      elf.symtab_shndx_section = append_header(elf, elf.symtab_shndx_hdr());
      elf.symtab_shndx_hdr().sh_link = elf.symtab_section;
    }
    elf.strtab_section = append_header(elf, elf.strtab_hdr);
    elf.symtab_hdr.sh_link = elf.strtab_section;
  }
  elf.elf_header.e_shstrndx = elf.shstrtab_section;
  elf.elf_header.e_shnum = elf.elf_sect_ptr.size();
}

bool set_link_order_link(quv *file, quv_link_info *info, quv_section *section) {
  quv_section *linked = elf_rare_data(section).linked_to;
  if (linked == nullptr) {
    elf_warn_of_missing_link(file, section);
    return true;
  }
  if (info != nullptr && quv_is_discarded_section(linked)) {
    _quv_error_handler(_("%B: sh_link of section `%A' points to discarded section `%A' of `%B'"),
                       file, section, linked, linked->owner);
    linked = _quv_elf_check_kept_section(linked, *info);
    if (linked == nullptr) return quv_fail(quv_error_bad_value);
  }
  if (linked->output_section == nullptr || elf_data(linked->output_section) == nullptr) {
    _quv_error_handler(_("%B: sh_link of section `%A' points to removed section `%A' of `%B'"),
                       file, section, linked, linked->owner);
    return quv_fail(quv_error_bad_value);
  }
  elf_data(section)->this_hdr.sh_link = elf_data(linked->output_section)->this_idx;
  return true;
}

void link_stabs_to_strings(const quv *file, const quv_section *strings) {
  constexpr std::string_view suffix = "str";
  std::string_view name = strings->name;
  if (!name.starts_with(".stab") || !name.ends_with(suffix)) return;
  name.remove_suffix(suffix.size());
  const quv_section *stabs = quv_get_section_by_name(file, name);
  if (stabs == nullptr) return;
  elf_internal_shdr &header = elf_data(stabs)->this_hdr;
  header.sh_link = elf_data(strings)->this_idx;
  if (header.sh_entsize == 0) header.sh_entsize = 4 + 2 * (elf_sizes(file).arch_size / 8);
}

void set_links_by_type(const quv *file, const quv_section *section) {
  elf_internal_shdr &header = elf_data(section)->this_hdr;
  const auto refer = [&](uint32_t &field, std::string_view name) {
    field = elf_index_of_section(file, name).value_or(field);
  };
  switch (header.sh_type) {
  case SHT_REL:
  case SHT_RELA: {
    const std::string_view name = section->name;
    const std::string_view prefix = header.sh_type == SHT_REL ? ".rel" : ".rela";
    refer(header.sh_link, ".dynsym");
    if (name.size() >= prefix.size()) refer(header.sh_info, name.substr(prefix.size()));
    break;
  }
  case SHT_STRTAB: link_stabs_to_strings(file, section); break;
  case SHT_DYNAMIC:
  case SHT_DYNSYM:
  case SHT_GNU_verdef:
  case SHT_GNU_verneed: refer(header.sh_link, ".dynstr"); break;
  case SHT_GNU_LIBLIST:
    refer(header.sh_link, (section->flags & SEC_ALLOC) ? ".dynstr" : ".gnu.libstr");
    break;
  case SHT_HASH:
  case SHT_GNU_HASH:
  case SHT_GNU_versym: refer(header.sh_link, ".dynsym"); break;
  case SHT_GROUP: header.sh_link = elf_tdata(file)->symtab_section; break;
  }
}

}  // namespace

uint32_t quv_elf_get_default_section_type(flagword flags) {
  const bool has_bits = (flags & (SEC_LOAD | SEC_HAS_CONTENTS)) && !(flags & SEC_NEVER_LOAD);
  return (flags & SEC_ALLOC) && !has_bits ? SHT_NOBITS : SHT_PROGBITS;
}

void _quv_elf_init_reloc_shdr(quv *file, elf_internal_shdr &header, const quv_section *section,
                              bool use_rela) {
  const elf_size_info &sizes = elf_sizes(file);
  header.sh_name =
      elf_tdata(file)->output().strtab_ptr->add(concat(use_rela ? ".rela" : ".rel", section->name));
  header.sh_type = use_rela ? SHT_RELA : SHT_REL;
  header.sh_entsize = use_rela ? sizes.sizeof_rela : sizes.sizeof_rel;
  header.sh_addralign = 1u << sizes.log_file_align;
  header.sh_flags = header.sh_addr = header.sh_size = header.sh_offset = 0;
}

bool elf_fake_sections(quv *file, quv_section *section) {
  // The type, flags, information and entry size may have been set by the handle's user.
  elf_internal_shdr &header = elf_data(section)->this_hdr;
  header.sh_name = elf_tdata(file)->output().strtab_ptr->add(section->name);
  header.sh_addr = (section->flags & SEC_ALLOC) || section->user_set_vma ? section->vma : 0;
  header.sh_offset = 0;
  header.sh_size = section->size;
  header.sh_link = 0;
  header.sh_addralign = quv_vma{1} << section->alignment_power;
  header.quv_section = section;
  header.contents = nullptr;
  settle_type(header, section);
  set_entry_size(file, header);
  add_flags(header, section);
  restore_thread_local_size(header, section);

  const bool stays_empty = header.sh_type == SHT_NOBITS && section->size != 0;
  const auto hook = elf_backend(file).fake_sections;
  if (hook && !hook(file, header, section)) return false;
  if (stays_empty) header.sh_type = SHT_NOBITS;

  if (section->flags & SEC_RELOC) {
    _quv_elf_init_reloc_shdr(file, elf_rel_hdr_to_write(section), section, section->use_rela_p);
  }
  return true;
}

bool elf_wants_symbol_table(const quv *file, const quv_link_info *info) {
  return file->symcount > 0 || (!info && (file->flags & HAS_RELOC) && !elf_is_linked(file));
}

bool elf_assign_section_numbers(quv *file, quv_link_info *info) {
  elf_obj_tdata &elf = *elf_tdata(file);
  elf.output().strtab_ptr->clear_all_refs();
  number_sections(file, info);

  for (quv_section *section : quv_sections(file)) {
    const elf_section_data &data = *elf_data(section);
    const elf_section_output_data &written = elf_output_data(std::as_const(section));
    for (unsigned relocs : {written.rel_idx, written.rel_idx2}) {
      if (relocs == 0) continue;
      elf.elf_sect_ptr[relocs]->sh_link = elf.symtab_section;
      elf.elf_sect_ptr[relocs]->sh_info = data.this_idx;
    }
    if ((data.this_hdr.sh_flags & SHF_LINK_ORDER) && !set_link_order_link(file, info, section)) {
      return false;
    }
    set_links_by_type(file, section);
  }

  elf.output().strtab_ptr->finalize();
  for (elf_internal_shdr *header : elf.elf_sect_ptr) {
    header->sh_name = elf.output().strtab_ptr->offset(header->sh_name);
  }
  return true;
}
