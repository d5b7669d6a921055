// What the grammar and the lexer of C++ names share while one name is read.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "zox/lang/cplus/name_parser.h"

/// The semantic values of the grammar.  A `last` is the slot where the next part is attached.
struct cp_nested {
  demangle_component *comp = nullptr;
  demangle_component **last = nullptr;
};

/// A declarator, which may end with a function type still to be attached, and may name the
/// entity in whose scope it lies.
struct cp_declarator {
  demangle_component *comp = nullptr;
  demangle_component **last = nullptr;
  cp_nested fn;
  demangle_component *start = nullptr;
  bool fold = false;
};

/// A scope prefix `A::B::`, whose last qualified-name node still lacks its member.
struct cp_scope_chain {
  demangle_component *comp = nullptr;
  demangle_component *last = nullptr;
};

/// The phrase that opens a special name, and for some the symbol that it names.
struct cp_special_prefix {
  demangle_component_kind kind = DCK_VTABLE;
  demangle_component *name = nullptr;
};

enum cp_qualifier_bits : int { cp_const = 1, cp_restrict = 2, cp_volatile = 4 };

enum cp_integer_bits : int {
  cp_int = 0,
  cp_char = 1,
  cp_short = 2,
  cp_long = 4,
  cp_long_long = 8,
  cp_signed = 16,
  cp_unsigned = 32,
};

/// What a token carries to the grammar.
struct cp_token_value {
  demangle_component *comp = nullptr;
  std::string_view spelling;
  cp_special_prefix special;
};

class cp_name_state {
public:
  explicit cp_name_state(cp_name_tree &tree) : tree_(tree), lexptr(tree.text) {}

  // Making nodes.  Every fill goes through the demangler's own operations.
  demangle_component *fill(demangle_component_kind kind, demangle_component *left,
                           demangle_component *right);
  demangle_component *name(std::string_view text);
  demangle_component *op(std::string_view spelling, int operands);
  /// Null if the demangler has no such type.
  demangle_component *builtin(std::string_view name);
  demangle_component *dtor(demangle_component *name);
  demangle_component *special(demangle_component_kind kind, demangle_component *left);
  demangle_component *unary(std::string_view spelling, demangle_component *operand);
  demangle_component *binary(std::string_view spelling, demangle_component *left,
                             demangle_component *right);
  demangle_component *qualify(demangle_component *of, int bits, bool is_method);
  /// Null for a combination of keywords that makes no type.
  demangle_component *integer_type(int bits);

  /// Keeps the first error of the parse.
  void error(const char *message);

  cp_name_tree &tree_;
  std::string_view lexptr;       ///< What is left to read.
  std::string_view prev_lexptr;  ///< From the start of the last token.
  std::string_view error_lexptr;
  std::optional<std::string> errmsg;  ///< The first error; the parser's own text dies with it.
  demangle_component *result = nullptr;
};

/// The token codes, which the grammar defines.
int cpname_lex(cp_name_state &state, cp_token_value &value);
