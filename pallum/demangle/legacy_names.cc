// Whole names of the older schemes: the special forms, the split into name and signature, and the
// signature with its classes.

#include "pallum/demangle/legacy.h"

#include <algorithm>

namespace {

// Decodes a whole linker name by trying the special forms first, then splitting the rest at a
// double underscore into name and signature. The name goes into `out`, and the signature then puts
// classes in front of it and parameters behind it. A constructor or destructor has no name until
// its class is read, so its counter stays odd until the signature supplies one. Class names and
// prefixes are recorded in reading order, because back-references are indexes into those tables. A
// name within a name gets a fresh demangler that draws on the same budget.
constexpr size_t npos = std::string_view::npos;

/// The last two underscores of the first run of at least two, from `start` on.
size_t find_separating_run(std::string_view text, size_t start = 0) {
  // In "foo___Fi" the search stops at 3 and the loop moves on to 4, so the extra underscore stays
  // with the name: "foo_" and "Fi".
  size_t run = text.find("__", start);
  while (run != npos && char_at(text, run + 2) == '_') ++run;
  return run;
}

bool consume_marker(std::string_view &text) {
  return is_cplus_marker(char_at(text, 0)) && consume(text, text[0]);
}

bool is_not_marker(char c) { return !is_cplus_marker(c); }

bool starts_with_any(std::string_view text, std::string_view characters) {
  return contains(characters, char_at(text, 0));
}

}  // namespace

std::optional<std::string> legacy_demangler::demangle(std::string_view mangled, int options) {
  // Nested demanglers hold a pointer to this budget, so it has to outlive the whole call.
  budget funds;
  return legacy_demangler(options, funds).whole_name(mangled);
}

std::optional<std::string> legacy_demangler::nested_name(std::string_view mangled) {
  // The guard counts nesting until the inner name is done. The new demangler starts with empty
  // tables, so back-references in the inner name cannot reach those of the outer one.
  depth_guard nesting = nest();
  if (!spend(mangled.size())) return std::nullopt;
  return legacy_demangler(options_, *budget_).whole_name(mangled);
}

std::optional<std::string> legacy_demangler::whole_name(cursor text) {
  std::string out;
  if (text.empty()) return std::nullopt;
  // A failed special form leaves `text` and `out` as they were, so `prefix` starts from the same
  // place.
  if (!(kro_like() && kro_special(text, out)) && !prefix(text, out)) return std::nullopt;
  // An empty `text` means that the name was complete or that its signature has already been read.
  // `spend(0)` charges nothing but gives the budget a last chance to refuse the result.
  if ((!text.empty() && !signature(text, out)) || !spend(0)) return std::nullopt;

  // The value 2 leaves the parity free for a pending constructor. If the key is itself a
  // constructor, the counter goes to 3 and `special_member_name` brings it back to 2, so this test
  // still holds.
  if (constructor_ == keyed_to_global) return "global constructors keyed to " + out;
  if (destructor_ == keyed_to_global) return "global destructors keyed to " + out;
  return import_stub_ ? "import stub for " + out : out;
}

// The special forms.

bool legacy_demangler::kro_special(cursor &text, std::string &out) {
  cursor rest = text;
  std::string decoded;
  bool matched = false;
  if (!consume(rest, '_')) return false;
  // The underscore is checked before the marker is taken, so that the later branches still see
  // `rest` unshifted. This is the destructor form: "_$_3Foo" leaves "3Foo" for the signature,
  // which writes "Foo::~Foo".
  if (char_at(rest, 1) == '_' && consume_marker(rest)) {
    matched = consume(rest, '_');
    ++destructor_;
  } else if (consume(rest, "_vt_") ||
             (is_cplus_marker(char_at(rest, 2)) && consume(rest, "vt") && consume_marker(rest))) {
    matched = virtual_table(rest, decoded);
  } else if (starts_with_any(rest, "0123456789Qt")) {
    matched = static_member(rest, decoded);
  } else if (consume(rest, "_thunk_")) {
    matched = thunk(rest, decoded);
  } else if (consume(rest, "_ti")) {
    matched = type_information(rest, decoded, " type_info node");
  } else if (consume(rest, "_tf")) {
    matched = type_information(rest, decoded, " type_info function");
  }
  if (!matched) return false;
  text = rest;
  out += decoded;
  return true;
}

