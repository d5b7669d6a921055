#include "jov/layout/placement.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "jov/emulation/emulation.h"
#include "jov/inputs/input_files.h"
#include "jov/layout/sizing.h"
#include "jov/messages.h"
#include "jov/script/commands.h"
#include "jov/script/evaluate.h"
#include "jov/script/memory_regions.h"

namespace {

using output_statement = lang_output_section_statement;

constexpr std::string_view common_section_name = "COMMON";

/// Where common symbols go that no pattern has claimed.
output_statement *default_common_section = nullptr;
bool stripped_excluded_sections = false;

void exp_init_os(const exp_tree *tree);

/// Makes the statement's output section if it has none. `model` is its first input section, if any.
void init_os(output_statement &os, flagword flags = SEC_NO_FLAGS, quv_section *model = nullptr) {
  if (os.out_section != nullptr) return;
  if (os.name == discard_section_name)
    fatal_error(_("%P%F: Illegal use of `%s' section\n"), os.name);
  quv *output = link_info.output_quv;
  quv_section *section = os.constraint != section_constraint::special
                             ? quv_get_section_by_name(output, os.name)
                             : nullptr;
  if (section == nullptr)
    section = quv_make_section_anyway_with_flags(output, os.name.c_str(), flags);
  if (section == nullptr) {
    fatal_error(_("%P%F: output format %s cannot represent section called %s\n"),
                quv_get_target(output), os.name);
  }
  os.out_section = section->output_section = section;
  section->output_offset = 0;
  exp_init_os(os.addr_tree);
  exp_init_os(os.load_base);
  if (os.section_alignment != -1) section->alignment_power = os.section_alignment;
  if (model != nullptr) {
    output->xvec->_quv_init_private_section_data(model->owner, model, output, section, &link_info);
  }
}

/// A section whose address or size is asked for must exist, even with nothing in it.
void exp_init_os(const exp_tree *tree) {
  exp_for_each_node(tree, [](const exp_tree &node) {
    if (node.op == exp_op::addr || node.op == exp_op::load_addr || node.op == exp_op::size_of) {
      if (output_statement *os = lang_output_section_find(node.text)) init_os(*os);
    }
    return true;
  });
}

/// What an output section makes of the sections put into it, worked out once for the many sections
/// that one pattern selects.
struct destination {
  explicit destination(output_statement &statement)
      : os(statement), discards_all(statement.name == discard_section_name) {
    if (quv_link_strips_debugging(link_info)) discarding |= SEC_DEBUGGING;
    if (os.sectype == section_type::noload) {
      kept &= ~SEC_LOAD;
      added |= SEC_NEVER_LOAD;
    }
    if (os.sectype == section_type::noalloc) kept &= ~SEC_ALLOC;
    if (!link_info.relocatable) kept &= ~(SEC_LINK_ONCE | SEC_LINK_DUPLICATES);
  }

  bool discards(const quv_section *section) const {
    return discards_all || (section->flags & discarding) != 0;
  }

  /// What an input section contributes to the flags of the output section.
  flagword flags_to_merge(const quv_section *section) const {
    return (section->flags & kept) | added;
  }

  output_statement &os;
  bool discards_all;
  /// Whether the output section keeps a list of its inputs for the final link.
  bool lists_inputs = !link_info.relocatable && !stripped_excluded_sections;
  flagword discarding = SEC_EXCLUDE;
  flagword kept = ~SEC_NEVER_LOAD, added = SEC_NO_FLAGS;
};

/// What the inputs of an output section decide of it, held apart while many are attached.
struct output_attributes {
  explicit output_attributes(const quv_section *output)
      : flags(output->flags), entsize(output->entsize), alignment_power(output->alignment_power),
        has_input(output->linker_has_input), last_input(output->map_tail.s) {}

  void store(quv_section *output) const {
    output->flags = flags;
    output->entsize = entsize;
    output->alignment_power = alignment_power;
    output->linker_has_input = has_input;
    output->map_tail.s = last_input;
  }

