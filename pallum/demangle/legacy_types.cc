// Types and argument lists of the older schemes.

#include "pallum/demangle/legacy.h"

namespace {

void append_word(std::string &to, std::string_view word) {
  // An empty word adds no space, so a lone "U" prints as "unsigned" with nothing trailing.
  if (!to.empty() && !word.empty()) to += ' ';
  to += word;
}

void prepend_word(std::string &to, std::string_view word) {
  to.insert(0, concat(word, to.empty() ? "" : " "));
}

/// Arrays and functions bind tighter than pointers and references.
void parenthesise_pointer(std::string &declarator) {
  // Without the parentheses "*" followed by "(int)" would read as a function returning a pointer.
  // "PFi_v" turns "*" into "(*)" first and ends as "void (*)(int)".
  if (declarator.starts_with('*') || declarator.starts_with('&'))
    declarator = concat("(", declarator, ")");
}

/// After the 'I': a width in hexadecimal, as two characters or between underscores.
std::optional<std::string> sized_integer(std::string_view &text) {
  constexpr size_t longest_width = 36;
  // "20" and "_20_" both mean hexadecimal 20, giving "int32_t". If fewer than two characters
  // remain, width is shorter too, so removing width.size() cannot run past the end.
  std::string_view width = text.substr(0, 2);
  if (consume(text, '_')) {
    width = consume_while(text, [](char c) { return c != '_'; });
    if (width.size() > longest_width || !consume(text, '_')) return std::nullopt;
  } else {
    text.remove_prefix(width.size());
  }
  return string_printf("int%u_t", static_cast<unsigned>(consume_number(width, 16).value_or(0)));
}

}  // namespace

void legacy_demangler::remember_type(cursor from, cursor rest) {
  // Keeps the encoded text and not its printed form: the part of from that parsing used up, so
  // rest must be a tail of from. From "Pci" with "i" left over, "Pc" is stored, and a later back
  // reference parses it again.
  if (!forgetting_types_) types_.push_back(from.substr(0, from.size() - rest.size()));
}

bool legacy_demangler::remembered(const std::vector<std::string> &table, std::optional<int> index,
                                  std::string &out) {
  return index && static_cast<size_t>(*index) < table.size() && append(out, table[*index]);
}

// Modifiers are read from left to right and gathered in declarator, each pointer or reference
// going in front of what is there; the base type then goes to out ahead of them. "PCc" builds "*",
// then "const *", and prints "char const *". The outermost pointer or reference decides the kind
// returned, and none means failure.
auto legacy_demangler::type(cursor &outer_text, std::string &out) -> type_kind {
  depth_guard nesting = nest();
  cursor back_reference;
  cursor *at = &outer_text;
  std::string declarator;
  type_kind kind = type_kind::none;

  for (bool sound = true;;) {
    cursor &text = *at;
    // A failed modifier from the round before is caught here. Charging for the declarator on every
    // round also bounds the work when back references lead to further back references.
    if (!sound || !spend(declarator.size())) return type_kind::none;
    if (consume(text, 'P') || consume(text, 'p')) {
      if (!has(DMO_JAVA)) declarator.insert(0, "*");
      if (kind == type_kind::none) kind = type_kind::pointer;
    } else if (consume(text, 'R')) {
      declarator.insert(0, "&");
      if (kind == type_kind::none) kind = type_kind::reference;
    } else if (int qualifier = consume_qualifier(text)) {
      if (has(DMO_ANSI)) prepend_word(declarator, qualifier_text(qualifier));
    } else if (consume(text, 'T')) {
      std::optional<int> index = short_count(text);
      sound = index && static_cast<size_t>(*index) < types_.size();
      // Reading moves to a copy of the remembered text, while outer_text stays just after the
      // index for the caller. With "Pc" remembered at 0, "PT0" prints "char **".
      if (sound) at = &(back_reference = types_[*index]);
    } else if (consume(text, 'A')) {
      sound = array_modifier(text, declarator);
    } else if (consume(text, 'F')) {
      sound = function_modifier(text, declarator);
    } else if (text.starts_with('M') || text.starts_with('O')) {
      sound = member_modifier(text, declarator);
    } else if (!consume(text, 'G')) {
      // A 'G' is skipped and the loop goes on; any other character here begins the base type.
      break;
    }
  }

  type_kind base_kind = base_type(*at, out);
  if (base_kind == type_kind::none) return base_kind;
  if (!declarator.empty()) out += " " + declarator;
  return kind == type_kind::none ? base_kind : kind;
}