// Reads class names parted by markers, outermost first: "3foo$3bar" gives "foo::bar virtual
// table". A part without a length runs up to the next marker.
bool legacy_demangler::virtual_table(cursor &text, std::string &out) {
  while (!text.empty()) {
    if (starts_with_any(text, "QK")) {
      if (!qualified_name(text, out)) return false;
    } else if (text[0] == 't') {
      if (!class_template(text, out)) return false;
    } else if (!is_digit(text[0])) {
      out += consume_while(text, is_not_marker);
    } else if (std::optional<std::string_view> name = counted_text(text)) {
      out += *name;
    } else if (std::ranges::all_of(text, is_not_marker)) {
      continue;  // Too large for a length, so it only numbers a local class.
    }
    if (text.empty()) break;
    if (!consume_marker(text)) return false;
    out += separator();
  }
  out += " virtual table";
  return true;
}

// The caller has checked the first character, so `text` is not empty. In "3foo$bar" all that
// follows the marker is the member's name, giving "foo::bar" and leaving nothing for a signature.
bool legacy_demangler::static_member(cursor &text, std::string &out) {
  if (is_digit(text[0])) {
    std::optional<std::string_view> name = counted_text(text);
    if (!name) return false;
    out += plain_class_name(*name);
  } else if (!(text[0] == 'Q' ? qualified_name(text, out) : class_template(text, out))) {
    return false;
  }
  if (!consume_marker(text)) return false;
  out += concat(separator(), std::exchange(text, {}));
  return true;
}

// Reads the offset, skips one character and decodes the rest as a name of its own. "8_foo__3Bar"
// has the offset 8, shown negated as "delta:-8", and the method "foo__3Bar".
bool legacy_demangler::thunk(cursor &text, std::string &out) {
  std::optional<int> delta = count(text);
  if (!delta || text.empty()) return false;
  std::optional<std::string> method = nested_name(std::exchange(text, {}).substr(1));
  if (method) out = string_printf("virtual function thunk (delta:%d) for ", -*delta) + *method;
  return method.has_value();
}

bool legacy_demangler::type_information(cursor &text, std::string &out, const char *what) {
  return type(text, out) != type_kind::none && text.empty() && append(out, what);
}

// The classes are listed innermost first, hence the reversal: "__vtbl__3foo__3bar" gives "bar::foo
// virtual table". `text` is changed on success alone, so the caller can go on to an ordinary
// split.
bool legacy_demangler::arm_virtual_table(cursor &text, std::string &out) {
  cursor rest = text;
  if (!consume(rest, "__vtbl__")) return false;
  std::vector<std::string_view> classes;
  for (; !rest.empty(); consume(rest, "__")) {
    std::optional<std::string_view> name = counted_text(rest);
    if (!name) return false;
    classes.push_back(*name);
  }
  std::ranges::reverse(classes);
  out += join(classes, separator()) + " virtual table";
  text = {};
  return true;
}

// The split into name and signature.

