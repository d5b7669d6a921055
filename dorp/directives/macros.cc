/*
 * Defines macros, expands calls to them and repeats blocks. A definition or repetition first
 * gathers its raw body from the input with buffer_and_nest, up to the matching closing directive.
 * Macros are then kept in a table under their lower-case names, while repetitions are expanded at
 * once. A call reaches try_macro, which binds the arguments to the formals and has the body
 * expanded. In every case the resulting text is inserted into the input, where it is read like
 * source, so expansions can themselves contain calls and definitions.
 */
#include "dorp/directives/macros.h"

#include <algorithm>

#include "dorp/directives/conditional.h"
#include "dorp/directives/table.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/hash_table.h"
#include "dorp/input/cursor.h"
#include "dorp/input/macro_text.h"
#include "dorp/input/reader.h"
#include "dorp/input/source.h"
#include "dorp/notes.h"
#include "dorp/settings.h"
#include "pallum/text.h"

namespace {

// The most bytes of text that s_rept may produce, which is 512 MiB.
constexpr size_t largest_repetition = size_t{1} << 29;

/// In MRI mode, the number of arguments of a call.
constexpr std::string_view argument_count_name = "NARG";

// A variable formal takes all that is left of the arguments, so it can only come last.
enum class formal_kind { optional, required, variable };

struct as_macro_formal {
  std::string name;
  std::string default_value;
  formal_kind kind = formal_kind::optional;
};

struct as_macro {
  std::string name;
  std::string body;
  std::vector<as_macro_formal> formals;
  source_position definition;
};

as_hash_table<const as_macro> macros;
// Set by the first definition and not cleared by a purge; until then try_macro need not look
// anything up.
bool macro_defined = false;
// Goes up by one for each expanded call. Repetitions pass the current number without raising it.
unsigned macro_number = 0;

// Collecting a body.

struct block_syntax {
  std::span<const std::string_view> openers;
  std::string_view closer;
};

constexpr std::string_view macro_openers[] = {"macro"};
constexpr std::string_view repetition_openers[] = {"irpc", "irp", "irepc", "irep", "rept", "rep"};
constexpr block_syntax macro_block{macro_openers, "endm"};
constexpr block_syntax repetition_block{repetition_openers, "endr"};

/// The next statement with the character that ends it, or nothing at the end of the input.
std::optional<std::string_view> next_statement() {
  bool more = true;
  while (more && input_line_pointer >= buffer_limit) more = input_scrub_next_buffer();
  // A newline just before the pointer means that a new source line starts here. This has to run
  // even at the end of the input, so that the last line is counted.
  if (input_line_pointer[-1] == '\n') bump_line_counters();
  if (!more) return std::nullopt;

  char *const start = input_line_pointer;
  // The pointer moves past the terminator. The view points into the input buffer and is good only
  // until the next read, so callers must copy what they keep.
  input_line_pointer = find_end_of_line(start) + 1;
  return std::string_view(start, input_line_pointer);
}

// Peels off one "name:" after another and returns what follows the last colon: "a: b: .endr"
// leaves " .endr". A name without a colon is the operation itself and stays.
std::string_view after_labels(std::string_view statement) {
  for (std::string_view rest = statement;; statement = rest) {
    skip_blanks(rest);
    if (consume_while(rest, is_part_of_name).empty()) return statement;
    skip_blanks(rest);
    if (!consume(rest, ':')) return statement;
  }
}

/// Without its dot, which MRI mode does not need.
std::string_view directive_name(std::string_view statement) {
  skip_blanks(statement);
  // An empty name matches neither opener nor closer, so outside MRI mode a word without a dot does
  // not affect the nesting.
  if (!consume(statement, '.') && !flag_mri) return {};
  return consume_while(statement, is_part_of_name);
}

/// Reads up to the closer that matches, which is dropped. Returns nothing if the input ends first.
std::optional<std::string> buffer_and_nest(const block_syntax &syntax) {
  std::string body;
  size_t depth = 1;
  while (const std::optional<std::string_view> statement = next_statement()) {
    const std::string_view operation = after_labels(*statement);
    const auto is_directive = [name = directive_name(operation)](std::string_view word) {
      return equal_ignoring_case(name, word);
    };
    // Only blocks of the same kind are counted. A .rept within a .rept raises the depth to 2; its
    // .endr lowers it to 1 and stays in the body, and the next .endr ends the block.
    if (std::ranges::any_of(syntax.openers, is_directive)) ++depth;
    if (is_directive(syntax.closer) && --depth == 0) {
      // Labels in front of the closer belong to the body and are kept; the closer and the rest of
      // its statement are not.
      return body.append(statement->substr(0, statement->size() - operation.size()));
    }
    body += *statement;
  }
  return std::nullopt;
}

/// A copy of the operands, since reading the body may replace the buffer that they are in.
std::string take_operands() {
  char *const start = std::exchange(input_line_pointer, find_end_of_line(input_line_pointer));
  return {start, input_line_pointer};
}

// Definitions.

void read_qualifier(const as_macro &macro, as_macro_formal &formal, std::string_view &text) {
  // Errors are placed at the definition, because the reader is already past the body when the
  // heading is parsed. After an error the formal stays optional and parsing goes on.
  const auto [file, line] = macro.definition;
  skip_blanks(text);
  const std::string qualifier(get_token(text));
  if (qualifier == "req") {
    formal.kind = formal_kind::required;
  } else if (qualifier == "vararg") {
    formal.kind = formal_kind::variable;
  } else if (qualifier.empty()) {
    as_bad_where(file, line, _("Missing parameter qualifier for `%s' in macro `%s'"),
                 formal.name.c_str(), macro.name.c_str());
  } else {
    as_bad_where(file, line, _("`%s' is not a valid parameter qualifier for `%s' in macro `%s'"),
                 qualifier.c_str(), formal.name.c_str(), macro.name.c_str());
  }
  skip_blanks(text);
}

void read_formal(as_macro &macro, std::string_view &text) {
  const auto [file, line] = macro.definition;
  as_macro_formal formal{std::string(get_token(text))};
  skip_blanks(text);
  if (!flag_mri && consume(text, ':')) read_qualifier(macro, formal, text);
  if (consume(text, '=')) {
    formal.default_value = get_any_string(text);
    if (formal.kind == formal_kind::required) {
      // Bindings start out with the default, and check_required takes an empty value as missing,
      // so a default left here would hide a missing argument.
      formal.default_value.clear();
      as_warn_where(file, line,
                    _("Pointless default value for required parameter `%s' in macro `%s'"),
                    formal.name.c_str(), macro.name.c_str());
    }
  }
  if (std::ranges::count(macro.formals, formal.name, &as_macro_formal::name) != 0) {
    as_bad_where(file, line, _("A parameter named `%s' already exists for macro `%s'"),
                 formal.name.c_str(), macro.name.c_str());
  } else if (flag_mri && formal.name == argument_count_name) {
    as_bad_where(file, line, _("Reserved word `%s' used as parameter in macro `%s'"),
                 formal.name.c_str(), macro.name.c_str());
  }
  // Added even after an error, since do_formals looks at the last formal to decide whether to go
  // on.
  macro.formals.push_back(std::move(formal));
}

/// Leaves in `text` whatever is not a list of formals, a trailing comma included.
void do_formals(as_macro &macro, std::string_view &text) {
  skip_blanks(text);
  for (std::string_view next = text; is_name_beginner(char_at(next, 0)); skip_comma(next)) {
    read_formal(macro, next);
    // Moves forward only after a complete formal, before the comma is skipped. A comma with no
    // formal behind it thus stays in the text, and read_heading rejects it.
    text = next;
    if (macro.formals.back().kind == formal_kind::variable) break;
  }
  skip_blanks(text);
}

/// Reads the name, unless a label gave it, and the formals. Returns a format for the error, or
/// null.
const char *read_heading(as_macro &macro, std::string_view text) {
  skip_blanks(text);
  // Parentheses are accepted only in the form where a label before the directive gives the name.
  const bool in_parentheses = !macro.name.empty() && consume(text, '(');
  if (macro.name.empty()) {
    macro.name = get_token(text);
    if (macro.name.empty()) return _("Missing macro name");
    skip_comma(text);
  }
  do_formals(macro, text);
  if (in_parentheses && !consume(text, ')')) {
    return _("missing `)' after formals in macro definition `%s'");
  }
  return trim(text).empty() ? nullptr : _("Bad parameter list for macro `%s'");
}

const char *define_macro(as_macro &macro) {
  const std::string heading = take_operands();
  // The body is read before the heading is checked, so that a faulty heading does not leave the
  // lines of the body to be assembled as ordinary statements.
  std::optional<std::string> body = buffer_and_nest(macro_block);
  const char *error = read_heading(macro, heading);
  macro.name = lower_case(macro.name);
  if (!body) return _("unexpected end of file in macro `%s' definition");
  if (error) return error;

  macro.body = std::move(*body);
  // The name must still be free: a macro has to be purged before it can be defined again.
  if (!macros.insert(macro.name, &macro)) return _("Macro `%s' was already defined");
  macro_defined = true;
  return nullptr;
}

// Calls.

/// Gives the parameters of a macro the arguments of one call.
class argument_binder {
public:
  // Creates one binding per formal in the same order, so that an index works for both lists; each
  // holds the default until an argument is assigned. The macro and the argument text are only
  // referred to and must outlive the binder.
  argument_binder(const as_macro &macro, std::string_view arguments)
      : macro_(macro), text_(arguments) {
    bindings_.reserve(macro.formals.size());
    for (const as_macro_formal &formal : macro.formals) {
      bindings_.push_back({formal.name, bindings_.size(), formal.default_value});
    }
  }

