// Keeping one copy of each link-once section and section group.
//
// A group is judged as a whole, through its group section. Compilers of different ages put one
// function in a link-once section or in a group of one, so those are compared by their symbols.

#include <algorithm>
#include <ranges>
#include <tuple>

#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/elf/link/elf_link.h"
#include "quv/elf/sections.h"
#include "quv/elf/symbols.h"
#include "quv/link/already_linked.h"

/// An input's symbols, ordered by section and then by name.
struct elf_input_symbol_index {
  struct symbol {
    unsigned section;
    std::string_view name;
    uint8_t info;
    uint8_t other;
  };

  std::vector<symbol> symbols;
};

namespace {

using indexed_symbol = elf_input_symbol_index::symbol;

/// Empty when the symbols cannot be read.
std::vector<indexed_symbol> index_symbols(quv *input) {
  const elf_internal_shdr &symtab = elf_tdata(input)->symtab_hdr;
  const auto symbols =
      quv_elf_get_elf_syms(input, symtab, symtab.sh_size / elf_sizes(input).sizeof_sym);
  if (!symbols) return {};
  std::vector<indexed_symbol> index;
  for (const elf_internal_sym &sym : *symbols) {
    if (sym.st_shndx == SHN_UNDEF) continue;
    const char *name = quv_elf_string_from_elf_section(input, symtab.sh_link, sym.st_name);
    if (name == nullptr) return {};
    index.push_back({sym.st_shndx, name, sym.st_info, sym.st_other});
  }
  std::ranges::stable_sort(index, [](const indexed_symbol &a, const indexed_symbol &b) {
    return std::tie(a.section, a.name) < std::tie(b.section, b.name);
  });
  return index;
}

std::span<const indexed_symbol> symbols_defined_in(const quv_section *section) {
  elf_input_symbol_index *&index = elf_tdata(section->owner)->symbuf;
  if (index == nullptr) {
    index = quv_new<elf_input_symbol_index>(section->owner, index_symbols(section->owner));
  }
  const auto run = std::ranges::equal_range(index->symbols, elf_data(section)->this_idx, {},
                                            &indexed_symbol::section);
  return {run.begin(), run.end()};
}

bool is_group(const quv_section *section) { return section->flags & SEC_GROUP; }

std::vector<quv_section *> members_of(const quv_section *group) {
  std::vector<quv_section *> members;
  quv_section *first = elf_rare_data(group).next_in_group;
  for (quv_section *member = first; member != nullptr;) {
    members.push_back(member);
    member = elf_rare_data(member).next_in_group;
    if (member == first || members.size() >= group->owner->section_count) break;
  }
  return members;
}

/// The member of a group of one; null for any other section.
quv_section *only_member(const quv_section *section) {
  quv_section *first = is_group(section) ? elf_rare_data(section).next_in_group : nullptr;
  return first != nullptr && elf_rare_data(first).next_in_group == first ? first : nullptr;
}

std::string_view section_signature(const quv_section *section) {
  const quv_section *first = is_group(section) ? elf_rare_data(section).next_in_group : nullptr;
  const char *name = first != nullptr ? elf_rare_data(first).group_name : nullptr;
  return name != nullptr ? name : section->name;
}

/// The code and the data of one function share a key: "foo" for ".gnu.linkonce.t.foo".
std::string_view table_key(std::string_view signature) {
  std::string_view rest = signature;
  if (!consume(rest, ".gnu.linkonce.") || !contains(rest, '.')) return signature;
  return rest.substr(rest.find('.') + 1);
}

std::optional<byte_vector> read_for_comparison(quv_section *section) {
  auto contents = quv_malloc_and_get_section(section->owner, section);
  if (!contents) {
    _quv_error_handler(_("%B: warning: could not read contents of section `%A'"), section->owner,
                       section);
  }
  return contents;
}

void warn_of_duplicate(quv *input, quv_section *section, quv_section *kept) {
  const flagword mode = section->flags & SEC_LINK_DUPLICATES;
  if (mode == SEC_LINK_DUPLICATES_DISCARD) return;
  if (mode == SEC_LINK_DUPLICATES_ONE_ONLY) {
    _quv_error_handler(_("%B: ignoring duplicate section `%A'"), input, section);
  } else if (section->size != kept->size) {
    _quv_error_handler(_("%B: duplicate section `%A' has different size"), input, section);
  } else if (mode == SEC_LINK_DUPLICATES_SAME_CONTENTS && section->size != 0) {
    const auto ours = read_for_comparison(section);
    const auto theirs = ours ? read_for_comparison(kept) : std::nullopt;
    if (theirs && ours != theirs) {
      _quv_error_handler(_("%B: warning: duplicate section `%A' has different contents"), input,
                         section);
    }
  }
}

/// Discards a link-once section that repeats a group of one, or the other way round.
void discard_if_known_in_other_form(quv_section *section, std::span<quv_section *const> recorded,
                                    quv_link_info &info) {
  quv_section *ours = is_group(section) ? only_member(section) : section;
  if (ours == nullptr) return;
  for (quv_section *earlier : std::views::reverse(recorded)) {
    if (is_group(earlier) == is_group(section)) continue;
    quv_section *theirs = is_group(earlier) ? only_member(earlier) : earlier;
    if (theirs != nullptr && quv_elf_match_symbols_in_sections(theirs, ours, info)) {
      quv_discard_duplicate_section(ours, theirs);
      section->output_section = &quv_abs_section;
      return;
    }
  }
}

/// A function's read-only data is useless beside another input's copy of its code.
void discard_if_code_came_from_elsewhere(quv_section *section,
                                         std::span<quv_section *const> recorded) {
  if (is_group(section) || !std::string_view(section->name).starts_with(".gnu.linkonce.r.")) return;
  for (const quv_section *earlier : std::views::reverse(recorded)) {
    if (!is_group(earlier) && std::string_view(earlier->name).starts_with(".gnu.linkonce.t.")) {
      if (earlier->owner != section->owner) section->output_section = &quv_abs_section;
      return;
    }
  }
}

}  // namespace

