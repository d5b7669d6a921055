// The physical names and argument types of C++ methods whose stabs give only a mangled argument
// text.
//
// Two manglings are read: the older one (name "__" qualifiers class arguments), by the small
// recursive parser below, and the current ABI ("_Z"), through the support library's component
// tree. Mangled names come from the file: every read stops at the end of the text, nesting is
// bounded, and back references are re-read under a budget, since each can double the work.

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "pallum/demangle/component.h"
#include "pallum/intl.h"
#include "pallum/scope.h"
#include "tandriks/debug_info/stabs_reader.h"

namespace {

// Turns the physical name of a C++ method, or the argument text from which one can be built, into
// a method type. parse_stab_argtypes completes the name and stab_demangle_argtypes chooses the
// reader: "_Z" names go through the component tree, others through stabs_demangle_state, a cursor
// over the text. Both yield the argument types in order and a flag for a trailing "...". The older
// form refers back to earlier types by number, so its parser keeps the spans it has read and reads
// them again. This limit bounds nesting in both readers.
constexpr int demangle_depth_limit = 200;
/// Types read, re-reads of remembered ones included, before a name is given up as malicious.
constexpr int demangle_type_budget = 100000;

// A plain comparison takes any byte of the file, while std::isdigit is undefined for a negative
// char.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The view need not end in a NUL, so the length is passed along with the pointer.
void stab_bad_demangle(std::string_view name) {
  std::fprintf(stderr, _("bad mangled name `%.*s'\n"), static_cast<int>(name.size()), name.data());
}

/// The model's type called "int", or a new one.
debug_type int_index_type(debug_handle &model) {
  // Reusing the file's own "int" lets the index type appear under the name the program declared.
  if (debug_type found = debug_find_named_type(model, "int")) return found;
  return debug_make_int_type(model, 4, false);
}

/// Reads one name of the older mangling. A member taking `debug_type *` fills it when it is not
/// null; with null the text is only checked and passed over.
class stabs_demangle_state {
public:
  // name_ and text_ start out equal; only text_ is narrowed later. Both are views, so the caller's
  // string must outlive this object.
  stabs_demangle_state(stabs_state &state, std::string_view name)
      : state_(state), model_(state.model), name_(name), text_(name) {}

  /// The argument list of a function name whose name part is `name_length` long (0: not known).
  /// False after a report; a name without an argument list gives `found_list` false.
  bool argument_types(size_t name_length, std::vector<debug_type> &args, bool &varargs,
                      bool &found_list);

private:
  // Past the end this gives NUL, which matches none of the mangling letters, so the parser can
  // test the next character without a bounds check first.
  char peek(size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }
  bool at_end() const { return pos_ >= text_.size(); }
  size_t left() const { return text_.size() - pos_; }
  // Always false, so that a failing step can report and return in one statement. It shows the
  // whole name even while text_ is narrowed to a remembered type.
  bool bad() {
    stab_bad_demangle(name_);
    return false;
  }

  bool stab_demangle_prefix(size_t name_length);
  bool stab_demangle_function_name(std::string_view function);
  bool stab_demangle_signature(std::vector<debug_type> *args, bool *varargs);
  bool stab_demangle_count(size_t &value);
  bool stab_demangle_get_count(size_t &value);
  bool stab_demangle_class(std::string_view &name);
  bool stab_demangle_qualified(debug_type *type);
  bool stab_demangle_template(std::string *name);
  bool template_value();
  bool stab_demangle_args(std::vector<debug_type> *args, bool *varargs);
  bool stab_demangle_arg(std::vector<debug_type> *args);
  bool stab_demangle_type(debug_type *type);
  bool stab_demangle_fund_type(debug_type *type);
  bool remembered_type(size_t index, debug_type *type);
  // Keeps where the type stands in the text and not the type itself, because in the passes that
  // only check the text no type is made. pos_ must already be past the type.
  void stab_demangle_remember_type(size_t start) { remembered_.push_back({start, pos_ - start}); }
  debug_type tagged(std::string_view name, debug_type_kind kind) {
    return state_.stab_find_tagged_type(name, kind);
  }

  struct span {
    size_t start, length;
  };