bool legacy_demangler::prefix(cursor &text, std::string &out) {
  // The longer length is that of "_GLOBAL_" plus a key of three characters: a marker, 'I' or 'D',
  // and the same marker again.
  constexpr size_t import_length = 6, global_length = 11;
  if (text.size() > import_length && (consume(text, "_imp__") || consume(text, "__imp_"))) {
    import_stub_ = true;
  } else if (text.size() >= global_length && text.starts_with("_GLOBAL_")) {
    std::string_view key = text.substr(global_length - 3, 3);
    if (is_cplus_marker(key[0]) && key[2] == key[0] && contains("ID", key[1])) {
      (key[1] == 'I' ? constructor_ : destructor_) = keyed_to_global;
      text.remove_prefix(global_length);
      // The name after the key may be a special form too, such as a destructor.
      if (kro_special(text, out)) return true;
    }
  } else if (has(DMO_ARM | DMO_HP | DMO_EDG)) {
    if (consume(text, "__std__"))
      destructor_ = keyed_to_global;
    else if (consume(text, "__sti__"))
      constructor_ = keyed_to_global;
  }

  // A keyed name need not be mangled: "_GLOBAL_$I$main" has nothing to split, so "main" is kept as
  // it stands and becomes "global constructors keyed to main".
  if (split_at_underscores(text, out)) return true;
  if (constructor_ != keyed_to_global && destructor_ != keyed_to_global) return false;
  out += std::exchange(text, {});
  return true;
}

bool legacy_demangler::split_at_underscores(cursor &text, std::string &out) {
  size_t run = find_separating_run(text);
  if (run == npos) return false;
  cursor after = text.substr(run + 2);

  // No function name stands before the underscores. Outside the ARM family this is a constructor:
  // "__3Foo" leaves "3Foo" and an odd counter, and the signature writes "Foo::Foo".
  if (run == 0 && starts_with_any(after, "0123456789HKQt")) {
    text = after;
    if (has(DMO_LUCID | DMO_ARM | DMO_HP) && is_digit(text[0])) {
      count(text);  // the nesting level of a local variable
      out += std::exchange(text, {});
    } else if (!arm_family()) {
      ++constructor_;
    }
    return true;
  }
  // This is the name of a template class, not of a function, so the whole text is handed over and
  // no signature remains.
  if ((has(DMO_ARM | DMO_EDG) && after.starts_with("pt")) ||
      (has(DMO_EDG) && (after.starts_with("tm") || after.starts_with("ps")))) {
    parameterised_name(std::exchange(text, {}), text, out);
    return true;
  }
  if (run == 0) {
    if (arm_family() && arm_virtual_table(text, out)) return true;
    // Leading underscores belong to the name, so the search restarts after them: "__pl__3Foo"
    // splits at 4 into "__pl" and "3Foo". A name of nothing but underscores finds no run.
    run = text.find("__", text.find_first_not_of('_'));
  }
  return run != npos && iterate_function_name(text, run, out);
}

/// The name may itself hold two underscores, so each run is tried until the rest is a signature.
bool legacy_demangler::iterate_function_name(cursor &text, size_t run, std::string &out) {
  // Nothing follows the underscores, so there is no signature to read.
  if (run + 2 == text.size()) return false;
  // With a single candidate there is nothing to choose between, and `whole_name` reads the
  // signature afterwards.
  if (arm_family() || text.find("__", run + 2) == npos) return function_name(text, run, out);

  // For "my__func__Fi" the split after "my" is tried first; if "func__Fi" is no signature,
  // "my__func" with "Fi" comes next.
  for (; run != npos && run + 2 < text.size() && spend(text.size());
       run = find_separating_run(text, run + 2)) {
    // The copy takes the tables and counters along, so a failed split leaves no trace in them. The
    // budget is shared by pointer, so the work of failed attempts stays paid for. A successful
    // attempt has read the signature as well, which leaves `text` empty.
    legacy_demangler attempt = *this;
    cursor rest = text;
    std::string decoded = out;
    if (!attempt.function_name(rest, run, decoded) || !attempt.signature(rest, decoded)) continue;
    *this = std::move(attempt);
    text = rest;
    out = std::move(decoded);
    return true;
  }
  return false;
}

bool legacy_demangler::function_name(cursor &text, size_t run, std::string &out) {
  std::string_view name = text.substr(0, run);
  text.remove_prefix(run + 2);
  // The class comes later in the text, so `out` stays empty and the odd counter asks
  // `signature_class` for the name: "__ct__3FooFv" begins as "Foo::Foo".
  if (arm_family() && (name == "__ct" || name == "__dt")) {
    ++(name == "__ct" ? constructor_ : destructor_);
    return true;
  }
  out += operator_name(name).value_or(std::string(name));
  if (has(DMO_HP) && consume(text, 'X')) hp_template_arguments(text, out);
  return name != ".";
}

