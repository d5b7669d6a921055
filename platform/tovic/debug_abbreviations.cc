/*
 * Builds a table of abbreviations from the compiler's annotated assembly text. The reader takes
 * one line at a time and carries the open abbreviation and the attribute awaiting its form from
 * call to call, so lines must arrive in text order. Two free functions serve the entries: one
 * splits a header comment, the other maps a block form to its length directive.
 */
#include "platform/tovic/debug_abbreviations.h"

#include "formats/dwarf_names.h"
#include "pallum/text.h"
#include "platform/tovic/location_expression.h"

namespace {

/// Whether an abbreviation's attribute or form line carries the comment that names its code; a
/// code this system has no name for is taken as it stands.
bool names_its_code(const assembly_line &line, std::string_view comment,
                    const char *(*name_of)(uint64_t)) {
  const std::optional<unsigned> code = leb_value(line);
  if (!code) return false;
  const char *name = name_of(*code);
  return !name || comment == name;
}

}  // namespace

std::optional<std::string> abbreviation_reader::read(const assembly_line &line) {
  std::string_view comment = comment_of(line.text);
  if (comment == "Abbreviation Code") {
    std::optional<unsigned> code = leb_value(line);
    if (!code) return "an abbreviation code that is not one number";
    // A code seen for the first time makes an empty entry; std::map never moves its nodes, so this
    // pointer outlasts later insertions.
    current_ = &table_[*code];
  } else if (comment == "DW_CHILDREN_yes" && current_) {
    current_->has_children = true;
  } else if (comment.starts_with("DW_AT_")) {
    if (!names_its_code(line, comment, dwarf_attribute_name))
      return "the comment does not name the attribute that this code is";
    pending_attribute_ = comment;
  } else if (comment.starts_with("DW_FORM_")) {
    if (!current_ || pending_attribute_.empty())
      return "a form without the attribute it belongs to";
    if (!names_its_code(line, comment, dwarf_form_name))
      return "the comment does not name the form that this code is";
    // References of other sizes would have to be moved as well.
    if (comment.starts_with("DW_FORM_ref") && comment != "DW_FORM_ref4")
      return "references of other sizes than four bytes cannot be moved";
    // Both are views, so the characters they point to must outlive the table.
    current_->attributes.emplace_back(pending_attribute_, comment);
    // Cleared so that a second form line without a new attribute is refused.
    pending_attribute_ = {};
  }
  return std::nullopt;
}

// For "Abbrev [2] 0x2a:0x15 DW_TAG_variable" the code is read from "2" and the offset from "0x2a";
// without the bracket or the colon there is no result.
std::optional<std::pair<unsigned, unsigned>> entry_header(std::string_view comment) {
  if (!consume(comment, "Abbrev [")) return std::nullopt;
  const size_t close = comment.find(']');
  if (close == comment.npos) return std::nullopt;
  std::optional<unsigned> code = number_in(comment.substr(0, close));
  comment = trim_left(comment.substr(close + 1));
  const size_t colon = comment.find(':');
  std::optional<unsigned> offset =
      colon == comment.npos ? std::nullopt : number_in(comment.substr(0, colon));
  if (!code || !offset) return std::nullopt;
  return std::pair(*code, *offset);
}

// Any other form gives nothing, and `find_edits` then accepts the location only as a four-byte
// list offset.
std::optional<std::string_view> block_length_directive(std::string_view form) {
  return form == "DW_FORM_block1"   ? std::optional(".byte")
         : form == "DW_FORM_block2" ? std::optional(".2byte")
         : form == "DW_FORM_block4" ? std::optional(".4byte")
                                    : std::nullopt;
}
