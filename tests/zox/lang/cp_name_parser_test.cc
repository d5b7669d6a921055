/*
 * Parses demangled C++ names into component trees and prints them back, checking the text, the
 * shape of the trees and the error messages. Most checks go through `canonical`, which turns a
 * parse into one string, either the printed name or the error. Others look at the nodes directly,
 * or feed the parser deep nesting and pseudo-random token sequences that it has to survive. The
 * helpers for escapes and for the end of a symbol are tested last.
 */
#include <gtest/gtest.h>

#include "zox/lang/cplus/name_parser.h"

namespace {

// The "error: " prefix keeps a failure from passing for a name. The tree is held until its root
// has been printed.
std::string canonical(std::string_view name) {
  std::string message;
  auto tree = cp_demangled_name_to_comp(name, &message);
  if (!tree) return "error: " + message;
  return cp_comp_to_string(tree->root).value_or("<unprintable>");
}

TEST(cp_name_parser, round_trips) {
  struct row {
    const char *name, *printed;
  };
  // The printed form is the canonical one, so some rows differ from their input: `const` moves
  // behind its type, `(void)` becomes `()`, and `long unsigned long` is put in the usual order.
  // The `&&` rows cover its meanings: a reference in a type, an operator's name, and a logical and
  // between values, whose operands gain parentheses.
  const row rows[] = {
      {"A::B::f(int, char const*) const", "A::B::f(int, char const*) const"},
      {"f(const char *)", "f(char const*)"},
      {"int (*)(char)", "int (*)(char)"},
      {"int A::*", "int A::*"},
      {"vtable for A", "vtable for A"},
      {"construction vtable for A-in-B", "construction vtable for A-in-B"},
      {"operator<<", "operator<<"},
      {"operator new[]", "operator new[]"},
      {"A::operator int", "A::operator int"},
      {"foo<(char)1>", "foo<(char)1>"},
      {"foo<-1>", "foo<-1>"},
      {"(anonymous namespace)::f", "(anonymous namespace)::f"},
      {"unsigned long long", "unsigned long long"},
      {"long unsigned long", "unsigned long long"},
      {"std::vector<int, std::allocator<int> >::push_back(int const&)",
       "std::vector<int, std::allocator<int> >::push_back(int const&)"},
      {"A::~A()", "A::~A()"},
      {"f(int, ...)", "f(int, ...)"},
      {"take(int &&)", "take(int&&)"},
      {"S::set(S const&&, char*&&) const", "S::set(S const&&, char*&&) const"},
      {"operator&&(A&&, A&&)", "operator&&(A&&, A&&)"},
      {"f<int&&>", "f<int&&>"},
      {"f<1&&2>", "f<(1)&&(2)>"},
      {"A::operator int&&()", "A::operator int&&()"},
      {"f(void)", "f()"},
      {"char *(*f)(int)", "char* (*f)(int)"},
      {"non-virtual thunk to A::f()", "non-virtual thunk to A::f()"},
      {"typeinfo name for A", "typeinfo name for A"},
      {"guard variable for x", "guard variable for x"},
      {"A::operator int*() const", "A::operator int*() const"},
      {"f<true>", "f<true>"},
      {"f<10ul>", "f<10ul>"},
      {"global constructors keyed to foo.c", "global constructors keyed to foo.c"},
  };
  for (const row &each : rows) EXPECT_EQ(canonical(each.name), each.printed) << each.name;
}

TEST(cp_name_parser, builds_the_tree_shapes) {
  auto tree = cp_demangled_name_to_comp("A::B::f(int, char const*) const");
  ASSERT_TRUE(tree);
  ASSERT_EQ(tree->root->kind, DCK_TYPED_NAME);
  EXPECT_EQ(tree->root->left->kind, DCK_QUAL_NAME);
  // The left side of a typed name is the name and the right side its type. The const of the method
  // wraps the function type and is no part of the name.
  demangle_component *qualified = tree->root->right;
  ASSERT_EQ(qualified->kind, DCK_CONST_THIS);
  ASSERT_EQ(qualified->left->kind, DCK_FUNCTION_TYPE);
  // Arguments form a chain: each node has a type on its left and the next node on its right. Two
  // parameters make two nodes, and the second ends the chain.
  demangle_component *arguments = qualified->left->right;
  ASSERT_EQ(arguments->kind, DCK_ARGLIST);
  ASSERT_TRUE(arguments->right);
  EXPECT_EQ(arguments->right->right, nullptr);

  tree = cp_demangled_name_to_comp("int A::*");
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->root->kind, DCK_PTRMEM_TYPE);
  // The class `A` is on the left.
  EXPECT_EQ(tree->root->left->kind, DCK_NAME);

  tree = cp_demangled_name_to_comp("operator new[]");
  ASSERT_TRUE(tree);
  ASSERT_EQ(tree->root->kind, DCK_OPERATOR);
  EXPECT_EQ(tree->root->op->operands, 1);

  tree = cp_demangled_name_to_comp("foo<-1>");
  ASSERT_TRUE(tree);
  // The minus sign is expressed by the kind of the literal's node.
  EXPECT_EQ(tree->root->right->left->kind, DCK_LITERAL_NEG);
}