bool legacy_demangler::array_modifier(cursor &text, std::string &declarator) {
  parenthesise_pointer(declarator);
  declarator += '[';
  // An immediate '_' stands for an array without a bound, so "A_c" prints "char []".
  if (!text.starts_with('_') && !template_value(text, declarator, type_kind::integral))
    return false;
  consume(text, '_');
  return append(declarator, "]");
}

bool legacy_demangler::function_modifier(cursor &text, std::string &declarator) {
  parenthesise_pointer(declarator);
  // The '_' parts the arguments from the return type. If the text ends here instead, base_type()
  // accepts the empty rest and prints no return type.
  return nested_arguments(text, declarator) && (text.empty() || consume(text, '_'));
}

bool legacy_demangler::member_modifier(cursor &text, std::string &declarator) {
  bool is_function = text[0] == 'M';
  text.remove_prefix(1);
  std::string owner;
  if (is_digit(char_at(text, 0))) {
    std::optional<std::string_view> name = counted_text(text);
    if (!name) return false;
    owner = *name;
  } else if (!contains("XYtQ", char_at(text, 0)) || type(text, owner) == type_kind::none) {
    return false;
  }
  // The owner goes in front of the declarator built so far, so with "::" as separator "PM3FooFi_v"
  // becomes "(Foo::*)" and finally "void (Foo::*)(int)". The 'O' form has no argument list and
  // ends at its '_'.
  declarator = concat("(", owner, separator(), declarator, ")");
  if (!is_function) return consume(text, '_');

  // The qualifier is written before the 'F' but printed after the arguments, as in "(Foo::*)(int)
  // const", so it is held until they have been read.
  int qualifier = consume_qualifier(text);
  if (!consume(text, 'F') || !nested_arguments(text, declarator)) return false;
  if (has(DMO_ANSI)) append_word(declarator, qualifier_text(qualifier));
  return consume(text, '_');
}

auto legacy_demangler::base_type(cursor &text, std::string &out) -> type_kind {
  bool decoded;
  if (text.starts_with('Q') || text.starts_with('K'))
    decoded = qualified_name(text, out);
  else if (consume(text, 'B'))
    decoded = remembered(btypes_, short_count(text), out);
  else if (consume(text, 'X') || consume(text, 'Y'))
    decoded = template_parameter(text, out);
  else
    return fundamental_type(text, out);
  // A name reached by any of these routes counts as integral, even when it is a class.
  return decoded ? type_kind::integral : type_kind::none;
}

auto legacy_demangler::fundamental_type(cursor &text, std::string &out) -> type_kind {
  std::string words;
  // Prefixes gather until a name ends the loop: "UCi" goes from "unsigned" to "const unsigned" to
  // "const unsigned int". Only an exhausted budget leaves the loop without a name.
  while (spend(words.size())) {
    if (int qualifier = consume_qualifier(text)) {
      if (has(DMO_ANSI)) prepend_word(words, qualifier_text(qualifier));
    } else if (consume(text, 'U')) {
      append_word(words, "unsigned");
    } else if (consume(text, 'S')) {
      append_word(words, "signed");
    } else if (consume(text, 'J')) {
      append_word(words, "__complex");
    } else {
      std::string name;
      type_kind kind = fundamental_name(text, name);
      append_word(words, name);
      return append(out, words) ? kind : type_kind::none;
    }
  }
  return type_kind::none;
}

