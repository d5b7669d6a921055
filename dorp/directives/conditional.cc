/*
 * Keeps a stack of open conditionals and derives from its top frame whether statements are
 * skipped. The .if family pushes a frame through open_conditional, .elseif and .else switch its
 * branch through start_branch, and .endif pops it. When a macro or the source ends,
 * cond_finish_check reports a frame left open, and cond_exit_macro drops the frames of a macro;
 * the check has to come first, as it needs the frame.
 */
#include "dorp/directives/conditional.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dorp/emit/listing.h"
#include "dorp/emit/section.h"
#include "dorp/expr/operators.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/cursor.h"
#include "dorp/input/source.h"
#include "dorp/settings.h"
#include "pallum/text.h"

namespace {

// `ignoring` changes from branch to branch, while `inside_ignored` is fixed when the frame opens.
// `dead_tree` only ever goes from false to true, and from then on no further branch is assembled.
struct as_cond_frame {
  source_position if_position;
  source_position else_position;
  int macro_nest = 0;
  bool else_seen = false;
  bool ignoring = false;
  bool inside_ignored = false;  ///< an enclosing conditional is ignoring
  bool dead_tree = false;       ///< that, or an earlier branch was taken
};

std::vector<as_cond_frame> frames;

// The top frame is enough, since a conditional opened in skipped text is itself marked as
// ignoring.
bool ignoring() { return !frames.empty() && frames.back().ignoring; }

/// Whether this conditional decides what the listing shows.
bool controls_listing(const as_cond_frame &frame) {
  return (listing & LISTING_NO_CONDITIONALS) && !frame.inside_ignored;
}

void open_conditional(bool condition) {
  // Has to be read before the push, after which ignoring() would answer for the new frame.
  const bool dead = ignoring();
  frames.push_back({.if_position = as_where(),
                    .macro_nest = macro_nest,
                    .ignoring = dead || !condition,
                    .inside_ignored = dead,
                    .dead_tree = dead});
  if (!condition && controls_listing(frames.back())) listing_list(LISTING_OFF_AFTER_THIS_LINE);
}

void start_branch(as_cond_frame &frame, bool taken) {
  frame.ignoring = !taken;
  if (controls_listing(frame)) listing_list(taken ? LISTING_ON : LISTING_OFF_AFTER_THIS_LINE);
}

/// Evaluates the operand, or skips it unread and gives false.
bool read_condition(int comparison, bool evaluate, const char *not_constant_message) {
  // Operands in skipped text or after a taken branch are not parsed, so an undefined symbol there
  // causes no complaint.
  if (!evaluate) {
    skip_to_end_of_statement();
    return false;
  }
  as_expression operand;
  expression(operand, expr_mode::evaluate);
  if (operand.X_op != as_operator::constant) as_bad("%s", not_constant_message);
  // The operand is the left side: with the greater-than operator, 3 gives 3 > 0 and the branch is
  // assembled, while 0 gives false.
  return apply_binary_operator(static_cast<as_operator>(comparison), operand.X_add_number, 0) != 0;
}

void point_to_previous_branches(const as_cond_frame &frame) {
  as_bad_where(frame.else_position.file, frame.else_position.line,
               _("here is the previous \"else\""));
  as_bad_where(frame.if_position.file, frame.if_position.line, _("here is the previous \"if\""));
}

/// In MRI mode what follows a directive without operands is a comment.
void end_bare_directive() {
  if (flag_mri) skip_to_end_of_statement();
  demand_empty_rest_of_line();
}

/// An operand of .ifc: text in single quotes, or everything up to `terminator`.
std::string read_mri_string(char terminator) {
  skip_blank();
  std::string text;
  // Quotes stay part of the text, so 'a' and a bare a compare as different. A doubled quote stands
  // for one: 'it''s' is stored as 'it's', outer quotes included.
  if (accept_char('\'')) {
    text += '\'';
    while (!is_end_of_line(*input_line_pointer)) {
      text += *input_line_pointer++;
      if (text.back() == '\'' && !accept_char('\'')) break;
    }
    skip_blank();
    return text;
  }
  while (*input_line_pointer != terminator && !is_end_of_line(*input_line_pointer)) {
    text += *input_line_pointer++;
  }
  while (!text.empty() && is_blank(text.back())) text.pop_back();
  return text;
}

bool is_conditional_directive(const char *statement) {
  if (*statement != '.') return false;
  // Six characters are enough for the longest prefix, and strnlen stops at a terminator. Matching
  // by prefix admits the whole family, such as .ifdef or .ELSEIF.
  const std::string_view name(statement + 1, strnlen(statement + 1, sizeof "endif"));
  return std::ranges::any_of(std::array{"if", "else", "endif", "endc"}, [&](const char *prefix) {
    return starts_with_ignoring_case(name, prefix);
  });
}

}  // namespace

