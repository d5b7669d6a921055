// What a shared object says of itself and of the libraries it needs.

#include <algorithm>

#include "quv/elf/link/input/input.h"
#include "quv/elf/sections.h"

namespace {

bool is_elf_object(const quv *file) { return quv_is_elf(file) && file->format == quv_object; }

/// The entries of an input's dynamic section, those after DT_NULL included.
struct dynamic_table {
  quv *file;
  unsigned string_table = 0;
  std::vector<elf_internal_dyn> entries = {};

  const char *text(const elf_internal_dyn &entry) const {
    return quv_elf_string_from_elf_section(file, string_table, static_cast<uint32_t>(entry.d_un));
  }
};

std::optional<dynamic_table> read_dynamic_table(quv *file) {
  dynamic_table table{file};
  quv_section *section = quv_get_section_by_name(file, ".dynamic");
  if (section == nullptr || !(section->flags & SEC_HAS_CONTENTS)) return table;
  const auto contents = quv_malloc_and_get_section(file, section);
  if (!contents) return std::nullopt;
  table.string_table = elf_data(section)->this_hdr.sh_link;
  if (!elf_string_table_fits(file, table.string_table)) return std::nullopt;
  const elf_size_info &sizes = elf_sizes(file);
  for (byte_reader in = quv_reader(file, *contents); in.holds(sizes.sizeof_dyn);) {
    table.entries.push_back(sizes.swap_dyn_in(file, in.bytes(sizes.sizeof_dyn)));
  }
  return table;
}

bool has_text(const char *text) { return text != nullptr && *text != '\0'; }

const std::deque<needed_entry> &no_entries() {
  static const std::deque<needed_entry> none;
  return none;
}

}  // namespace

bool elf_absorb_dynamic_section(quv *input, quv_link_info &info) {
  const auto dynamic = read_dynamic_table(input);
  if (!dynamic) return false;
  elf_link_hash_table &table = elf_hash_table(info);
  elf_obj_tdata *data = elf_tdata(input);
  const char *soname = nullptr;
  std::vector<needed_entry> runpaths;
  std::vector<needed_entry> rpaths;
  for (const elf_internal_dyn &entry : dynamic->entries) {
    const quv_vma tag = entry.d_tag;
    if (tag == DT_AUDIT) data->dt_audit = dynamic->text(entry);
    const bool is_wanted = tag == DT_SONAME || tag == DT_NEEDED || tag == DT_RUNPATH ||
                           (tag == DT_RPATH && runpaths.empty());
    if (!is_wanted) continue;
    const char *text = dynamic->text(entry);
    if (text == nullptr) return quv_fail(quv_error_bad_value);
    if (tag == DT_SONAME) {
      soname = text;
    } else if (tag == DT_NEEDED) {
      table.needed_list.push_back({input, text});
    } else {
      (tag == DT_RUNPATH ? runpaths : rpaths).push_back({input, text});
    }
  }
  std::ranges::copy(runpaths.empty() ? rpaths : runpaths, std::back_inserter(table.runpath_list));

  quv_section_list_clear(input);
  if (has_text(soname)) {
    data->dt_name = soname;
  } else if (!has_text(data->dt_name)) {
    data->dt_name = input->filename;
  }
  return true;
}

unsigned quv_elf_get_dyn_lib_class(const quv *file) {
  return is_elf_object(file) ? elf_tdata(file)->dyn_lib_class : lib_normal;
}

void quv_elf_set_dyn_lib_class(quv *file, unsigned bits) {
  if (is_elf_object(file)) elf_tdata(file)->dyn_lib_class = bits;
}

void quv_elf_set_dt_needed_name(quv *file, const char *name) {
  if (is_elf_object(file)) elf_tdata(file)->dt_name = name;
}

const char *quv_elf_get_dt_soname(const quv *file) {
  return is_elf_object(file) ? elf_tdata(file)->dt_name : nullptr;
}

std::optional<std::vector<needed_entry>> quv_elf_get_quv_needed_list(quv *file) {
  std::vector<needed_entry> needed;
  if (!is_elf_object(file)) return needed;
  const auto dynamic = read_dynamic_table(file);
  if (!dynamic) return std::nullopt;
  for (const elf_internal_dyn &entry : dynamic->entries) {
    if (entry.d_tag == DT_NULL) break;
    if (entry.d_tag != DT_NEEDED) continue;
    const char *name = dynamic->text(entry);
    if (name == nullptr) return std::nullopt;
    needed.push_back({file, name});
  }
  std::ranges::reverse(needed);
  return needed;
}

const std::deque<needed_entry> &quv_elf_get_needed_list(const quv_link_info &info) {
  return is_elf_hash_table(info) ? elf_hash_table(info).needed_list : no_entries();
}

const std::deque<needed_entry> &quv_elf_get_runpath_list(const quv_link_info &info) {
  return is_elf_hash_table(info) ? elf_hash_table(info).runpath_list : no_entries();
}