// The signature.

struct legacy_demangler::signature_state {
  // Asks `signature` to read arguments next, with no 'F' before them; it is cleared as it is read.
  bool arguments_follow = false;
  // Keeps the KRO styles from adding a second parameter list at the end.
  bool arguments_done = false;
  // Tells `signature_underscore` that a return type follows the underscore.
  bool return_type_expected = false;
  bool is_static = false;
  int qualifiers = 0;
};

bool legacy_demangler::signature(cursor &text, std::string &out) {
  signature_state state;
  while (!text.empty()) {
    // Classes are inserted in front of `out`, which moves what is there, so every round is charged
    // by its length.
    if (!spend(out.size()) || !signature_code(text, out, state)) return false;
    if (!std::exchange(state.arguments_follow, false)) continue;
    // Drops the class that was just remembered, so that back-references count from the first
    // argument.
    if (has(DMO_LUCID | DMO_ARM | DMO_EDG)) types_.clear();
    state.arguments_done = true;
    if (!arguments(text, out)) return false;
  }
  // A signature that ended before its arguments still needs a parameter list.
  if (kro_like() && !state.arguments_done && !arguments(text, out)) return false;
  // These belong to the function as a whole, so they wait until the parameters have been written.
  if (has(DMO_PARAMS) && state.is_static) out += " static";
  if (has(DMO_PARAMS) && state.qualifiers) out += concat(" ", qualifier_text(state.qualifiers));
  return true;
}

bool legacy_demangler::signature_code(cursor &text, std::string &out, signature_state &state) {
  if (int qualifier = consume_qualifier(text)) {
    state.qualifiers |= qualifier;
    return true;
  }
  if (consume(text, 'S')) return state.is_static = true;
  if (consume(text, '_')) return signature_underscore(text, out, state);
  if (consume(text, 'L')) {
    consume_while(text, [](char c) { return c != '_'; });
    return has(DMO_HP) && consume(text, '_');
  }
  // Under the automatic and EDG styles a return type may follow. It is read to get past it, but is
  // not shown.
  if (consume(text, 'F')) {
    if (arm_family()) types_.clear();
    state.arguments_done = true;
    std::string return_type;
    return arguments(text, out) && (!has(DMO_AUTO | DMO_EDG) || !consume(text, '_') ||
                                    type(text, return_type) != type_kind::none);
  }
  if (starts_with_any(text, "0123456789QKBt")) {
    char code = text[0];
    if (!signature_class(text, out)) return false;
    // After a counted class the arguments follow directly unless an 'F' introduces them; that 'F'
    // is left for the next round.
    state.arguments_follow = is_digit(code)
                                 ? has(DMO_AUTO | DMO_KRO | DMO_EDG) && !text.starts_with('F')
                                 : kro_like() || code == 'B' || code == 't';
    return true;
  }
  if (!kro_like()) return false;
  // No code matched, so the text must already be the arguments; nothing is consumed here.
  if (!consume(text, 'H')) return state.arguments_follow = true;
  // A pending constructor has no return type, so an underscore must not be taken to introduce one.
  state.return_type_expected = constructor_ % 2 == 0;
  return function_template(text, out) && consume(text, char_at(text, 0));
}

bool legacy_demangler::signature_underscore(cursor &text, std::string &out,
                                            signature_state &state) {
  if (kro_like() && state.return_type_expected) {
    std::string return_type;
    if (type(text, return_type) == type_kind::none) return false;
    // The return type is mangled after the arguments but printed before the name.
    out.insert(0, return_type + " ");
    return true;
  }
  consume_while(text, is_digit);  // an alternate entry point
  return has(DMO_HP);
}

