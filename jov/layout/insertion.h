// Putting output sections into the middle of a layout, for orphans and for INSERT.
//
// Three orders must stay in step: that of the statement tree, that of the output-section
// statements, and that of the output file's sections.
#pragma once

#include "jov/script/output_sections.h"

/// Where the orphans of one class go, so that each follows the one before it.
struct orphan_save {
  const char *name = nullptr;  ///< The output section that they should follow.
  flagword flags = 0;          ///< What that section would be like.
  lang_output_section_statement *os = nullptr;

  // The place after the last one so far, in each of the three orders.
  statement_position stmt = nullptr;
  lang_output_section_statement *os_tail = nullptr;
  quv_section *section = nullptr;
};

/// Whether an input section may go with an output section, as far as their formats are concerned.
using section_type_test = bool (*)(const quv *output, const quv_section *output_section,
                                   const quv *input, const quv_section *input_section);

/// The last output section that is most like the orphan; null when none is even of its class.
lang_output_section_statement *lang_output_section_find_by_flags(const quv_section *orphan,
                                                                 section_type_test match_type);

/// Makes an output section for an orphan: at `place`, whose `os` is set, or for null at the end.
lang_output_section_statement &lang_insert_orphan(quv_section *orphan, std::string_view name,
                                                  section_constraint constraint,
                                                  orphan_save *place);

/// Moves what precedes each INSERT to the place that it names.
void process_insert_statements();