void _quv_elf_section_already_linked(quv *input, quv_section *section, quv_link_info &info) {
  // Asked of every input section, of which few are link-once.
  if (!(section->flags & SEC_LINK_ONCE)) [[likely]]
    return;
  if (quv_is_abs_section(section->output_section) || elf_rare_data(section).sec_group != nullptr)
    return;
  const std::string_view signature = section_signature(section);
  std::vector<quv_section *> &recorded =
      quv_section_already_linked_table_lookup(table_key(signature));
  for (quv_section *earlier : std::views::reverse(recorded)) {
    if (is_group(earlier) != is_group(section) || section_signature(earlier) != signature) continue;
    warn_of_duplicate(input, section, earlier);
    quv_discard_duplicate_section(section, earlier);
    if (is_group(section)) {
      for (quv_section *member : members_of(section))
        quv_discard_duplicate_section(member, earlier);
    }
    return;
  }
  discard_if_known_in_other_form(section, recorded, info);
  discard_if_code_came_from_elsewhere(section, recorded);
  recorded.push_back(section);
}

bool quv_elf_match_symbols_in_sections(const quv_section *a, const quv_section *b,
                                       quv_link_info &) {
  if (!elf_has_tdata(a->owner) || !elf_has_tdata(b->owner) ||
      elf_section_type(a) != elf_section_type(b)) {
    return false;
  }
  const auto in_a = symbols_defined_in(a);
  return !in_a.empty() &&
         std::ranges::equal(in_a, symbols_defined_in(b), [](const auto &x, const auto &y) {
           return x.info == y.info && x.other == y.other && x.name == y.name;
         });
}

quv_section *_quv_elf_check_kept_section(quv_section *section, quv_link_info &info) {
  quv_section *kept = section->kept_section;
  if (kept != nullptr && is_group(kept)) {
    const std::vector<quv_section *> members = members_of(kept);
    const auto match = std::ranges::find_if(members, [&](const quv_section *member) {
      return quv_elf_match_symbols_in_sections(member, section, info);
    });
    kept = match != members.end() ? *match : nullptr;
  }
  if (kept != nullptr && quv_get_section_limit(kept) != quv_get_section_limit(section)) {
    kept = nullptr;
  }
  return section->kept_section = kept;
}

bool _quv_elf_match_sections_by_type(const quv *a_file, const quv_section *a, const quv *b_file,
                                     const quv_section *b) {
  return a == nullptr || b == nullptr || !quv_is_elf(a_file) || !quv_is_elf(b_file) ||
         elf_section_type(a) == elf_section_type(b);
}
