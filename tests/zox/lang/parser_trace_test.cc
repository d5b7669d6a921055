// The trace of the Fortran, Modula-2 and Pascal parsers: on the error stream while a grammar's
// switch is set, and nothing at all otherwise.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/zox/lang/started_debugger.h"
#include "zox/base/exceptions.h"
#include "zox/expr/expression.h"
#include "zox/expr/parser_trace.h"
#include "zox/lang/fortran/f_lang.h"
#include "zox/lang/language.h"
#include "zox/lang/modula2/m2_lang.h"
#include "zox/lang/pascal/pascal_lang.h"
#include "zox/output/stream.h"

namespace {

struct traced_grammar {
  const char *language;
  int *flag;
  const char *expression;
};

const traced_grammar grammars[] = {
    {"fortran", &f_debug, "1 + 2"},
    {"modula-2", &m2_debug, "1 + 2"},
    {"pascal", &pascal_debug, "1 + 2"},
};

/// What the error stream receives while `text` is parsed with the switch at `level`; `ok` says
/// whether the parse succeeded.
struct parse_output {
  std::string trace;
  bool ok;
};

/// A parse that succeeds ends by taking the end of the text.
constexpr const char *end_shifted = "Shifting token \"end of file\"";

parse_output parse_with_trace(const traced_grammar &grammar, const char *text, int level) {
  start_debugger();
  scoped_language in(language_enum(grammar.language));
  mem_file errors;
  divert_standard_streams(&errors);
  int saved = *grammar.flag;
  *grammar.flag = level;
  bool ok = true;
  try {
    parse_expression(text);
  } catch (const zox_error &) {
    ok = false;
  }
  *grammar.flag = saved;
  divert_standard_streams(nullptr);
  return {std::string(errors.contents()), ok};
}

TEST(parser_trace, shows_the_moves_of_each_grammar_only_while_its_switch_is_set) {
  for (const traced_grammar &grammar : grammars) {
    SCOPED_TRACE(grammar.language);
    parse_output quiet = parse_with_trace(grammar, grammar.expression, 0);
    EXPECT_TRUE(quiet.ok);
    EXPECT_EQ(quiet.trace, "");

    parse_output traced = parse_with_trace(grammar, grammar.expression, 1);
    EXPECT_TRUE(traced.ok);
    EXPECT_EQ(traced.trace.rfind("Starting parse\n", 0), 0u) << traced.trace;
    EXPECT_NE(traced.trace.find("Shifting token"), std::string::npos);
    EXPECT_NE(traced.trace.find("Reducing stack by rule"), std::string::npos);
    EXPECT_NE(traced.trace.find(end_shifted), std::string::npos) << traced.trace;
  }
}

TEST(parser_trace, a_syntax_error_ends_the_trace_with_the_failing_token) {
  for (const traced_grammar &grammar : grammars) {
    SCOPED_TRACE(grammar.language);
    parse_output traced = parse_with_trace(grammar, "1 +", 1);
    EXPECT_FALSE(traced.ok);
    EXPECT_NE(traced.trace.find("Next token is token \"end of file\""), std::string::npos)
        << traced.trace;
    EXPECT_EQ(traced.trace.find(end_shifted), std::string::npos);
  }
}

TEST(parser_trace, names_a_stream_other_than_the_standard_error_as_unknown) {
  mem_file errors;
  divert_standard_streams(&errors);
  parser_fprintf(stderr, "state %d\n", 4);
  parser_fprintf(stdout, "token %s\n", "INT");
  divert_standard_streams(nullptr);
  EXPECT_EQ(errors.contents(), "state 4\n Unknown FILE used.\ntoken INT\n");
}

}  // namespace
