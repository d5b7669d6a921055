#include "quv/elf/link/hash_table.h"

#include <algorithm>

#include "quv/elf/link/dynamic.h"
#include "quv/elf/link/elf_link.h"

namespace {

void move_use_count(got_plt_use &direct, got_plt_use &indirect, got_plt_use initial) {
  if (indirect.refcount <= initial.refcount) return;
  direct.refcount = std::max<quv_signed_vma>(direct.refcount, 0) + indirect.refcount;
  indirect = initial;
}

bool is_function(const quv_link_info &info, const elf_link_hash_entry *entry) {
  return elf_backend(info.output_quv).is_function_type(entry->symbol_type);
}

std::pair<int, quv_vma> place_of(const elf_link_hash_entry *entry) {
  return {entry->def.section->id, entry->def.value};
}

}  // namespace

elf_link_hash_table::elf_link_hash_table(const quv *output)
    : got_refcount_initial{.refcount = elf_backend(output).can_refcount ? 0 : -1},
      plt_refcount_initial(got_refcount_initial) {
  type = quv_link_elf_hash_table;
  // Nearly every name of a link is looked up by several inputs for each time it is added.
  index_lookups();
}

quv_link_hash_table *_quv_elf_link_hash_table_create(quv *output) {
  return new elf_typed_link_hash_table<elf_link_hash_entry>(output);
}

std::vector<elf_link_hash_entry *> elf_sorted_definitions(const quv *input) {
  std::vector<elf_link_hash_entry *> sorted;
  for (elf_link_hash_entry *entry : elf_tdata(input)->sym_hashes) {
    if (entry != nullptr && entry->is_defined()) sorted.push_back(entry);
  }
  std::ranges::stable_sort(sorted, {}, place_of);
  return sorted;
}

std::span<elf_link_hash_entry *const>
elf_definitions_at(std::span<elf_link_hash_entry *const> sorted, const quv_section *section,
                   quv_vma value) {
  const auto run = std::ranges::equal_range(sorted, std::pair(section->id, value), {}, place_of);
  return {run.begin(), run.end()};
}

void _quv_elf_link_hash_hide_symbol(quv_link_info &info, elf_link_hash_entry *entry,
                                    bool force_local) {
  elf_link_hash_table &table = elf_hash_table(info);
  // An indirect function is called through the PLT even from within its own module.
  if (entry->symbol_type != STT_GNU_IFUNC) {
    entry->plt_use = table.plt_offset_initial;
    entry->needs_plt_entry = false;
  }
  if (!force_local) return;
  entry->made_local = true;
  if (entry->has_dynamic_index()) {
    entry->dynamic_index = elf_no_index;
    table.dynamic_strings.delref(entry->dynstr_offset);
  }
}

void _quv_elf_link_hash_copy_indirect(quv_link_info &info, elf_link_hash_entry *direct,
                                      elf_link_hash_entry *indirect) {
  direct->referenced_dynamic |= indirect->referenced_dynamic;
  direct->referenced_regular |= indirect->referenced_regular;
  direct->referenced_regular_nonweak |= indirect->referenced_regular_nonweak;
  direct->non_got_reference |= indirect->non_got_reference;
  direct->needs_plt_entry |= indirect->needs_plt_entry;
  direct->address_equality_needed |= indirect->address_equality_needed;
  if (indirect->type != quv_link_hash_indirect) return;

  elf_link_hash_table &table = elf_hash_table(info);
  move_use_count(direct->got_use, indirect->got_use, table.got_refcount_initial);
  move_use_count(direct->plt_use, indirect->plt_use, table.plt_refcount_initial);
  if (indirect->has_dynamic_index()) {
    if (direct->has_dynamic_index()) table.dynamic_strings.delref(direct->dynstr_offset);
    direct->dynamic_index = std::exchange(indirect->dynamic_index, elf_no_index);
    direct->dynstr_offset = std::exchange(indirect->dynstr_offset, 0);
  }
}

bool _quv_elf_link_hash_fixup_symbol(quv_link_info &info, elf_link_hash_entry *entry) {
  return !info.pie || entry->type != quv_link_hash_undefweak ||
         quv_elf_link_record_dynamic_symbol(info, entry);
}

void _quv_elf_copy_link_hash_symbol_type(quv *, quv_link_hash_entry *destination,
                                         quv_link_hash_entry *source) {
  elf_entry(destination)->symbol_type = elf_entry(source)->symbol_type;
}

void quv_elf_link_mark_dynamic_symbol(quv_link_info &info, elf_link_hash_entry *entry,
                                      const elf_internal_sym *sym) {
  if (entry->forced_dynamic || info.relocatable) return;
  if (!info.dynamic_list_data && info.dynamic_list == nullptr) return;
  const bool is_data = entry->symbol_type == STT_OBJECT ||
                       (sym != nullptr && elf_st_type(sym->st_info) == STT_OBJECT);
  entry->forced_dynamic = (info.dynamic_list_data && is_data) ||
                          (info.dynamic_list != nullptr && entry->type == quv_link_hash_new &&
                           info.dynamic_list->match(nullptr, entry->string) != nullptr);
}

bool _quv_elf_dynamic_symbol_p(const elf_link_hash_entry *entry, const quv_link_info &info,
                               bool ignore_protected) {
  if (entry == nullptr) return false;
  entry = quv_link_follow(entry);
  if (!entry->has_dynamic_index() || entry->made_local || entry->is_invisible()) return false;
  bool stays_local = info.executable || elf_binds_symbolically(info, entry);
  if (entry->visibility() == STV_PROTECTED) {
    if (!is_elf_hash_table(info)) return false;
    // Comparing function pointers may need the dynamic linker's answer after all.
    stays_local |= !ignore_protected || !is_function(info, entry);
  }
  return !entry->defined_regular || !stays_local;
}

bool _quv_elf_symbol_refs_local_p(const elf_link_hash_entry *entry, const quv_link_info &info,
                                  bool local_protected) {
  if (entry == nullptr || entry->is_invisible()) return true;
  const bool is_allocated_common = entry->type == quv_link_hash_defined && !entry->defined_dynamic;
  if (!entry->defined_regular && !is_allocated_common) return false;
  if (entry->made_local || !entry->has_dynamic_index() || info.executable ||
      elf_binds_symbolically(info, entry)) {
    return true;
  }
  if (entry->visibility() == STV_DEFAULT) return false;
  return !is_elf_hash_table(info) || !is_function(info, entry) || local_protected;
}