  /// An output section is read-only, or mergeable, only while all its inputs are.
  void merge(const quv_section *input, flagword input_flags) {
    constexpr flagword merging = SEC_MERGE | SEC_STRINGS;
    if (std::exchange(has_input, true)) {
      input_flags &= ~SEC_READONLY;
      if ((flags & merging) != (input_flags & merging) ||
          ((input_flags & SEC_MERGE) != 0 && entsize != input->entsize)) {
        flags &= ~merging;
        input_flags &= ~merging;
      }
    }
    flags |= input_flags;
    if ((input_flags & SEC_MERGE) != 0) entsize = input->entsize;
    if ((input->flags & SEC_READONLY) == 0) flags &= ~SEC_READONLY;
    alignment_power = std::max(alignment_power, input->alignment_power);
  }

  void append_to_input_list(quv_section *output, quv_section *input) {
    quv_section *last = std::exchange(last_input, input);
    input->map_head.s = nullptr;
    input->map_tail.s = last;
    (last != nullptr ? last : output)->map_head.s = input;
  }

  flagword flags;
  unsigned entsize;
  unsigned alignment_power;
  bool has_input;
  quv_section *last_input;
};

size_t sections_attached = 0;

quv_section *section_of(const wild_match &match) { return match.section; }
quv_section *section_of(quv_section *section) { return section; }

/// Of placing the sections in turn, all but making their statements; calls `attached` for each
/// that needs one. What they change in the output section is held until the last is attached.

template <typename Selected, typename Attached>
void attach_sections(const Selected &selected, const destination &to, Attached attached) {
  output_statement &os = to.os;
  std::optional<output_attributes> output;
  for (const auto &match : selected) {
    quv_section *section = section_of(match);
    if (section->output_section != nullptr) continue;
    ++sections_attached;
    if (to.discards(section)) {
      section->output_section = &quv_abs_section;
      continue;
    }
    const flagword flags = to.flags_to_merge(section);
    if (!output) {
      init_os(os, flags, section);
      output.emplace(os.out_section);
    }
    section->output_section = os.out_section;
    if (to.lists_inputs) output->append_to_input_list(os.out_section, section);
    output->merge(section, flags);
    attached(match);
  }
  if (output) output->store(os.out_section);
}

/// All of placing a section but making its statement; false if it needs none.
bool attach_section(quv_section *section, const destination &to) {
  const wild_match match{section, nullptr, sort_type::none};
  bool attached = false;
  attach_sections(std::span(&match, 1), to, [&](const wild_match &) { attached = true; });
  return attached;
}

/// Kept apart from the other statements, which outlive them.
objalloc &input_section_pool() {
  static objalloc &pool = *std::make_unique<objalloc>().release();
  return pool;
}

lang_input_section &new_input_section(objalloc &pool = input_section_pool()) {
  return *pool.make<lang_input_section>();
}

/// `file` is the statement of the section's file, where the caller knows it.
void bind_statement(lang_input_section &statement, lang_statement_list &list, quv_section *section,
                    const lang_input_statement *file = nullptr) {
  if (file == nullptr) file = statement_of(section->owner);
  statement.of_symbols_file = file != nullptr && file->just_syms_flag;
  statement.section = section;
  statement.list = &list;
  section->userdata = &statement;
}

void append_statement(lang_statement_list &list, quv_section *section,
                      const lang_input_statement *file = nullptr,
                      objalloc &pool = input_section_pool()) {
  lang_input_section &statement = new_input_section(pool);
  list.append(statement);
  bind_statement(statement, list, section, file);
}

class section_mapper {
public:
  explicit section_mapper(wild_section_index &index) : index_(index) {}

  void map(const lang_statement_list &list, output_statement &os) {
    for (lang_statement &statement : list) map_statement(statement, os);
  }

private:
  void map_statement(lang_statement &statement, output_statement &os) {
    using enum lang_statement_kind;
    switch (statement.kind) {
    case wild: return place(statement.as<lang_wild_statement>(), os);
    case output_section: return map_output_section(statement.as<output_statement>());
    case group:
    case constructors: return map(*children_of(statement), os);
    case section_address: return apply_address(statement.as<lang_address_statement>());
    case data: return make_room_for_data(statement.as<lang_data_statement>(), os);
    case assignment: init_os(os); return exp_init_os(statement.as<lang_assignment_statement>().exp);
    case fill:
    case object_symbols:
    case reloc:
    case padding:
    case input_file: return init_os(os);
    case input_section:
    case target:
    case output:
    case insert: return;
    }
  }

  void map_output_section(output_statement &os) {
    if (os.constraint == section_constraint::special) return;
    if (os.constraint != section_constraint::none) {
      os.constraint_failed =
          all_input_readonly(os) != (os.constraint == section_constraint::only_if_ro);
    }
    if (os.enabled()) map(os.children, os);
  }

