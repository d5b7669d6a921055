// Which symbols are dynamic, and how those that shared objects define are reached.

#include <algorithm>
#include <bit>

#include "quv/core/intl.h"
#include "quv/elf/link/dynamic.h"
#include "quv/elf/link/elf_link.h"
#include "quv/elf/sections.h"
#include "quv/elf/symbols.h"

namespace {

const elf_backend_data &output_backend(const quv_link_info &info) {
  return elf_backend(info.output_quv);
}

local_dynamic_entry *find_local(quv_link_info &info, const quv *input, long input_index) {
  for (local_dynamic_entry &local : elf_hash_table(info).dynamic_locals) {
    if (local.input == input && local.input_index == input_index) return &local;
  }
  return nullptr;
}

/// Readies an entry for the value that the script is going to give it.
void clear_for_assignment(quv_link_info &info, elf_link_hash_entry *entry) {
  if (entry->is_undefined()) {
    entry->type = quv_link_hash_new;
    if (info.hash->is_referenced(entry)) quv_link_repair_undef_list(info.hash);
  } else if (entry->type == quv_link_hash_new) {
    quv_elf_link_mark_dynamic_symbol(info, entry, nullptr);
    entry->seen_non_elf = false;
  } else if (entry->type == quv_link_hash_indirect) {
    // A library's versioned name, which this one stood for, now stands for this one.
    elf_link_hash_entry *versioned = quv_link_follow(entry);
    entry->make_undefined(nullptr);
    versioned->make_indirect(entry);
    output_backend(info).copy_indirect_symbol(info, entry, versioned);
  }
}

/// Only the ELF reader keeps the flags, so those of other symbols are worked out afterwards.
bool infer_flags(elf_link_hash_entry *entry, quv_link_info &info) {
  const quv *definer = entry->is_defined() ? entry->def.section->owner : nullptr;
  if (!entry->is_defined() || (definer != nullptr && quv_is_elf(definer))) {
    entry->referenced_regular = true;
    entry->referenced_regular_nonweak = true;
  } else {
    entry->defined_regular = true;
  }
  return !(entry->defined_dynamic || entry->referenced_dynamic) ||
         quv_elf_link_record_dynamic_symbol(info, entry);
}

bool is_defined_outside_elf(const elf_link_hash_entry *entry) {
  if (!entry->is_defined()) return false;
  const quv_section *section = entry->def.section;
  return section->owner != nullptr ? !quv_is_elf(section->owner)
                                   : quv_is_abs_section(section) && !entry->defined_dynamic;
}

bool is_allocated_common(const elf_link_hash_entry *entry) {
  return entry->type == quv_link_hash_defined && entry->referenced_regular &&
         !entry->defined_dynamic && !elf_is_shared_object(entry->def.section->owner);
}

bool needs_adjusting(const elf_link_hash_entry *entry) {
  if (entry->needs_plt_entry || entry->symbol_type == STT_GNU_IFUNC) return true;
  return !entry->defined_regular && entry->defined_dynamic &&
         (entry->referenced_regular ||
          (entry->weak_alias != nullptr && entry->weak_alias->has_dynamic_index()));
}

quv_section *first_index_section(quv *output, quv_link_info &info, flagword mask, flagword wanted) {
  return quv_sections_find_if(output, [&](quv_section *section) {
    return (section->flags & (mask | SEC_ALLOC | SEC_EXCLUDE)) == (wanted | SEC_ALLOC) &&
           !_quv_elf_link_omit_section_dynsym(output, info, section);
  });
}

}  // namespace

bool quv_elf_link_record_dynamic_symbol(quv_link_info &info, elf_link_hash_entry *entry) {
  if (entry->has_dynamic_index()) return true;
  elf_link_hash_table &table = elf_hash_table(info);
  if (entry->is_invisible() && !entry->is_undefined()) {
    entry->made_local = true;
    if (!table.relocatable_executable) return true;
  }
  entry->dynamic_index = table.dynamic_symbol_count++;
  entry->dynstr_offset = table.dynamic_strings.add(elf_unversioned_name(entry->string));
  return true;
}

elf_local_record quv_elf_link_record_local_dynamic_symbol(quv_link_info &info, quv *input,
                                                          long input_index) {
  if (!is_elf_hash_table(info)) return elf_local_record::failed;
  if (find_local(info, input, input_index) != nullptr) return elf_local_record::recorded;
  const elf_internal_shdr &symtab = elf_tdata(input)->symtab_hdr;
  const auto symbols = quv_elf_get_elf_syms(input, symtab, 1, input_index);
  if (!symbols) return elf_local_record::failed;

  elf_internal_sym sym = symbols->front();
  if (sym.st_shndx != SHN_UNDEF && sym.st_shndx < SHN_LORESERVE) {
    const quv_section *section = quv_section_from_elf_index(input, sym.st_shndx);
    if (section == nullptr || quv_is_abs_section(section->output_section)) {
      return elf_local_record::discarded;
    }
  }
  const char *name = quv_elf_string_from_elf_section(input, symtab.sh_link, sym.st_name);
  if (name == nullptr) return elf_local_record::failed;
  elf_link_hash_table &table = elf_hash_table(info);
  sym.st_name = table.dynamic_strings.add(name);
  sym.st_info = elf_st_info(STB_LOCAL, elf_st_type(sym.st_info));
  table.dynamic_locals.push_front({input, input_index, elf_no_index, sym});
  ++table.dynamic_symbol_count;
  return elf_local_record::recorded;
}

long _quv_elf_link_lookup_local_dynindx(quv_link_info &info, const quv *input, long input_index) {
  const local_dynamic_entry *local = find_local(info, input, input_index);
  return local != nullptr ? local->dynamic_index : elf_no_index;
}