  /// Returns what is wrong with the call, or null.
  const char *bind() {
    std::string qualifier = flag_mri ? read_qualifier() : "";
    skip_blanks(text_);
    while (!text_.empty()) {
      if (const char *error = is_keyword_argument(text_) ? bind_keyword() : bind_positional()) {
        return error;
      }
      if (!skip_separator()) break;
    }
    // Has to wait until all arguments are read, since a keyword may supply any formal at any
    // point.
    check_required();
    if (flag_mri) {
      bindings_.push_back({.position = macro_binding::qualifier_position, .value = qualifier});
      bindings_.push_back({.name = argument_count_name, .value = std::to_string(argument_count_)});
    }
    return nullptr;
  }

  std::vector<macro_binding> take_bindings() { return std::move(bindings_); }

private:
  std::string read_qualifier() {
    // A dot followed by a blank is consumed but gives no qualifier.
    if (!consume(text_, '.') || is_blank(char_at(text_, 0))) return {};
    return get_any_string(text_);
  }

  /// In MRI mode a blank starts a comment, which ends the arguments.
  bool skip_separator() {
    if (!flag_mri) {
      // Whether there was a comma is not checked, so arguments may also follow one another without
      // one.
      skip_comma(text_);
      return true;
    }
    consume(text_, ',');
    return !is_blank(char_at(text_, 0));
  }

