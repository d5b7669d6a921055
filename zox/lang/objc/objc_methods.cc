// Objective-C methods as the linker symbols name them ("-[Class(Category) sel:with:]"): parsing
// specifications, finding the implementations of one, and the info commands that list classes
// and selectors.

#include <regex.h>

#include <algorithm>
#include <cstring>

#include "pallum/char_class.h"
#include "zox/arch/zoxarch.h"
#include "zox/cli/commands.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/objc/objc_lang.h"
#include "zox/output/printing.h"
#include "zox/symtab/block.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symtab.h"
#include "zox/target/target.h"

namespace {

/// How many methods an objfile has, once it has been searched.
struct objc_method_count {
  // Keeps a count of 0 that was found apart from one that was never taken.
  bool known = false;
  unsigned count = 0;
};

bool is_method_char(char c) { return is_alnum(c) || c == '_'; }

void skip_blanks(std::string_view text, size_t &at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
}

/// Copies a selector, blanks dropped, up to `end` or a quote; false at any other character.
bool compact_selector(std::string_view text, size_t &at, char end, std::string &selector) {
  for (; at < text.size(); ++at) {
    char c = text[at];
    // Stops at the end character without taking it, so the caller can see which of the two it was
    // and step over it.
    if (c == end || c == '\'') return true;
    // Dropping blanks here lets "setX: y:" compare equal to the "setX:y:" of a symbol's name.
    if (c == ' ' || c == '\t') continue;
    if (!is_method_char(c) && c != ':') return false;
    selector += c;
  }
  // Running out of text is fine for a bare selector, which passes NUL as its end; within brackets
  // it means that the "]" is missing.
  return end == '\0';
}

/// The name of a method symbol, or null for any other.
const char *method_symbol_name(minimal_symbol *symbol) {
  const char *name = symbol_natural_name(symbol);
  // The order of the tests matters: an empty name fails on its first character, so the second is
  // not read. Callers rely on both being there when they skip two characters.
  if (!name || (name[0] != '-' && name[0] != '+') || name[1] != '[') return nullptr;
  return name;
}

/// Compares texts that a NUL, a blank or "]" ends.
int specialcmp(const char *a, const char *b) {
  // A blank ends a text, but "(" does not, so "Shape area]" sorts before "Shape(Extra) area]": a
  // class comes ahead of its categories.
  auto ended = [](char c) { return c == '\0' || c == ' ' || c == ']'; };
  for (;; ++a, ++b) {
    if (ended(*a) && ended(*b)) return 0;
    if (ended(*a)) return -1;
    if (ended(*b)) return 1;
    if (*a != *b) return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
  }
}

template <typename Symbol>
const char *sort_name(const Symbol *symbol) {
  return demangle ? symbol_natural_name(symbol) : symbol_linkage_name(symbol);
}

template <typename Symbol>
bool class_order(const Symbol *a, const Symbol *b) {
  const char *first = sort_name(a), *second = sort_name(b);
  if (!first || !second) error(_("internal: compare_classes(1)"));
  // Skipping the sign makes the class and instance methods of one class compare equal, and a
  // stable sort then keeps them in the order they were found.
  return specialcmp(first + 1, second + 1) < 0;
}

bool selector_order(const minimal_symbol *a, const minimal_symbol *b) {
  const char *first = sort_name(a), *second = sort_name(b);
  if (!first || !second) error(_("internal: compare_selectors(1)"));
  const char *first_blank = std::strchr(first, ' '), *second_blank = std::strchr(second, ' ');
  // Selectors start after the first blank, so both names must have one.
  if (!first_blank || !second_blank) error(_("internal: compare_selectors(2)"));
  return specialcmp(first_blank + 1, second_blank + 1) < 0;
}

// A zero or null field matches anything. The pointers are borrowed from a parsed specification,
// which must outlive the filter.
struct method_filter {
  char kind = 0;
  const char *class_name = nullptr;
  const char *category = nullptr;
  const char *selector = nullptr;
};

bool matches(const objc_method_spec &method, const method_filter &filter) {
  if (filter.kind && filter.kind != method.kind) return false;
  if (filter.class_name && method.class_name != filter.class_name) return false;
  // "-[Shape area]" leaves the filter's category null, so methods that a category adds to Shape
  // match as well; a category that is given must be equal.
  if (filter.category && method.category.value_or("") != filter.category) return false;
  return !filter.selector || method.selector == filter.selector;
}

/// The methods of every objfile that match, within the file's static block if one is given.
void find_methods(symtab *file, const method_filter &filter, objc_implementations &found) {
  // Without a file, or with one that has no blocks, the scope is null and the search covers all
  // addresses.
  const block *scope = file && file->blockvector ? file->blockvector->static_block() : nullptr;
  for (objfile *each : all_objfiles()) {
    objc_method_count &count = objfile_data(each).obtain<objc_method_count>();
    if (count.known && count.count == 0) continue;
    unsigned methods = 0;
    zoxarch *arch = get_objfile_arch(each);
    // An entry without a name ends the array of symbols.
    for (minimal_symbol *msymbol = each->msymbols; msymbol && msymbol->ginfo.name; ++msymbol) {
      poll_quit();
      // On targets where a function's symbol names a descriptor, this gives the address of the
      // code, which the lookup of the function by address needs.
      CORE_ADDR address =
          zoxarch_convert_from_func_ptr_addr(arch, msymbol_address(msymbol), &current_target);
      if (scope && (address < scope->start || address >= scope->end)) continue;
      const char *name = method_symbol_name(msymbol);
      if (!name) continue;
      std::optional<objc_method_spec> method = parse_method(name);
      if (!method) continue;
      ++methods;
      if (!matches(*method, filter)) continue;
      // A method goes into one list only: the debugging symbol when its name agrees with the
      // linker's, otherwise the minimal symbol. After the warning the debugging symbol is dropped,
      // but the method itself is still found.
      if (symbol *function = find_pc_function(address)) {
        const char *natural = symbol_natural_name(function);
        if (natural && std::strcmp(natural, name) == 0) {
          found.debug.push_back(function);
          continue;
        }
        warning(_("debugging symbol \"%s\" does not match minimal symbol (\"%s\"); ignoring"),
                natural ? natural : "", name);
      }
      found.minimal.push_back(msymbol);
    }
    if (!count.known) {
      count = {true, methods};
    } else if (count.count != methods) {
      internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", "find_methods",
                     "*objc_csym == objfile_csym");
    }
  }
}

