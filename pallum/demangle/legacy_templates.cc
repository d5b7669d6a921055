// Templates in the older schemes, each of which had its own way of mangling them.

#include "pallum/demangle/legacy.h"

#include <algorithm>

namespace {

// Decodes template names, arguments and values in the older schemes, appending the readable text
// to `out`. KRO templates state how many arguments follow, and the type read before a value
// decides how that value is parsed. HP arguments come after the class name, while those of ARM and
// EDG are embedded in it behind a mark; `parameterised_name` chooses between the two. Class names
// reserve their back-reference slot before their arguments are read, so that the numbering follows
// the order in the text.
void close_angle_bracket(std::string &out) { out += out.ends_with('>') ? " >" : ">"; }

void append_argument_list(std::string &out, const std::vector<std::string> &list) {
  out += "<" + join(list, ", ");
  close_angle_bracket(out);
}

// The fraction and the exponent are each optional but must come in this order, so "15.25e2" is
// copied whole. It cannot fail, and may copy nothing.
void copy_real_number(std::string_view &text, std::string &out) {
  out += consume_while(text, is_digit);
  for (char mark : {'.', 'e'}) {
    if (!consume(text, mark)) continue;
    out += mark;
    out += consume_while(text, is_digit);
  }
}

// A plus is dropped and a minus kept: "+5" gives "5" and "-5" stays. A sign without digits is a
// failure.
bool copy_signed_number(std::string_view &text, std::string &out) {
  if (!consume(text, '+') && consume(text, '-')) out += '-';
  std::string_view digits = consume_while(text, is_digit);
  out += digits;
  return !digits.empty();
}

/// Where the mark that introduces arguments begins and ends within a class name.
std::optional<std::pair<size_t, size_t>> find_template_mark(std::string_view name, int options) {
  // These styles accept all the marks. The table's order decides when a name holds several, not
  // their position in the name.
  constexpr int tolerant = DMO_AUTO | DMO_EDG;
  constexpr std::pair<std::string_view, int> marks[] = {{"__tm__", tolerant},
                                                        {"__ps__", tolerant},
                                                        {"__pt__", tolerant | DMO_ARM | DMO_HP},
                                                        {"__S", tolerant}};
  for (auto [mark, styles] : marks) {
    size_t at = options & styles ? name.find(mark) : name.npos;
    if (at != name.npos) return std::pair(at, at + mark.size());
  }
  return std::nullopt;
}

}  // namespace

bool legacy_demangler::class_template(cursor &text, std::string &out, std::string *bare_name,
                                      bool remember) {
  // Optional, since a caller may have taken the 't' already.
  consume(text, 't');
  std::string name;
  bool java_array = false;
  // The template is itself a template parameter; one character is skipped before its index.
  if (consume(text, 'z')) {
    if (!consume(text, char_at(text, 0)) || !template_parameter(text, name)) return false;
  } else {
    std::optional<std::string_view> counted = counted_text(text);
    if (!counted || counted->empty()) return false;
    name = *counted;
    // Java arrays are mangled as a one-argument template: "t6JArray1Zi" becomes "int[]".
    java_array = has(DMO_JAVA) && name == "JArray" && text.starts_with("1Z");
  }
  // Saved without arguments, because constructors and destructors are named after the bare class.
  if (bare_name) *bare_name = name;

  // Reserved early so that this class is numbered before those in its arguments, which may make
  // the vector grow.
  size_t slot = btypes_.size();
  if (remember) btypes_.emplace_back();
  std::vector<std::string> list;
  if (!template_arguments(text, list)) return false;
  if (java_array)
    name = list.front() + "[]";
  else
    append_argument_list(name, list);
  if (remember) btypes_[slot] = name;
  return append(out, name);
}

// The arguments stay set for the rest of the signature, so a later reference to parameter 0 prints
// "int", say, and not "T0".
bool legacy_demangler::function_template(cursor &text, std::string &out) {
  // The arguments are known as they are read, for later ones may refer to earlier ones.
  if (!template_arguments(text, template_args_.emplace())) return false;
  append_argument_list(out, *template_args_);
  return true;
}