/// The name of the constructor or destructor that is pending, if one is.
std::string legacy_demangler::special_member_name(std::string_view class_name) {
  // The name drops its template arguments, so "Foo<int>" gives "~Foo". Decrementing makes the
  // counter even again, so no later class claims the same member.
  class_name = class_name.substr(0, class_name.find('<'));
  if (destructor_ % 2 == 1) {
    --destructor_;
    return concat("~", class_name);
  }
  if (constructor_ % 2 == 0) return "";
  --constructor_;
  return std::string(class_name);
}

/// Puts the class of a member in front of what has been decoded.
bool legacy_demangler::signature_class(cursor &text, std::string &out) {
  const cursor start = text;
  std::string scope, bare_name;
  if (starts_with_any(text, "QK")) {
    if (!qualified_name(text, scope, true)) return false;
    // `qualified_name` has already added a pending constructor or destructor, so with `out` empty
    // the scope is the complete name.
    out.insert(0, out.empty() ? scope : scope + separator());
  } else if (text[0] == 'B') {
    if (type(text, scope) == type_kind::none) return false;
    out.insert(0, scope + separator());
  } else if (text[0] == 't') {
    if (!class_template(text, scope, &bare_name)) return false;
    out = concat(scope, separator(), out, special_member_name(bare_name));
  } else {
    if (!class_name(text, scope)) return false;
    // A lone class also counts as a prefix for 'K'; for a qualified name `one_qualifier` does
    // this.
    ktypes_.push_back(scope);
    out = concat(scope, separator(), special_member_name(scope), out);
  }
  // 'K' and 'B' are themselves back-references, so they take no number of their own.
  if (!starts_with_any(start, "KB")) remember_type(start, text);
  return true;
}

bool legacy_demangler::qualified_name(cursor &text, std::string &out, bool names_function) {
  depth_guard nesting = nest();
  // The slot is taken before the parts are read, so this name is numbered ahead of class names
  // nested in it. An index is kept because the vector may grow meanwhile.
  size_t slot = btypes_.size();
  btypes_.emplace_back();
  std::string whole, last_name;

  if (consume(text, 'K')) {
    if (!remembered(ktypes_, count_with_underscores(text), whole)) return false;
    // Without a colon `rfind` gives `npos`, and adding 1 wraps to 0, so the whole name is taken.
    last_name = whole.substr(whole.rfind(':') + 1);
  } else {
    consume(text, 'Q');
    std::optional<int> qualifiers = count_with_underscores(text);
    if (qualifiers.value_or(0) == 0) return false;
    for (int i = 0; i < *qualifiers; ++i) {
      if (i > 0) whole += separator();
      consume(text, '_');
      if (text.empty() || !spend(whole.size()) || !one_qualifier(text, whole, last_name))
        return false;
    }
  }
  // Stored before the member name is added, since a 'B' reference means the class and not its
  // constructor.
  btypes_[slot] = whole;
  if (names_function) {
    std::string member = special_member_name(last_name);
    if (!member.empty()) whole += separator() + member;
  }
  return append(out, whole);
}

bool legacy_demangler::one_qualifier(cursor &text, std::string &so_far, std::string &last_name) {
  if (consume(text, 'K')) return remembered(ktypes_, count_with_underscores(text), so_far);
  last_name.clear();
  if (text[0] == 't') {
    // The enclosing qualified name already holds a 'B' slot, so the template takes none.
    if (!class_template(text, so_far, &last_name, false)) return false;
  } else if (has(DMO_EDG)) {
    std::optional<std::string_view> name = counted_text(text);
    if (!name) return false;
    // An EDG part may be a mangled name itself; if it does not decode, it is used as written.
    so_far += last_name = nested_name(*name).value_or(std::string(*name));
  } else {
    if (type(text, last_name) == type_kind::none) return false;
    so_far += last_name;
  }
  // Each new part records the prefix so far: "a::b::c" adds "a", "a::b" and "a::b::c".
  ktypes_.push_back(so_far);
  return true;
}
