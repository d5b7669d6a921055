#include "tandriks/pek/script_scanner.h"

#include "tandriks/common/tool.h"

namespace {

using token = script_parser::token;

constexpr int scanner_failure_status = 2;

constexpr std::pair<std::string_view, script_parser::token_kind_type> keywords[] = {
    {"ADDLIB", token::ADDLIB},   {"ADDMOD", token::ADDMOD},   {"CLEAR", token::CLEAR},
    {"CREATE", token::CREATE},   {"DELETE", token::DELETE},   {"DIRECTORY", token::DIRECTORY},
    {"END", token::END},         {"EXTRACT", token::EXTRACT}, {"FULLDIR", token::FULLDIR},
    {"HELP", token::HELP},       {"LIST", token::LIST},       {"OPEN", token::OPEN},
    {"REPLACE", token::REPLACE}, {"SAVE", token::SAVE},       {"VERBOSE", token::VERBOSE},
};

bool is_name_character(int c) { return is_alnum(c) || (c != EOF && contains("$-./:\\_", c)); }

}  // namespace

int script_scanner::peek() { return std::ungetc(std::getc(input_), input_); }

script_parser::symbol_type script_scanner::word(char first) {
  std::string text(1, first);
  while (is_name_character(peek())) text += std::getc(input_);
  for (const auto &[keyword, kind] : keywords) {
    if (text == keyword || text == lower_case(keyword)) return kind;
  }
  return script_parser::make_FILENAME(text);
}

script_parser::symbol_type script_scanner::next() {
  for (int c; (c = std::getc(input_)) != EOF;) {
    if (is_name_character(c)) return word(c);
    if (c == '(' || c == ')' || c == ',') return c;
    if (c == '\n') {
      ++linenumber_;
      return token::NEWLINE;
    }
    if (c == '+' && peek() == '\n') {
      std::getc(input_);
      ++linenumber_;
    } else if (c == '*' || c == ';') {
      while (peek() != '\n' && peek() != EOF) std::getc(input_);
    } else if (c != ' ') {
      tool_output().put(static_cast<char>(c));
    }
  }
  if (std::ferror(input_)) {
    non_fatal(_("cannot read the archive script"));
    finish_tool(scanner_failure_status);
  }
  return token::YYEOF;
}

void script_scanner::report_syntax_error() const {
  tool_output().printf(_("Syntax error in archive script, line %d\n"), linenumber_ + 1);
}