bool legacy_demangler::template_arguments(cursor &text, std::vector<std::string> &list) {
  size_t total = short_count(text).value_or(0);
  // Refusing a count larger than the remaining text keeps the `resize` below in proportion to the
  // input.
  if (total == 0 || total > text.size() || !spend(total)) return false;
  // Sized in advance, so the list does not move while it is filled. A slot stays an empty string
  // until its argument has been read in full.
  list.resize(total);
  for (std::string &slot : list) {
    std::string argument;
    if (!template_argument(text, argument)) return false;
    slot = std::move(argument);
  }
  return true;
}

bool legacy_demangler::template_argument(cursor &text, std::string &out) {
  if (consume(text, 'Z')) return type(text, out) != type_kind::none;
  if (consume(text, 'z')) {
    if (!template_template_parameter(text, out)) return false;
    std::optional<std::string_view> name = counted_text(text);
    return name && append(out, concat(" ", *name));
  }
  std::string value_type;
  // The type is read first, but just for its kind; its text is dropped. In "t3Foo2Zii5" the second
  // argument is "i5", and the result is "Foo<int, 5>".
  return template_value(text, out, type(text, value_type));
}

// Calls itself for parameters that are templates too, hence the guard. "2ZZ" gives "template
// <class, class> class", and the caller adds the name. A missing count is read as zero parameters.
bool legacy_demangler::template_template_parameter(cursor &text, std::string &out) {
  depth_guard nesting = nest();
  out += "template <";
  for (int i = 0, total = short_count(text).value_or(0); i < total; ++i) {
    if (!append(out, i > 0 ? ", " : "")) return false;
    bool decoded = consume(text, 'Z')   ? append(out, "class")
                   : consume(text, 'z') ? template_template_parameter(text, out)
                                        : type(text, out) != type_kind::none;
    if (!decoded) return false;
  }
  close_angle_bracket(out);
  return append(out, " class");
}

/// An index and a nesting level, which does not show.
bool legacy_demangler::template_parameter(cursor &text, std::string &out) {
  std::optional<int> index = count_with_underscores(text);
  // The level must be present even though it is dropped, or the text after it would be misread.
  if (!index || !count_with_underscores(text)) return false;
  if (template_args_) return remembered(*template_args_, index, out);
  return append(out, string_printf("T%d", *index));
}

bool legacy_demangler::template_value(cursor &text, std::string &out, type_kind kind) {
  using enum type_kind;
  if (kind == none) return false;
  // The value is a template parameter and not a constant, whatever its type.
  if (consume(text, 'Y')) return template_parameter(text, out);
  if ((kind == integral || kind == real) && consume(text, 'E'))
    return constant_expression(text, out, kind);
  if (kind == integral) return integral_value(text, out);
  if (kind == pointer || kind == reference) return address_value(text, out, kind == pointer);
  if (kind == boolean) {
    std::optional<int> value = count(text);
    // A number other than 0 or 1 is a failure.
    return value && *value <= 1 && append(out, *value ? "true" : "false");
  }

  if (consume(text, 'm')) out += '-';
  if (kind == real) {
    copy_real_number(text, out);
    return true;
  }
  // The character is mangled as its code: 65 gives 'A' in quotes. Zero and a missing number both
  // fail.
  int code = count(text).value_or(0);
  return code > 0 && append(out, string_printf("'%c'", code));
}

bool legacy_demangler::integral_value(cursor &text, std::string &out) {
  // The value is a qualified name, not a number.
  if (text.starts_with('Q') || text.starts_with('K')) return qualified_name(text, out);
  // Tested before the lone underscore below, which would otherwise claim the same text. Both
  // "_m5_" and "m5" give "-5".
  bool bracketed_negative = consume(text, "_m");
  bool negative = bracketed_negative || consume(text, 'm');
  std::optional<int> value =
      !negative && text.starts_with('_') ? count_with_underscores(text) : count(text);
  if (bracketed_negative) consume(text, '_');
  return value && append(out, string_printf("%s%d", negative ? "-" : "", *value));
}

bool legacy_demangler::address_value(cursor &text, std::string &out, bool is_pointer) {
  if (text.starts_with('Q')) return qualified_name(text, out);
  std::optional<std::string_view> symbol = counted_text(text);
  if (!symbol) return false;
  // A length of zero stands for a null address.
  if (symbol->empty()) return append(out, "0");
  // A reference argument is written as the bare name, a pointer with the '&' in front.
  if (is_pointer) out += '&';
  return append(out, nested_name(*symbol).value_or(std::string(*symbol)));
}

