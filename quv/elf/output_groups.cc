// The contents of an output's section groups.
//
// The ring of a group that the assembler made holds the output's own sections; in a relocatable
// link it holds the input sections.

#include "pallum/byte_writer.h"
#include "quv/elf/output_steps.h"

namespace {

/// The output's sections for the members that have not been dropped, in ring order.
std::vector<const quv_section *> surviving_members(const quv *file, const quv_section *group) {
  std::vector<const quv_section *> members;
  const quv_section *first = elf_rare_data(group).next_in_group;
  for (const quv_section *member = first; member != nullptr;) {
    const quv_section *own = member->owner == file ? member : member->output_section;
    if (own && own->owner == file && !quv_section_removed_from_list(file, own)) {
      members.push_back(own);
    }
    member = elf_rare_data(member).next_in_group;
    if (member == first) break;
  }
  return members;
}

/// A group without a signature symbol of its own is known by its section symbol.
unsigned own_signature_index(const quv *file, const quv_section *group) {
  const quv_symbol *signature = elf_output_data(group).group_signature;
  if (signature != nullptr && signature->udata.i != 0) return signature->udata.i;
  const auto &section_syms = elf_tdata(file)->output().section_syms;
  const size_t index = group->index;
  if (index < section_syms.size() && section_syms[index]) return section_syms[index]->udata.i;
  quv_assertion_failed();
  return STN_UNDEF;
}

}  // namespace

bool elf_group_has_members(const quv *file, const quv_section *group) {
  return !surviving_members(file, group).empty();
}

bool quv_elf_set_group_contents(quv *file, quv_section *section) {
  if ((section->flags & (SEC_GROUP | SEC_LINKER_CREATED)) != SEC_GROUP) return true;
  elf_internal_shdr &header = elf_data(section)->this_hdr;
  if (header.sh_info == STN_UNDEF) header.sh_info = own_signature_index(file, section);

  const std::vector<const quv_section *> members = surviving_members(file, section);
  const size_t size = (members.size() + 1) * GRP_ENTRY_SIZE;
  if (size > section->size) return quv_fail(quv_error_bad_value);
  if (section->contents == nullptr) {
    section->contents = quv_new_array<quv_byte>(file, section->size).data();
  }
  header.contents = section->contents;
  header.sh_size = size;

  byte_writer out(mutable_byte_span(header.contents, size), quv_byte_order(file));
  out.u32((section->flags & SEC_LINK_ONCE) ? GRP_COMDAT : 0);
  for (auto member = members.rbegin(); member != members.rend(); ++member) {
    out.u32(elf_data(*member)->this_idx);
  }
  return true;
}
