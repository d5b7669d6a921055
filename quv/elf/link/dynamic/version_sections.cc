// The contents of .gnu.version_d and .gnu.version_r.

#include <algorithm>

#include "pallum/files.h"
#include "quv/elf/link/dynamic.h"
#include "quv/elf/link/dynamic/versions.h"
#include "quv/elf/symbols.h"
#include "quv/elf/versions.h"
#include "quv/link/generic_link.h"

namespace {

// Where each kind of record names a string.
constexpr size_t vda_name_offset = 0;
// Two 2-byte fields, the version and the count, come before it.
constexpr size_t vn_file_offset = 4;
// A 4-byte hash and two 2-byte fields come before it.
constexpr size_t vna_name_offset = 8;

/// Fills a version section record by record, noting the string indexes that must become offsets.
class version_section_writer {
public:
  // The whole section is allocated here, so `size` must equal the sum of the records written
  // later. `rest_` then shrinks from the front, while `contents` stays at the start.
  version_section_writer(quv *output, quv_link_info &info, quv_section *section, size_t size)
      : output_(output), table_(elf_hash_table(info)),
        rest_(quv_new_array<quv_byte>(output, size)) {
    section->size = size;
    section->contents = rest_.data();
  }

  /// A definition that `names` auxiliary records follow.
  void definition(const char *name, unsigned index, uint16_t flags, size_t names, bool is_last) {
    elf_internal_verdef record = definition_of(name, index, flags, names);
    // Distances count from the start of this record. With record sizes of 20 and 8, a version with
    // one parent has two names, and its successor lies 20 + 2 * 8 = 36 bytes on. Zero ends the
    // chain.
    record.vd_next = is_last ? 0 : ELF_VERDEF_SIZE + names * ELF_VERDAUX_SIZE;
    _quv_elf_swap_verdef_out(output_, record, take(ELF_VERDEF_SIZE));
  }

  /// A base definition that shares the name of the definition after it.
  void borrowing_base_definition(const char *name) {
    elf_internal_verdef record = definition_of(name, VER_NDX_GLOBAL, VER_FLG_BASE, 1);
    // The name lies past this definition and the next, 2 * 20 = 40 bytes on. The caller therefore
    // has to write one definition and its name directly afterwards.
    record.vd_aux = 2 * ELF_VERDEF_SIZE;
    record.vd_next = ELF_VERDEF_SIZE;
    _quv_elf_swap_verdef_out(output_, record, take(ELF_VERDEF_SIZE));
  }

  void definition_name(const char *name, bool is_last) {
    const elf_internal_verdaux record = {.vda_name = name_at(vda_name_offset, name),
                                         .vda_next = is_last ? 0 : ELF_VERDAUX_SIZE};
    _quv_elf_swap_verdaux_out(output_, record, take(ELF_VERDAUX_SIZE));
  }

  void need(elf_internal_verneed &library, bool is_last) {
    const char *recorded_name = elf_tdata(library.vn_owner)->dt_name;
    library.vn_version = VER_NEED_CURRENT;
    library.vn_cnt = library.vn_aux_list.size();
    // A library without a recorded name is listed under the last component of its path.
    library.vn_file =
        name_at(vn_file_offset,
                recorded_name != nullptr ? recorded_name : lbasename(library.vn_owner->filename));
    library.vn_aux = ELF_VERNEED_SIZE;
    library.vn_next = is_last ? 0 : ELF_VERNEED_SIZE + library.vn_cnt * ELF_VERNAUX_SIZE;
    _quv_elf_swap_verneed_out(output_, library, take(ELF_VERNEED_SIZE));
    // These records must follow their library's at once, because vn_aux and vna_next assume that
    // they are adjacent.
    for (elf_internal_vernaux &version : library.vn_aux_list) {
      version.vna_hash = quv_elf_hash(version.vna_name_text);
      version.vna_name = name_at(vna_name_offset, version.vna_name_text);
      version.vna_next = &version == &library.vn_aux_list.back() ? 0 : ELF_VERNAUX_SIZE;
      _quv_elf_swap_vernaux_out(output_, version, take(ELF_VERNAUX_SIZE));
    }
  }

private:
  static elf_internal_verdef definition_of(const char *name, uint16_t index, uint16_t flags,
                                           uint16_t names) {
    return {.vd_version = VER_DEF_CURRENT,
            .vd_flags = flags,
            .vd_ndx = index,
            .vd_cnt = names,
            .vd_hash = quv_elf_hash(name),
            .vd_aux = ELF_VERDEF_SIZE};
  }