  stabs_state &state_;
  debug_handle &model_;
  std::string_view name_;  ///< The whole name, for messages.
  std::string_view text_;  ///< What may be read: the whole name, or a remembered type.
  size_t pos_ = 0;
  // Back references count from 0 in this order. In "foo__3BarPcT1" entry 0 is "3Bar" and entry 1
  // is "Pc", so "T1" repeats the char pointer.
  std::vector<span> remembered_;
  int depth_ = 0;
  // Counts down over the whole name and is not given back when a type is done, unlike depth_,
  // which follows the current nesting.
  int budget_ = demangle_type_budget;
};

bool stabs_demangle_state::argument_types(size_t name_length, std::vector<debug_type> &list,
                                          bool &varargs, bool &found_list) {
  found_list = false;
  varargs = false;
  // Must come first: it leaves pos_ at the start of the signature and may remember a conversion
  // type, which then takes index 0 ahead of the class.
  if (!stab_demangle_prefix(name_length)) return false;
  if (!at_end()) {
    if (!stab_demangle_signature(&list, &varargs)) return false;
    found_list = true;
  }
  return true;
}

// Splits the name into function part and signature at a "__", reads the function part and leaves
// pos_ on the signature.
bool stabs_demangle_state::stab_demangle_prefix(size_t name_length) {
  size_t scan;
  if (name_length != 0) {
    // Starting at the known end of the name skips any "__" inside it. In "get__x__3Fooi" with a
    // length of 6 the split falls at 6, where a search from 0 would have stopped at 3.
    scan = text_.find("__", name_length);
    if (scan == std::string_view::npos || scan + 2 >= text_.size()) return bad();
  } else {
    scan = text_.find("__");
    if (scan == std::string_view::npos) return bad();
    // The last "__" of the first run of underscores that holds one.
    while (scan + 2 < text_.size() && text_[scan + 2] == '_') ++scan;
  }
  size_t function_end = scan;
  size_t signature_start = scan + 2;
  // A leading "__" is either the separator after an empty name, as in the constructor "__3Fooi",
  // or part of a name such as "__ct". The character after it decides: a digit, "Q" or "t" begins a
  // class.
  if (scan == 0 && name_length == 0) {
    const char after = scan + 2 < text_.size() ? text_[scan + 2] : '\0';
    if (!(is_digit(after) || after == 'Q' || after == 't')) {
      size_t start = 0;
      while (start < text_.size() && text_[start] == '_') ++start;
      // The separator is the next "__" after the leading underscores. For "__ct__3Foo" the search
      // starts at 2 and finds 4, so the function is "__ct" and the signature starts at 6.
      const size_t next = text_.find("__", start);
      if (next == std::string_view::npos || next + 2 >= text_.size()) return bad();
      function_end = next;
      signature_start = next + 2;
    }
  } else if (name_length == 0 && scan + 2 >= text_.size()) {
    return bad();
  }
  if (!stab_demangle_function_name(text_.substr(0, function_end))) return false;
  // Set after the function name was read, since a conversion operator moves pos_ into that name.
  pos_ = signature_start;
  return true;
}

/// A conversion operator's name holds the type it converts to, which is remembered.
bool stabs_demangle_state::stab_demangle_function_name(std::string_view function) {
  size_t conversion = 0;
  if (function.size() >= 5 && function.starts_with("type") &&
      (function[4] == '$' || function[4] == '.')) {
    conversion = 5;
  } else if (function.starts_with("__op")) {
    conversion = 4;
  }
  if (conversion == 0) return true;
  // function begins at offset 0 of text_, so an offset in one is also an offset in the other.
  pos_ = conversion;
  const size_t start = pos_;
  if (!stab_demangle_type(nullptr)) return false;
  stab_demangle_remember_type(start);
  return true;
}

// Passes over the markers and the class of the method, then reads the arguments into list. The
// class is only remembered, not made, as later arguments may refer back to it.
bool stabs_demangle_state::stab_demangle_signature(std::vector<debug_type> *list, bool *varargs) {
  // Where the first marker stood. The remembered class then includes its markers: for "C3Foo" the
  // span begins at the "C", and a back reference to it gives a const Foo.
  std::optional<size_t> hold;
  while (!at_end()) {
    switch (peek()) {
    case 'Q': {
      const size_t start = hold.value_or(pos_);
      if (!stab_demangle_qualified(nullptr)) return false;
      stab_demangle_remember_type(start);
      return stab_demangle_args(list, varargs);
    }
    case 'S':
    case 'C':
      if (!hold) hold = pos_;
      ++pos_;
      break;
    case 't': {
      const size_t start = hold.value_or(pos_);
      if (!stab_demangle_template(nullptr)) return false;
      stab_demangle_remember_type(start);
      return stab_demangle_args(list, varargs);
    }
    // A function outside any class: nothing is remembered here, so its first argument takes the
    // next free index.
    case 'F': ++pos_; return stab_demangle_args(list, varargs);
    case '_': return bad();  // A return type at the outer level.
    default:
      if (is_digit(peek())) {
        const size_t start = hold.value_or(pos_);
        std::string_view name;
        if (!stab_demangle_class(name)) return false;
        stab_demangle_remember_type(start);
      }
      return stab_demangle_args(list, varargs);
    }
  }
  // Only markers: a method of no arguments.
  return stab_demangle_args(list, varargs);
}

// Takes every digit in the run. Without a digit it fails silently and leaves value alone, so the
// caller does the reporting.
bool stabs_demangle_state::stab_demangle_count(size_t &value) {
  if (!is_digit(peek())) return false;
  value = 0;
  while (is_digit(peek())) {
    // Tested before each multiplication, so value stays below about ten times the length of the
    // text and cannot overflow.
    if (value > text_.size()) return bad();  // No count can exceed the text.
    value = value * 10 + static_cast<size_t>(peek() - '0');
    ++pos_;
  }
  return true;
}

// Takes a single digit, unless the whole run of digits is closed by "_". "12i" gives 1 and leaves
// "2i" to be read, while "12_i" gives 12 and leaves "i".
bool stabs_demangle_state::stab_demangle_get_count(size_t &value) {
  if (!is_digit(peek())) return false;
  value = static_cast<size_t>(peek() - '0');
  ++pos_;
  if (is_digit(peek())) {
    size_t scan = pos_;
    size_t whole = value;
    while (scan < text_.size() && is_digit(text_[scan])) {
      // The same bound as in stab_demangle_count, which keeps the product from overflowing on a
      // long run of digits.
      if (whole > text_.size()) return false;
      whole = whole * 10 + static_cast<size_t>(text_[scan] - '0');
      ++scan;
    }
    if (scan < text_.size() && text_[scan] == '_') {
      value = whole;
      pos_ = scan + 1;
    }
  }
  return true;
}

// Reads a length and that many characters: "3Bari" gives "Bar" and leaves "i". name is a view
// without a NUL of its own, so it goes through state_.save where a C string is needed.
bool stabs_demangle_state::stab_demangle_class(std::string_view &name) {
  size_t length;
  if (!stab_demangle_count(length)) return bad();
  // Checked first because substr would quietly shorten the name and pos_ would then run past the
  // end.
  if (length > left()) return bad();
  name = text_.substr(pos_, length);
  pos_ += length;
  return true;
}

// Reads a nested name from the outside in. For "Q23Foo3Bar" Foo is found as a class and Bar is
// then looked for inside it. With a null result the parts are only passed over.
bool stabs_demangle_state::stab_demangle_qualified(debug_type *result) {
  ++pos_;  // The "Q".
  size_t parts;
  // Up to nine parts are given by one digit, as in "Q2"; a larger number stands between
  // underscores, as in "Q_12_".
  if (is_digit(peek()) && peek() != '0') {
    parts = static_cast<size_t>(peek() - '0');
    ++pos_;
    if (peek() == '_') ++pos_;
  } else if (peek() == '_') {
    ++pos_;
    if (!is_digit(peek()) || peek() == '0' || !stab_demangle_count(parts) || peek() != '_')
      return bad();
    ++pos_;
  } else {
    return bad();
  }
  // The type found for the part before, in whose members the next part is looked up.
  debug_type context = nullptr;
  for (size_t part = 0; part < parts; ++part) {
    if (peek() == '_') ++pos_;
    const bool last = part + 1 == parts;
    std::string readable;
    std::string_view name;
    if (peek() == 't') {
      if (!stab_demangle_template(result != nullptr ? &readable : nullptr)) return false;
      if (result != nullptr) context = tagged(readable, DEBUG_KIND_CLASS);
      continue;
    }
    if (!stab_demangle_class(name)) return false;
    if (result == nullptr) continue;
    debug_type found = nullptr;
    if (context != nullptr) {
      // A nested type is recognised as the type of one of the fields of its outer class, by name.
      // If no field has such a type, the wider lookups below take over.
      if (const debug_field *fields = debug_get_fields(model_, context)) {
        for (; *fields != nullptr; ++fields) {
          debug_type field_type = debug_get_field_type(model_, *fields);
          const char *field_type_name = debug_get_type_name(model_, field_type);
          if (field_type_name != nullptr && name == field_type_name) {
            found = field_type;
            break;
          }
        }
      }
    }
    // Only the last part may be a plain type name; the parts before it have to be scopes and are
    // looked up as class tags.
    if (found == nullptr && last) found = debug_find_named_type(model_, state_.save(name));
    // An outer part must be a class, but the last may also be an enum or a union, so its kind is
    // left open.
    if (found == nullptr) found = tagged(name, last ? DEBUG_KIND_ILLEGAL : DEBUG_KIND_CLASS);
    context = found;
  }
  if (result != nullptr) *result = context;
  return true;
}

// Checks the text of a template instance and, when name is wanted, lets the library demangler
// spell it. "t6Vector1Zi" has a name of 6 letters and one parameter, the type int, and becomes
// "Vector<int>".
bool stabs_demangle_state::stab_demangle_template(std::string *name) {
  const size_t orig = pos_;
  ++pos_;  // The "t".
  size_t length;
  if (!stab_demangle_count(length) || length == 0 || length > left()) return bad();
  pos_ += length;
  size_t parameters;
  if (!stab_demangle_get_count(parameters)) return bad();
  for (size_t i = 0; i < parameters; ++i) {
    // "Z" announces a type parameter; anything else is a type followed by a value.
    if (peek() == 'Z') {
      ++pos_;
      if (!stab_demangle_type(nullptr)) return false;
    } else if (!template_value()) {
      return false;
    }
  }
  if (name == nullptr) return true;
  // The demangler takes whole function names, so the template is dressed up as the class of an
  // invented member. What it prints before "::NoSuchStrinG" is the name of the class.
  const std::string probe = "NoSuchStrinG__" + std::string(text_.substr(orig, pos_ - orig));
  const std::optional<std::string> demangled = cplus_demangle(probe, DMO_ANSI);
  if (!demangled) return bad();
  const size_t end = demangled->find("::NoSuchStrinG");
  if (end == std::string::npos) return bad();
  name->clear();
  for (size_t i = 0; i < end; ++i) {
    // Spaces are dropped, except the one between two closing brackets: "pair<int, char>" becomes
    // "pair<int,char>", while "A<B<int> >" stays as it is. The result has to match the spelling
    // under which the tag is looked up.
    const char c = (*demangled)[i];
    if (c == ' ' &&
        !(i > 0 && (*demangled)[i - 1] == '>' && i + 1 < end && (*demangled)[i + 1] == '>')) {
      continue;
    }
    name->push_back(c);
  }
  return true;
}

/// A value parameter of a template: its type, then the value in the form that type takes.
bool stabs_demangle_state::template_value() {
  // Looks ahead past the modifiers for the letter that decides the form of the value, since
  // stab_demangle_type consumes it without telling which it was.
  size_t code_at = pos_;
  while (code_at < text_.size() && std::strchr("CSUVFMO", text_[code_at]) != nullptr) ++code_at;
  const char code = code_at < text_.size() ? text_[code_at] : '\0';
  // A back reference does not show the form of its value at this place, and void has no values.
  if (code == 'T' || code == 'v') return bad();
  if (!stab_demangle_type(nullptr)) return false;
  auto digits = [this] {
    while (is_digit(peek())) ++pos_;
  };
  size_t value;
  switch (code) {
  case 'P':
  case 'p':
  case 'R':
    // A pointer or reference value is the name of a symbol, preceded by its length. The name is
    // skipped, not looked up.
    if (!stab_demangle_get_count(value) || value == 0 || value > left()) return bad();
    pos_ += value;
    return true;
  case 'b':
    if (!stab_demangle_count(value) || value > 1) return bad();
    return true;
  case 'c':
    // "m" stands for a minus sign, here and in the numeric forms below.
    if (peek() == 'm') ++pos_;
    if (!stab_demangle_count(value) || value == 0) return bad();
    return true;
  case 'r':
  case 'd':
  case 'f':
    // Accepts an optional sign, digits, a fraction and an exponent, as in "m1.5e3". Nothing is
    // converted, so the number of digits does not matter.
    if (peek() == 'm') ++pos_;
    digits();
    if (peek() == '.') {
      ++pos_;
      digits();
    }
    if (peek() == 'e') {
      ++pos_;
      digits();
    }
    return true;
  default:
    if (peek() == 'm') ++pos_;
    digits();
    return true;
  }
}

// Reads arguments up to the end of the text, an "_" that introduces a return type, or an "e" for
// the ellipsis. The stop at "_" lets function types nested in an argument share this loop.
bool stabs_demangle_state::stab_demangle_args(std::vector<debug_type> *list, bool *varargs) {
  while (!at_end() && peek() != '_' && peek() != 'e') {
    // Repeats are handled here and not by stab_demangle_arg, because they must not be remembered
    // as new entries, which would shift the numbers of all later references.
    if (peek() == 'N' || peek() == 'T') {
      const bool repeated = peek() == 'N';
      ++pos_;
      size_t times = 1;
      // "N21" means twice the type with index 1: the first count takes only the "2", as no "_"
      // closes the digits. "T1" is the same for a single repeat.
      if (repeated && !stab_demangle_get_count(times)) return bad();
      size_t index;
      if (!stab_demangle_get_count(index) || index >= remembered_.size()) return bad();
      // Each turn reads the remembered text anew and so draws on the type budget, which also stops
      // a huge repeat count.
      for (size_t i = 0; i < times; ++i) {
        debug_type repeat = nullptr;
        if (!remembered_type(index, list != nullptr ? &repeat : nullptr)) return false;
        if (list != nullptr) list->push_back(repeat);
      }
    } else if (!stab_demangle_arg(list)) {
      return false;
    }
  }
  if (peek() == 'e') {
    ++pos_;
    // Only ever set to true here; the caller clears it beforehand.
    if (varargs != nullptr) *varargs = true;
  }
  return true;
}

// Remembers the argument as a whole: "PCc" adds one entry, not three. The entry is added after the
// reading, so arguments of a function type inside it get lower numbers.
bool stabs_demangle_state::stab_demangle_arg(std::vector<debug_type> *list) {
  const size_t start = pos_;
  debug_type argument = nullptr;
  if (!stab_demangle_type(list != nullptr ? &argument : nullptr)) return false;
  stab_demangle_remember_type(start);
  if (list != nullptr) list->push_back(argument);
  return true;
}

// Reads an earlier span again by moving the cursor there and back. The caller has checked index.
bool stabs_demangle_state::remembered_type(size_t index, debug_type *result) {
  const span text = remembered_[index];
  const size_t resume = pos_;
  // Saved so that nested back references can narrow text_ in turn and each restore what it found.
  // The narrowed view still begins at offset 0, which keeps all remembered offsets valid.
  const std::string_view whole = text_;
  // The remembered text is read as if it were the whole name, so that it cannot run on.
  text_ = whole.substr(0, text.start + text.length);
  pos_ = text.start;
  const bool ok = stab_demangle_type(result);
  // Restored before ok is looked at, so the cursor is right after a failure too.
  text_ = whole;
  pos_ = resume;
  return ok;
}

// Reads one complete type by recursion on its prefix letters and leaves pos_ after it. "PCc" is
// built from the inside out: char, then const, then the pointer.
bool stabs_demangle_state::stab_demangle_type(debug_type *result) {
  const depth_guard guard(depth_, demangle_depth_limit);
  // The two checks bound different things: depth protects the stack against long prefixes, the
  // budget limits total work when references repeat references.
  if (guard.exceeded() || --budget_ < 0) return bad();
  // Serves the one-letter prefixes: it steps over the letter, reads the type behind it into the
  // same result and then wraps that.
  auto wrap = [&](auto make) {
    ++pos_;
    if (!stab_demangle_type(result)) return false;
    if (result != nullptr) *result = make(*result);
    return true;
  };
  switch (peek()) {
  case 'P':
  case 'p': return wrap([&](debug_type t) { return debug_make_pointer_type(model_, t); });
  case 'R': return wrap([&](debug_type t) { return debug_make_reference_type(model_, t); });
  case 'C': return wrap([&](debug_type t) { return debug_make_const_type(model_, t); });
  case 'G': return wrap([](debug_type t) { return t; });
  // "A9_i" gives an array of int with lower bound 0 and upper bound 9.
  case 'A': {
    ++pos_;
    size_t high;
    if (!stab_demangle_count(high) || peek() != '_') return bad();
    ++pos_;
    if (!stab_demangle_type(result)) return false;
    if (result != nullptr) {
      *result = debug_make_array_type(model_, *result, int_index_type(model_), 0,
                                      static_cast<int64_t>(high), false);
    }
    return true;
  }
  case 'T': {
    ++pos_;
    size_t index;
    if (!stab_demangle_get_count(index) || index >= remembered_.size()) return bad();
    return remembered_type(index, result);
  }
  // The arguments come first, then "_" and the return type: "Fi_v" takes an int and returns void.
  case 'F': {
    ++pos_;
    std::vector<debug_type> list;
    bool varargs = false;
    if (!stab_demangle_args(result != nullptr ? &list : nullptr, &varargs)) return false;
    if (peek() != '_') return bad();
    ++pos_;
    debug_type return_type = nullptr;
    if (!stab_demangle_type(result != nullptr ? &return_type : nullptr)) return false;
    if (result != nullptr) {
      *result = debug_make_function_type(model_, return_type, model_.make_list_of(list), varargs);
    }
    return true;
  }
  // Pointers to members, without the pointer: "M3FooFi_v" is a method of Foo that takes an int and
  // returns void, and "O3Foo_i" is an int member of Foo.
  case 'M':
  case 'O': {
    const bool method = peek() == 'M';
    ++pos_;
    debug_type class_type = nullptr;
    if (is_digit(peek())) {
      std::string_view name;
      if (!stab_demangle_class(name)) return false;
      if (result != nullptr) class_type = tagged(name, DEBUG_KIND_CLASS);
    } else if (peek() == 'Q') {
      if (!stab_demangle_qualified(result != nullptr ? &class_type : nullptr)) return false;
    } else {
      return bad();
    }
    std::vector<debug_type> list;
    bool varargs = false;
    if (method) {
      // The qualifier is accepted but not kept, as the method type made below has no place for it.
      if (peek() == 'C' || peek() == 'V') ++pos_;
      if (peek() != 'F') return bad();
      ++pos_;
      if (!stab_demangle_args(result != nullptr ? &list : nullptr, &varargs)) return false;
    }
    if (peek() != '_') return bad();
    ++pos_;
    debug_type target = nullptr;
    if (!stab_demangle_type(result != nullptr ? &target : nullptr)) return false;
    if (result != nullptr) {
      *result = method ? debug_make_method_type(model_, target, class_type,
                                                model_.make_list_of(list), varargs)
                       : debug_make_offset_type(model_, class_type, target);
    }
    return true;
  }
  case 'Q': return stab_demangle_qualified(result);
  default: return stab_demangle_fund_type(result);
  }
}

// Reads modifiers and then a basic type, a template or a class name. The modifiers are gathered as
// flags first, since signedness picks the basic type while const and volatile wrap the finished
// one.
bool stabs_demangle_state::stab_demangle_fund_type(debug_type *result) {
  bool constp = false, volatilep = false, unsignedp = false, signedp = false;
  for (;; ++pos_) {
    const char c = peek();
    if (c == 'C') {
      constp = true;
    } else if (c == 'U') {
      unsignedp = true;
    } else if (c == 'S') {
      signedp = true;
    } else if (c == 'V') {
      volatilep = true;
    } else {
      break;
    }
  }
  // Prefers the type that the file itself declares under this name; the sizes given to the makers
  // count only when there is none. Without a result nothing is looked up or made.
  auto named_or = [&](const char *name, auto make) {
    if (result == nullptr) return;
    *result = debug_find_named_type(model_, name);
    if (*result == nullptr) *result = make();
  };
  const char code = peek();
  switch (code) {
  case 'v': named_or("void", [&] { return debug_make_void_type(model_); }); break;
  case 'x':
    named_or(unsignedp ? "long long unsigned int" : "long long int",
             [&] { return debug_make_int_type(model_, 8, unsignedp); });
    break;
  case 'l':
    named_or(unsignedp ? "long unsigned int" : "long int",
             [&] { return debug_make_int_type(model_, 4, unsignedp); });
    break;
  case 'i':
    named_or(unsignedp ? "unsigned int" : "int",
             [&] { return debug_make_int_type(model_, 4, unsignedp); });
    break;
  case 's':
    named_or(unsignedp ? "short unsigned int" : "short int",
             [&] { return debug_make_int_type(model_, 2, unsignedp); });
    break;
  case 'b': named_or("bool", [&] { return debug_make_bool_type(model_, 4); }); break;
  case 'c':
    named_or(unsignedp ? "unsigned char"
             : signedp ? "signed char"
                       : "char",
             [&] { return debug_make_int_type(model_, 1, unsignedp); });
    break;
  case 'w': named_or("__wchar_t", [&] { return debug_make_int_type(model_, 2, true); }); break;
  case 'r': named_or("long double", [&] { return debug_make_float_type(model_, 8); }); break;
  case 'd': named_or("double", [&] { return debug_make_float_type(model_, 8); }); break;
  case 'f': named_or("float", [&] { return debug_make_float_type(model_, 4); }); break;
  case 't': {
    std::string name;
    if (!stab_demangle_template(result != nullptr ? &name : nullptr)) return false;
    if (result != nullptr) *result = tagged(name, DEBUG_KIND_CLASS);
    break;
  }
  default: {
    if (code == 'G') ++pos_;
    // A digit begins the length of a class name, the only form left at this point.
    if (!is_digit(peek())) return bad();  // The end of the text, "_", or no type at all.
    std::string_view name;
    if (!stab_demangle_class(name)) return false;
    if (result != nullptr) {
      *result = debug_find_named_type(model_, state_.save(name));
      // No type name matched, so it is taken as a tag; the mangling does not say whether that is a
      // class, a union or an enum.
      if (*result == nullptr) *result = tagged(name, DEBUG_KIND_ILLEGAL);
    }
    if (constp && result != nullptr) *result = debug_make_const_type(model_, *result);
    if (volatilep && result != nullptr) *result = debug_make_volatile_type(model_, *result);
    return true;
  }
  }
  ++pos_;
  // const goes on before volatile whatever their order in the text, so both orders give a volatile
  // type around a const one.
  if (constp && result != nullptr) *result = debug_make_const_type(model_, *result);
  if (volatilep && result != nullptr) *result = debug_make_volatile_type(model_, *result);
  return true;
}

// The current ABI.

debug_type stab_demangle_v3_arg(stabs_state &state, const demangle_component *component,
                                debug_type context, bool *varargs, int depth);

/// The argument types of a list, or nothing after a report.
std::optional<std::vector<debug_type>> stab_demangle_v3_arglist(stabs_state &state,
                                                                const demangle_component *list,
                                                                bool &varargs, int depth) {
  std::vector<debug_type> types;
  varargs = false;
  // The list is a chain: left holds an argument and right the rest.
  for (; list != nullptr; list = list->right) {
    if (list->kind != DCK_ARGLIST) {
      std::fputs(_("Unexpected type in v3 arglist demangling\n"), stderr);
      return std::nullopt;
    }
    if (list->left == nullptr) continue;  // The "void" of an empty list.
    bool this_varargs = false;
    debug_type type = stab_demangle_v3_arg(state, list->left, nullptr, &this_varargs, depth + 1);
    // Null has two meanings here. With this_varargs set it was the "..." and reading goes on;
    // otherwise it is a failure. For (int, ...) the result is one type, int, with varargs true.
    if (type == nullptr) {
      if (!this_varargs) return std::nullopt;
      varargs = true;
      continue;
    }
    types.push_back(type);
  }
  return types;
}

struct v3_builtin {
  const char *name;
  debug_type_kind kind;
  unsigned size;
  bool is_unsigned;
};

// Rows are matched by the exact text the demangler prints, so "unsigned int" needs a row of its
// own. is_unsigned is used for INT rows only, and the size of void not at all.
constexpr v3_builtin v3_builtins[] = {
    {"signed char", DEBUG_KIND_INT, 1, false},   {"bool", DEBUG_KIND_BOOL, 1, false},
    {"char", DEBUG_KIND_INT, 1, false},          {"double", DEBUG_KIND_FLOAT, 8, false},
    {"long double", DEBUG_KIND_FLOAT, 8, false}, {"float", DEBUG_KIND_FLOAT, 4, false},
    {"__float128", DEBUG_KIND_FLOAT, 16, false}, {"unsigned char", DEBUG_KIND_INT, 1, true},
    {"int", DEBUG_KIND_INT, 4, false},           {"unsigned int", DEBUG_KIND_INT, 4, true},
    {"long", DEBUG_KIND_INT, 4, false},          {"unsigned long", DEBUG_KIND_INT, 4, true},
    {"__int128", DEBUG_KIND_INT, 16, false},     {"unsigned __int128", DEBUG_KIND_INT, 16, true},
    {"short", DEBUG_KIND_INT, 2, false},         {"unsigned short", DEBUG_KIND_INT, 2, true},
    {"void", DEBUG_KIND_VOID, 0, false},         {"wchar_t", DEBUG_KIND_INT, 4, true},
    {"long long", DEBUG_KIND_INT, 8, false},     {"unsigned long long", DEBUG_KIND_INT, 8, true},
};

debug_type v3_builtin_type(stabs_state &state, const demangle_component *component, bool *varargs) {
  // The component is printed and looked up by its text, so the table does not depend on how the
  // library codes its basic types.
  const std::optional<std::string> text = cplus_demangle_print(DMO_PARAMS | DMO_ANSI, component);
  if (!text) {
    std::fputs(_("Couldn't get demangled builtin type\n"), stderr);
    return nullptr;
  }
  debug_handle &model = state.model;
  for (const v3_builtin &row : v3_builtins) {
    if (*text != row.name) continue;
    switch (row.kind) {
    case DEBUG_KIND_BOOL: return debug_make_bool_type(model, row.size);
    case DEBUG_KIND_FLOAT: return debug_make_float_type(model, row.size);
    case DEBUG_KIND_VOID: return debug_make_void_type(model);
    default: return debug_make_int_type(model, row.size, row.is_unsigned);
    }
  }
  // The ellipsis is not a type, so it comes back as null plus the flag. Where varargs is null, as
  // behind a pointer or in a return type, it is out of place and reported.
  if (*text == "...") {
    if (varargs != nullptr) {
      *varargs = true;
    } else {
      std::fputs(_("Unexpected demangled varargs\n"), stderr);
    }
    return nullptr;
  }
  std::fputs(_("Unrecognized demangled builtin type\n"), stderr);
  return nullptr;
}

// Builds the type for one component by recursion. context is the class in which a plain name is
// looked up first; varargs is given only for direct entries of an argument list.
debug_type stab_demangle_v3_arg(stabs_state &state, const demangle_component *component,
                                debug_type context, bool *varargs, int depth) {
  // Returns null for a missing component too, so the callers can pass a left or right link on
  // without testing it.
  if (component == nullptr || depth > demangle_depth_limit) return nullptr;
  debug_handle &model = state.model;
  switch (component->kind) {
  case DCK_NAME:
    if (context != nullptr) {
      // As in the older mangling, a nested type is found as the type of a field of its class.
      if (const debug_field *fields = debug_get_fields(model, context)) {
        for (; *fields != nullptr; ++fields) {
          debug_type field_type = debug_get_field_type(model, *fields);
          const char *name = debug_get_type_name(model, field_type);
          if (name != nullptr && component->text == name) return field_type;
        }
      }
    }
    return state.stab_find_tagged_type(component->text, DEBUG_KIND_ILLEGAL);
  case DCK_SUB_STD: return state.stab_find_tagged_type(component->text, DEBUG_KIND_ILLEGAL);
  // For Foo::Bar the left side is resolved to Foo, which then becomes the context for Bar. The
  // incoming context serves the left side only.
  case DCK_QUAL_NAME: {
    debug_type scope = stab_demangle_v3_arg(state, component->left, context, nullptr, depth + 1);
    if (scope == nullptr) return nullptr;
    return stab_demangle_v3_arg(state, component->right, scope, nullptr, depth + 1);
  }
  case DCK_TEMPLATE: {
    // The instance is looked up by its full printed text, parameters included, under the options
    // used for all "_Z" names here, so that equal types get equal text.
    const std::optional<std::string> text = cplus_demangle_print(DMO_PARAMS | DMO_ANSI, component);
    if (!text) {
      std::fputs(_("Failed to print demangled template\n"), stderr);
      return nullptr;
    }
    return state.stab_find_tagged_type(*text, DEBUG_KIND_CLASS);
  }
  case DCK_RESTRICT:
  case DCK_VOLATILE:
  case DCK_CONST:
  case DCK_POINTER:
  case DCK_REFERENCE: {
    debug_type inner = stab_demangle_v3_arg(state, component->left, nullptr, nullptr, depth + 1);
    if (inner == nullptr) return nullptr;
    switch (component->kind) {
    case DCK_VOLATILE: return debug_make_volatile_type(model, inner);
    case DCK_CONST: return debug_make_const_type(model, inner);
    case DCK_POINTER: return debug_make_pointer_type(model, inner);
    case DCK_REFERENCE: return debug_make_reference_type(model, inner);
    // Only restrict arrives here; the model has no kind for it, so the type below is used as it
    // is.
    default: return inner;
    }
  }
  case DCK_FUNCTION_TYPE: {
    debug_type return_type =
        component->left == nullptr
            ? debug_make_void_type(model)
            : stab_demangle_v3_arg(state, component->left, nullptr, nullptr, depth + 1);
    if (return_type == nullptr) return nullptr;
    // A flag of its own, so that an ellipsis in a function type argument does not mark the outer
    // method as variadic.
    bool function_varargs = false;
    std::optional<std::vector<debug_type>> args =
        stab_demangle_v3_arglist(state, component->right, function_varargs, depth + 1);
    if (!args) return nullptr;
    return debug_make_function_type(model, return_type, model.make_list_of(*args),
                                    function_varargs);
  }
  case DCK_BUILTIN_TYPE: return v3_builtin_type(state, component, varargs);
  default:
    std::fprintf(stderr, _("Unrecognized demangle component %d\n"),
                 static_cast<int>(component->kind));
    return nullptr;
  }
}

/// The argument types of a physical name, or nothing after a report.
std::optional<std::vector<debug_type>> stab_demangle_argtypes(stabs_state &state,
                                                              std::string_view physname,
                                                              size_t name_length, bool &varargs) {
  varargs = false;
  if (physname.starts_with("_Z")) {
    const demangle_tree tree = cplus_demangle_v3_components(physname, DMO_PARAMS | DMO_ANSI);
    if (tree.root == nullptr) {
      stab_bad_demangle(physname);
      return std::nullopt;
    }
    const demangle_component *root = tree.root;
    // A function is a typed name whose right side is a function type, and the right side of that
    // is the argument list. A variable's name lacks this shape and is reported.
    if (root->kind != DCK_TYPED_NAME || root->right == nullptr ||
        root->right->kind != DCK_FUNCTION_TYPE) {
      std::fputs(_("Demangled name is not a function\n"), stderr);
      return std::nullopt;
    }
    // The return type in the tree is not used; parse_stab_argtypes gets it from its caller.
    return stab_demangle_v3_arglist(state, root->right->right, varargs, 0);
  }
  stabs_demangle_state demangler(state, physname);
  std::vector<debug_type> args;
  bool found_list = false;
  if (!demangler.argument_types(name_length, args, varargs, found_list)) return std::nullopt;
  if (!found_list) {
    std::fputs(_("no argument types in mangled string\n"), stderr);
    return std::nullopt;
  }
  return args;
}

}  // namespace