bool legacy_demangler::constant_expression(cursor &text, std::string &out, type_kind kind) {
  depth_guard nesting = nest();
  if (!append(out, "(")) return false;
  // Values and operators alternate until a 'W' follows a value: "3pl4W" gives "(3 + 4)". Any other
  // ending is a failure.
  while (template_value(text, out, kind)) {
    if (consume(text, 'W')) return append(out, ")");
    auto op = std::ranges::find_if(optable, [&](auto &row) { return consume(text, row.code); });
    if (op == optable.end() || !append(out, concat(" ", op->spelling, " "))) break;
  }
  return false;
}

/// A counted class name, which is remembered.
bool legacy_demangler::class_name(cursor &text, std::string &out) {
  // Numbered before the template arguments in the name are decoded, as in `class_template`.
  size_t slot = btypes_.size();
  btypes_.emplace_back();
  std::optional<std::string_view> mangled = counted_text(text);
  if (!mangled || !spend(mangled->size())) return false;
  std::string name;
  parameterised_name(*mangled, text, name);
  btypes_[slot] = name;
  return append(out, name);
}

/// HP arguments come `after` the name; those of ARM and EDG are part of it.
void legacy_demangler::parameterised_name(std::string_view name, cursor &after, std::string &out) {
  if (has(DMO_HP) && consume(after, 'X')) {
    out += name.substr(0, name.find('<'));
    return hp_template_arguments(after, out);
  }
  if (auto mark = find_template_mark(name, options_)) {
    cursor rest = name.substr(mark->second);
    std::optional<std::string_view> list = counted_text(rest);
    std::string decoded(name.substr(0, mark->first));
    // The length must cover exactly the rest of the name, and it includes the underscore:
    // "Foo__pt__2_i" gives "Foo<int>". If the check or the decoding fails, `out` is still
    // untouched and the name is written plainly below.
    if (list && rest.empty() && consume(*list, '_') &&
        embedded_template_arguments(*list, decoded)) {
      out += decoded;
      return;
    }
  }
  out += plain_class_name(name);
}

void legacy_demangler::hp_template_arguments(cursor &text, std::string &out) {
  // Function types among the arguments need their parameters even if the caller did not ask for
  // them; the options are put back on return.
  scoped_restore with_parameters(options_, options_ | DMO_PARAMS);
  std::vector<std::string> list;
  // There is no count, so the list ends at the first thing that is not an argument. "TiSP5_" gives
  // "<int,5>", and the underscore is taken as the end mark.
  for (std::string argument; hp_template_argument(text, argument); argument.clear())
    list.push_back(argument);
  out += concat("<", join(list, ","), ">");
  consume(text, '_');
}

bool legacy_demangler::hp_template_argument(cursor &text, std::string &out) {
  if (consume(text, 'T')) return type(text, out) != type_kind::none;
  if (consume(text, 'A')) return address_value(text, out, true);
  bool is_unsigned = consume(text, 'U');
  if (!is_unsigned && !consume(text, 'S')) return false;
  // The lowest 32-bit value has a code of its own and no digits.
  if (consume(text, 'M')) return append(out, "-2147483648");
  // 'N' and 'P' give the sign, and one of them is required: "SN7" gives "-7" and "UP7" gives "7U".
  bool negative = consume(text, 'N');
  if (!negative && !consume(text, 'P')) return false;
  return append(out,
                concat(negative ? "-" : "", consume_while(text, is_digit), is_unsigned ? "U" : ""));
}

bool legacy_demangler::embedded_template_arguments(cursor text, std::string &out) {
  scoped_restore with_parameters(options_, options_ | DMO_PARAMS);
  std::vector<std::string> list;
  while (!text.empty()) {
    std::string &argument = list.emplace_back();
    // A typed constant, which is shown as a cast: "XiL5" gives "(int)5".
    if (consume(text, 'X')) {
      argument = "(";
      if (type(text, argument) == type_kind::none || !text.starts_with('L')) return false;
      argument += ')';
    }
    size_t before = text.size();
    bool decoded = consume(text, 'L') ? copy_signed_number(text, argument)
                                      : type(text, argument) != type_kind::none;
    // An argument that consumed nothing would keep the loop from ending.
    if (!decoded || text.size() == before) return false;
  }
  return append(out, concat(list.empty() ? "" : "<", join(list, ","), ">"));
}
