#include "jov/layout/sizing.h"

#include <algorithm>
#include <span>
#include <vector>

#include "jov/inputs/input_files.h"
#include "jov/layout/placement.h"
#include "jov/messages.h"
#include "jov/script/evaluate.h"
#include "jov/script/memory_regions.h"
#include "quv/link/general_way.h"

namespace {

using output_statement = lang_output_section_statement;

quv_vma align_power(quv_vma address, int power) {
  return power > 0 ? align_up(address, low_bits_mask(power) + 1) : address;
}

/// Each thread gets its own zeros, so the section has a size but no room in the image.
bool is_thread_local_bss(const quv_section *section) {
  return (section->flags & (SEC_THREAD_LOCAL | SEC_HAS_CONTENTS)) == SEC_THREAD_LOCAL;
}

quv_vma end_of(const quv_section *section) {
  return section->vma +
         (is_thread_local_bss(section) && !link_info.relocatable ? 0 : section->size);
}

/// What sizing one pattern's sections did to the walk: from the state it met to the state it left.
/// Given the same sections and the same state, sizing them again leaves the same.
struct sized_run {
  const lang_statement_list *list;
  quv_vma start, dot_before, size_before;
  unsigned power_before;
  /// Whether its sections keep their sizes until the next pass.
  bool kept = false;
  quv_vma dot_after = 0, size_after = 0;
  unsigned power_after = 0;
};

/// The runs of one pass, in the order of the walk, for the pass that follows it. Between the trial
/// and the first allocating pass only the sizes of linker-made sections change, and no section is
/// placed: a run with one of those is not taken over, and none is once a section has been placed
/// since. Between the allocating passes that move the data segment nothing changes at all.
struct sized_runs {
  std::vector<sized_run> runs;
  size_t attached = 0;
  bool filled = false;

  void clear() {
    runs.clear();
    filled = false;
  }
};

sized_runs trial;

class sizing_pass {
public:
  /// `earlier`: the runs of the pass before, to be taken over where the walk meets them as that
  /// pass did; `record`: where this pass's runs go.
  sizing_pass(bool *relax_again, bool check_regions, const sized_runs *earlier = nullptr,
              sized_runs *record = nullptr)
      : relax_again_(relax_again), check_regions_(check_regions), record_(record) {
    if (earlier != nullptr) {
      replaying_ = true;
      replayed_ = earlier->runs;
    }
  }

  void run() {
    ++expld.statement_iteration;
    size_list(statement_list, abs_output_section(), nullptr);
  }

private:
  /// Where the walk is in one list.
  struct cursor {
    lang_statement_list &list;
    output_statement &os;
    const fill_type *fill;
    lang_statement *previous = nullptr;

    statement_position position() const {
      return previous != nullptr ? &previous->next : list.head();
    }
  };

  void size_list(lang_statement_list &list, output_statement &os, const fill_type *fill) {
    // Without relaxation or SUBALIGN, input sections that need no padding are only stepped over.
    const bool plain_sections = relax_again_ == nullptr && os.subsection_alignment == -1;
    for (cursor at{list, os, fill}; lang_statement *statement = *at.position();) {
      auto *input = statement->get_if<lang_input_section>();
      if (input != nullptr && plain_sections) {
        if (lang_statement *last = size_aligned_run(*statement, at)) {
          at.previous = last;
          continue;
        }
      }
      if (input != nullptr) size_input_section(*input, at);
      at.previous = statement;
      if (input == nullptr) size_statement(*statement, at);
    }
  }

