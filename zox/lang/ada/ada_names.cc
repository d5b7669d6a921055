// Between the names users type and the names the Ada compiler writes: scopes joined by "__"
// instead of ".", operators by an "O" word instead of their quoted symbol.

#include <cctype>
#include <cstdio>

#include "zox/base/errors.h"
#include "zox/lang/ada/ada_lang.h"

namespace {

struct operator_name {
  const char *encoded;
  const char *decoded;
  exp_opcode op;
};

/// Binary and unary "+" and "-" share their names; a search stops at the first match.
constexpr operator_name operator_names[] = {
    {"Oadd", "\"+\"", BINOP_ADD},          {"Osubtract", "\"-\"", BINOP_SUB},
    {"Omultiply", "\"*\"", BINOP_MUL},     {"Odivide", "\"/\"", BINOP_DIV},
    {"Omod", "\"mod\"", BINOP_MOD},        {"Orem", "\"rem\"", BINOP_REM},
    {"Oexpon", "\"**\"", BINOP_EXP},       {"Olt", "\"<\"", BINOP_LESS},
    {"Ole", "\"<=\"", BINOP_LEQ},          {"Ogt", "\">\"", BINOP_GTR},
    {"Oge", "\">=\"", BINOP_GEQ},          {"Oeq", "\"=\"", BINOP_EQUAL},
    {"One", "\"/=\"", BINOP_NOTEQUAL},     {"Oand", "\"and\"", BINOP_BITWISE_AND},
    {"Oor", "\"or\"", BINOP_BITWISE_IOR},  {"Oxor", "\"xor\"", BINOP_BITWISE_XOR},
    {"Oconcat", "\"&\"", BINOP_CONCAT},    {"Oabs", "\"abs\"", UNOP_ABS},
    {"Onot", "\"not\"", UNOP_LOGICAL_NOT}, {"Oadd", "\"+\"", UNOP_PLUS},
    {"Osubtract", "\"-\"", UNOP_NEG},
};

}  // namespace

std::string ada_encode(std::string_view name) {
  std::string encoded;
  encoded.reserve(2 * name.size() + 10);
  for (size_t at = 0; at < name.size(); ++at) {
    char c = name[at];
    if (c == '.') {
      encoded += "__";
    } else if (c == '"') {
      std::string_view rest = name.substr(at);
      for (const operator_name &row : operator_names)
        if (rest.starts_with(row.decoded)) return encoded + row.encoded;
      error(_("invalid Ada operator name: %s"), std::string(rest).c_str());
    } else {
      encoded += c;
    }
  }
  return encoded;
}

std::string ada_enum_name(std::string_view name) {
  if (size_t dot = name.rfind('.'); dot != std::string_view::npos) {
    name.remove_prefix(dot + 1);
  } else {
    // "__" then a digit starts an overloading suffix, which stays.
    for (size_t scope = name.find("__"); scope != std::string_view::npos; scope = name.find("__")) {
      if (scope + 2 < name.size() && std::isdigit(static_cast<unsigned char>(name[scope + 2])))
        break;
      name.remove_prefix(scope + 2);
    }
  }
  if (name.size() > 2 && name[0] == 'Q' && (name[1] == 'U' || name[1] == 'W')) {
    unsigned code = 0;
    std::string digits(name.substr(2));
    if (std::sscanf(digits.c_str(), "%x", &code) != 1) return std::string(name);
    char text[16];
    if (code >= 0x20 && code < 0x7f) {
      std::snprintf(text, sizeof text, "'%c'", static_cast<char>(code));
    } else {
      std::snprintf(text, sizeof text, name[1] == 'U' ? "[\"%02x\"]" : "[\"%04x\"]", code);
    }
    return text;
  }
  size_t cut = name.find("__");
  if (cut == std::string_view::npos) cut = name.find('$');
  return std::string(name.substr(0, cut));
}
