/*
 * Chooses places for orphans, the input sections that no script statement takes, and carries out
 * the script's INSERT statements. Both jobs keep three orders in step: the statements in
 * `statement_list`, the chain of `output_section_statements`, and the section list of the output
 * file. `lang_output_section_find_by_flags` proposes a neighbour and `lang_insert_orphan` puts the
 * new output section behind it. `process_insert_statements` moves whole stretches of the script in
 * the same way.
 */
#include "jov/layout/insertion.h"

#include <algorithm>

#include "jov/inputs/input_files.h"
#include "jov/layout/placement.h"
#include "jov/messages.h"
#include "pallum/text.h"

namespace {

using output_statement = lang_output_section_statement;

constexpr flagword storage_flags = SEC_HAS_CONTENTS | SEC_ALLOC | SEC_LOAD;
constexpr flagword addressing_flags = SEC_SMALL_DATA | SEC_THREAD_LOCAL;

// The section's flags count once it exists; until then the statement's own have to do.
flagword flags_of(const output_statement &os) {
  return os.out_section != nullptr ? os.out_section->flags : os.flags;
}

bool agree(const output_statement &os, const quv_section *orphan, flagword mask) {
  // The exclusive or leaves the bits in which the two differ, and only those in `mask` matter.
  return ((flags_of(os) ^ orphan->flags) & mask) == 0;
}

bool is_exactly_like(const output_statement &os, const quv_section *orphan) {
  return agree(os, orphan, storage_flags | addressing_flags | SEC_READONLY | SEC_CODE);
}

// The first test that fits the orphan decides, so their order matters: read-only code is judged as
// code, not as read-only data.
bool is_of_same_class(const output_statement &os, const quv_section *orphan) {
  const flagword flags = orphan->flags;
  if ((flags & SEC_ALLOC) == 0) return agree(os, orphan, SEC_DEBUGGING);
  if ((flags & SEC_CODE) != 0)
    return agree(os, orphan, storage_flags | addressing_flags | SEC_CODE);
  if ((flags & (SEC_READONLY | SEC_THREAD_LOCAL)) != 0) {
    return agree(os, orphan, storage_flags | SEC_READONLY) && (os.flags & addressing_flags) == 0;
  }
  if ((flags & SEC_SMALL_DATA) != 0) {
    return agree(os, orphan, storage_flags | SEC_THREAD_LOCAL) ||
           ((os.flags & SEC_SMALL_DATA) != 0 && (flags & SEC_HAS_CONTENTS) == 0);
  }
  // Plain data with contents needs a close match. Data without contents asks only for an allocated
  // neighbour, and so can follow the last of them.
  return agree(os, orphan,
               (flags & SEC_HAS_CONTENTS) != 0 ? storage_flags | addressing_flags : SEC_ALLOC);
}

// Walks backwards, so the last suitable statement wins. The absolute section's statement ends the
// walk and is never returned. A statement without an output section has no type to compare and
// passes that test.
output_statement *find_last(const quv_section *orphan,
                            bool (*suits)(const output_statement &, const quv_section *),
                            section_type_test match_type) {
  for (output_statement *os = &output_section_statements.back(); os != &abs_output_section();
       os = os->prev_os) {
    const bool type_differs =
        match_type != nullptr && os->out_section != nullptr &&
        !match_type(link_info.output_quv, os->out_section, orphan->owner, orphan);
    if (!type_differs && suits(*os, orphan)) return os;
  }
  return nullptr;
}

/// The output section of this statement, or else of the nearest one before it that has one.
quv_section *last_output_section_up_to(const output_statement *os) {
  for (; os != nullptr; os = os->prev_os) {
    if (os->enabled() && os->out_section != nullptr && os->out_section->owner != nullptr)
      return os->out_section;
  }
  return nullptr;
}

/// Null stands for the head of the list.
void move_section_after(quv_section *section, quv_section *previous) {
  // A section that follows itself would be taken off the list and then used as the place to insert
  // at.
  if (section == previous) return;
  quv *output = link_info.output_quv;
  quv_section_list_remove(output, section);
  previous != nullptr ? quv_section_list_insert_after(output, previous, section)
                      : quv_section_list_prepend(output, section);
}

/// Just before the next output section, unless "." is moved for that one's sake: then before the
/// move. The first statement of a script sets its start address, and everything stays behind that.
statement_position insert_os_after(output_statement &after) {
  statement_position dot_assignment = nullptr;
  bool is_first = &after == &abs_output_section();
  statement_position position = &after.next;
  for (; *position != nullptr; position = &(*position)->next) {
    lang_statement &statement = **position;
    if (const auto *assignment = statement.get_if<lang_assignment_statement>()) {
      // `is_first` is used up only by an assignment to ".", not by other assignments. With ". = A;
      // .text; . = B; .data" the place after the absolute section is just before .text, and the
      // place after .text is before ". = B" if .data is allocated.
      if (dot_assignment == nullptr && assignment->exp->assigns_dot() &&
          !std::exchange(is_first, false))
        dot_assignment = position;
    } else if (const auto *next = statement.get_if<output_statement>()) {
      const quv_section *section = next->out_section;
      const bool moved_for_it =
          section == nullptr || section->map_head.s == nullptr || (section->flags & SEC_ALLOC) != 0;
      return dot_assignment != nullptr && moved_for_it ? dot_assignment : position;
    }
  }
  // No output section follows, so the place is the end of the list, even behind an assignment to
  // ".".
  return position;
}

void provide_bound(std::string_view prefix, std::string_view section_name, exp_tree *value) {
  lang_add_assignment(exp_provide(
      target_symbol_name(link_info.output_quv, concat(prefix, section_name)), value, false));
}

/// A section whose name could be that of a C variable gets symbols for its bounds.
output_statement &describe_orphan(quv_section *orphan, std::string_view name,
                                  section_constraint constraint) {
  // Taken before the statement is entered. Afterwards `last->next_os` is the returned statement
  // only if that one was newly appended, and an existing statement gets no symbols for its bounds.
  const output_statement *last = &output_section_statements.back();
  const bool has_no_address =
      link_info.relocatable || (orphan->flags & (SEC_LOAD | SEC_ALLOC)) == 0;
  output_statement &os = lang_enter_output_section_statement(
      name, {.address = has_no_address ? exp_intop(0) : nullptr, .constraint = constraint});
  const bool has_bounds = config.build_constructors && last->next_os == &os &&
                          std::ranges::all_of(name, is_identifier_char);
  if (has_bounds) {
    // Aligning inside the statement before the start symbol keeps that symbol off the padding. An
    // alignment power of 3 gives 7 + 1 = 8.
    lang_add_assignment(exp_assop(
        ".", exp_unop(exp_op::align, exp_intop(low_bits_mask(orphan->alignment_power) + 1))));
    provide_bound("__start_", name, exp_unop(exp_op::absolute, exp_dot()));
  }
  lang_add_section(os.children, orphan, os);
  lang_leave_output_section_statement();
  if (has_bounds) provide_bound("__stop_", name, exp_dot());
  return os;
}

// BEFORE is turned into "after the nearest enabled statement ahead of it", so that the caller has
// just one case to handle.
output_statement &insert_target(const lang_insert_statement &insert) {
  output_statement *target = lang_output_section_find(insert.where);
  if (target != nullptr && insert.is_before) {
    do {
      target = target->prev_os;
    } while (target != nullptr && !target->enabled());
  }
  if (target == nullptr) fatal_error(_("%F%P: %s not found for insert\n"), insert.where);
  return *target;
}

/// `run` holds the output sections that precede the INSERT, hidden so that it cannot name them.
void carry_out_insert(lang_insert_statement &insert, const std::vector<output_statement *> &run) {
  // Looked up while the run is still hidden, hence ahead of the loop that shows it again.
  output_statement &target = insert_target(insert);
  output_statement *previous = &target;
  quv_section *previous_section = last_output_section_up_to(&target);
  for (output_statement *os : run) {
    os->hidden = false;
    // Each one goes behind the one moved before it, which keeps their order: target T and run A, B
    // become T, A, B.
    output_section_statements.move_after(*os, *std::exchange(previous, os));
    if (os->out_section != nullptr && previous_section != nullptr) {
      move_section_after(os->out_section, std::exchange(previous_section, os->out_section));
    }
  }
  lang_statement_list moved;
  // The cut starts at the head of the list, so assignments between the output sections move along
  // with them. It precedes `insert_os_after`, which would otherwise meet the moved statements when
  // the target is the absolute section's.
  statement_list.cut(&abs_output_section().next, insert, moved);
  statement_list.splice(insert_os_after(target), moved);
  // The walk starts again from the head, and this keeps it from carrying out the same INSERT
  // twice.
  insert.done = true;
}

}  // namespace

