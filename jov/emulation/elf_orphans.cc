// Where sections go that the script does not mention: into an output section of their own name, or
// into a new one after the last of their class.
#include "jov/emulation/elf.h"

#include <algorithm>
#include <optional>

#include "jov/layout/insertion.h"
#include "jov/layout/placement.h"
#include "pallum/text.h"
#include "quv/elf/link/elf_link.h"

namespace {

using output_statement = lang_output_section_statement;

constexpr flagword loaded = SEC_HAS_CONTENTS | SEC_ALLOC | SEC_LOAD;

struct orphan_classes {
  orphan_classes();

  orphan_save text{".text", loaded | SEC_READONLY | SEC_CODE};
  orphan_save rodata{".rodata", loaded | SEC_READONLY | SEC_DATA};
  orphan_save data{".data", loaded | SEC_DATA};
  orphan_save bss{".bss", SEC_ALLOC};
  orphan_save relocations{nullptr, loaded | SEC_READONLY | SEC_DATA};
  orphan_save notes{".interp", loaded | SEC_READONLY | SEC_DATA};
  orphan_save small_data{".sdata", loaded | SEC_DATA | SEC_SMALL_DATA};
  orphan_save unallocated{".comment", SEC_HAS_CONTENTS};
};

bool has_flag(const output_statement &os, flagword flag) {
  return os.out_section != nullptr && (os.out_section->flags & flag) != 0;
}

orphan_classes::orphan_classes() {
  for (orphan_save *place : {&text, &rodata, &data, &bss, &notes, &small_data}) {
    place->os = lang_output_section_find(place->name);
    if (place->os != nullptr && place->os->flags == 0) place->os->flags = place->flags;
  }
  // What is neither loaded nor for debuggers goes between the two.
  output_statement *os = bss.os != nullptr ? bss.os : &abs_output_section();
  while (os != nullptr && !has_flag(*os, SEC_DEBUGGING) && os->name != unallocated.name)
    os = os->next_os;
  if (os != nullptr) unallocated.os = os->prev_os;
}

/// A section of another format is judged by its name.
uint32_t elf_type_of(const quv_section *section) {
  if (elf_has_tdata(section->owner) && elf_data(section) != nullptr)
    return elf_section_type(section);
  const std::string_view name = section->name;
  if (name.starts_with(".rel")) return name.starts_with(".rela") ? SHT_RELA : SHT_REL;
  return name.starts_with(".note") ? SHT_NOTE : SHT_PROGBITS;
}

bool holds_relocations(const quv_section *section) {
  return elf_type_of(section) == SHT_REL || elf_type_of(section) == SHT_RELA;
}

/// Whether an output section that has been made can take the orphan: it has nothing yet, or the
/// orphan is allocated and loaded as it is and of its type.
bool is_of_kind(const quv_section *section, const quv_section *orphan) {
  return section->owner != nullptr &&
         (section->flags == 0 ||
          (((section->flags ^ orphan->flags) & (SEC_ALLOC | SEC_LOAD)) == 0 &&
           _quv_elf_match_sections_by_type(link_info.output_quv, section, orphan->owner, orphan)));
}

/// Of the statements from `first` with its name, one whose section is of the orphan's kind, or else
/// the last that has no section yet.
output_statement *suitable_namesake(output_statement *first, const quv_section *orphan) {
  output_statement *unused = nullptr;
  for (output_statement *os = first; os != nullptr;
       os = next_matching_output_section_statement(*os)) {
    const quv_section *section = os->out_section;
    if (section == nullptr) {
      unused = os;
    } else if (is_of_kind(section, orphan)) {
      return os;
    }
  }
  return unused;
}

/// Null for debugging sections, which go to the end.
orphan_save *class_of(const quv_section *orphan, orphan_classes &hold) {
  const auto has = [orphan](flagword flags) { return (orphan->flags & flags) != 0; };
  if (!has(SEC_ALLOC)) return has(SEC_DEBUGGING) ? nullptr : &hold.unallocated;
  if (has(SEC_LOAD) && elf_type_of(orphan) == SHT_NOTE) return &hold.notes;
  if (!has(SEC_LOAD | SEC_HAS_CONTENTS)) return &hold.bss;
  if (has(SEC_SMALL_DATA)) return &hold.small_data;
  if (!has(SEC_READONLY)) return &hold.data;
  if (has(SEC_LOAD) && holds_relocations(orphan)) return &hold.relocations;
  return has(SEC_CODE) ? &hold.text : &hold.rodata;
}

/// After the last relocation section of the same form, but before those of the PLT, which the
/// loader wants last. The combined section goes before all of them.
output_statement *relocation_anchor(bool is_rela, bool is_combined) {
  output_statement *last = nullptr, *allocated = nullptr, *readonly = nullptr;
  output_statement *relocations = nullptr, *allocated_relocations = nullptr;
  for (output_statement &os : output_section_statements) {
    if (os.enabled() && os.name.starts_with(".rel")) {
      if (is_combined || os.name == ".rel.plt" || os.name == ".rela.plt") break;
      const bool same_form = os.name.starts_with(".rela") == is_rela;
      if (same_form || relocations == nullptr) relocations = &os;
      if ((same_form || allocated_relocations == nullptr) && has_flag(os, SEC_ALLOC))
        allocated_relocations = &os;
    }
    last = &os;
    if (has_flag(os, SEC_ALLOC)) allocated = &os;
    if (has_flag(os, SEC_ALLOC) && has_flag(os, SEC_READONLY)) readonly = &os;
  }
  for (output_statement *choice : {allocated_relocations, relocations, readonly, allocated}) {
    if (choice != nullptr) return choice;
  }
  return last;
}

output_statement *add_to(output_statement *os, quv_section *orphan) {
  lang_add_section(os->children, orphan, *os);
  return os;
}

/// What `suitable_namesake` asks of an orphan.
struct orphan_kind {
  flagword flags;
  const quv_target *target;
  uint32_t type;