  /// Sizes the input sections from `first` on up to the first that needs padding before it, or
  /// that is no input section; gives the last that it sized, or null when it sized none. Dot and
  /// the output section's size and alignment are those the sections one by one would leave.
  lang_statement *size_aligned_run(lang_statement &first, const cursor &at) {
    quv_section *output = at.os.out_section;
    const quv_vma start = output->vma;
    unsigned power = output->alignment_power;
    quv_vma dot = dot_;
    lang_statement *last = nullptr;
    bool placed_any = false;
    for (lang_statement *statement = &first; statement != nullptr; statement = statement->next) {
      const auto *input = statement->get_if<lang_input_section>();
      if (input == nullptr) break;
      quv_section *section = input->section;
      if ((section->flags & (SEC_EXCLUDE | SEC_LINKER_CREATED)) != 0 || input->of_symbols_file) {
        if ((section->flags & SEC_LINKER_CREATED) != 0) plain_run_ = false;
        if ((section->flags & SEC_EXCLUDE) == 0 && !input->of_symbols_file) break;
        section->output_offset = section->vma - start;
      } else {
        if (align_power(dot, section->alignment_power) != dot) break;
        power = std::max(power, section->alignment_power);
        section->output_offset = dot - start;
        dot += section->size;
        placed_any = true;
      }
      last = statement;
    }
    if (placed_any) {
      output->alignment_power = power;
      dot_ = dot;
      output->size = dot - start;
    }
    return last;
  }

  void size_statement(lang_statement &statement, cursor &at) {
    using enum lang_statement_kind;
    if (statement.kind != padding) plain_run_ = false;
    switch (statement.kind) {
    case output_section: return size_output_section(statement.as<output_statement>());
    case wild: return size_wild(*children_of(statement), at);
    case group:
    case constructors: return size_list(*children_of(statement), at.os, at.fill);
    case assignment: return size_assignment(statement.as<lang_assignment_statement>(), at);
    case data: return size_data(statement.as<lang_data_statement>(), at.os);
    case reloc: {
      auto &relocation = statement.as<lang_reloc_statement>();
      return occupy(relocation, quv_get_reloc_size(relocation.howto), at.os);
    }
    case padding: {
      auto &pad = statement.as<lang_padding_statement>();
      return occupy(pad, pad.size = 0, at.os);
    }
    case fill: at.fill = statement.as<lang_fill_statement>().fill; return;
    case object_symbols: link_info.object_symbols_section = at.os.out_section; return;
    case input_section:
    case input_file:
    case section_address:
    case target:
    case output:
    case insert: return;
    }
  }

  /// A pattern's sections, sized as the pass before sized them where the walk meets them as it did.
  void size_wild(lang_statement_list &list, const cursor &at) {
    quv_section *output = at.os.out_section;
    if (const sized_run *taken = replaying_ ? replay(list, output) : nullptr) {
      if (record_ != nullptr) record_->runs.push_back(*taken);
      return;
    }
    if (record_ == nullptr) return size_list(list, at.os, at.fill);

    sized_run run{&list, output->vma, dot_, output->size, output->alignment_power};
    plain_run_ = true;
    size_list(list, at.os, at.fill);
    run.kept = plain_run_;
    run.dot_after = dot_;
    run.size_after = output->size;
    run.power_after = output->alignment_power;
    record_->runs.push_back(run);
  }

  /// The earlier run taken over, or null when the pattern is to be sized.
  const sized_run *replay(const lang_statement_list &list, quv_section *output) {
    // The walk meets the patterns in the earlier pass's order, or the rest is not taken over.
    if (replayed_.empty() || replayed_.front().list != &list) {
      replaying_ = false;
      return nullptr;
    }
    const sized_run &run = replayed_.front();
    replayed_ = replayed_.subspan(1);
    // Alignments only grow from one pass to the next, and the run's own is within power_after.
    if (!run.kept || run.start != output->vma || run.dot_before != dot_ ||
        run.size_before != output->size || run.power_before > output->alignment_power)
      return nullptr;
    dot_ = run.dot_after;
    output->size = run.size_after;
    output->alignment_power = std::max(output->alignment_power, run.power_after);
    return &run;
  }

  void advance(quv_size_type size, const output_statement &os) {
    dot_ += size;
    os.out_section->size = dot_ - os.out_section->vma;
  }

  void occupy(output_place &place, quv_size_type size, const output_statement &os) {
    place = {os.out_section, dot_ - os.out_section->vma};
    advance(size, os);
  }

