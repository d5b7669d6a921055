/*
 * Runs the generated parser over text waiting in the scanner, choosing the scanner's first state
 * and the wording of syntax errors by language. The caller pushes the text beforehand, except for
 * parse_defsym, which pushes its own. script_suits_target uses the scanner without the parser, to
 * learn whether a script's output format fits.
 */
#include "jov/script/parse.h"

#include "jov/messages.h"
#include "jov/script/grammar.h"
#include "jov/script/scanner.h"
#include "jov/settings.h"
#include "pallum/scope.h"

namespace {

using token = script_parser::token;

/// What syntax errors call the language being parsed; null for the plain script language.
const char *error_context = nullptr;

struct language_traits {
  scanner_state first_state;
  const char *name;
};

// Version scripts and dynamic lists begin in the same scanner state and differ here only in the
// name shown in errors.
language_traits traits_of(script_language language) {
  switch (language) {
  case script_language::mri_script: return {scanner_state::mri, _("MRI style script")};
  case script_language::version_script: return {scanner_state::version_script, _("VERSION script")};
  case script_language::dynamic_list: return {scanner_state::version_script, _("dynamic list")};
  case script_language::defsym: return {scanner_state::defsym, nullptr};
  case script_language::script: break;
  }
  return {scanner_state::both, nullptr};
}

/// Reads the rest of `OUTPUT_FORMAT (name [, big, little])` and gives the name that applies.
/// `current` is left at the first token that does not belong to it.
std::optional<std::string> scan_output_format(script_token &current) {
  std::vector<std::string> names;
  // One loop reads both forms, as "(" must precede the first name and "," each later one. Two
  // names, or a token out of place, give nullopt.
  for (int separator = '('; (current = jovlex_next()).code == separator; separator = ',') {
    current = jovlex_next();
    if (current.code != token::TOKEN_NAME) return std::nullopt;
    names.push_back(current.text);
  }
  if (current.code != ')') return std::nullopt;
  if (names.size() == 1) return names[0];
  if (names.size() == 3) return choose_by_endianness(names[0], names[1], names[2]);
  return std::nullopt;
}

}  // namespace

void parse_script(script_language language) {
  const language_traits traits = traits_of(language);
  const scoped_restore restore_context(error_context, traits.name);
  parse_context context{.language = language};
  // The state has to be in place before the parser asks for its first token.
  jovlex_pushstate(traits.first_state);
  script_parser(context).parse();
  jovlex_popstate();
}

void parse_defsym(const char *text) {
  const scoped_restore restore_position(jovlex_position.defsym, text);
  lex_redirect(text);
  parse_script(script_language::defsym);
}

void script_syntax_error(const char *message) {
  if (jovlex_position.assumed_script) {
    einfo(_("%P:%s: file format not recognized; treating as linker script\n"),
          jovlex_position.file_name);
  }
  if (error_context) fatal_error("%P%F:%S: %s in %s\n", message, error_context);
  fatal_error("%P%F:%S: %s\n", message);
}

bool script_suits_target(std::string_view target) {
  // While this is set, an invalid character ends the run with "file not recognized" instead of
  // being skipped with a message.
  const scoped_restore restore_assumed(jovlex_position.assumed_script, true);
  jovlex_pushstate(scanner_state::both);
  bool suits = true;
  // A mismatch does not end the loop, which reads on to code 0 so that the pushed text is used up.
  // A malformed OUTPUT_FORMAT is ignored. After scan_output_format, `current` already holds the
  // next token to test.
  for (script_token current = jovlex_next(); current.code != 0;) {
    if (current.code != token::TOKEN_OUTPUT_FORMAT) {
      current = jovlex_next();
    } else if (const auto format = scan_output_format(current); format && *format != target) {
      suits = false;
    }
  }
  jovlex_popstate();
  return suits;
}