  explicit orphan_kind(const quv_section *orphan)
      : flags(orphan->flags), target(orphan->owner->xvec),
        type(quv_is_elf(orphan->owner) ? elf_section_type(orphan) : 0) {}
  bool operator==(const orphan_kind &) const = default;
};

/// Orphans of one name mostly come one from each input and alike. The statement that took the last
/// of them stays the answer for the next that is alike while its section suits it: the statements
/// of the name before it did not suit the last one and have not changed since.
struct namesake_run {
  orphan_kind kind;
  output_statement *os;
  /// Of the sections attached by then: the answer holds only while nothing else has been attached.
  size_t attached;

  bool takes(std::string_view orphan_name, const quv_section *orphan) const {
    if (attached != attached_section_count() || orphan_name != os->name ||
        orphan_kind(orphan) != kind)
      return false;
    return os->out_section != nullptr && is_of_kind(os->out_section, orphan);
  }
};

std::optional<namesake_run> last_namesake;

}  // namespace

output_statement *elf_place_orphan(quv_section *orphan, std::string_view name,
                                   section_constraint constraint) {
  const bool is_combined = !link_info.relocatable && link_info.combreloc &&
                           (orphan->flags & SEC_ALLOC) != 0 && holds_relocations(orphan);
  if (is_combined) name = elf_type_of(orphan) == SHT_RELA ? ".rela.dyn" : ".rel.dyn";

  const bool by_name = constraint == section_constraint::none;
  if (by_name && !is_combined && last_namesake && last_namesake->takes(name, orphan)) {
    add_to(last_namesake->os, orphan);
    last_namesake->attached = attached_section_count();
    return last_namesake->os;
  }
  last_namesake.reset();
  if (output_statement *first = by_name ? lang_output_section_find(name) : nullptr) {
    if (output_statement *os = suitable_namesake(first, orphan)) {
      add_to(os, orphan);
      if (!is_combined)
        last_namesake = namesake_run{orphan_kind(orphan), os, attached_section_count()};
      return os;
    }
    constraint = section_constraint::special;
  }

  static orphan_classes hold;
  if (link_info.executable && !link_info.relocatable && name.starts_with(".gnu.warning.") &&
      hold.text.os != nullptr) {
    return add_to(hold.text.os, orphan);
  }

  orphan_save *place = class_of(orphan, hold);
  if (place != nullptr && place->os == nullptr) {
    place->os = place->name != nullptr ? lang_output_section_find(place->name)
                                       : relocation_anchor(char_at(name, 4) == 'a', is_combined);
    if (place->os == nullptr)
      place->os = lang_output_section_find_by_flags(orphan, _quv_elf_match_sections_by_type);
    if (place->os == nullptr) place->os = &abs_output_section();
  }
  return &lang_insert_orphan(orphan, name, constraint, place);
}

size_t elf_place_like_orphans(std::span<quv_section *const> orphans) {
  // Alike, each would go where the last went while that suits it; attaching one of them changes
  // nothing of the output section that the next is judged by.
  if (orphans.empty() || !last_namesake || last_namesake->attached != attached_section_count() ||
      !last_namesake->takes(orphans.front()->name, orphans.front()))
    return 0;
  const orphan_kind kind = last_namesake->kind;
  const auto unlike = std::ranges::find_if(
      orphans, [&kind](const quv_section *orphan) { return orphan_kind(orphan) != kind; });
  const auto count = static_cast<size_t>(unlike - orphans.begin());
  output_statement *os = last_namesake->os;
  lang_add_sections(os->children, orphans.first(count), *os);
  last_namesake->attached = attached_section_count();
  return count;
}