  void size_data(lang_data_statement &data, const output_statement &os) {
    // Its value comes later; this makes the symbols that it uses wanted, for PROVIDE.
    exp_fold_tree(data.exp, &quv_abs_section, dot_);
    occupy(data, data.size(), os);
  }

  /// Pads at the cursor and steps over the padding, which may be left from an earlier pass.
  void insert_pad(cursor &at, quv_size_type size) {
    auto *pad = at.previous != nullptr ? at.previous->get_if<lang_padding_statement>() : nullptr;
    if (pad == nullptr || pad->size != 0) {
      pad =
          *at.position() != nullptr ? (*at.position())->get_if<lang_padding_statement>() : nullptr;
    }
    if (pad == nullptr) {
      static const fill_type zero_fill{0};
      pad = stat_alloc<lang_padding_statement>();
      pad->fill = at.fill != nullptr ? at.fill : &zero_fill;
      at.list.insert(at.position(), *pad);
    }
    occupy(*pad, pad->size = size, at.os);
    at.previous = pad;
  }

  void relax(quv_section *section) {
    bool again = false;
    if (!section->owner->xvec->_quv_relax_section(section->owner, section, link_info, again)) {
      fatal_error(_("%P%F: can't relax section: %E\n"));
    }
    if (again) *relax_again_ = true;
  }

  void size_input_section(const lang_input_section &input, cursor &at) {
    quv_section *section = input.section;
    if (relax_again_ != nullptr) relax(section);
    quv_section *output = at.os.out_section;
    if ((section->flags & SEC_LINKER_CREATED) != 0) plain_run_ = false;
    if ((section->flags & SEC_EXCLUDE) != 0 || input.of_symbols_file) {
      section->output_offset = section->vma - output->vma;
      return;
    }
    if (at.os.subsection_alignment != -1) section->alignment_power = at.os.subsection_alignment;
    const unsigned power = section->alignment_power;
    if (output->alignment_power < power) output->alignment_power = power;
    // Held apart from the members while the section's fields are written, which might be them.
    quv_vma dot = dot_;
    if (const quv_vma gap = align_power(dot, power) - dot) {
      insert_pad(at, gap);
      dot = dot_;
    }
    const quv_vma start = output->vma;
    section->output_offset = dot - start;
    dot += section->size;
    dot_ = dot;
    output->size = dot - start;
  }

  static void note_relro_bound(lang_statement &statement) {
    data_segment_state &segment = expld.dataseg;
    if (segment.marker == relro_marker::start && !segment.relro_start_stat)
      segment.relro_start_stat = &statement;
    if (segment.marker == relro_marker::end && !segment.relro_end_stat)
      segment.relro_end_stat = &statement;
  }

  void size_assignment(lang_assignment_statement &assignment, cursor &at) {
    output_statement &os = at.os;
    const exp_tree &tree = *assignment.exp;
    quv_vma new_dot = dot_;
    expld.dataseg.marker = relro_marker::none;
    exp_fold_tree(assignment.exp, os.out_section, new_dot);
    note_relro_bound(assignment);
    const bool takes_effect =
        tree.node_class == exp_class::assignment || tree.node_class == exp_class::provided;
    if (takes_effect && !tree.assigns_dot()) os.section_relative_symbol = true;

    if (&os == &abs_output_section()) {
      default_memory_region().current = dot_ = new_dot;
    } else if (!os.ignored && new_dot != dot_) {
      insert_pad(at, new_dot - dot_);
      if ((os.flags & SEC_NEVER_LOAD) == 0) os.out_section->flags |= SEC_ALLOC;
    }
  }

  void size_output_section(output_statement &os) {
    if (os.addr_tree != nullptr) move_to_address(os);
    quv_section *section = os.out_section;
    if (section == nullptr || !os.enabled()) return;
    if (quv_is_abs_section(section)) {
      os.processed_vma = os.processed_lma = true;
      return;
    }

    const quv_vma outer_dot = dot_;
    dot_ = section->vma = section->lma = choose_start(os);
    section->user_set_vma = true;
    section->output_offset = 0;
    size_list(os.children, os, os.fill);
    os.processed_vma = true;

    dot_ = os.ignored ? outer_dot : section->vma;
    section->lma = choose_load_address(os);
    os.processed_lma = true;
    if (os.ignored) return;

    note_load_distance(os);
    dot_ = end_of(section);
    exp_fold_tree(os.update_dot_tree, &quv_abs_section, dot_);
    consume_regions(os);
  }