  void assign(macro_binding &binding, std::string value) {
    // Empty arguments do not count towards NARG.
    if (!value.empty()) ++argument_count_;
    binding.value = std::move(value);
  }

  const char *bind_keyword() {
    seen_keyword_ = true;
    const std::string name(get_token(text_));
    if (!consume(text_, '=')) return _("confusion in formal parameters");
    // Read before the name is looked up, so that an unknown parameter is skipped together with its
    // value and the remaining arguments can still be bound.
    std::string value = get_any_string(text_);

    const auto binding = std::ranges::find(bindings_, name, &macro_binding::name);
    // Surplus arguments in MRI mode are bound under an empty name, which a missing keyword must
    // not match.
    if (name.empty() || binding == bindings_.end()) {
      as_bad(_("Parameter named `%s' does not exist for macro `%s'"), name.c_str(),
             macro_.name.c_str());
      return nullptr;
    }
    if (!binding->value.empty()) {
      as_warn(_("Value for parameter `%s' of macro `%s' was already specified"), name.c_str(),
              macro_.name.c_str());
    }
    assign(*binding, std::move(value));
    return nullptr;
  }

  const char *bind_positional() {
    if (seen_keyword_) return _("can't mix positional and keyword arguments");
    const size_t position = next_position_++;
    if (position >= macro_.formals.size()) {
      if (!flag_mri) return _("too many positional arguments");
      // Surplus arguments have no name and can be told apart only by their position.
      assign(bindings_.emplace_back("", position), get_any_string(text_));
    } else if (macro_.formals[position].kind == formal_kind::variable) {
      // Takes the rest with its commas and blanks, and empties the text, which ends the loop in
      // bind.
      assign(bindings_[position], std::string(std::exchange(text_, {})));
    } else {
      assign(bindings_[position], get_any_string(text_));
    }
    return nullptr;
  }

