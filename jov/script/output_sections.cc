/*
 * Keeps the script's output-section statements in two orders at once: a doubly linked list in
 * layout order, and a chain for each name whose head sits in a hash map. Lookups walk the name
 * chain past disabled statements; a miss makes a statement and links it into both. lang_init has
 * to run before other lookups, because the first statement made is taken to be the absolute
 * section. Entering a section sets current_section and redirects the statement list to its
 * children; leaving it completes that same statement and ends the redirection.
 */
#include "jov/script/output_sections.h"

#include <bit>
#include <unordered_map>

#include "jov/inputs/input_files.h"
#include "jov/messages.h"
#include "jov/script/evaluate.h"
#include "jov/script/memory_regions.h"

output_section_list output_section_statements;

namespace {

using statement = lang_output_section_statement;

/// The first statement of each name; the others follow through `next_namesake`.
std::unordered_map<std::string_view, statement *> statements_by_name;
statement *current_section = nullptr;

/// The name last found. Orphans of one name come one from each input, and the first statement of
/// a name never changes once it is made.
statement *last_found = nullptr;

statement *first_namesake(std::string_view name) {
  // Only hits are remembered, so a name that was missing is searched for again and is found once
  // its statement exists.
  if (last_found != nullptr && last_found->name == name) return last_found;
  const auto found = statements_by_name.find(name);
  if (found == statements_by_name.end()) return nullptr;
  return last_found = found->second;
}

statement *first_enabled(statement *os) {
  while (os != nullptr && !os->enabled()) os = os->next_namesake;
  return os;
}

statement &make_statement(std::string_view name, section_constraint constraint,
                          statement *namesake_before) {
  auto &os = new_statement<statement>();
  os.name = name;
  os.constraint = constraint;
  output_section_statements.append(os);
  if (namesake_before != nullptr) {
    os.next_namesake = std::exchange(namesake_before->next_namesake, &os);
  } else {
    // The key views the statement's own name, not the caller's, so it does not depend on how long
    // the caller's text lives.
    statements_by_name.emplace(os.name, &os);
  }
  return os;
}

/// The least power of two that is not below the expression's value; -1 without one.
int topower(exp_tree *alignment, const char *what) {
  // The result is an exponent: 8 gives bit_width(7) = 3, 9 gives bit_width(8) = 4, and 1 gives 0.
  // Zero is taken apart because 0 - 1 would turn into the largest unsigned value.
  const int value = exp_get_value_int(alignment, -1, what);
  return value < 0 ? -1 : value == 0 ? 0 : std::bit_width(static_cast<unsigned>(value - 1));
}

}  // namespace

void output_section_list::append(statement &os) {
  os.prev_os = last_;
  (last_ != nullptr ? last_->next_os : first_) = &os;
  last_ = &os;
}

void output_section_list::move_after(statement &os, statement &previous) {
  if (&os == &previous) return;
  // Unlinking comes first: if `previous` is directly before `os`, its next_os is `os` itself, and
  // linking from that would make a loop. The head has no prev_os and must not be moved.
  os.prev_os->next_os = os.next_os;
  (os.next_os != nullptr ? os.next_os->prev_os : last_) = os.prev_os;

  os.prev_os = &previous;
  os.next_os = std::exchange(previous.next_os, &os);
  (os.next_os != nullptr ? os.next_os->prev_os : last_) = &os;
}

void lang_init() {
  lang_add_input_file("", lang_input_file_kind::marker);
  lang_output_section_statement_lookup("*ABS*").out_section = &quv_abs_section;
}

statement *lang_output_section_find(std::string_view name) {
  return first_enabled(first_namesake(name));
}

statement *next_matching_output_section_statement(const statement &os) {
  return first_enabled(os.next_namesake);
}

statement &lang_output_section_statement_lookup(std::string_view name,
                                                section_constraint constraint) {
  statement *first = first_namesake(name);
  // Goes directly after the first statement of the name, so the head held by the map and by
  // last_found stays the same.
  if (constraint == section_constraint::special) return make_statement(name, constraint, first);
  statement *last = nullptr;
  // `last` trails one step behind `os`, over disabled statements too, so a new statement joins the
  // end of the chain.
  for (statement *os = first; os != nullptr; last = std::exchange(os, os->next_namesake)) {
    if (os->enabled() && (constraint == section_constraint::none || os->constraint == constraint))
      return *os;
  }
  return make_statement(name, constraint, last);
}

statement &lang_enter_output_section_statement(std::string_view name,
                                               const output_section_header &header) {
  statement &os = lang_output_section_statement_lookup(name, header.constraint);
  if (&os == &abs_output_section()) fatal_error(_("%P%F: Illegal use of `%s' section\n"), name);
  current_section = &os;
  // A section entered again keeps its first address, while the type, flags, alignments and load
  // base below are replaced.
  if (os.addr_tree == nullptr) os.addr_tree = header.address;
  os.sectype = header.type;
  os.flags = header.type == section_type::noload ? SEC_NEVER_LOAD : SEC_NO_FLAGS;
  os.subsection_alignment = topower(header.subalign, "subsection alignment");
  os.section_alignment = topower(header.align, "section alignment");
  os.load_base = header.load_base;
  push_stat_ptr(os.children);
  return os;
}

void lang_leave_output_section_statement(const output_section_trailer &trailer) {
  statement &os = *current_section;
  const section_regions regions =
      lang_get_regions(trailer, os.load_base != nullptr, os.addr_tree != nullptr);
  os.region = regions.run;
  os.lma_region = regions.load;
  // prev_os is not null, since "*ABS*" heads the list and cannot be entered. With the same run
  // region as its predecessor and no load region or base of its own, a section goes on in the
  // predecessor's load region.
  if (os.lma_region == nullptr && os.load_base == nullptr && os.region == os.prev_os->region) {
    os.lma_region = os.prev_os->lma_region;
  }
  os.fill = trailer.fill;
  os.phdrs = trailer.phdrs;
  pop_stat_ptr();
}