/// The text after the sign and "[" of each method symbol that the pattern finds.
struct listed_method {
  minimal_symbol *symbol;
  // The whole name, sign and bracket included; the listing's listed_part later cuts out what is
  // printed. It is a view of the symbol's own name, not a copy.
  std::string_view name;
};

// A null pattern lets all names through and a zero sign both kinds. The last argument chooses
// whether the pattern is tried from the class name or only from the selector.
std::vector<listed_method> methods_matching(const regex_t *pattern, char sign, bool after_blank) {
  std::vector<listed_method> listed;
  for (objfile *each : all_objfiles()) {
    for (minimal_symbol *msymbol = each->msymbols; msymbol && msymbol->ginfo.name; ++msymbol) {
      poll_quit();
      const char *name = method_symbol_name(msymbol);
      if (!name || (sign && name[0] != sign)) continue;
      const char *text = name + 2;
      if (after_blank) {
        // A name without a blank after its class is not a method's.
        const char *blank = std::strchr(name, ' ');
        if (!blank) continue;
        text = blank + 1;
      }
      if (pattern && regexec(pattern, text, 0, nullptr, 0) != 0) continue;
      listed.push_back({msymbol, name});
    }
  }
  return listed;
}

class compiled_pattern {
public:
  compiled_pattern(const std::string &pattern, std::string_view given) {
    // REG_NOSUB is enough because only a yes or no is wanted; regexec gets no array for the places
    // matched. Without REG_EXTENDED the pattern has the basic syntax.
    int status = regcomp(&compiled_, pattern.c_str(), REG_NOSUB);
    if (status != 0) {
      char message[256];
      regerror(status, &compiled_, message, sizeof message);
      regfree(&compiled_);
      error(_("Invalid regexp (%s): %s"), message, c_str(given));
    }
  }
  // A copy would free the same compiled pattern a second time. The optional in classes_info gets
  // by without one, since emplace builds the object in place.
  compiled_pattern(const compiled_pattern &) = delete;
  ~compiled_pattern() { regfree(&compiled_); }
  const regex_t *get() const { return &compiled_; }

private:
  regex_t compiled_;
};