// Tries an exact match, then one of the same class. For an allocated orphan both are repeated
// without the type test if nothing was found; the null `match_type` ends the recursion. The result
// may be null.
output_statement *lang_output_section_find_by_flags(const quv_section *orphan,
                                                    section_type_test match_type) {
  if (output_statement *exact = find_last(orphan, is_exactly_like, match_type)) return exact;
  if ((orphan->flags & SEC_ALLOC) == 0) return find_last(orphan, is_of_same_class, nullptr);
  output_statement *similar = find_last(orphan, is_of_same_class, match_type);
  return similar != nullptr || match_type == nullptr
             ? similar
             : lang_output_section_find_by_flags(orphan, nullptr);
}

output_statement &lang_insert_orphan(quv_section *orphan, std::string_view name,
                                     section_constraint constraint, orphan_save *place) {
  if (place == nullptr) return describe_orphan(orphan, name, constraint);
  // A list of its own gathers the output section together with the symbols for its bounds, so that
  // they move as one.
  lang_statement_list added;
  push_stat_ptr(added);
  output_statement &os = describe_orphan(orphan, name, constraint);
  pop_stat_ptr();
  // An orphan that was discarded, or that joined an existing statement, leaves nothing to move.
  if (os.out_section == nullptr || added.empty()) {
    statement_list.splice(statement_list.tail(), added);
    return os;
  }

  // Worked out for the first orphan at this place only. Later ones continue from where the last
  // was put, so orphans A and B end up in that order. If no output section precedes the place,
  // `section` is null and the first orphan goes to the head of the section list.
  if (place->stmt == nullptr) {
    place->stmt = insert_os_after(*place->os);
    place->os_tail = place->os;
    place->section = last_output_section_up_to(place->os);
  }
  place->stmt = statement_list.splice(place->stmt, added);
  output_section_statements.move_after(os, *std::exchange(place->os_tail, &os));
  move_section_after(os.out_section, std::exchange(place->section, os.out_section));
  return os;
}

void process_insert_statements() {
  std::vector<output_statement *> run;
  for (lang_statement *statement = abs_output_section().next; statement != nullptr;
       statement = statement->next) {
    if (auto *os = statement->get_if<output_statement>()) {
      os->hidden = true;
      run.push_back(os);
    } else if (auto *insert = statement->get_if<lang_insert_statement>(); insert && !insert->done) {
      carry_out_insert(*insert, std::exchange(run, {}));
      // The list has been rearranged, so the walk resumes at its head. The run was emptied by the
      // exchange and is gathered afresh, hiding its members again.
      statement = &abs_output_section();
    }
  }
  // Output sections with no INSERT after them are still hidden here and must become findable
  // again.
  for (output_statement *os : run) os->hidden = false;
}
