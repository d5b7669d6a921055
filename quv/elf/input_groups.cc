// The section groups of an input.

#include <algorithm>

#include "quv/core/intl.h"
#include "quv/core/io.h"
#include "quv/elf/header_scan.h"
#include "quv/elf/sections.h"
#include "quv/elf/symbols.h"

namespace {

bool read_group(quv *file, unsigned index) {
  elf_header_scan &scan = *elf_tdata(file)->header_scan;
  const elf_internal_shdr &header = *elf_tdata(file)->elf_sect_ptr[index];
  if (!quv_file_holds(file, 0, header.sh_size)) {
    _quv_error_handler(_("%B: Corrupt size field in group section header: 0x%lx"), file,
                       header.sh_size);
    return quv_fail(quv_error_bad_value);
  }
  const auto bytes = quv_read_bytes(file, header.sh_offset, header.sh_size);
  if (!bytes) return false;

  byte_reader in = quv_reader(file, *bytes);
  elf_internal_group group{.index = index, .flags = in.u32()};
  while (!in.at_end()) {
    unsigned member = in.u32();
    if (member >= elf_numsections(file)) {
      _quv_error_handler(_("%B: invalid SHT_GROUP entry"), file);
      member = SHN_UNDEF;
    }
    scan.memberships.try_emplace(
        member, elf_group_membership{unsigned(scan.groups.size()), unsigned(group.members.size())});
    group.members.push_back(member);
  }
  if (header.quv_section && (group.flags & GRP_COMDAT)) header.quv_section->flags |= SEC_LINK_ONCE;
  scan.groups.push_back(std::move(group));
  return true;
}

bool read_groups(quv *file) {
  if (std::exchange(elf_tdata(file)->header_scan->groups_read, true)) return true;
  for (unsigned index = 0; index < elf_numsections(file); ++index) {
    const elf_internal_shdr &header = *elf_tdata(file)->elf_sect_ptr[index];
    if (elf_is_valid_group_header(header) && !read_group(file, index)) return false;
  }
  return true;
}

/// The name of the symbol that identifies a group, or null.
const char *group_signature(quv *file, const elf_internal_shdr &header) {
  const elf_obj_tdata &elf = *elf_tdata(file);
  if (header.sh_link >= elf_numsections(file) ||
      elf.elf_sect_ptr[header.sh_link]->sh_type != SHT_SYMTAB ||
      !quv_section_from_shdr(file, header.sh_link)) {
    return nullptr;
  }
  const auto symbols = quv_elf_get_elf_syms(file, elf.symtab_hdr, 1, header.sh_info);
  return symbols ? quv_elf_sym_name(file, elf.symtab_hdr, symbols->front(), nullptr) : nullptr;
}

bool finish_member(quv *file, quv_section *group_section, const elf_internal_shdr &member) {
  if (member.quv_section != nullptr) {
    elf_rare_data_to_write(member.quv_section).sec_group = group_section;
  } else if (elf_is_reloc_header(member)) {
    // Relocations are no sections of their own, so an output group does not list them.
    group_section->size -= GRP_ENTRY_SIZE;
  } else {
    const char *name = elf_header_name(file, member);
    _quv_error_handler(_("%B: unknown [%d] section `%s' in group [%s]"), file, member.sh_type,
                       name ? name : "", group_section->name);
    return false;
  }
  return true;
}

}  // namespace

bool elf_is_valid_group_header(const elf_internal_shdr &header) {
  return header.sh_type == SHT_GROUP && header.sh_entsize == GRP_ENTRY_SIZE &&
         header.sh_size >= 2 * GRP_ENTRY_SIZE && header.sh_size % GRP_ENTRY_SIZE == 0;
}

bool elf_join_group(quv *file, quv_section *section, unsigned index) {
  if (!read_groups(file)) return false;
  elf_header_scan &scan = *elf_tdata(file)->header_scan;
  const auto found = scan.memberships.find(index);
  if (found == scan.memberships.end()) {
    _quv_error_handler(_("%B: no group info for section %A"), file, section);
    return true;
  }

  const auto [number, position] = found->second;
  elf_internal_group &group = scan.groups[number];
  const elf_internal_shdr &group_header = *elf_tdata(file)->elf_sect_ptr[group.index];
  if (group.first_joined) {
    const unsigned first_index = group.members[*group.first_joined];
    elf_section_rare_data &first =
        elf_rare_data_to_write(quv_section_from_elf_index(file, first_index));
    elf_section_rare_data &data = elf_rare_data_to_write(section);
    data.group_name = first.group_name;
    data.next_in_group = std::exchange(first.next_in_group, section);
  } else {
    const char *name = group_signature(file, group_header);
    if (name == nullptr) return false;
    elf_section_rare_data &data = elf_rare_data_to_write(section);
    data.group_name = name;
    data.next_in_group = section;
  }
  group.first_joined = std::min(position, group.first_joined.value_or(position));
  if (group_header.quv_section) {
    elf_rare_data_to_write(group_header.quv_section).next_in_group = section;
  }
  return true;
}

void elf_adopt_group_members(quv *file, quv_section *section, unsigned index) {
  const auto &groups = elf_tdata(file)->header_scan->groups;
  const auto group = std::ranges::lower_bound(groups, index, {}, &elf_internal_group::index);
  if (group == groups.end() || group->index != index) return;

  if (group->flags & GRP_COMDAT) section->flags |= SEC_LINK_ONCE;
  for (size_t position = group->members.size(); position-- > 0;) {
    quv_section *member = quv_section_from_elf_index(file, group->members[position]);
    if (member != nullptr && elf_rare_data(member).next_in_group != nullptr) {
      elf_rare_data_to_write(section).next_in_group = member;
      return;
    }
  }
}

bool elf_finish_groups(quv *file) {
  bool ok = true;
  for (const elf_internal_group &group : elf_tdata(file)->header_scan->groups) {
    quv_section *section = quv_section_from_elf_index(file, group.index);
    if (section == nullptr) return false;
    for (unsigned member : group.members) {
      ok &= finish_member(file, section, *elf_tdata(file)->elf_sect_ptr[member]);
    }
  }
  return ok;
}

bool quv_elf_is_group_section(quv *, const quv_section *section) {
  return elf_data(section) != nullptr && elf_rare_data(section).next_in_group != nullptr;
}