void print_columns(const std::vector<std::string_view> &names) {
  size_t widest = 0;
  for (std::string_view name : names) widest = std::max(widest, name.size());
  std::string_view last;
  for (std::string_view name : names) {
    // Compares with the name just before only, so equal names must already be side by side.
    if (name == last) continue;
    last = name;
    puts_filtered_tabular(name, static_cast<int>(widest + 1), false);
  }
  begin_line();
}

/// What one of the two listings says, and how it orders and names what it lists.
struct listing {
  const char *none_matching;
  const char *matching;
  // Must bring equal listed parts together, or print_columns would print one of them more than
  // once.
  bool (*order)(const minimal_symbol *, const minimal_symbol *);
  std::string_view (*listed_part)(std::string_view method_name);
};

/// Prints the matching methods' classes or selectors, each once, in columns.
void print_listing(std::vector<listed_method> &listed, std::string_view given, const listing &how) {
  std::string shown = given.empty() ? "*" : std::string(given);
  if (listed.empty()) {
    printf_filtered(_(how.none_matching), shown.c_str());
    return;
  }
  printf_filtered(_(how.matching), shown.c_str());
  std::stable_sort(listed.begin(), listed.end(),
                   [&](const listed_method &a, const listed_method &b) {
                     return how.order(a.symbol, b.symbol);
                   });
  std::vector<std::string_view> names;
  // Cut out after sorting, because the order is worked out from the symbols and not from these
  // parts.
  for (const listed_method &method : listed) names.push_back(how.listed_part(method.name));
  print_columns(names);
}

constexpr listing class_listing = {
    .none_matching = N_("No classes matching \"%s\"\n"),
    .matching = N_("Classes matching \"%s\":\n\n"),
    .order = class_order<minimal_symbol>,
    .listed_part =
        [](std::string_view name) {
          // Drops the sign and bracket, then stops at the blank: "-[Shape(Extra) area]" is listed
          // as "Shape(Extra)", so a category gets an entry of its own.
          name.remove_prefix(2);
          return name.substr(0, name.find(' '));
        },
};

constexpr listing selector_listing = {
    .none_matching = N_("No selectors matching \"%s\"\n"),
    .matching = N_("Selectors matching \"%s\":\n\n"),
    .order = selector_order,
    .listed_part =
        [](std::string_view name) {
          // "-[Shape setX:y:]" is listed as "setX:y:". The blank is sure to be there, as
          // selectors_info asks methods_matching for names that have one.
          name.remove_prefix(name.find(' ') + 1);
          return name.substr(0, name.find(']'));
        },
};

void classes_info(std::string_view args, bool) {
  std::optional<compiled_pattern> pattern;
  if (!args.empty()) {
    std::string text(args);
    if (text.back() == '$') {
      // In a method's name a blank follows the class, so the blank takes the place of the end
      // mark: "Shape$" becomes "Shape " and finds no "Shapes".
      text.back() = ' ';
    } else {
      // Wanting a blank after the match keeps the pattern within the class part: "area.* " does
      // not find "Shape area]", which has no blank after "area".
      text += ".* ";
    }
    pattern.emplace(text, args);
  }
  std::vector<listed_method> listed =
      methods_matching(pattern ? pattern->get() : nullptr, 0, false);
  print_listing(listed, args, class_listing);
}

void selectors_info(std::string_view args, bool) {
  char sign = 0;
  // Keeps the argument as typed, sign included, for the messages; args is cut down below.
  std::string_view given = args;
  if (!args.empty() && (args[0] == '+' || args[0] == '-')) {
    sign = args[0];
    args.remove_prefix(1);
    while (!args.empty() && (args[0] == ' ' || args[0] == '\t')) args.remove_prefix(1);
  }
  std::string text(args);
  if (text.empty()) {
    text = ".*]";
  } else if (text.back() == '$') {
    // A selector ends at "]", so that stands in for the end mark: "y:$" becomes "y:]", which finds
    // "setX:y:" but not "y:z:".
    text.back() = ']';
  } else {
    text += ".*]";
  }
  compiled_pattern pattern(text, given);
  std::vector<listed_method> listed = methods_matching(pattern.get(), sign, true);
  print_listing(listed, given, selector_listing);
}

}  // namespace

