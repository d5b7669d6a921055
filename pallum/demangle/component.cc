#include "pallum/demangle/component.h"

namespace {

using enum literal_style;

/// Sorted by code.
constexpr demangle_operator operators[] = {
    {"aN", "&=", 2}, {"aS", "=", 2},        {"aa", "&&", 2},       {"ad", "&", 1},
    {"an", "&", 2},  {"at", "alignof ", 1}, {"az", "alignof ", 1}, {"cl", "()", 2},
    {"cm", ",", 2},  {"co", "~", 1},        {"dV", "/=", 2},       {"da", "delete[]", 1},
    {"de", "*", 1},  {"dl", "delete", 1},   {"dt", ".", 2},        {"dv", "/", 2},
    {"eO", "^=", 2}, {"eo", "^", 2},        {"eq", "==", 2},       {"ge", ">=", 2},
    {"gt", ">", 2},  {"ix", "[]", 2},       {"lS", "<<=", 2},      {"le", "<=", 2},
    {"ls", "<<", 2}, {"lt", "<", 2},        {"mI", "-=", 2},       {"mL", "*=", 2},
    {"mi", "-", 2},  {"ml", "*", 2},        {"mm", "--", 1},       {"na", "new[]", 1},
    {"ne", "!=", 2}, {"ng", "-", 1},        {"nt", "!", 1},        {"nw", "new", 1},
    {"oR", "|=", 2}, {"oo", "||", 2},       {"or", "|", 2},        {"pL", "+=", 2},
    {"pl", "+", 2},  {"pm", "->*", 2},      {"pp", "++", 1},       {"ps", "+", 1},
    {"pt", "->", 2}, {"qu", "?", 3},        {"rM", "%=", 2},       {"rS", ">>=", 2},
    {"rm", "%", 2},  {"rs", ">>", 2},       {"st", "sizeof ", 1},  {"sz", "sizeof ", 1},
};

constexpr demangle_builtin builtin_types[] = {
    {"a", "signed char", "signed char", plain},
    {"b", "bool", "boolean", as_bool},
    {"c", "char", "byte", plain},
    {"d", "double", "double", as_floating},
    {"e", "long double", "long double", as_floating},
    {"f", "float", "float", as_floating},
    {"g", "__float128", "__float128", as_floating},
    {"h", "unsigned char", "unsigned char", plain},
    {"i", "int", "int", as_int},
    {"j", "unsigned int", "unsigned", as_unsigned},
    {"l", "long", "long", as_long},
    {"m", "unsigned long", "unsigned long", as_unsigned_long},
    {"n", "__int128", "__int128", plain},
    {"o", "unsigned __int128", "unsigned __int128", plain},
    {"s", "short", "short", plain},
    {"t", "unsigned short", "unsigned short", plain},
    {"v", "void", "void", as_void},
    {"w", "wchar_t", "char", plain},
    {"x", "long long", "long", as_long_long},
    {"y", "unsigned long long", "unsigned long long", as_unsigned_long_long},
    {"z", "...", "...", plain},
    {"Df", "decimal32", "decimal32", plain},
    {"Dd", "decimal64", "decimal64", plain},
    {"De", "decimal128", "decimal128", plain},
    {"Dh", "half", "half", as_floating},
    {"Ds", "char16_t", "char16_t", plain},
    {"Di", "char32_t", "char32_t", plain},
    {"Du", "char8_t", "char8_t", plain},
    {"Dn", "std::nullptr_t", "std::nullptr_t", plain},
    {"Da", "auto", "auto", plain},
    {"Dc", "decltype(auto)", "decltype(auto)", plain},
};

/// The kinds that only a mangled name can bring about.
bool is_beyond_callers(demangle_component_kind kind) {
  return kind == DCK_HIDDEN_ALIAS || kind == DCK_RVALUE_REFERENCE || kind > DCK_LITERAL_NEG;
}

bool fill_named(demangle_component *node, demangle_component_kind kind, int number,
                demangle_component *name) {
  if (!node || !name) return false;
  *node = {.kind = kind, .left = name, .number = number};
  return true;
}

}  // namespace

const std::span<const demangle_operator> cplus_demangle_operators = operators;
const std::span<const demangle_builtin> cplus_demangle_builtin_types = builtin_types;

required_operands required_operands_of(demangle_component_kind kind) {
  static constexpr required_operands by_kind[] = {
#define DEMANGLE_KIND(name, required) required_operands::required,
#include "pallum/demangle/component_kinds.def"
#undef DEMANGLE_KIND
  };
  return by_kind[kind];
}

bool cplus_demangle_fill_component(demangle_component *node, demangle_component_kind kind,
                                   demangle_component *left, demangle_component *right) {
  if (!node || is_beyond_callers(kind)) return false;
  required_operands required = required_operands_of(kind);
  bool unary =
      required == required_operands::left || is_cv_qualifier(kind) || is_this_qualifier(kind);
  if (required == required_operands::own || (unary && right)) return false;
  *node = {.kind = kind, .left = left, .right = right};
  return true;
}

bool cplus_demangle_fill_name(demangle_component *node, std::string_view text) {
  if (!node || text.empty()) return false;
  *node = {.kind = DCK_NAME, .text = text};
  return true;
}

bool cplus_demangle_fill_extended_operator(demangle_component *node, int operands,
                                           demangle_component *name) {
  return operands >= 0 && fill_named(node, DCK_EXTENDED_OPERATOR, operands, name);
}

bool cplus_demangle_fill_ctor(demangle_component *node, int kind, demangle_component *name) {
  return kind >= kro_v3_complete_object_ctor && kind <= kro_v3_complete_object_allocating_ctor &&
         fill_named(node, DCK_CTOR, kind, name);
}

bool cplus_demangle_fill_dtor(demangle_component *node, int kind, demangle_component *name) {
  return kind >= kro_v3_deleting_dtor && kind <= kro_v3_base_object_dtor &&
         fill_named(node, DCK_DTOR, kind, name);
}

bool cplus_demangle_fill_operator(demangle_component *node, std::string_view spelling,
                                  int operands) {
  for (const demangle_operator &row : operators) {
    if (!node || row.name != spelling || row.operands != operands) continue;
    *node = {.kind = DCK_OPERATOR, .op = &row};
    return true;
  }
  return false;
}

bool cplus_demangle_fill_builtin_type(demangle_component *node, std::string_view name) {
  for (const demangle_builtin &row : builtin_types) {
    if (!node || row.name != name) continue;
    *node = {.kind = DCK_BUILTIN_TYPE, .builtin = &row};
    return true;
  }
  return false;
}