  // Reports every missing argument, but does not stop the call from being expanded.
  void check_required() const {
    for (size_t i = 0; i < macro_.formals.size(); ++i) {
      if (macro_.formals[i].kind != formal_kind::required || !bindings_[i].value.empty()) continue;
      as_bad(_("Missing value for required parameter `%s' of macro `%s'"),
             macro_.formals[i].name.c_str(), macro_.name.c_str());
    }
  }

  const as_macro &macro_;
  std::string_view text_;
  std::vector<macro_binding> bindings_;
  size_t next_position_ = 0;
  size_t argument_count_ = 0;
  bool seen_keyword_ = false;
};

// Repetition with a parameter.

std::vector<std::string> split_into_arguments(std::string_view text) {
  std::vector<std::string> values;
  // A trailing comma adds no empty value, because the text is used up once it is skipped.
  for (; !text.empty(); skip_comma(text)) values.push_back(get_any_string(text));
  return values;
}

// Makes each character a value of its own. Blanks are dropped outside quotes and kept inside: ab c
// gives a, b and c, while "a b" gives a, a blank and b. A quote with nothing but blanks after it
// ends the list.
std::vector<std::string> split_into_characters(std::string_view text) {
  std::vector<std::string> values;
  for (bool in_quotes = consume(text, '"'); !text.empty();) {
    const char c = text.front();
    text.remove_prefix(1);
    if (c == '"') {
      in_quotes = !in_quotes;
      if (trim(text).empty()) break;
    }
    values.emplace_back(1, c);
    if (!in_quotes) skip_blanks(text);
  }
  return values;
}

/// Returns what is wrong with the block, or null.
const char *expand_irp(bool is_irpc, std::string &out) {
  const std::string operands = take_operands();
  const std::optional<std::string> body = buffer_and_nest(repetition_block);
  if (!body) return _("unexpected end of file in irp or irpc");

  std::string_view text = operands;
  skip_blanks(text);
  const std::string_view parameter = get_token(text);
  if (parameter.empty()) return _("missing model parameter");
  skip_comma(text);

  const auto split = is_irpc ? split_into_characters : split_into_arguments;
  // With no values at all, the body is still expanded once, with an empty parameter.
  for (const std::string &value : text.empty() ? std::vector<std::string>(1) : split(text)) {
    const macro_binding binding{.name = parameter, .position = 1, .value = value};
    if (const char *error = macro_expand_body(*body, {{binding}, {}, macro_number}, out)) {
      return error;
    }
  }
  return nullptr;
}

}  // namespace