  bool all_input_readonly(const output_statement &os) const {
    bool readonly = true;
    lang_for_each_wild(os.children, [&](const lang_wild_statement &wild) {
      for (const wild_match &match : select(wild)) {
        if (match.section->output_section == nullptr && (match.section->flags & SEC_READONLY) == 0)
          readonly = false;
      }
    });
    return readonly;
  }

  static bool leaves_out_unique_sections() {
    return link_info.relocatable || !script_commands.unique_sections.empty();
  }

  std::vector<wild_match> select(const lang_wild_statement &wild) const {
    std::vector<wild_match> matches = index_.select(wild);
    if (leaves_out_unique_sections()) {
      std::erase_if(matches,
                    [](const wild_match &match) { return unique_section_p(match.section); });
    }
    return matches;
  }

  void place(lang_wild_statement &wild, output_statement &os) {
    std::vector<wild_match> selected = select(wild);
    if (asks_no_sorting(wild)) {
      // The sections keep the order in which they were selected, so each is listed as it is taken.
      attach_sections(selected, destination(os), [&](const wild_match &match) {
        append_statement(wild.children, match.section, match.file, pool_);
      });
    } else {
      place_sorted(wild, os, selected);
    }
    // Each section selected is now attached, discarded or was placed before, unless the selection
    // left some out.
    if (!leaves_out_unique_sections()) index_.note_last_selection_placed();

    if (default_common_section == nullptr &&
        std::ranges::count(wild.section_list, common_section_name, &wildcard_spec::name) > 0) {
      default_common_section = &os;
    }
  }

  static bool asks_no_sorting(const lang_wild_statement &wild) {
    return !wild.filenames_sorted && std::ranges::all_of(wild.section_list, [](const auto &spec) {
      return spec.sorted == sort_type::none;
    });
  }

  void place_sorted(lang_wild_statement &wild, output_statement &os,
                    std::vector<wild_match> &selected) {
    std::vector<wild_match> taken;
    taken.reserve(selected.size());
    const bool sort_first = sorts_before_placing(wild);
    if (sort_first) sort_wild_matches(wild, selected);
    attach_sections(selected, destination(os),
                    [&](const wild_match &match) { taken.push_back(match); });
    if (!sort_first) sort_wild_matches(wild, taken);
    for (const wild_match &match : taken)
      append_statement(wild.children, match.section, match.file, pool_);
  }

  static void apply_address(const lang_address_statement &statement) {
    if (statement.segment != nullptr && statement.segment->used) return;
    output_statement &os = lang_output_section_statement_lookup(statement.section_name);
    os.addr_tree = statement.address;
    init_os(os);
  }

  static void make_room_for_data(const lang_data_statement &data, output_statement &os) {
    exp_init_os(data.exp);
    const flagword flags =
        SEC_HAS_CONTENTS | ((os.flags & SEC_NEVER_LOAD) == 0 ? SEC_ALLOC | SEC_LOAD : 0);
    init_os(os, flags);
    os.out_section->flags |= flags;
  }

  wild_section_index &index_;
  objalloc &pool_ = input_section_pool();
};

void place_common(quv_section *section) {
  if (link_info.relocatable && !command_line.force_common_definition) return;
  if (default_common_section == nullptr)
    default_common_section = &lang_output_section_statement_lookup(".bss");
  lang_add_section(default_common_section->children, section, *default_common_section);
}

void place_orphan(const lang_input_statement &file, quv_section *section) {
  if (file.just_syms_flag) return file.handle->xvec->_quv_link_just_syms(section, link_info);
  if ((section->flags & SEC_EXCLUDE) != 0) {
    section->output_section = &quv_abs_section;
    return;
  }
  const std::string_view name = section->name;
  if (name == common_section_name) return place_common(section);

  const bool unique = config.unique_orphans || unique_section_p(section);
  const section_constraint constraint =
      unique ? section_constraint::special : section_constraint::none;
  if (jov_emulation->place_orphan(section, name, constraint) != nullptr) return;
  output_statement &os = lang_output_section_statement_lookup(name, constraint);
  lang_add_section(os.children, section, os);
}

/// Whether the orphans after this one that are like it may be handed to the emulation together:
/// it went to the emulation by its name, as each of them would. The index finds orphans only where
/// no file is linked for its symbols alone.
bool leads_like_orphans(const quv_section *section) {
  return (section->flags & SEC_EXCLUDE) == 0 &&
         std::string_view(section->name) != common_section_name && !link_info.relocatable &&
         !config.unique_orphans && !unique_section_p(section);
}

/// Whether `section` would be placed as `leader` was: an orphan of the same name and flags, and of
/// the same format.
bool is_like_orphan(const quv_section *section, const quv_section *leader) {
  return section->output_section == nullptr && section->flags == leader->flags &&
         section->owner->xvec == leader->owner->xvec &&
         std::strcmp(section->name, leader->name) == 0;
}

/// The dynamic sections are sized later, so being empty now says nothing about them.
bool has_linker_created_input(const quv_section *output) {
  for (const quv_section *input = output->map_head.s; input != nullptr; input = input->map_head.s) {
    if ((input->flags & (SEC_LINKER_CREATED | SEC_EXCLUDE)) == SEC_LINKER_CREATED) return true;
  }
  return false;
}

}  // namespace