  /// The index of a string that the next record holds at `offset`.
  uint32_t name_at(size_t offset, const char *name) {
    // `rest_` still begins at the record about to be written, so this has to run before that
    // record's take(). Afterwards the noted address would lie in the following record, and the
    // wrong field would be converted.
    table_.version_name_fields.push_back(&rest_[offset]);
    return table_.dynamic_strings.add(name);
  }

  // The span returned reaches to the end of the section; only its first `size` bytes belong to the
  // record.
  mutable_byte_span take(size_t size) { return std::exchange(rest_, rest_.subspan(size)); }

  quv *output_;
  elf_link_hash_table &table_;
  mutable_byte_span rest_;
};

/// Each version is also an absolute symbol of its own name.
bool define_version_symbol(quv_link_info &info, const char *name, version_node *node) {
  quv *owner = elf_hash_table(info).dynamic_owner;
  quv_link_hash_entry *found = nullptr;
  if (!_quv_generic_link_add_one_symbol(info, owner, name, QSF_GLOBAL, &quv_abs_section, 0, nullptr,
                                        true, elf_backend(owner).collect, &found)) {
    return false;
  }
  elf_link_hash_entry *entry = quv_link_follow(elf_entry(found));
  entry->seen_non_elf = false;
  entry->defined_regular = true;
  entry->symbol_type = STT_OBJECT;
  entry->script_version = node;
  return quv_elf_link_record_dynamic_symbol(info, entry);
}

bool is_empty(const version_pattern_list *patterns) {
  return patterns == nullptr || patterns->list.empty();
}

void write_node(version_section_writer &writer, const version_node &node, unsigned index,
                bool is_last) {
  // A version that has no patterns and that no symbol uses is marked weak.
  // elf_assign_symbol_versions sets `used`, so it has to run before the definitions are built.
  const bool unused = is_empty(node.globals) && is_empty(node.locals) && !node.used;
  size_t parents = node.dependencies.size();
  // The version's own name comes first and its parents follow, hence the extra one in the count.
  writer.definition(node.name, index, unused ? VER_FLG_WEAK : 0, 1 + parents, is_last);
  writer.definition_name(node.name, parents == 0);
  for (const version_node *parent : node.dependencies) {
    // `parents` counts down to find the end of the chain: with two parents it becomes 1, then 0,
    // and only the second is written as last.
    writer.definition_name(parent != nullptr ? parent->name : "", --parents == 0);
  }
}

/// Numbers the versions that the output's symbols take from libraries, newest first in each list.
void find_version_dependencies(quv *output, quv_link_info &info) {
  std::vector<elf_internal_verneed> &needs = elf_tdata(output)->verref;
  // Needed versions are numbered after the defined ones, so the definitions must be built first.
  // With none defined, counting starts at VER_NDX_GLOBAL and the first needed version gets index
  // 2.
  unsigned last_index = std::max<unsigned>(elf_tdata(output)->cverdefs, VER_NDX_GLOBAL);
  elf_link_hash_traverse(info, [&](elf_link_hash_entry *entry) {
    elf_internal_verdef *version = entry->dynamic_version;
    // What counts is a dynamic symbol that a library defines and no regular object does. A nonzero
    // vd_export_ref means that an earlier symbol already entered this version.
    if (!entry->defined_dynamic || entry->defined_regular || !entry->has_dynamic_index() ||
        version == nullptr || version->vd_export_ref != 0) {
      return;
    }
    auto need = std::ranges::find(needs, version->vd_owner, &elf_internal_verneed::vn_owner);
    // Inserting may move the elements, so the iterator it returns replaces the old one.
    if (need == needs.end()) need = needs.insert(needs.begin(), {.vn_owner = version->vd_owner});
    // The stored reference is one less than the index in the file: after 3 definitions it is 3 and
    // vna_other is 4. Counting starts at 1 or more, which leaves 0 free to mean not yet entered.
    version->vd_export_ref = last_index++;
    need->vn_aux_list.insert(need->vn_aux_list.begin(),
                             {.vna_flags = version->vd_flags,
                              .vna_other = static_cast<uint16_t>(last_index),
                              .vna_name_text = version->vd_name_text});
  });
}

}  // namespace