std::optional<objc_method_spec> parse_selector(std::string_view text) {
  objc_method_spec spec;
  size_t at = 0;
  skip_blanks(text, at);
  bool quoted = at < text.size() && text[at] == '\'';
  if (quoted) ++at;
  skip_blanks(text, at);
  // Text with any other character is no selector: "foo.c:12" fails at the point.
  if (!compact_selector(text, at, '\0', spec.selector)) return std::nullopt;
  skip_blanks(text, at);
  if (quoted && at < text.size() && text[at] == '\'') {
    ++at;
    skip_blanks(text, at);
  }
  // For "'area:' if x" this is 8, the place of the "if", since the closing quote and the blank
  // after it are passed over.
  spec.end = at;
  return spec;
}

std::optional<objc_method_spec> parse_method(std::string_view text) {
  objc_method_spec spec;
  size_t at = 0;
  skip_blanks(text, at);
  bool quoted = at < text.size() && text[at] == '\'';
  if (quoted) ++at;
  skip_blanks(text, at);
  // The sign may be left out; "[Shape area]" keeps kind 0 and so finds both kinds of method.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) spec.kind = text[at++];
  skip_blanks(text, at);
  if (at >= text.size() || text[at] != '[') return std::nullopt;
  ++at;
  while (at < text.size() && is_method_char(text[at])) spec.class_name += text[at++];
  skip_blanks(text, at);
  if (at < text.size() && text[at] == '(') {
    ++at;
    skip_blanks(text, at);
    std::string category;
    while (at < text.size() && is_method_char(text[at])) category += text[at++];
    spec.category = category;
    if (at < text.size()) ++at;  // the closing parenthesis
  }
  // The copying also stops at a quote, so the "]" has to be checked for here. "-[Shape(Extra)
  // setX: y:]" gets through with the selector "setX:y:" and an end of 24.
  if (!compact_selector(text, at, ']', spec.selector) || at >= text.size() || text[at] != ']')
    return std::nullopt;
  ++at;
  skip_blanks(text, at);
  if (quoted) {
    // A specification that opens with a quote must also close with one.
    if (at >= text.size() || text[at] != '\'') return std::nullopt;
    ++at;
    skip_blanks(text, at);
  }
  spec.end = at;
  return spec;
}

std::optional<objc_implementations> find_imps(symtab *file, const block *scope,
                                              std::string_view text) {
  objc_implementations found;
  objc_implementations named;
  size_t end;
  // Tried first, though the order loses nothing: a full specification has a "[", which
  // parse_selector refuses.
  if (std::optional<objc_method_spec> method = parse_method(text)) {
    method_filter filter{method->kind, method->class_name.c_str(),
                         method->category ? method->category->c_str() : nullptr,
                         method->selector.c_str()};
    find_methods(file, filter, found);
    end = method->end;
  } else if (std::optional<objc_method_spec> selector = parse_selector(text)) {
    // A bare word may also name an ordinary function, which is kept apart from the methods until
    // it is known whether there are any. The minimal symbol is only looked up when there is no
    // debugging symbol.
    if (symbol *function = lookup_symbol(selector->selector, scope, VAR_DOMAIN, nullptr)) {
      named.debug.push_back(function);
    } else if (minimal_symbol *minimal =
                   lookup_minimal_symbol(selector->selector, nullptr, nullptr)) {
      named.minimal.push_back(minimal);
    }
    method_filter filter{0, nullptr, nullptr, selector->selector.c_str()};
    find_methods(file, filter, found);
    end = selector->end;
  } else {
    return std::nullopt;
  }
  // An empty result says that the text could be a method's name but no method has it, even if an
  // ordinary function does; no result at all says that it could not be one.
  if (found.debug.empty() && found.minimal.empty()) return objc_implementations{};

  named.debug.insert(named.debug.end(), found.debug.begin(), found.debug.end());
  named.minimal.insert(named.minimal.end(), found.minimal.begin(), found.minimal.end());
  if (named.debug.size() + named.minimal.size() > 1) {
    // Debugging and minimal symbols are ordered each among themselves and stay in separate lists.
    std::stable_sort(named.debug.begin(), named.debug.end(), class_order<symbol>);
    if (named.minimal.size() >= 2)
      std::stable_sort(named.minimal.begin(), named.minimal.end(), class_order<minimal_symbol>);
  }
  // Only a result that holds implementations gets this position.
  named.end = end;
  return named;
}

void register_objc_method_commands() {
  add_info("selectors", selectors_info, _("All Objective-C selectors, or those matching REGEXP."));
  add_info("classes", classes_info, _("All Objective-C classes, or those matching REGEXP."));
}
