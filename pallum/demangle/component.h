// The tree between the parser and the printer of current-ABI C++ names.  The debugger also builds
// such trees from what the user types, and prints them to get the canonical spelling.
//
// Substitutions share nodes, so a parsed tree is really a graph without cycles, and its text can be
// exponentially longer than the name.  Names point into the mangled text, which must outlive them.

#pragma once

#include "pallum/demangle/demangle.h"
#include "pallum/function_ref.h"

#include <cstdint>
#include <vector>

enum demangle_component_kind : uint8_t {
#define DEMANGLE_KIND(name, required) name,
#include "pallum/demangle/component_kinds.def"
#undef DEMANGLE_KIND
};

/// `own` marks the kinds that are more than a pair of operands.
enum class required_operands : uint8_t { none, left, right, both, own };
required_operands required_operands_of(demangle_component_kind kind);

constexpr bool is_cv_qualifier(demangle_component_kind kind) {
  return kind >= DCK_RESTRICT && kind <= DCK_CONST;
}
/// The qualifiers of a member function: cv-qualifiers and ref-qualifiers; and "noexcept", which
/// is written where they are.
constexpr bool is_this_qualifier(demangle_component_kind kind) {
  return (kind >= DCK_RESTRICT_THIS && kind <= DCK_CONST_THIS) || kind == DCK_REFERENCE_THIS ||
         kind == DCK_RVALUE_REFERENCE_THIS || kind == DCK_NOEXCEPT;
}

/// How a fold is written: "(... op e)", "(e op ...)", "(i op ... op e)" and "(e op ... op i)".
enum demangle_fold : int64_t { left, right, left_with_initial, right_with_initial };

struct demangle_operator {
  std::string_view code;
  std::string_view name;
  int operands;
};

/// How a literal of a built-in type is written.
enum class literal_style : uint8_t {
  plain,
  as_int,
  as_unsigned,
  as_long,
  as_unsigned_long,
  as_long_long,
  as_unsigned_long_long,
  as_bool,
  as_floating,
  as_void,
};

struct demangle_builtin {
  std::string_view code;
  std::string_view name;
  std::string_view java_name;
  literal_style style;
};

extern const std::span<const demangle_operator> cplus_demangle_operators;
extern const std::span<const demangle_builtin> cplus_demangle_builtin_types;

/// component_kinds.def says which fields each kind uses.
struct demangle_component {
  demangle_component_kind kind = DCK_NAME;
  bool accumulator = false;
  bool saturating = false;
  demangle_component *left = nullptr;
  demangle_component *right = nullptr;
  std::string_view text;
  int64_t number = 0;
  const demangle_operator *op = nullptr;
  const demangle_builtin *builtin = nullptr;
};

/// A parsed name.  It can be moved but not copied, for the nodes point at one another.
struct demangle_tree {
  demangle_tree() = default;
  demangle_tree(demangle_tree &&) = default;
  demangle_tree &operator=(demangle_tree &&) = default;

  demangle_component *root = nullptr;  ///< Null if the name could not be parsed.
  std::vector<demangle_component> nodes;
};

/// Parses a name that begins with "_Z" or, with `DMO_TYPES`, a bare type.
demangle_tree cplus_demangle_v3_components(std::string_view mangled, int options);

/// Nothing if the tree is malformed or too large.
std::optional<std::string> cplus_demangle_print(int options, const demangle_component *tree);

/// These hand the text to a callback, in pieces of at most 255 characters.
using demangle_print_callback = function_ref<void(std::string_view)>;
bool cplus_demangle_print_callback(int options, const demangle_component *tree,
                                   demangle_print_callback callback);
bool cplus_demangle_v3_callback(std::string_view mangled, int options,
                                demangle_print_callback callback);
bool java_demangle_v3_callback(std::string_view mangled, demangle_print_callback callback);

/// These fill a caller's node, or answer false and leave it alone if the result would be invalid.
bool cplus_demangle_fill_component(demangle_component *node, demangle_component_kind kind,
                                   demangle_component *left, demangle_component *right);
bool cplus_demangle_fill_name(demangle_component *node, std::string_view text);
bool cplus_demangle_fill_extended_operator(demangle_component *node, int operands,
                                           demangle_component *name);
bool cplus_demangle_fill_ctor(demangle_component *node, int kind, demangle_component *name);
bool cplus_demangle_fill_dtor(demangle_component *node, int kind, demangle_component *name);
bool cplus_demangle_fill_operator(demangle_component *node, std::string_view spelling,
                                  int operands);
bool cplus_demangle_fill_builtin_type(demangle_component *node, std::string_view name);