bool ignore_input(const char *statement) {
  return ignoring() && !is_conditional_directive(statement);
}

void cond_finish_check(int nest) {
  // A frame from a lower level belongs to the code around the macro: with nest 2, one opened at
  // level 1 is left alone. Only the innermost frame is reported.
  if (frames.empty() || frames.back().macro_nest < nest) return;
  const as_cond_frame &frame = frames.back();
  as_bad("%s",
         nest < 0 ? _("end of file inside conditional") : _("end of macro inside conditional"));
  as_bad_where(frame.if_position.file, frame.if_position.line,
               _("here is the start of the unterminated conditional"));
  if (frame.else_seen) {
    as_bad_where(frame.else_position.file, frame.else_position.line,
                 _("here is the \"else\" of the unterminated conditional"));
  }
}

void cond_exit_macro(int nest) {
  while (!frames.empty() && frames.back().macro_nest >= nest) frames.pop_back();
}

void s_if(int comparison) {
  open_conditional(
      read_condition(comparison, !ignoring(), _("non-constant expression in \".if\" statement")));
  demand_empty_rest_of_line();
}

void s_ifdef(int negate) {
  skip_blank();
  if (!is_name_beginner(*input_line_pointer)) {
    as_bad(_("invalid identifier for \".ifdef\""));
    return ignore_rest_of_line();
  }
  const as_symbol *symbol = symbol_find(read_name());
  // A symbol that has merely been mentioned does not count, nor does one in reg_section.
  const bool defined = symbol && (S_IS_DEFINED(symbol) || symbol_equated_p(symbol)) &&
                       S_GET_SEGMENT(symbol) != reg_section;
  open_conditional(negate ? !defined : defined);
  demand_empty_rest_of_line();
}

void s_ifc(int negate) {
  const std::string first = read_mri_string(',');
  if (!accept_char(',')) as_bad(_("bad format for ifc or ifnc"));
  const bool equal = first == read_mri_string(';');
  open_conditional(negate ? !equal : equal);
  demand_empty_rest_of_line();
}

void s_ifeqs(int negate) {
  const std::optional<std::string> first = demand_copy_C_string();
  if (!first) return;
  if (!accept_comma()) {
    as_bad(_(".ifeqs syntax error"));
    return ignore_rest_of_line();
  }
  const std::optional<std::string> second = demand_copy_C_string();
  // An unreadable second string counts as empty, so that the frame is still opened for the
  // matching .endif.
  const bool equal = *first == second.value_or("");
  open_conditional(negate ? !equal : equal);
  if (second) demand_empty_rest_of_line();
}

void s_ifb(int wants_blank) {
  const bool blank = is_it_end_of_statement();
  open_conditional(wants_blank ? blank : !blank);
  ignore_rest_of_line();
}

void s_elseif(int comparison) {
  if (frames.empty()) {
    as_bad(_("\".elseif\" without matching \".if\""));
    return ignore_rest_of_line();
  }
  as_cond_frame &frame = frames.back();
  if (frame.else_seen) {
    as_bad(_("\".elseif\" after \".else\""));
    point_to_previous_branches(frame);
    frame.dead_tree |= frame.ignoring;
  } else {
    frame.else_position = as_where();
    // If the branch just ended was assembled, the rest of the chain is dead. In .if 0, .elseif 1,
    // .elseif 1 the flag stays false at the second directive and turns true at the third, whose
    // operand is then not read.
    frame.dead_tree |= !frame.ignoring;
  }
  start_branch(frame, read_condition(comparison, !frame.dead_tree,
                                     _("non-constant expression in \".elseif\" statement")));
  demand_empty_rest_of_line();
}

void s_else(int) {
  if (frames.empty()) {
    as_bad(_("\".else\" without matching \".if\""));
  } else if (as_cond_frame &frame = frames.back(); frame.else_seen) {
    as_bad(_("duplicate \"else\""));
    point_to_previous_branches(frame);
  } else {
    frame.else_position = as_where();
    frame.else_seen = true;
    // Ignoring without a dead tree means that no branch has been taken so far and that the
    // surrounding text is live.
    start_branch(frame, frame.ignoring && !frame.dead_tree);
  }
  end_bare_directive();
}

void s_endif(int) {
  if (frames.empty()) {
    as_bad(_("\".endif\" without \".if\""));
  } else {
    // Must run before the pop, because it asks about the frame being closed.
    if (ignoring() && controls_listing(frames.back())) listing_list(LISTING_ON);
    frames.pop_back();
  }
  end_bare_directive();
}
