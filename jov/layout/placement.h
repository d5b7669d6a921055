// Attaching input sections to output sections: first as the script's patterns say, then the
// orphans.
//
// An output section comes into being when something is first put into its statement, so the order
// of the output's sections is that of first use until orphans and INSERT move them.
#pragma once

#include <span>

#include "jov/layout/wildcard.h"
#include "jov/script/output_sections.h"

/// Attaches what the patterns select, and makes the output sections that other statements need.
void map_input_to_output_sections(wild_section_index &index);

/// Attaches one input section and appends its statement to `list`, unless the section is to be
/// discarded or has been placed already.
void lang_add_section(lang_statement_list &list, quv_section *section,
                      lang_output_section_statement &os);

/// The same for sections in turn, with what they change in the output section worked out once.
void lang_add_sections(lang_statement_list &list, std::span<quv_section *const> sections,
                       lang_output_section_statement &os);

/// Attaches a new section just before one that has been placed in the same output section.
void lang_add_section_before(quv_section *placed, quv_section *section,
                             lang_output_section_statement &os);

/// How many input sections have been given a place or discarded so far: while it stays the same,
/// no output section has changed.
size_t attached_section_count();

/// Frees the statements of all input sections, which must be in no list and no section's
/// `userdata` by then.
void release_input_section_statements();

/// Finds a place for every section that no pattern has selected, in link order.
void lang_place_orphans(const wild_section_index &index);

/// Takes the output sections that a trial sizing leaves empty out of the output.
void strip_excluded_output_sections();

/// Whether the section takes up addresses when the program runs.
inline bool is_loadable(const quv_section *section) {
  const flagword flags = section->flags;
  return (flags & (SEC_ALLOC | SEC_NEVER_LOAD)) == SEC_ALLOC &&
         (flags & (SEC_THREAD_LOCAL | SEC_LOAD)) != SEC_THREAD_LOCAL;
}