auto legacy_demangler::fundamental_name(cursor &text, std::string &out) -> type_kind {
  using enum type_kind;
  static constexpr struct {
    char code;
    const char *name;
    type_kind kind;
  } builtins[] = {
      {'v', "void", integral},  {'x', "long long", integral}, {'l', "long", integral},
      {'i', "int", integral},   {'s', "short", integral},     {'b', "bool", boolean},
      {'c', "char", character}, {'w', "wchar_t", character},  {'r', "long double", real},
      {'d', "double", real},    {'f', "float", real},
  };

  // A missing name is no error: the prefixes before it may be the whole type, and the '_' is left
  // for the caller.
  if (text.empty() || text[0] == '_') return integral;
  for (const auto &builtin : builtins)
    if (consume(text, builtin.code)) return append(out, builtin.name) ? builtin.kind : none;
  if (is_digit(text[0])) return class_name(text, out) ? integral : none;
  if (text[0] == 't') return class_template(text, out) ? integral : none;

  if (text[0] == 'G' && is_digit(char_at(text, 1)))
    text.remove_prefix(2);
  else if (!consume(text, 'I'))
    return none;
  std::optional<std::string> name = sized_integer(text);
  return name && append(out, *name) ? integral : none;
}

bool legacy_demangler::arguments(cursor &text, std::string &out) {
  std::vector<std::string> list;
  // Only an empty text means "(void)". A list that stops at once at '_' prints "()", and a lone
  // 'e' prints "(...)".
  if (text.empty()) list.push_back("void");
  while (!text.empty() && text[0] != '_' && text[0] != 'e') {
    bool repeats_type = text[0] == 'N' || text[0] == 'T';
    if (!(repeats_type ? repeated_type(text, list) : one_argument(text, list))) return false;
  }
  const char *ellipsis = !consume(text, 'e') ? "" : list.empty() ? "..." : ",...";
  // Without DMO_PARAMS nothing is printed, but the arguments must still be parsed to move the text
  // past them and to remember their types.
  return !has(DMO_PARAMS) || append(out, concat("(", join(list, ", "), ellipsis, ")"));
}

bool legacy_demangler::nested_arguments(cursor &text, std::string &out) {
  // Types inside a nested list get no index, so back references count the outer arguments only.
  // The former setting returns on exit, so a list nested within a nested one does not switch
  // remembering back on too early.
  scoped_restore forget(forgetting_types_, true);
  return arguments(text, out);
}

bool legacy_demangler::repeated_type(cursor &text, std::vector<std::string> &list) {
  std::optional<int> times = 1;
  if (!consume(text, 'T') && consume(text, 'N')) times = short_count(text);
  // Once ten types are known, these styles write the index as a plain run of digits: "T12" then
  // means 12, where short_count() would read 1 and leave "2".
  bool long_index = has(DMO_HP | DMO_ARM | DMO_EDG) && types_.size() >= 10;
  std::optional<int> index = long_index ? count(text) : short_count(text);
  if (!times || !index) return false;
  // The arm family counts from 1. An index of 0 there becomes -1, which turns into a huge size_t
  // and is refused by the range check below.
  size_t position = *index - (arm_family() ? 1 : 0);
  if (position >= types_.size()) return false;

  for (int i = 0; i < *times; ++i) {
    // Parsing uses up its text, so each round starts from a fresh copy. It must be a copy also
    // because one_argument() may add to types_ and move its storage. Outside nested lists every
    // repeat is remembered again and takes an index of its own.
    cursor earlier = types_[position];
    if (!one_argument(earlier, list)) return false;
  }
  return true;
}

bool legacy_demangler::one_argument(cursor &text, std::vector<std::string> &list) {
  // An empty entry of the list costs more than its characters.
  constexpr size_t entry_cost = sizeof(std::string);
  if (consume(text, 'n')) {
    int times = count(text).value_or(0);
    // The count says how many more copies to add, so "in2" gives three ints. From 10 upwards it
    // must end in '_', and there must be an earlier argument to repeat.
    if (times < 1 || (times >= 10 && !consume(text, '_')) || list.empty()) return false;
    if (!spend(times * (list.back().size() + entry_cost))) return false;
    // The last entry is copied first because vector::insert() must not be given a reference into
    // the vector it is growing. These copies are not entered in types_.
    list.insert(list.end(), times, std::string(list.back()));
    return true;
  }
  const cursor start = text;
  if (!spend(entry_cost) || type(text, list.emplace_back()) == type_kind::none) return false;
  remember_type(start, text);
  return true;
}