  void move_to_address(output_statement &os) {
    os.processed_vma = false;
    if (const exp_value address = exp_fold_tree(os.addr_tree, &quv_abs_section, dot_);
        address.valid()) {
      dot_ = address.absolute();
    } else if (expld.phase != link_phase::mark) {
      fatal_error(_("%F%S: non constant or forward reference address expression for section %s\n"),
                  os.name);
    }
  }

  void choose_region(output_statement &os) const {
    lang_memory_region *const fallback = &default_memory_region();
    if (os.region == nullptr ||
        (os.region == fallback && (os.out_section->flags & (SEC_ALLOC | SEC_LOAD)) != 0)) {
      os.region = &lang_memory_default(os.out_section);
    }
    if (os.region != fallback || lang_memory_regions.size() == 1 || os.ignored || !check_regions_ ||
        link_info.relocatable || !is_loadable(os.out_section)) {
      return;
    }
    einfo(*command_line.check_section_addresses
              ? _("%P%F: error: no memory region specified for loadable section `%s'\n")
              : _("%P: warning: no memory region specified for loadable section `%s'\n"),
          os.name);
  }

  quv_vma choose_start(output_statement &os) const {
    const bool has_address = os.addr_tree != nullptr;
    if (!has_address) choose_region(os);
    const quv_vma wanted = has_address ? dot_ : os.region->current;
    const quv_vma start =
        align_power(wanted, has_address ? os.section_alignment : os.out_section->alignment_power);
    if (start != wanted && (config.warn_section_align || has_address) &&
        expld.phase != link_phase::mark) {
      einfo(_("%P: warning: changing start of section %s by %lu bytes\n"), os.name, start - wanted);
    }
    return start;
  }

  static lang_memory_region &region_of(const output_statement &os) {
    return os.region != nullptr ? *os.region : default_memory_region();
  }

  /// Unless the script says otherwise, it is as far from the run-time address as the last one was.
  quv_vma choose_load_address(const output_statement &os) const {
    const quv_section *section = os.out_section;
    if (os.load_base != nullptr) return exp_get_abs_int(os.load_base, 0, "load base");
    if (os.lma_region != nullptr) return align_power(os.lma_region->current, os.section_alignment);
    const output_statement *last_os = region_of(os).last_os;
    if (last_os == nullptr || (section->flags & SEC_ALLOC) == 0) return section->vma;

    const quv_section *last = last_os->out_section;
    if (dot_ < last->vma && section->size != 0 && dot_ + section->size <= last->vma) {
      if (last->vma != last->lma && expld.phase != link_phase::mark) {
        einfo(_("%P: warning: dot moved backwards before `%s'\n"), os.name);
      }
      return section->vma;
    }
    const quv_vma distance =
        os.sectype == section_type::overlay ? last->size : section->vma - last->vma;
    return align_power(last->lma + distance, os.section_alignment);
  }

  static void note_load_distance(const output_statement &os) {
    const quv_section *section = os.out_section;
    if ((section->flags & SEC_ALLOC) == 0 || is_thread_local_bss(section) ||
        os.lma_region != nullptr || link_info.relocatable) {
      return;
    }
    const output_statement *&last_os = region_of(os).last_os;
    const bool counts_if_empty = last_os != nullptr ? section->vma >= last_os->out_section->vma
                                                    : section->vma != section->lma;
    if (section->size != 0 || counts_if_empty) last_os = &os;
  }