// Works out the physical name, reads the argument types from it and joins them with the class and
// return type the caller knows. Field "get" in class "Foo", const, with argument text "i" gives
// "get__C3Fooi" and the list (int).
std::optional<stub_method> parse_stab_argtypes(stabs_state &state, debug_type class_type,
                                               const char *field_name, const char *tag_name,
                                               debug_type return_type, const char *argtypes,
                                               bool constp, bool volatilep) {
  debug_handle &model = state.model;
  const std::string_view a = argtypes;
  // The text is already a complete constructor name when it starts with "__" and a class, or with
  // "__ct". The size test comes before a[2] is read.
  const bool full_constructor =
      (a.size() > 2 && a.starts_with("__") && (is_digit(a[2]) || a[2] == 'Q' || a[2] == 't')) ||
      a.starts_with("__ct");
  // A method named like its class is a constructor as well, but one whose name still has to be put
  // together.
  const bool constructor =
      full_constructor || (tag_name != nullptr && std::strcmp(field_name, tag_name) == 0);
  const bool destructor =
      (a.size() > 2 && a[0] == '_' && (a[1] == '$' || a[1] == '.') && a[2] == '_') ||
      a.starts_with("__dt");
  const bool current_abi = a.starts_with("_Z");

  std::string physname;
  size_t name_length = 0;
  // In these forms the text is the whole physical name. name_length stays 0, which tells the older
  // parser to find the separator itself.
  if (destructor || full_constructor || current_abi) {
    physname = a;
  } else {
    if (!constructor) {
      const std::string_view field = field_name;
      // An operator is stored under a readable name after "op$" or "op."; the mangled name needs
      // its short code instead. A constructor skips all this and keeps an empty name part.
      if (field.size() >= 3 && field.starts_with("op") && (field[2] == '$' || field[2] == '.')) {
        const char *code = cplus_mangle_opname(field.substr(3), 0);
        if (code == nullptr) {
          std::fprintf(stderr, _("No mangling for \"%s\"\n"), field_name);
          return std::nullopt;
        }
        physname = std::string("op") + code;
      } else {
        physname = field;
      }
    }
    // Measured before "__" is added, so the search for the separator begins exactly there even if
    // the field name contains "__" itself.
    name_length = physname.size();
    physname += "__";
    if (constp) physname += 'C';
    if (volatilep) physname += 'V';
    // The tag of a template instance is readable text with "<" in it, not a mangled class name, so
    // it is left out and the argument text follows the "__" directly.
    if (tag_name != nullptr && std::strchr(tag_name, '<') == nullptr) {
      physname += std::to_string(std::strlen(tag_name));
      physname += tag_name;
    }
    physname += a;
  }

  debug_type *arg_list = nullptr;
  bool varargs = false;
  // A destructor takes no arguments and an empty text names none, so neither is parsed. Both get a
  // list that is empty but present.
  if (!a.empty() && !destructor) {
    std::optional<std::vector<debug_type>> args =
        stab_demangle_argtypes(state, physname, name_length, varargs);
    if (!args) return std::nullopt;
    arg_list = model.make_list_of(*args);
  } else {
    arg_list = model.make_list_of(std::vector<debug_type>{});
  }
  debug_type type = debug_make_method_type(model, return_type, class_type, arg_list, varargs);
  if (type == nullptr) return std::nullopt;
  // physname is a local string, so the reader has to keep a copy for the name that is returned.
  return stub_method{state.save(physname), type};
}