void map_input_to_output_sections(wild_section_index &index) {
  // Most sections get a statement here. Made in one block, they are freed in one piece, which the
  // heap need not take apart again.
  input_section_pool().reserve(index.section_count() * sizeof(lang_input_section));
  section_mapper(index).map(statement_list, abs_output_section());
}

void lang_add_section(lang_statement_list &list, quv_section *section, output_statement &os) {
  if (attach_section(section, destination(os))) append_statement(list, section);
}

void lang_add_sections(lang_statement_list &list, std::span<quv_section *const> sections,
                       output_statement &os) {
  attach_sections(sections, destination(os),
                  [&](quv_section *section) { append_statement(list, section); });
}

void lang_add_section_before(quv_section *placed, quv_section *section, output_statement &os) {
  if (!attach_section(section, destination(os))) return;
  // A list has no links backwards: the new section takes over the statement of the other.
  auto &statement = *static_cast<lang_input_section *>(placed->userdata);
  lang_input_section &following = new_input_section();
  statement.list->insert(&statement.next, following);
  bind_statement(following, *statement.list, placed);
  bind_statement(statement, *statement.list, section);
}

size_t attached_section_count() { return sections_attached; }

void release_input_section_statements() { input_section_pool().clear(); }

void lang_place_orphans(const wild_section_index &index) {
  // What an emulation learnt of the output sections in an earlier round no longer holds.
  ++sections_attached;
  // Most names are taken whole by some pattern, so only the sections of the others are looked at.
  if (const std::optional<std::vector<quv_section *>> unplaced = index.unplaced_sections()) {
    const std::span<quv_section *const> sections = *unplaced;
    for (size_t i = 0; i < sections.size(); ++i) {
      quv_section *section = sections[i];
      if (section->output_section != nullptr) continue;
      place_orphan(*statement_of(section->owner), section);
      if (!leads_like_orphans(section)) continue;
      size_t end = i + 1;
      while (end < sections.size() && is_like_orphan(sections[end], section)) ++end;
      if (end > i + 1) i += jov_emulation->place_like_orphans(sections.subspan(i + 1, end - i - 1));
    }
    return;
  }
  for (const lang_input_statement *file : file_chain) {
    for (quv_section *section : quv_sections(file->handle)) {
      if (section->output_section == nullptr) place_orphan(*file, section);
    }
  }
}

void strip_excluded_output_sections() {
  if (expld.phase != link_phase::mark) lang_size_sections_tentatively();
  quv *output = link_info.output_quv;
  for (output_statement &os : output_section_statements) {
    quv_section *section = os.out_section;
    if (!os.enabled() || section == nullptr) continue;
    const bool excluded = section->rawsize == 0 && (section->flags & SEC_KEEP) == 0 &&
                          !quv_section_removed_from_list(output, section) &&
                          !has_linker_created_input(section);
    section->map_head.s = section->map_tail.s = nullptr;
    if (!excluded) continue;

    // Symbols assigned inside still need the address that it would have had.
    os.ignored = !os.section_relative_symbol && os.update_dot_tree == nullptr;
    section->flags |= SEC_EXCLUDE;
    quv_section_list_remove(output, section);
    --output->section_count;
  }
  stripped_excluded_sections = true;
}