bool quv_elf_record_link_assignment(quv *output, quv_link_info &info, const char *name,
                                    bool provide, bool hidden) {
  if (!is_elf_hash_table(info)) return true;
  elf_link_hash_entry *entry = elf_link_hash_lookup(info, name, !provide, true, false);
  if (entry == nullptr) return true;
  entry = quv_link_skip_warning(entry);
  clear_for_assignment(info, entry);

  if (entry->defined_dynamic && !entry->defined_regular) {
    // The script's value is provided only to a symbol that is undefined.
    if (provide) entry->make_undefined(nullptr);
    entry->dynamic_version = nullptr;
  }
  entry->defined_regular = true;
  if (provide && hidden) {
    entry->set_visibility(STV_HIDDEN);
    elf_backend(output).hide_symbol(info, entry, true);
  }
  if (entry->has_dynamic_index()) {
    if (!info.relocatable && entry->is_invisible()) entry->made_local = true;
    return true;
  }
  const bool is_dynamic = entry->defined_dynamic || entry->referenced_dynamic || info.shared ||
                          (info.executable && elf_hash_table(info).relocatable_executable);
  return !is_dynamic ||
         (quv_elf_link_record_dynamic_symbol(info, entry) &&
          (!entry->weak_alias || quv_elf_link_record_dynamic_symbol(info, entry->weak_alias)));
}

bool _quv_elf_fix_symbol_flags(elf_link_hash_entry *entry, quv_link_info &info) {
  if (entry->seen_non_elf) {
    entry = quv_link_follow(entry);
    if (!infer_flags(entry, info)) return false;
  } else if (is_defined_outside_elf(entry)) {
    entry->defined_regular = true;
  }
  const elf_backend_data &backend = output_backend(info);
  if (backend.fixup_symbol != nullptr && !backend.fixup_symbol(info, entry)) return false;
  if (is_allocated_common(entry)) entry->defined_regular = true;

  const bool restricted = entry->visibility() != STV_DEFAULT;
  if (info.shared && entry->needs_plt_entry && entry->defined_regular &&
      (restricted || elf_binds_symbolically(info, entry))) {
    backend.hide_symbol(info, entry, entry->is_invisible());
  }
  if (restricted && entry->type == quv_link_hash_undefweak) backend.hide_symbol(info, entry, true);

  if (elf_link_hash_entry *alias = entry->weak_alias) {
    // Once the program defines the strong name itself, the two are different variables.
    if (alias->defined_regular || !alias->is_defined()) {
      entry->weak_alias = nullptr;
    } else {
      backend.copy_indirect_symbol(info, alias, quv_link_follow(entry));
    }
  }
  return true;
}

bool _quv_elf_adjust_dynamic_symbol(elf_link_hash_entry *entry, quv_link_info &info) {
  if (!is_elf_hash_table(info)) return false;
  if (entry->is_link()) return true;
  if (!_quv_elf_fix_symbol_flags(entry, info)) return false;
  if (!needs_adjusting(entry)) {
    entry->plt_use = elf_hash_table(info).plt_offset_initial;
    return true;
  }
  if (entry->dynamic_adjust_done) return true;
  entry->dynamic_adjust_done = true;

  // The back end gives a weak alias the place that it has chosen for the strong one.
  if (entry->weak_alias != nullptr) {
    entry->weak_alias->referenced_regular = true;
    if (!_quv_elf_adjust_dynamic_symbol(entry->weak_alias, info)) return false;
  }
  if (entry->symbol_size == 0 && entry->symbol_type == STT_NOTYPE && !entry->needs_plt_entry) {
    _quv_error_handler(_("warning: type and size of dynamic symbol `%s' are not defined"),
                       entry->string);
  }
  return output_backend(info).adjust_dynamic_symbol(info, entry);
}

bool _quv_elf_adjust_dynamic_copy(elf_link_hash_entry *entry, quv_section *dynbss) {
  // All that is known of the variable's alignment is what it happens to have.
  const unsigned power =
      std::min<unsigned>(entry->def.section->alignment_power, std::countr_zero(entry->def.value));
  dynbss->alignment_power = std::max(dynbss->alignment_power, power);
  const quv_vma aligned = align_up(dynbss->size, quv_vma{1} << power);
  dynbss->size = aligned >= dynbss->size ? aligned : ~quv_vma{0};
  entry->def = {dynbss, dynbss->size};
  dynbss->size += entry->symbol_size;
  return true;
}

bool _quv_elf_link_omit_section_dynsym(quv *, quv_link_info &info, quv_section *section) {
  const uint32_t type = elf_section_type(section);
  if (type != SHT_NULL && type != SHT_PROGBITS && type != SHT_NOBITS) return true;
  const elf_link_hash_table &table = elf_hash_table(info);
  if (section == table.tls_section) return false;
  if (table.local_text_section != nullptr) {
    return section != table.local_text_section && section != table.local_data_section;
  }
  const std::string_view name = section->name;
  if (name != ".got" && name != ".got.plt" && name != ".plt") return false;
  const quv_section *made = elf_dynamic_section(info, name);
  return made != nullptr && (made->flags & SEC_LINKER_CREATED) && made->output_section == section;
}

void _quv_elf_init_1_index_section(quv *output, quv_link_info &info) {
  elf_hash_table(info).local_text_section = first_index_section(output, info, 0, 0);
}

void _quv_elf_init_2_index_sections(quv *output, quv_link_info &info) {
  elf_link_hash_table &table = elf_hash_table(info);
  table.local_data_section = first_index_section(output, info, SEC_READONLY, 0);
  quv_section *text = first_index_section(output, info, SEC_READONLY, SEC_READONLY);
  table.local_text_section = text != nullptr ? text : table.local_data_section;
}