  void consume_regions(const output_statement &os) const {
    const quv_section *section = os.out_section;
    if (os.region == nullptr ||
        (section->flags & (SEC_ALLOC | SEC_LOAD | SEC_NEVER_LOAD)) == SEC_NEVER_LOAD)
      return;
    os.region->current = dot_;
    if (check_regions_) os_region_check(os, *os.region, os.addr_tree != nullptr, section->vma);
    if (os.lma_region == nullptr || os.lma_region == os.region || (section->flags & SEC_LOAD) == 0)
      return;
    os.lma_region->current = section->lma + section->size;
    if (check_regions_) os_region_check(os, *os.lma_region, false, section->lma);
  }

  bool *relax_again_;
  bool check_regions_;
  sized_runs *record_;
  bool replaying_ = false;
  /// Of the earlier pass's runs, those the walk has not yet passed.
  std::span<const sized_run> replayed_;
  /// Whether the pattern being sized holds only sections that keep their sizes until the next pass.
  bool plain_run_ = false;
  quv_vma dot_ = 0;
};

quv_vma largest_alignment_between(quv_vma start, quv_vma end) {
  unsigned power = 0;
  for (const quv_section *section : quv_sections(link_info.output_quv)) {
    if (section->vma >= start && section->vma < end)
      power = std::max(power, section->alignment_power);
  }
  return low_bits_mask(power) + 1;
}

/// Moves the data segment up so that its read-only-after-relocation part ends with a page.
void end_relro_on_page_boundary(function_ref<void()> size_again) {
  data_segment_state &segment = expld.dataseg;
  segment.phase = data_segment_phase::relro_adjust;
  segment.min_base = align_n(segment.min_base, segment.maxpagesize);
  const quv_vma old_base = segment.base;
  quv_vma expected_end = align_n(segment.relro_end, segment.pagesize);
  segment.base += expected_end - segment.relro_end;
  if (segment.min_base + segment.maxpagesize < segment.base) {
    segment.base -= segment.maxpagesize;
    expected_end -= segment.maxpagesize;
  }
  size_again();

  // Aligning the moved sections may have pushed the end over the boundary.
  const quv_vma alignment = largest_alignment_between(segment.base, segment.relro_end);
  if (segment.relro_end > expected_end && alignment < segment.pagesize) {
    if (segment.base - alignment < old_base) segment.base += segment.pagesize;
    segment.base -= alignment;
    size_again();
  }
  link_info.relro_start = segment.base;
  link_info.relro_end = segment.relro_end;
}

/// Whether the partly filled pages at the two ends of the data segment would fit into one.
bool can_save_a_page(const data_segment_state &segment) {
  if (segment.pagesize == 0) return false;
  const quv_vma first = -segment.base % segment.pagesize, last = segment.end % segment.pagesize;
  return first != 0 && last != 0 &&
         segment.base / segment.pagesize != segment.end / segment.pagesize &&
         first + last <= segment.pagesize;
}

void lay_out_anew(bool *relax_again, bool check_regions) {
  lang_do_assignments();
  lang_reset_memory_regions();
  lang_size_sections(relax_again, check_regions);
}

void relax_until_stable() {
  const int passes = link_info.relax_pass;
  for (link_info.relax_pass = 0; link_info.relax_pass < passes; ++link_info.relax_pass) {
    link_info.relax_trip = -1;
    for (bool again = true; std::exchange(again, false);) {
      ++link_info.relax_trip;
      lay_out_anew(&again, false);
    }
  }
}

uint64_t final_value(exp_tree *tree, quv_vma dot, const char *complaint) {
  const exp_value value = exp_fold_tree(tree, &quv_abs_section, dot);
  if (!value.valid()) fatal_error(complaint);
  return value.absolute();
}

/// Whether walking the statement can do no more than move dot: an input section or padding, or a
/// pattern's list of them.
bool only_moves_dot(const lang_statement &statement) {
  using enum lang_statement_kind;
  return statement.kind == input_section || statement.kind == padding || statement.kind == wild;
}

/// The last statement of an output section's list that needs the dot that those before it leave;
/// null when none does.
const lang_statement *last_needing_dot(const lang_statement_list &list) {
  const lang_statement *last = nullptr;
  for (const lang_statement &statement : list) {
    if (!only_moves_dot(statement)) last = &statement;
  }
  return last;
}

/// `ends_section`: the list is an output section's own, whose end sets dot afresh, so the sections
/// and padding after its last assignment need not be walked.
void assign_in_list(const lang_statement_list &list, const output_statement &enclosing,
                    quv_vma &dot, bool ends_section = false) {
  const lang_statement *last_needed = ends_section ? last_needing_dot(list) : nullptr;
  bool needed = !ends_section || last_needed != nullptr;
  for (lang_statement &statement : list) {
    if (!needed) break;
    if (&statement == last_needed) needed = false;
    if (const auto *input = statement.get_if<lang_input_section>()) {
      if ((input->section->flags & SEC_EXCLUDE) == 0) dot += input->section->size;
    } else if (const auto *pad = statement.get_if<lang_padding_statement>()) {
      dot += pad->size;
    } else if (const auto *assignment = statement.get_if<lang_assignment_statement>()) {
      exp_fold_tree(assignment->exp, enclosing.out_section, dot);
    } else if (auto *data = statement.get_if<lang_data_statement>()) {
      data->value = final_value(data->exp, dot, _("%F%P: invalid data statement\n"));
      dot += data->size();
    } else if (auto *reloc = statement.get_if<lang_reloc_statement>()) {
      reloc->addend_value =
          final_value(reloc->addend_exp, dot, _("%F%P: invalid reloc statement\n"));
      dot += quv_get_reloc_size(reloc->howto);
    } else if (const auto *os = statement.get_if<output_statement>()) {
      if (os->out_section == nullptr || os->ignored || !os->enabled()) continue;
      dot = os->out_section->vma;
      assign_in_list(os->children, *os, dot, true);
      dot = end_of(os->out_section);
      exp_fold_tree(os->update_dot_tree, &quv_abs_section, dot);
    } else if (const lang_statement_list *children = children_of(statement)) {
      assign_in_list(*children, enclosing, dot);
    }
  }
}

}  // namespace

