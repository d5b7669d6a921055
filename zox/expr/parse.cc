// Running the current language's parser over a text, and turning its output into prefix order.

#include "pallum/scope.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/symtab/block.h"
#include "zox/symtab/source.h"
#include "zox/value/value.h"

const block *innermost_block = nullptr;
int expressiondebug = 0;

namespace {

/// Set while a completer parses: a failing parse then keeps what it had built.
bool parsing_for_field = false;

}  // namespace

// `text` moves past the expression only on success; when an exception leaves this function, the
// caller's pointer is where it was.
expression_up parse_exp_in_context(const char *&text, const block *scope, bool comma,
                                   bool void_context, int *last_struct) {
  if (!text || !*text) error_no_arg(_("expression to compute"));

  parser_state ps;
  ps.lexptr = text;
  ps.comma_terminates = comma;
  ps.in_parse_field = parsing_for_field;
  // Names are looked up from the first context available: the given scope, then the selected
  // frame's block with its own pc, then the static block of the current source file. With none of
  // them the context stays as `parser_state` set it.
  if (scope) {
    ps.expression_context_block = scope;
    ps.expression_context_pc = block_start(scope);
  } else if (const block *selected = get_selected_block(&ps.expression_context_pc)) {
    ps.expression_context_block = selected;
  } else if (symtab_and_line cursal = get_current_source_symtab_and_line(); cursal.symtab) {
    const block *file_block = cursal.symtab->blockvector->static_block();
    ps.expression_context_block = file_block;
    ps.expression_context_pc = block_start(file_block);
  }

  ps.expout = std::make_unique<expression>();
  ps.expout->language = current_language;
  ps.expout->arch = get_current_arch();
  ps.expout->elts.reserve(10);

  try {
    current_language->parser(ps);
  } catch (const exception_record &) {
    // While completing, the error is dropped and the elements built so far go on through the same
    // steps as a whole expression.
    if (!ps.in_parse_field) throw;
  }

  expression_up parsed = std::move(ps.expout);
  // This dump has to come before the conversion, which reorders the elements in place.
  if (expressiondebug) dump_raw_expression(*parsed, zox_stdlog, "before conversion to prefix form");
  // The marked member access moves during the reordering, so its new index is what `last_struct`
  // gets.
  const int marked = prefixify_expression(*parsed, ps.expout_last_struct);
  if (last_struct) *last_struct = marked;
  // A completion parse that failed before its first reduction leaves nothing to post-process.
  if (current_language->post_parser && parsed->nelts() > 0)
    current_language->post_parser(parsed, void_context);
  if (expressiondebug) dump_prefix_expression(*parsed, zox_stdlog);
  text = ps.lexptr;
  return parsed;
}

expression_up parse_exp_1(const char *&text, const block *scope, bool comma) {
  return parse_exp_in_context(text, scope, comma, false, nullptr);
}

expression_up parse_expression(std::string_view text) {
  // The parser reads up to a NUL, which a string view need not have, and `at` points into this
  // copy until the end.
  std::string copy(text);
  const char *at = copy.c_str();
  expression_up parsed = parse_exp_1(at, nullptr, false);
  // A parser may stop early without an error, for instance where `lex_separator` meets an
  // unmatched ")", so the rest of the text is checked here.
  if (*at) error(_("Junk after end of expression."));
  return parsed;
}

std::optional<field_expression> parse_field_expression(std::string_view text) {
  std::string copy(text);
  const char *at = copy.c_str();
  int marked = -1;
  expression_up parsed;
  try {
    // The flag is put back on leaving this block, also by an exception, so later parses raise
    // their errors again.
    scoped_restore completing(parsing_for_field, true);
    parsed = parse_exp_in_context(at, nullptr, false, false, &marked);
  } catch (const exception_record &) {
    return std::nullopt;
  }
  // A parser that marks no member access may leave the mark past the end.
  if (!parsed || marked < 0 || marked + 2 >= parsed->nelts()) return std::nullopt;
  int pos = marked;
  // `extract_field_op` advances `pos` to the aggregate, whose type is then worked out below.
  const char *name = extract_field_op(*parsed, pos);
  if (!name) return std::nullopt;
  field_expression found{nullptr, name};
  try {
    found.aggregate = evaluate_subexpression_type(*parsed, pos)->type;
  } catch (const zox_error &) {
    return std::nullopt;
  }
  return found;
}

void _initialize_parse() {
  add_setshow_zinteger_cmd(
      "expression", class_maintenance, expressiondebug, setdebuglist, showdebuglist,
      {.set_doc = _("Set expression debugging."),
       .show_doc = _("Show expression debugging."),
       .help_doc = _("When non-zero, the internal representation of expressions will be printed."),
       .shown_as = _("Expression debugging is %s.\n")});
}