void s_macro(int) {
  as_symbol *const label = line_label;
  // Made in the notes storage because the table keeps a pointer to it after this directive is
  // done.
  as_macro &macro = *notes.make<as_macro>();
  macro.definition = as_where();
  if (label) macro.name = S_GET_NAME(label);

  const auto [file, line] = macro.definition;
  if (const char *error = define_macro(macro)) {
    // The error serves as the format; one that does not mention the name simply leaves the
    // argument unused.
    return as_bad_where(file, line, error, macro.name.c_str());
  }
  if (label) {
    release_label(label);
    // The label named the macro, not a place in the current section, so it is turned into a plain
    // absolute zero.
    S_SET_SEGMENT(label, absolute_section);
    S_SET_VALUE(label, 0);
    symbol_set_frag(label, &zero_address_frag);
  }
  if (macro.name.starts_with('.') && find_directive(macro.name.substr(1))) {
    as_warn_where(file, line, _("attempt to redefine pseudo-op `%s' ignored"), macro.name.c_str());
  }
}

void s_purgem(int) {
  if (is_it_end_of_statement()) return demand_empty_rest_of_line();
  do {
    // Lower case, as define_macro stores the names.
    const std::string name = lower_case(read_name());
    if (!macros.find(name)) as_warn(_("Attempt to purge non-existant macro `%s'"), name.c_str());
    macros.erase(name);
  } while (accept_comma());
  demand_empty_rest_of_line();
}

void s_rept(int) {
  const source_position start = as_where();
  const int64_t count = get_absolute_expression();
  // Read even if the count turns out to be zero or negative, so that the block is skipped.
  const std::optional<std::string> body = buffer_and_nest(repetition_block);
  if (!body) return as_bad(_("%s without %s"), "REPT", "ENDR");
  if (count <= 0 || body->empty()) return;
  // Dividing the limit avoids overflow in count times size, and the body is known not to be empty
  // here. A 16-byte body may be repeated 33554432 times.
  if (static_cast<uint64_t>(count) > largest_repetition / body->size()) {
    return as_bad_where(start.file, start.line, _("repeat count %ld is too large"), count);
  }

  std::string text;
  text.reserve(count * body->size());
  for (int64_t i = 0; i < count; ++i) text += *body;
  input_scrub_insert_text(text, true);
}

void s_irp(int is_irpc) {
  const source_position start = as_where();
  std::string text;
  if (const char *error = expand_irp(is_irpc, text)) {
    as_bad_where(start.file, start.line, "%s", error);
  }
  // After an error, this inserts the text of the values expanded before it.
  input_scrub_insert_text(text, true);
}

void s_mexit(int) {
  if (macro_nest == 0) return as_warn(_("ignoring macro exit outside a macro definition."));
  cond_exit_macro(macro_nest);
  // Moving on to the next buffer leaves the rest of the expansion unread.
  input_scrub_next_buffer();
}

// Closers that belong to a block are consumed by buffer_and_nest, so only stray ones arrive here.
void s_bad_end(int is_endr) {
  as_warn(_(".end%c encountered without preceeding %s"), is_endr ? 'r' : 'm',
          is_endr ? ".rept, .irp, or .irpc" : ".macro");
  demand_empty_rest_of_line();
}

void s_altmacro(int on) {
  demand_empty_rest_of_line();
  flag_macro_alternate = on != 0;
}

// Returns false, with the input untouched, if the statement does not call a macro. The statement
// must lie in the current input buffer, and its terminator must follow it directly.
bool try_macro(std::string_view statement) {
  if (!macro_defined) return false;
  std::string_view arguments = statement;
  const as_macro *macro = macros.find(consume_while(arguments, is_part_of_name));
  if (!macro) return false;

  // The arguments end at a carriage return; if there is none, find gives npos and substr takes
  // everything.
  argument_binder binder(*macro, arguments.substr(0, arguments.find('\r')));
  std::string text;
  if (const char *error = binder.bind()) {
    as_bad("%s", error);
  } else {
    text.reserve(2 * macro->body.size());
    macro_expand_body(macro->body, {binder.take_bindings(), macro->definition, macro_number++},
                      text);
  }
  // Steps past the statement and its terminator before the expansion is inserted, so that reading
  // resumes after the call. This also happens when binding failed, which replaces the call with
  // empty text.
  input_line_pointer += statement.data() + statement.size() + 1 - input_line_pointer;
  input_scrub_insert_text(text, true);
  return true;
}