TEST(cp_name_parser, reports_the_first_error) {
  struct row {
    const char *name, *message;
  };
  // The quoted text begins where the parser gave up and runs to the end of the name, so `f(` at
  // its end gives empty quotes. The long rows show that text before the error is left out.
  const row rows[] = {
      {"f(", "syntax error, near `'"},
      {"f(\"x\")", "unexpected string literal, near `\"x\")'"},
      {"f<''>", "empty character constant, near `''>'"},
      {"f<'a>", "invalid character constant, near `'a>'"},
      {"f<1.5q>", "invalid number, near `1.5q>'"},
      {"f#", "invalid character, near `#'"},
      {"struct A", "syntax error, near `struct A'"},
      {"f(int, int, int, int, int, int, int, int, int, int, int, int, int) x",
       "syntax error, near `x'"},
      {"g(aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa#",
       "invalid character, near `#'"},
  };
  for (const row &each : rows)
    EXPECT_EQ(canonical(each.name), "error: " + std::string(each.message));

  // The quoted text is cut so that the message before the closing quote has 57 characters.
  std::string message;
  // "invalid character, near `" has 25 characters, and `#` with 31 of the hundred `a` brings it to
  // 57. The closing quote is the 58th.
  EXPECT_FALSE(cp_demangled_name_to_comp("#" + std::string(100, 'a'), &message));
  EXPECT_EQ(message, "invalid character, near `#" + std::string(31, 'a') + "'");

  // The parser clears an old message, and impossible combinations such as `short long` fail
  // without a new one. Success must therefore be read from the returned tree, not from an empty
  // message.
  message = "stale";
  EXPECT_FALSE(cp_demangled_name_to_comp("short long x", &message));
  EXPECT_EQ(message, "");
  EXPECT_FALSE(cp_demangled_name_to_comp("signed unsigned *", &message));
  EXPECT_EQ(message, "");
}

TEST(cp_name_parser, survives_deep_nesting) {
  // The parser must return with an error here and not use up the stack on one level of recursion
  // for each parenthesis.
  std::string deep(20000, '(');
  std::string message;
  EXPECT_FALSE(cp_demangled_name_to_comp("f" + deep, &message));
  EXPECT_NE(message, "");
}

TEST(cp_name_parser, survives_any_sequence_of_tokens) {
  const char *const tokens[] = {
      "A",
      "::",
      "<",
      ">",
      "(",
      ")",
      "[",
      "]",
      ",",
      "*",
      "&",
      "const",
      "int",
      "char",
      "long",
      "unsigned",
      "...",
      "~",
      "operator",
      "new",
      "delete",
      "-",
      "1",
      "'a'",
      "1.5f",
      "?",
      ":",
      "vtable for ",
      "-in-",
      "construction vtable for ",
      "(anonymous namespace)",
      "sizeof",
      "static_cast",
      "void",
      "true",
      "->",
      "==",
      "<<=",
      "global constructors keyed to ",
  };
  // The fixed seed makes each run try the same names, so a failure can be repeated. The arithmetic
  // is unsigned and may wrap.
  unsigned seed = 1;
  for (int round = 0; round < 3000; ++round) {
    std::string name;
    // Lengths go round from 1 to 14: round 13 uses fourteen tokens and round 14 starts again with
    // one.
    int length = 1 + round % 14;
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245 + 12345;
      // The token comes from the high bits, because the low bits of such a generator repeat
      // quickly. Another bit decides on a space; without it neighbours can merge, as `-` and `>`
      // do into `->`.
      name += tokens[(seed >> 16) % std::size(tokens)];
      if (seed & 0x100) name += ' ';
    }
    std::string message;
    if (auto tree = cp_demangled_name_to_comp(name, &message)) {
      // The result is not checked, since a random name has no known form. Printing just has to
      // come back.
      cp_comp_to_string(tree->root);
    } else {
      // The limit is the 57 characters and the closing quote.
      EXPECT_LE(message.size(), 58u) << name;
    }
  }
}

TEST(cp_name_parser, reads_escapes) {
  struct row {
    const char *text;
    int value;
    size_t left;
  };
  // The text starts after the backslash, and the parser moves it past what it has read. `101x` is
  // octal 101, which is 65, and leaves the `x`. `^A` is control-A, and the character after `^` may
  // itself be an escape. An escaped newline gives -2, and an unknown letter stands for itself.
  const row rows[] = {
      {"n", 10, 0}, {"e", 27, 0},    {"101x", 65, 1}, {"7", 7, 0}, {"^?", 127, 0},
      {"^A", 1, 0}, {"^\\n", 10, 0}, {"\n", -2, 0},   {"", 0, 0},  {"q", 'q', 0},
  };
  for (const row &each : rows) {
    std::string_view text = each.text;
    EXPECT_EQ(cp_parse_escape(text), each.value) << each.text;
    EXPECT_EQ(text.size(), each.left) << each.text;
  }
  // Dots, dollar signs, digits and underscores belong to the symbol; the `+` at index 9 ends it.
  EXPECT_EQ(symbol_end("foo.c$1_x+y"), 9u);
}

}  // namespace
