// Making the dynamic sections, and appending to the dynamic table.

#include "quv/elf/sections.h"
#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/elf/link/dynamic.h"
#include "quv/link/generic_link.h"

namespace {

/// Makes sections in the dynamic owner, and remembers whether any could not be made.
struct section_maker {
  quv *owner;
  const elf_backend_data &backend = elf_backend(owner);
  unsigned word_alignment = backend.size_info->log_file_align;
  bool failed = false;

  quv_section *with_flags(const char *name, flagword flags, unsigned alignment_power) {
    quv_section *section = quv_make_section_with_flags(owner, name, flags);
    if (section != nullptr) section->alignment_power = alignment_power;
    if (section == nullptr) failed = !quv_fail(quv_error_bad_value);
    return section;
  }
  quv_section *writable(const char *name) {
    return with_flags(name, backend.dynamic_sec_flags, word_alignment);
  }
  quv_section *read_only(const char *name, unsigned alignment_power) {
    return with_flags(name, backend.dynamic_sec_flags | SEC_READONLY, alignment_power);
  }
  quv_section *table(const char *name) { return read_only(name, word_alignment); }
  quv_section *relocations(const char *rel_name, const char *rela_name) {
    return table(backend.rela_plts_and_copies_p ? rela_name : rel_name);
  }
};

void make_hash_sections(section_maker &make, const quv_link_info &info) {
  const elf_size_info &sizes = *make.backend.size_info;
  if (quv_section *hash = info.emit_hash ? make.table(".hash") : nullptr) {
    elf_data(hash)->this_hdr.sh_entsize = sizes.sizeof_hash_entry;
  }
  if (quv_section *hash = info.emit_bloom_hash ? make.table(".gnu.hash") : nullptr) {
    // The 64-bit form mixes two sizes of word.
    elf_data(hash)->this_hdr.sh_entsize = sizes.arch_size == 64 ? 0 : sizeof(uint32_t);
  }
}

flagword plt_flags(const elf_backend_data &backend) {
  const flagword flags = backend.plt_not_loaded
                             ? backend.dynamic_sec_flags & ~(SEC_CODE | SEC_LOAD | SEC_HAS_CONTENTS)
                             : backend.dynamic_sec_flags | SEC_ALLOC | SEC_CODE | SEC_LOAD;
  return backend.plt_readonly ? flags | SEC_READONLY : flags;
}

const char *dynamic_reloc_section_name(quv *input, const quv_section *section, bool is_rela) {
  const char *name = quv_elf_string_from_elf_section(input, elf_header(input).e_shstrndx,
                                                     elf_rel_hdr(section).sh_name);
  if (name == nullptr || name == concat(is_rela ? ".rela" : ".rel", section->name)) return name;
  static bool reported = false;
  if (!std::exchange(reported, true)) {
    _quv_error_handler(_("%B: bad relocation section name `%s'"), input, name);
  }
  return nullptr;
}

}  // namespace

quv_section *elf_dynamic_section(const quv_link_info &info, std::string_view name) {
  const quv *owner = elf_hash_table(info).dynamic_owner;
  return owner != nullptr ? quv_get_section_by_name(owner, name) : nullptr;
}

void _quv_elf_link_create_dynstrtab(quv *file, quv_link_info &info) {
  quv *&owner = elf_hash_table(info).dynamic_owner;
  if (owner == nullptr) owner = file;
}

bool _quv_elf_link_create_dynamic_sections(quv *file, quv_link_info &info) {
  if (!is_elf_hash_table(info)) return false;
  elf_link_hash_table &table = elf_hash_table(info);
  if (table.dynamic_sections_made) return true;
  _quv_elf_link_create_dynstrtab(file, info);

  section_maker make{table.dynamic_owner};
  if (info.executable) make.read_only(".interp", 0);
  make.table(".gnu.version_d");
  make.read_only(".gnu.version", 1);
  make.table(".gnu.version_r");
  make.table(".dynsym");
  make.read_only(".dynstr", 0);
  quv_section *dynamic = make.writable(".dynamic");
  make_hash_sections(make, info);
  const auto backend_sections = make.backend.create_dynamic_sections;
  table.dynamic_sections_made =
      !make.failed && _quv_elf_define_linkage_sym(make.owner, info, dynamic, "_DYNAMIC") &&
      (backend_sections == nullptr || backend_sections(make.owner, info));
  return table.dynamic_sections_made;
}

bool _quv_elf_create_dynamic_sections(quv *owner, quv_link_info &info) {
  elf_link_hash_table &table = elf_hash_table(info);
  section_maker make{owner};
  table.plt_section = make.with_flags(".plt", plt_flags(make.backend), make.backend.plt_alignment);
  table.relplt_section = make.relocations(".rel.plt", ".rela.plt");
  if (make.failed) return false;
  if (make.backend.want_plt_sym) {
    table.plt_symbol =
        _quv_elf_define_linkage_sym(owner, info, table.plt_section, "_PROCEDURE_LINKAGE_TABLE_");
    if (table.plt_symbol == nullptr) return false;
  }
  if (!_quv_elf_create_got_section(owner, info)) return false;
  if (make.backend.want_dynbss) {
    make.with_flags(".dynbss", SEC_ALLOC | SEC_LINKER_CREATED, 0);
    if (!info.shared) make.relocations(".rel.bss", ".rela.bss");
  }
  return !make.failed;
}