void lang_size_sections_tentatively() {
  expld.phase = link_phase::mark;
  expld.dataseg.phase = data_segment_phase::none;
  trial.clear();
  sizing_pass(nullptr, false, nullptr, &trial).run();
  trial.attached = attached_section_count();
  trial.filled = true;
  lang_reset_memory_regions();
}

void lang_size_sections(bool *relax_again, bool check_regions) {
  // Each pass takes over what it can of the sizing of the pass before: the first of the trial's,
  // a further one, which only moves the data segment, of the first's. Relaxation may change any
  // size, and the general way sizes everything again, to show that this changes nothing.
  const bool replays = relax_again == nullptr && !quv_link_takes_general_way();
  sized_runs last;
  const auto size_again = [&] {
    lang_reset_memory_regions();
    sized_runs again;
    sizing_pass(relax_again, check_regions, replays ? &last : nullptr, replays ? &again : nullptr)
        .run();
    last = std::move(again);
  };
  data_segment_state &segment = expld.dataseg;
  expld.phase = link_phase::allocating;
  segment.phase = data_segment_phase::none;
  const bool takes_trial = replays && trial.filled && trial.attached == attached_section_count();
  sizing_pass(relax_again, check_regions, takes_trial ? &trial : nullptr, replays ? &last : nullptr)
      .run();
  trial.clear();

  if (segment.phase == data_segment_phase::end_seen && link_info.relro && segment.relro_end != 0) {
    end_relro_on_page_boundary(size_again);
  } else if (segment.phase == data_segment_phase::end_seen && can_save_a_page(segment)) {
    segment.phase = data_segment_phase::adjust;
    size_again();
  }
  expld.phase = link_phase::final;
}

void lang_relax_sections(bool need_layout) {
  if (command_line.relax) relax_until_stable();
  if (command_line.relax || need_layout) lay_out_anew(nullptr, true);
}

void lang_do_assignments() {
  ++expld.statement_iteration;
  quv_vma dot = 0;
  assign_in_list(statement_list, abs_output_section(), dot);
}