bool elf_build_version_definitions(quv *output, quv_link_info &info, const char *soname,
                                   std::span<version_node *const> nodes) {
  quv_section *section = elf_dynamic_section(info, ".gnu.version_d");
  // An anonymous version has the number 0 and gets no record.
  if (!nodes.empty() && nodes.front()->version_number == 0) nodes = nodes.subspan(1);
  if (nodes.empty() && !info.default_symver) {
    section->flags |= SEC_EXCLUDE;
    return true;
  }
  // With default_symver the base name is defined twice, at index 1 as the base and at index 2 as
  // an ordinary version, and both use one name record.
  const unsigned base_definitions = info.default_symver ? 2 : 1;
  const unsigned definitions = base_definitions + nodes.size();
  size_t names = 1;
  // Two versions, the second with one parent, need 1 + 1 + 2 = 4 names. With a single base
  // definition that makes 3 * 20 + 4 * 8 = 92 bytes.
  for (const version_node *node : nodes) names += 1 + node->dependencies.size();
  version_section_writer writer(output, info, section,
                                definitions * ELF_VERDEF_SIZE + names * ELF_VERDAUX_SIZE);

  const char *base_name = soname != nullptr ? soname : lbasename(output->filename);
  if (info.default_symver) {
    writer.borrowing_base_definition(base_name);
    if (!define_version_symbol(info, base_name, nullptr)) return false;
  }
  writer.definition(base_name, base_definitions, info.default_symver ? 0 : VER_FLG_BASE, 1,
                    nodes.empty());
  writer.definition_name(base_name, true);
  for (version_node *node : nodes) {
    if (!define_version_symbol(info, node->name, node)) return false;
    // Version number 1 becomes index 2, or 3 with default_symver, so the versions come directly
    // after the base definitions.
    write_node(writer, *node, base_definitions + node->version_number, node == nodes.back());
  }
  elf_tdata(output)->cverdefs = definitions;
  return _quv_elf_add_dynamic_entry(info, DT_VERDEF, 0) &&
         _quv_elf_add_dynamic_entry(info, DT_VERDEFNUM, definitions);
}

bool elf_build_version_needs(quv *output, quv_link_info &info) {
  quv_section *section = elf_dynamic_section(info, ".gnu.version_r");
  // This fills `verref`, from which the section is then sized and written.
  find_version_dependencies(output, info);
  std::vector<elf_internal_verneed> &needs = elf_tdata(output)->verref;
  if (needs.empty()) {
    section->flags |= SEC_EXCLUDE;
    return true;
  }
  size_t size = 0;
  for (const auto &need : needs)
    size += ELF_VERNEED_SIZE + need.vn_aux_list.size() * ELF_VERNAUX_SIZE;
  version_section_writer writer(output, info, section, size);
  for (elf_internal_verneed &need : needs) writer.need(need, &need == &needs.back());
  elf_tdata(output)->cverrefs = needs.size();
  return _quv_elf_add_dynamic_entry(info, DT_VERNEED, 0) &&
         _quv_elf_add_dynamic_entry(info, DT_VERNEEDNUM, needs.size());
}