bool _quv_elf_create_got_section(quv *owner, quv_link_info &info) {
  const auto is_ours = [](const quv_section *got) { return got->flags & SEC_LINKER_CREATED; };
  if (quv_get_section_by_name_if(owner, ".got", is_ours) != nullptr) return true;

  elf_link_hash_table &table = elf_hash_table(info);
  section_maker make{owner};
  table.relgot_section = make.relocations(".rel.got", ".rela.got");
  quv_section *head = table.got_section = make.writable(".got");
  if (make.backend.want_got_plt) head = table.gotplt_section = make.writable(".got.plt");
  if (make.failed) return false;
  head->size += make.backend.got_header_size;
  if (!make.backend.want_got_sym) return true;
  table.got_symbol = _quv_elf_define_linkage_sym(owner, info, head, "_GLOBAL_OFFSET_TABLE_");
  return table.got_symbol != nullptr;
}

elf_link_hash_entry *_quv_elf_define_linkage_sym(quv *owner, quv_link_info &info,
                                                 quv_section *section, const char *name) {
  // Whatever a library may have said of the name, it now means this section.
  quv_link_hash_entry *found = quv_link_hash_lookup(info.hash, name, false, false, false);
  if (found != nullptr) {
    found = quv_link_skip_warning(found);
    found->type = quv_link_hash_new;
  }
  const elf_backend_data &backend = elf_backend(owner);
  if (!_quv_generic_link_add_one_symbol(info, owner, name, QSF_GLOBAL, section, 0, nullptr, false,
                                        backend.collect, &found)) {
    return nullptr;
  }
  elf_link_hash_entry *entry = elf_entry(found);
  entry->defined_regular = true;
  entry->symbol_type = STT_OBJECT;
  entry->set_visibility(STV_HIDDEN);
  backend.hide_symbol(info, entry, true);
  return entry;
}

quv_section *_quv_elf_get_dynamic_reloc_section(quv *input, quv_section *section, bool is_rela) {
  if (quv_section *known = elf_rare_data(section).sreloc) return known;
  const char *name = dynamic_reloc_section_name(input, section, is_rela);
  quv_section *found = name != nullptr ? quv_get_section_by_name(input, name) : nullptr;
  if (found != nullptr) elf_rare_data_to_write(section).sreloc = found;
  return found;
}

quv_section *_quv_elf_make_dynamic_reloc_section(quv_section *section, quv *owner,
                                                 unsigned alignment_power, quv *input,
                                                 bool is_rela) {
  if (quv_section *known = elf_rare_data(section).sreloc) return known;
  const char *name = dynamic_reloc_section_name(input, section, is_rela);
  if (name == nullptr) return nullptr;
  quv_section *&relocations = elf_rare_data_to_write(section).sreloc;
  relocations = quv_get_section_by_name(owner, name);
  if (relocations != nullptr) return relocations;
  flagword flags = SEC_HAS_CONTENTS | SEC_READONLY | SEC_IN_MEMORY | SEC_LINKER_CREATED;
  if (section->flags & SEC_ALLOC) flags |= SEC_ALLOC | SEC_LOAD;
  return relocations = section_maker{owner}.with_flags(name, flags, alignment_power);
}

quv_vma _quv_elf_default_got_elt_size(quv *output, quv_link_info &, elf_link_hash_entry *, quv *,
                                      unsigned long) {
  return elf_sizes(output).arch_size / 8;
}

bool _quv_elf_add_dynamic_entry(quv_link_info &info, quv_vma tag, quv_vma value) {
  quv_section *section = is_elf_hash_table(info) ? elf_dynamic_section(info, ".dynamic") : nullptr;
  if (section == nullptr) return quv_fail(quv_error_invalid_operation);
  const elf_size_info &sizes = elf_sizes(section->owner);
  byte_vector &contents = elf_hash_table(info).dynamic_contents;
  contents.resize(contents.size() + sizes.sizeof_dyn);
  sizes.swap_dyn_out(section->owner, {tag, value},
                     mutable_byte_span(contents).last(sizes.sizeof_dyn));
  section->contents = contents.data();
  section->size = contents.size();
  return true;
}

bool elf_edit_dynamic_entries(quv_link_info &info, function_ref<bool(elf_internal_dyn &)> edit) {
  elf_link_hash_table &table = elf_hash_table(info);
  for (mutable_byte_span rest = table.dynamic_contents; !rest.empty();) {
    const elf_size_info &sizes = elf_sizes(table.dynamic_owner);
    elf_internal_dyn entry = sizes.swap_dyn_in(table.dynamic_owner, rest);
    if (!edit(entry)) return false;
    sizes.swap_dyn_out(table.dynamic_owner, entry, rest);
    rest = rest.subspan(sizes.sizeof_dyn);
  }
  return true;
}

elf_needed_tag elf_add_dt_needed_tag(quv *file, quv_link_info &info, const char *name, bool add) {
  _quv_elf_link_create_dynstrtab(file, info);
  elf_strtab_hash &strings = elf_hash_table(info).dynamic_strings;
  const quv_size_type index = strings.add(name);
  const bool absent = elf_edit_dynamic_entries(info, [&](const elf_internal_dyn &entry) {
    return entry.d_tag != DT_NEEDED || entry.d_un != index;
  });
  if (!absent || !add) {
    strings.delref(index);
  } else if (!_quv_elf_link_create_dynamic_sections(file, info) ||
             !_quv_elf_add_dynamic_entry(info, DT_NEEDED, index)) {
    return elf_needed_tag::failed;
  }
  return absent ? elf_needed_tag::was_absent : elf_needed_tag::was_present;
}
