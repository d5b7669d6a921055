/*
 * Turns the written form of a C++ name into a tree of demangler components, and prints such a tree
 * back as text. cp_demangled_name_to_comp makes the tree first, because the state draws its nodes
 * from it and starts reading at its text. The parser works on that state, which also carries the
 * result and the first error back, so success is judged by the state as well as by the parser's
 * return value.
 */
#include "zox/lang/cplus/name_parser.h"

#include <cstdio>

#include "zox/lang/cplus/name_grammar.h"
#include "zox/lang/cplus/name_parse_state.h"

demangle_component *cp_name_state::fill(demangle_component_kind kind, demangle_component *left,
                                        demangle_component *right) {
  demangle_component *node = tree_.make_node();
  // When the demangler's operation refuses this kind or these children, the node is written by
  // hand, so the caller gets a filled node either way.
  if (!cplus_demangle_fill_component(node, kind, left, right))
    *node = {.kind = kind, .left = left, .right = right};
  return node;
}

demangle_component *cp_name_state::name(std::string_view text) {
  demangle_component *node = tree_.make_node();
  if (!cplus_demangle_fill_name(node, text)) *node = {.kind = DCK_NAME, .text = text};
  return node;
}

// The operand count is part of the lookup, because a spelling such as "-" stands for both a unary
// and a binary operator.
demangle_component *cp_name_state::op(std::string_view spelling, int operands) {
  demangle_component *node = tree_.make_node();
  if (!cplus_demangle_fill_operator(node, spelling, operands)) {
    // Every spelling that the grammar asks for is in the demangler's table; "sizeof" has a
    // blank there.
    *node = {.kind = DCK_NAME, .text = spelling};
  }
  return node;
}

demangle_component *cp_name_state::builtin(std::string_view type_name) {
  demangle_component *node = tree_.make_node();
  return cplus_demangle_fill_builtin_type(node, type_name) ? node : nullptr;
}

demangle_component *cp_name_state::dtor(demangle_component *of) {
  demangle_component *node = tree_.make_node();
  cplus_demangle_fill_dtor(node, kro_v3_complete_object_dtor, of);
  return node;
}

demangle_component *cp_name_state::special(demangle_component_kind kind, demangle_component *left) {
  // The keyed names of global constructors are beyond what the fill operation makes.
  demangle_component *node = tree_.make_node();
  *node = {.kind = kind, .left = left};
  return node;
}

demangle_component *cp_name_state::unary(std::string_view spelling, demangle_component *operand) {
  return fill(DCK_UNARY, op(spelling, 1), operand);
}

demangle_component *cp_name_state::binary(std::string_view spelling, demangle_component *left,
                                          demangle_component *right) {
  // A node has two child slots and the operator takes one, so both operands hang from a
  // BINARY_ARGS node in the other.
  return fill(DCK_BINARY, op(spelling, 2), fill(DCK_BINARY_ARGS, left, right));
}

demangle_component *cp_name_state::qualify(demangle_component *of, int bits, bool is_method) {
  struct step {
    int bit;
    demangle_component_kind kind, method_kind;
  };
  static constexpr step steps[] = {
      {cp_restrict, DCK_RESTRICT, DCK_RESTRICT_THIS},
      {cp_volatile, DCK_VOLATILE, DCK_VOLATILE_THIS},
      {cp_const, DCK_CONST, DCK_CONST_THIS},
  };
  // `inner` points at the slot to wrap next, so each qualifier goes inside the one before. With
  // const and volatile on int, volatile wraps int first, then const wraps int inside it:
  // VOLATILE(CONST(int)). A qualifier already present at the level reached is kept, not doubled. A
  // null `of` comes back as null.
  demangle_component **inner = &of;
  for (const step &qualifier : steps) {
    if (!(bits & qualifier.bit) || !*inner) continue;
    demangle_component_kind kind = is_method ? qualifier.method_kind : qualifier.kind;
    if ((*inner)->kind != kind) *inner = fill(kind, *inner, nullptr);
    inner = &(*inner)->left;
  }
  return of;
}

demangle_component *cp_name_state::integer_type(int bits) {
  // The value must match a case exactly. "long long" is cp_long together with cp_long_long, while
  // signed with unsigned falls to the default. Since cp_int is 0, "long int" equals "long".
  switch (bits) {
  case cp_int:
  case cp_signed | cp_int: return builtin("int");
  case cp_char: return builtin("char");
  case cp_signed | cp_char: return builtin("signed char");
  case cp_unsigned | cp_char: return builtin("unsigned char");
  case cp_short:
  case cp_signed | cp_short: return builtin("short");
  case cp_unsigned | cp_short: return builtin("unsigned short");
  case cp_long:
  case cp_signed | cp_long: return builtin("long");
  case cp_unsigned | cp_long: return builtin("unsigned long");
  case cp_long | cp_long_long:
  case cp_signed | cp_long | cp_long_long: return builtin("long long");
  case cp_unsigned | cp_long | cp_long_long: return builtin("unsigned long long");
  case cp_unsigned: return builtin("unsigned int");
  default: return nullptr;
  }
}

void cp_name_state::error(const char *message) {
  if (errmsg) return;
  // prev_lexptr still marks the start of the last token, so the message quotes the text from
  // there.
  error_lexptr = prev_lexptr;
  errmsg = message ? message : "parse error";
}

std::unique_ptr<cp_name_tree> cp_demangled_name_to_comp(std::string_view name,
                                                        std::string *message) {
  auto tree = std::make_unique<cp_name_tree>(name);
  cp_name_state state(*tree);
  cp_name_grammar::parser parser(state);
  if (message) message->clear();
  if (parser.parse() != 0 || state.errmsg || !state.result) {
    if (state.errmsg && message) {
      // As long as a line of the messages that quote it, and no longer.
      constexpr size_t limit = 57;
      // A string_view need not end in a null byte, which "%s" requires. The cut falls at 57
      // characters, and the closing quote is added afterwards so that it survives the cut.
      std::string near(state.error_lexptr);
      char text[limit + 1];
      std::snprintf(text, sizeof text, "%s, near `%s", state.errmsg->c_str(), near.c_str());
      *message = std::string(text) + "'";
    }
    return nullptr;
  }
  tree->root = state.result;
  return tree;
}

std::optional<std::string> cp_comp_to_string(const demangle_component *tree, int) {
  return cplus_demangle_print(DMO_PARAMS | DMO_ANSI, tree);
}
