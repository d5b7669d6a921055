// Decoding line specifications.

#include "zox/symtab/linespec.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/cli/completion.h"
#include "zox/cli/input.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/output/ui_out.h"
#include "zox/run/progspace.h"
#include "zox/symtab/block.h"
#include "zox/symtab/cp_names.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/source.h"
#include "zox/target/target.h"
#include "zox/value/convenience.h"
#include "zox/value/value.h"

// Turns the text of a location, such as a line number, FILE:LINE, a function name, CLASS::METHOD
// or *ADDRESS, into symtab-and-line values. decode_line_1 tries the forms in a fixed order: an
// address, an Objective-C method, a file prefix or compound name, a number, and last a plain or
// '$' name. The helpers share a linespec_state, which carries the defaults and the caller's
// optional outputs. As parts are recognized, argptr moves past them, so the caller can read what
// follows the location. Names that mean several functions end in decode_line_2, which takes all,
// asks or refuses.
const char multiple_symbols_ask[] = "ask";
const char multiple_symbols_all[] = "all";
const char multiple_symbols_cancel[] = "cancel";
// Holds the address of one of the three arrays above. decode_line_2 compares addresses and not
// characters, so a setter has to store one of these very pointers.
const char *multiple_symbols_mode = multiple_symbols_all;
const char *multiple_symbols_select_mode() { return multiple_symbols_mode; }

// While this hook is null, decode_objc finds nothing and the text is decoded by the other forms.
std::optional<objc_implementations> (*linespec_find_imps)(symtab *, const block *,
                                                          std::string_view) = nullptr;

namespace {

/// The state of one decoding.
struct linespec_state {
  // When set, a symbol that is not a function is an error, and the flag is passed on when the
  // start of a function is looked up.
  bool funfirstline;
  // May stay null until a line without a file needs it; choose_default_symtab then fills it in
  // along with the line.
  symtab *default_symtab;
  int default_line;
  // Null when the caller wants no canonical names. Otherwise its entries run parallel to the
  // returned locations.
  linespec_canonical *canonical;
  // May be null. It is set just before a not-found error is thrown, so a caller can tell that case
  // from other errors.
  bool *not_found;
};

[[noreturn]] void not_found_error(linespec_state &state, const char *format, const char *what) {
  if (state.not_found) *state.not_found = true;
  throw_error(ERR_NOT_FOUND, format, what);
}

[[noreturn]] void no_symbols_loaded(linespec_state &state) {
  if (state.not_found) *state.not_found = true;
  throw_error(ERR_NOT_FOUND, _("No symbol table is loaded.  Use the \"file\" command."));
}

void initialize_defaults(symtab *&default_symtab, int &default_line) {
  // A symtab given by the caller keeps the line given with it; the two are replaced together or
  // not at all.
  if (default_symtab) return;
  symtab_and_line cursal = get_current_source_symtab_and_line();
  default_symtab = cursal.symtab;
  default_line = cursal.line;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }
std::string_view skip_blanks_view(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  return text;
}

/// A "+[" or "-[" (perhaps after a ':'), with a "]" somewhere after it.
bool is_objc_method_format(std::string_view text) {
  if (text.starts_with(':')) text.remove_prefix(1);
  // The size test comes first so that neither index can run past the end. "-[Foo bar]" and ":+[Foo
  // bar]" qualify, "-[Foo" does not.
  return text.size() >= 2 && (text[0] == '+' || text[0] == '-') && text[1] == '[' &&
         text.find(']', 2) != std::string_view::npos;
}

void set_canonical(linespec_state &state, const symtabs_and_lines &values, size_t index,
                   std::string text) {
  if (!state.canonical) return;
  // Makes one entry for each location; those that get no text stay empty strings.
  state.canonical->resize(values.size());
  (*state.canonical)[index] = std::move(text);
}

symtabs_and_lines symbol_found(linespec_state &state, symbol *sym, std::string_view token,
                               symtab *file_symtab) {
  if (sym->aclass == LOC_BLOCK) {
    symtabs_and_lines values{find_function_start_sal(sym, state.funfirstline)};
    if (!file_symtab && sym->symtab) {
      // A name in the file's static block could mean something else when looked up from another
      // file, so it is recorded as FILE:NAME. When the user already named a file, nothing is
      // recorded.
      const block *static_block = sym->symtab->blockvector->static_block();
      if (lookup_block_symbol(static_block, token, nullptr, VAR_DOMAIN))
        set_canonical(state, values, 0,
                      string_printf("%s:%.*s", sym->symtab->filename, PRINTF_VIEW(token)));
    }
    return values;
  }
  // From here on the symbol is a variable or the like: it has a line to list but no code to start
  // at.
  if (state.funfirstline) error(_("\"%s\" is not a function"), c_str(token));
  if (sym->line == 0) error(_("Line number not known for symbol \"%s\""), c_str(token));
  symtab_and_line sal;
  sal.symtab = sym->symtab;
  sal.line = static_cast<int>(sym->line);
  sal.pspace = current_program_space;
  return {sal};
}

/// The start of a function, which re-resolves as FILE:NAME.
symtabs_and_lines function_found(linespec_state &state, symbol *function) {
  symtabs_and_lines values{find_function_start_sal(function, state.funfirstline)};
  if (function->symtab)
    set_canonical(
        state, values, 0,
        string_printf("%s:%s", function->symtab->filename, symbol_natural_name(function)));
  return values;
}

symtabs_and_lines minsym_found(linespec_state &state, minimal_symbol *msymbol) {
  objfile *file = msymbol_objfile(msymbol);
  zoxarch *arch = get_objfile_arch(file);
  CORE_ADDR pc = msymbol->ginfo.value.address;
  symtab_and_line sal = find_pc_sect_line(pc, nullptr, false);
  sal.section = msymbol->ginfo.obj_section;
  if (arch) {
    // On some architectures a function's symbol gives the address of a descriptor, not of code.
    // The line is looked up again only if the conversion changed the address.
    CORE_ADDR converted = zoxarch_convert_from_func_ptr_addr(arch, pc, nullptr);
    if (converted != pc) sal = find_pc_sect_line(converted, nullptr, false);
  }
  if (state.funfirstline) {
    sal.pc = find_function_start_pc(arch, sal.pc, sal.section);
    symtab_and_line line_of_pc = find_pc_sect_line(sal.pc, sal.section, false);
    // If the start address falls inside a line's range, moves on to the next line, provided both
    // addresses still belong to this symbol. For example, with pc 0x1008 in a line covering 0x1000
    // to 0x1010, the result is the line at 0x1010.
    if (line_of_pc.pc != sal.pc &&
        lookup_minimal_symbol_by_pc_section(line_of_pc.end, sal.section) == msymbol &&
        lookup_minimal_symbol_by_pc_section(sal.pc, sal.section) == msymbol)
      sal = find_pc_sect_line(line_of_pc.end, sal.section, false);
  }
  sal.pspace = current_program_space;
  return {sal};
}

/// Lets the user choose among the functions a name could mean.
symtabs_and_lines decode_line_2(linespec_state &state, const std::vector<symbol *> &symbols) {
  const char *mode = multiple_symbols_select_mode();
  if (mode == multiple_symbols_cancel)
    error(_("canceled because the command is ambiguous\nSee set/show multiple-symbol."));
  size_t n = symbols.size();
  std::vector<symtab_and_line> locations(n);
  // A symbol that is not a function keeps a default-constructed location, so the indexes of
  // symbols and locations stay equal.
  for (size_t i = 0; i < n; ++i) {
    if (symbols[i]->aclass == LOC_BLOCK)
      locations[i] = find_function_start_sal(symbols[i], state.funfirstline);
  }
  symtabs_and_lines values;
  linespec_canonical canonical;
  std::string answer;
  // A machine interface is not prompted. The answer "1" then goes through the same parsing as a
  // typed one and selects every entry.
  if (mode == multiple_symbols_all || ui_out_is_mi_like_p(uiout)) {
    answer = "1";
  } else {
    printf_unfiltered(_("[0] cancel\n[1] all\n"));
    // Numbers 0 and 1 are taken by the fixed choices, so symbol i is shown as i + 2; the parser
    // below subtracts the same 2.
    for (size_t i = 0; i < n; ++i) {
      if (symbols[i]->aclass == LOC_BLOCK && locations[i].symtab)
        printf_unfiltered("[%zu] %s at %s:%d\n", i + 2, symbol_print_name(symbols[i]),
                          locations[i].symtab->filename, locations[i].line);
      else if (symbols[i]->aclass == LOC_BLOCK)
        printf_unfiltered(_("[%zu] %s at ?FILE:%d [No symtab? Probably broken debug info...]\n"),
                          i + 2, symbol_print_name(symbols[i]), locations[i].line);
      else
        printf_unfiltered(_("?HERE\n"));
    }
    // The PS2 environment variable, when set, replaces the default prompt.
    const char *prompt = std::getenv("PS2");
    input_line line = command_line_input(prompt ? prompt : "> ", false, "overload-choice");
    if (!line || line->empty()) error_no_arg(_("one or more choice numbers"));
    answer = *line;
  }
  std::vector<bool> chosen(n);
  std::string_view rest = answer;
  // Reads numbers separated by blanks: "2 4" picks the first and the third symbol.
  for (rest = skip_blanks_view(rest); !rest.empty(); rest = skip_blanks_view(rest)) {
    size_t digits = 0;
    while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
    // A number must be followed by a blank or the end, so "2,3" and "-1" are errors and not partly
    // accepted.
    if (digits == 0 || (digits < rest.size() && !is_blank(rest[digits])))
      error(_("Arguments must be choice numbers."));
    int number = std::atoi(std::string(rest.substr(0, digits)).c_str());
    rest.remove_prefix(digits);
    // Cancels wherever it stands, so "2 0" drops the choice already made.
    if (number == 0) error(_("canceled"));
    if (number == 1) {
      // Replaces whatever was picked earlier in the answer, and the canonical names are rebuilt to
      // match.
      values = locations;
      if (state.canonical) {
        state.canonical->clear();
        for (symbol *sym : symbols) state.canonical->push_back(std::string(sym->ginfo.name));
      }
      return values;
    }
    // With three symbols the valid numbers are 2 to 4. A number beyond that is reported and
    // skipped, and the rest of the answer still counts.
    if (static_cast<size_t>(number) >= n + 2) {
      printf_unfiltered(_("No choice number %d.\n"), number);
      continue;
    }
    size_t index = number - 2;
    // A number given twice yields one location, and an entry whose pc is zero is not taken.
    if (locations[index].pc != 0 && !chosen[index]) {
      values.push_back(locations[index]);
      canonical.push_back(std::string(symbols[index]->ginfo.name));
      chosen[index] = true;
    } else {
      printf_unfiltered(_("duplicate request for %d ignored.\n"), number);
    }
  }
  // The names are gathered in a local list and handed over at the end, so an error in the middle
  // of the answer leaves the caller's list as it was.
  if (state.canonical) *state.canonical = std::move(canonical);
  return values;
}

/// An Objective-C method specification or selector: nothing when it names no method.
std::optional<symtabs_and_lines> decode_objc(linespec_state &state, std::string_view &argptr) {
  if (!linespec_find_imps) return std::nullopt;
  const block *scope;
  {
    // The current language is put back afterwards, so a change made while finding the selected
    // block does not outlast it.
    const language_defn *saved = current_language;
    scope = get_selected_block(nullptr);
    current_language = saved;
  }
  std::optional<objc_implementations> found = linespec_find_imps(nullptr, scope, argptr);
  // Returns before argptr moves, so decode_line_1 can go on with the same text.
  if (!found || (found->debug.empty() && found->minimal.empty())) return std::nullopt;
  // Limited to the text's length, because removing more than a view holds is undefined.
  argptr.remove_prefix(std::min(found->end, argptr.size()));
  // With more than one implementation in total, those that have debugging symbols are the ones
  // offered.
  if (!found->debug.empty() && found->debug.size() + found->minimal.size() > 1)
    return decode_line_2(state, found->debug);
  if (!found->debug.empty()) return function_found(state, found->debug.front());
  // Without debugging symbols there is nothing to choose among: every implementation is meant.
  symtabs_and_lines values;
  for (minimal_symbol *msymbol : found->minimal) {
    const CORE_ADDR address = msymbol->ginfo.value.address;
    if (symbol *function = find_pc_function(address)) {
      // The lookup finds the function that contains the address, which can be a different one, so
      // the names must agree. On a mismatch the bare address is used, after a warning.
      if (std::strcmp(function->ginfo.name, msymbol->ginfo.name) == 0) {
        symtabs_and_lines one = function_found(state, function);
        values.insert(values.end(), one.begin(), one.end());
        continue;
      }
      warning(_("debugging symbol \"%s\" does not match selector; ignoring"), function->ginfo.name);
    }
    symtab_and_line sal;
    sal.pc = address;
    if (zoxarch *arch = get_objfile_arch(msymbol_objfile(msymbol)))
      sal.pc = zoxarch_convert_from_func_ptr_addr(arch, address, &current_target);
    values.push_back(sal);
  }
  if (state.canonical) state.canonical->resize(values.size());
  return values;
}

/// The '>' closing the template argument list that opens at `open` in `text`.
size_t template_arguments_end(std::string_view text, size_t open) {
  int depth = 0;
  for (size_t q = open; q < text.size(); ++q) {
    if (text[q] == '<') ++depth;
    if (text[q] == '>' && --depth == 0) return q;
  }
  error(_("malformed template specification in command"));
}

/// Where the first part of a specification ends: at a file's ':', the last "::", a blank.
size_t find_first_half_end(std::string_view text, bool &quote_enclosed) {
  size_t p = 0;
  quote_enclosed = false;
  // After an opening double quote, spaces belong to the file name; a tab still ends it.
  if (!text.empty() && text[0] == '"') {
    quote_enclosed = true;
    p = 1;
  }
  for (; p < text.size(); ++p) {
    char c = text[p];
    if (is_objc_method_format(text.substr(p))) break;
    if (c == '<') {
      // Lands on the closing '>', and the loop's increment steps past it, so colons, dots and
      // spaces among the arguments are not seen.
      p = template_arguments_end(text, p);
      continue;
    }
    if (c == '\t') break;
    if (c == ':') {
      bool doubled = p + 1 < text.size() && text[p + 1] == ':';
      // A single colon with another one later is passed over, which lets a drive letter through:
      // in "c:/a.c:10" the colon at 1 is skipped and the one at 6 ends the part.
      bool last = text.find(':', p + 1) == std::string_view::npos;
      if (doubled || last) break;
    }
    if (c == ' ' && !quote_enclosed) break;
    // A dot counts if no colon follows, and then the last dot is the end: "a.b.c" gives 3. In
    // "a.c:10" the dot is part of the file name.
    if (c == '.' && text.find(':', p) == std::string_view::npos) {
      p = text.rfind('.');
      break;
    }
  }
  return p;
}

symtab *symtab_from_filename(linespec_state &state, std::string_view filename) {
  while (!filename.empty() && is_blank(filename.back())) filename.remove_suffix(1);
  // Blanks go first, so a closing double quote is found even when blanks follow it.
  if (!filename.empty() && filename.back() == '"') filename.remove_suffix(1);
  symtab *file = lookup_symtab(filename);
  if (!file) {
    // Tells a program without symbols from a file name that is unknown, as the two need different
    // messages.
    if (!have_full_symbols() && !have_partial_symbols()) no_symbols_loaded(state);
    not_found_error(state, _("No source file named %s."), c_str(filename));
  }
  return file;
}

/// A line without a file is in the default source file, which is chosen now if there is none yet.
void choose_default_symtab(linespec_state &state, symtab *file_symtab) {
  if (file_symtab || state.default_symtab) return;
  // decode_line_1 has already tried the current position and found no symtab, so one is set first
  // and then read back.
  set_default_source_symtab_and_line();
  initialize_defaults(state.default_symtab, state.default_line);
}

// Reads an optional sign and digits. The caller has checked that at least one of them is present
// and that the number ends at a blank, a comma or the end.
symtabs_and_lines decode_digits(linespec_state &state, std::string_view &argptr,
                                symtab *file_symtab) {
  choose_default_symtab(state, file_symtab);
  char sign = 0;
  if (!argptr.empty() && (argptr[0] == '+' || argptr[0] == '-')) {
    sign = argptr[0];
    argptr.remove_prefix(1);
  }
  size_t digits = 0;
  while (digits < argptr.size() && std::isdigit(static_cast<unsigned char>(argptr[digits])))
    ++digits;
  int number = digits ? std::atoi(std::string(argptr.substr(0, digits)).c_str()) : 0;
  argptr.remove_prefix(digits);
  int line = number;
  if (sign == '+' && digits == 0) number = 5;
  if (sign == '-' && digits == 0) number = 15;
  if (sign && !file_symtab)
    line = sign == '+' ? state.default_line + number : state.default_line - number;
  else if (sign == '+')
    line = number;
  else if (sign == '-')
    line = 1;
  argptr = skip_blanks_view(argptr);

  symtab *s = file_symtab ? file_symtab : state.default_symtab;
  // Null means no other symtab was found, and the one at hand is kept.
  if (symtab *better = find_line_symtab(s, line, nullptr, nullptr)) s = better;
  symtab_and_line sal;
  sal.symtab = s;
  sal.line = line;
  sal.pspace = s && s->objfile ? s->objfile->pspace : current_program_space;
  sal.explicit_line = true;
  symtabs_and_lines values{sal};
  // The default file can change later, so a bare "12" is recorded as, say, "main.c:12". With an
  // explicit file there is nothing to add.
  if (!file_symtab && s) set_canonical(state, values, 0, string_printf("%s:%d", s->filename, line));
  return values;
}

symtabs_and_lines decode_dollar(linespec_state &state, std::string token, symtab *file_symtab) {
  std::string_view digits = token;
  digits.remove_prefix(digits.starts_with("$$") ? 2 : 1);
  // True for an empty range too, so "$" alone is a history reference with index 0. "$5" gives 5
  // and "$$3" gives -3.
  bool all_digits = std::all_of(digits.begin(), digits.end(),
                                [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  LONGEST value;
  bool canonical = false;
  if (all_digits) {
    int index = digits.empty() ? 0 : std::atoi(std::string(digits).c_str());
    if (token.starts_with("$$")) index = -index;
    struct value *v = access_value_history(index);
    if (!is_integral_type(value_type(v)))
      error(_("History values used in line specs must have integer values."));
    value = value_as_long(v);
  } else {
    // A '$' can be part of a program's own symbol name, so symbols and minimal symbols are tried
    // before convenience variables.
    if (symbol *sym = lookup_symbol(token, nullptr, VAR_DOMAIN, nullptr))
      return symbol_found(state, sym, token, file_symtab);
    if (minimal_symbol *m = lookup_minimal_symbol(token, nullptr, nullptr))
      return minsym_found(state, m);
    std::optional<LONGEST> number = get_internalvar_integer(lookup_internalvar(token.substr(1)));
    if (!number) error(_("Convenience variables used in line specs must have integer values."));
    value = *number;
    // The variable may hold another value later, so the line it gives now is recorded: with 42 in
    // it, the text is "main.c:42" for a default file main.c.
    canonical = true;
  }
  choose_default_symtab(state, file_symtab);
  symtab_and_line sal;
  sal.symtab = file_symtab ? file_symtab : state.default_symtab;
  sal.line = static_cast<int>(value);
  sal.pspace = current_program_space;
  symtabs_and_lines values{sal};
  if (canonical && sal.symtab)
    set_canonical(state, values, 0, string_printf("%s:%d", sal.symtab->filename, sal.line));
  return values;
}

/// The functions the program has for a method whose declaration names no linkage name, as a
/// constructor's or a destructor's has not, there being several variants: those whose name,
/// before its parameters, is the class's name, "::" and the method's name.
void add_methods_by_name(const char *class_name, const char *method, std::vector<symbol *> &found) {
  if (!class_name) return;
  // The parenthesis ends the name, so a search for "A::f" does not pick up "A::foo(int)".
  const std::string prefix = std::string(class_name) + "::" + method + "(";
  for (objfile *file : all_objfiles()) {
    for (minimal_symbol &m : objfile_msymbols(file)) {
      const char *name = symbol_natural_name(m.ginfo);
      if (!name || !std::string_view(name).starts_with(prefix)) continue;
      symbol *function = find_pc_function(msymbol_address(&m));
      // Several minimal symbols can lie in one function, which must be listed once or it would
      // look ambiguous to the caller.
      if (!function || std::find(found.begin(), found.end(), function) != found.end()) continue;
      // The function that contains the address may have another name than the minimal symbol, so
      // the prefix is checked again.
      const char *function_name = symbol_natural_name(function->ginfo);
      if (function_name && std::string_view(function_name).starts_with(prefix))
        found.push_back(function);
    }
  }
}

/// The functions of the class's methods named `member`, in its own and, failing those, its base
/// classes.
void find_methods(type *t, std::string_view member, std::vector<symbol *> &found) {
  // Typedefs are resolved first, since the method lists are read from the type itself.
  t = check_typedef(t);
  for (int i = static_cast<int>(t->fn_fieldlists().size()) - 1; i >= 0; --i) {
    const fn_fieldlist &list = t->fn_fieldlists()[i];
    if (!list.name || strcmp_iw(list.name, member) != 0) continue;
    bool unnamed = false;
    for (int j = static_cast<int>(list.fn_fields.size()) - 1; j >= 0; --j) {
      const char *physname = list.fn_fields[j].physname;
      if (!physname || !*physname) {
        // Noted once for the whole overload list, because add_methods_by_name finds all the
        // variants in one pass.
        unnamed = true;
        continue;
      }
      if (symbol *sym = lookup_symbol(physname, nullptr, VAR_DOMAIN, nullptr)) found.push_back(sym);
    }
    if (unnamed) add_methods_by_name(t->name(), list.name, found);
  }
  // Methods found in the class hide those of its bases. The test looks at the shared list, so the
  // first caller has to pass an empty one, as decode_compound does.
  if (!found.empty()) return;
  for (const field &base : t->base_classes()) find_methods(base.type, member, found);
}

// Splits a name at its last "::" and looks for a method of the class before it; if that is no
// class, looks up the name as a whole. `whole` is the text as typed and serves for the hints in
// the errors.
symtabs_and_lines decode_compound(linespec_state &state, std::string_view &argptr,
                                  std::string_view whole) {
  std::string_view name = argptr;
  if (name.starts_with("::")) name.remove_prefix(2);
  size_t end = 0;
  while (end < name.size() && !is_blank(name[end]) && name[end] != '\'' && name[end] != ',') {
    // Blanks and commas inside template arguments do not end the name, so "A<int, 3>::f" is read
    // in one piece.
    if (name[end] == '<') end = template_arguments_end(name, end);
    if (name.substr(end).starts_with("operator")) {
      // Operator names contain characters that would otherwise end the scan or open template
      // arguments, as in "operator," and "operator<". A length of zero means that no operator
      // follows, and the letters are read as ordinary ones.
      if (size_t length = cp_validate_operator(name.substr(end))) {
        end += length;
        continue;
      }
    }
    ++end;
  }
  std::string_view scanned = name.substr(0, end);
  size_t separator = std::string_view::npos;
  for (size_t i = 0; i + 1 < scanned.size(); ++i) {
    if (scanned.substr(i).starts_with("operator")) {
      if (size_t length = cp_validate_operator(scanned.substr(i))) {
        // One less than the length, since the loop adds the last step.
        i += length - 1;
        continue;
      }
    }
    // Keeps overwriting, so the last "::" wins: "A::B::f" splits at 4 into "A::B" and "f". The
    // increment steps over the second colon.
    if (scanned[i] == ':' && scanned[i + 1] == ':') separator = i++;
  }
  if (separator != std::string_view::npos) {
    std::string class_name(scanned.substr(0, separator));
    std::string member(scanned.substr(separator + 2));
    symbol *class_sym = lookup_symbol(class_name, nullptr, STRUCT_DOMAIN, nullptr);
    if (!class_sym) {
      // A name without a struct tag is accepted if it is an ordinary symbol whose type, with
      // typedefs resolved, is a struct or union.
      symbol *var = lookup_symbol(class_name, nullptr, VAR_DOMAIN, nullptr);
      if (var && var->type && check_typedef(var->type)->is_struct_or_union()) class_sym = var;
    }
    if (class_sym && class_sym->type && check_typedef(class_sym->type)->is_struct_or_union()) {
      // Moves past the name before the methods are looked up, so argptr is already at the
      // following text whichever way the search ends.
      argptr = name.substr(end);
      if (argptr.starts_with('\'')) argptr.remove_prefix(1);  // The quote that closes the name.
      argptr = skip_blanks_view(argptr);
      std::vector<symbol *> candidates;
      find_methods(class_sym->type, member, candidates);
      if (candidates.size() == 1) return symbol_found(state, candidates[0], member, nullptr);
      if (candidates.size() > 1) return decode_line_2(state, candidates);
      if (state.not_found) *state.not_found = true;
      // The message prints its own leading quote, so those typed by the user are removed.
      std::string hint(whole);
      while (hint.starts_with('\'')) hint.erase(0, 1);
      std::string message =
          member.starts_with('~')
              ? string_printf(_("the class `%s' does not have destructor defined\n"),
                              symbol_print_name(class_sym))
              : string_printf(_("the class %s does not have any method named %s\n"),
                              symbol_print_name(class_sym), member.c_str());
      throw_error(ERR_NOT_FOUND, "%sHint: try '%s<TAB> or '%s<ESC-?>\n(Note leading single quote.)",
                  message.c_str(), hint.c_str(), hint.c_str());
    }
  }
  // The part before "::" is not a class, or there is no "::" at all; a member of a namespace is
  // found under its full name.
  std::string full(scanned);
  argptr = skip_blanks_view(name.substr(end));
  if (argptr.starts_with('\'')) argptr = skip_blanks_view(argptr.substr(1));
  if (symbol *sym = lookup_symbol(full, nullptr, VAR_DOMAIN, nullptr))
    return symbol_found(state, sym, full, nullptr);
  if (state.not_found) *state.not_found = true;
  std::string hint(whole);
  while (hint.starts_with('\'')) hint.erase(0, 1);
  throw_error(ERR_NOT_FOUND,
              "Can't find member of namespace, class, struct, or union named \"%s\"\nHint: try "
              "'%s<TAB> or '%s<ESC-?>\n(Note leading single quote.)",
              full.c_str(), hint.c_str(), hint.c_str());
}

/// The end of a breakpoint condition's " if " marker, or npos.
size_t condition_start(std::string_view text) {
  size_t best = std::string_view::npos;
  // Tried in this order, and the first marker that occurs decides. "foo if x" gives 3; for a text
  // without a condition the caller's substr with npos keeps it all.
  for (std::string_view marker : {" if ", "\tif ", " if\t", "\tif\t", " if(", "\tif("}) {
    size_t at = text.find(marker);
    if (at != std::string_view::npos) return at;
  }
  return best;
}

}  // namespace

// On return argptr stands at the first text that is not part of the location. The defaults are
// copies, so filling them in here does not reach the caller's variables.
symtabs_and_lines decode_line_1(std::string_view &argptr, bool funfirstline, symtab *default_symtab,
                                int default_line, linespec_canonical *canonical, bool *not_found) {
  if (not_found) *not_found = false;
  initialize_defaults(default_symtab, default_line);
  linespec_state state{funfirstline, default_symtab, default_line, canonical, not_found};

  if (argptr.starts_with('*')) {
    // The evaluator advances a pointer through NUL-terminated text, so it works on a copy. The
    // distance it moved, plus one for the '*', is then removed from the view.
    std::string text(argptr.substr(1));
    const char *cursor = text.c_str();
    CORE_ADDR pc = parse_and_eval_address_1(cursor);
    argptr.remove_prefix(1 + (cursor - text.c_str()));
    symtab_and_line sal = find_pc_line(pc, false);
    // The line lookup may give the address where the line starts, but the user asked for this
    // exact one.
    sal.pc = pc;
    sal.section = find_pc_overlay(pc);
    sal.explicit_pc = true;
    return {sal};
  }

  std::string_view whole = argptr;
  // A condition after the location does not count when looking for a parameter list.
  std::string_view spec = argptr.substr(0, condition_start(argptr));
  bool quoted = spec.starts_with('\'');
  size_t open_paren = spec.find('(');
  // Needs both parentheses, in order. Such a name carries a parameter list, so its colons are not
  // taken for the end of a file name.
  bool paren =
      open_paren != std::string_view::npos && spec.find(')', open_paren) != std::string_view::npos;
  size_t comma = std::string_view::npos;
  {
    int depth = 0;
    bool in_quote = false;
    // Finds the comma that ends the location, ignoring those in quotes, parentheses and template
    // arguments: in "f(int, char), 10" it is the one at 12.
    for (size_t i = 0; i < spec.size(); ++i) {
      char c = spec[i];
      if (in_quote) {
        if (c == '\\')
          ++i;
        else if (c == '\'')
          in_quote = false;
      } else if (c == '\'') {
        in_quote = true;
      } else if (c == '(' || c == '<') {
        ++depth;
      } else if ((c == ')' || c == '>') && depth > 0) {
        // Reached only with something open, so a stray '>' as in "operator->" cannot make the
        // depth negative and hide a later comma.
        --depth;
      } else if (c == ',' && depth == 0) {
        comma = i;
        break;
      }
    }
  }
  std::string_view first = spec.substr(0, comma);
  bool quote_enclosed;
  size_t p = find_first_half_end(first, quote_enclosed);
  const bool objc_method = p < first.size() && is_objc_method_format(first.substr(p));
  // Parentheses in a method specification, as in "-[Foo(Bar) baz]", are not a parameter list.
  if (objc_method) paren = false;

  if (std::optional<symtabs_and_lines> method = decode_objc(state, argptr)) return *method;

  symtab *file_symtab = nullptr;
  if (p < first.size() && (first[p] == ':' || first[p] == '.') && !paren) {
    std::string_view head = first;
    // The view loses its opening quote, so the index moves back by one to stay on the same
    // character. For "'A::f'" it goes from 2 to 1.
    if (quoted) {
      head.remove_prefix(1);
      --p;
    }
    bool compound = first[p + (quoted ? 1 : 0)] == '.' || head.substr(p).starts_with("::");
    if (compound) {
      // Drops the opening quote; decode_compound removes the closing one.
      if (quoted) argptr.remove_prefix(1);
      return decode_compound(state, argptr, whole);
    }
    file_symtab = symtab_from_filename(
        state, head.substr(quote_enclosed ? 1 : 0, p - (quote_enclosed ? 1 : 0)));
    // Skips the file name, its colon and an opening quote if there was one. For "a.c:10" four
    // characters go and "10" remains.
    argptr.remove_prefix(p + 1 + (quoted ? 1 : 0));
    argptr = skip_blanks_view(argptr);
  } else if (!paren && (first.starts_with("::") || first.find("::") != std::string_view::npos)) {
    return decode_compound(state, argptr, whole);
  }

  // A line number, an offset, or a sign alone.
  {
    size_t q = 0;
    if (q < argptr.size() && (argptr[q] == '+' || argptr[q] == '-')) ++q;
    while (q < argptr.size() && std::isdigit(static_cast<unsigned char>(argptr[q]))) ++q;
    // The number has to be a whole word: "10" and "+" qualify, while "10abc" is left to be read as
    // a name.
    if (q > 0 && (q == argptr.size() || is_blank(argptr[q]) || argptr[q] == ','))
      return decode_digits(state, argptr, file_symtab);
  }

  // The name.
  std::string_view rest = argptr;
  // Each branch below sets this to the tail of `rest` or to an empty view, so the difference in
  // size is the length of the name.
  std::string_view after;
  if (rest.starts_with('$')) {
    std::string_view tail = rest.substr(rest.starts_with("$$") ? 2 : 1);
    after = skip_quoted(tail);
  } else if (rest.starts_with('\'')) {
    after = skip_quoted(rest);
    // At least two characters are needed, or the opening quote alone would pass for its own
    // closing one.
    size_t used = rest.size() - after.size();
    if (used < 2 || rest[used - 1] != '\'') error(_("Unmatched single quote."));
  } else if (objc_method) {
    // No break characters: only a NUL, which no text holds, stands in for none.
    after = skip_quoted_chars(rest, "", std::string_view("", 1));
  } else if (paren) {
    // The name runs through the first ')' after the first '(', so blanks and commas among the
    // parameters stay in it, as in "f(int, char)".
    size_t close = rest.find(')', rest.find('('));
    after = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
  } else {
    after = skip_quoted(rest);
    // A name followed by template arguments is one name.
    if (after.starts_with('<')) {
      size_t open = rest.size() - after.size();
      after = rest.substr(template_arguments_end(rest, open) + 1);
    }
  }
  std::string token(rest.substr(0, rest.size() - after.size()));
  while (!token.empty() && is_blank(token.back())) token.pop_back();
  // Quotes shield the name while it is being scanned, but no symbol contains them, so they go
  // before the lookups.
  if (token.size() >= 2 && token.front() == '\'' && token.back() == '\'')
    token = token.substr(1, token.size() - 2);
  // Done before the lookups, so argptr is past the name even if an error follows.
  argptr = skip_blanks_view(after);
  if (token.empty()) error(_("Function \"%s\" not defined."), "");

  if (token.starts_with('$')) return decode_dollar(state, token, file_symtab);

  // With a file named, the search starts at that file's static block, so its own static functions
  // are found first; otherwise it starts where the user has stopped.
  const block *scope =
      file_symtab ? file_symtab->blockvector->static_block() : get_selected_block(nullptr);
  if (symbol *sym = lookup_symbol(token, scope, VAR_DOMAIN, nullptr))
    return symbol_found(state, sym, token, file_symtab);
  // Tried last, since a minimal symbol has no type or line of its own.
  if (minimal_symbol *m = lookup_minimal_symbol(token, nullptr, nullptr))
    return minsym_found(state, m);
  // With no symbols of any kind, the missing symbol table is the better message than an undefined
  // function.
  if (!have_full_symbols() && !have_partial_symbols() && !have_minimal_symbols())
    no_symbols_loaded(state);
  not_found_error(state, _("Function \"%s\" not defined."), token.c_str());
}

symtabs_and_lines decode_line_spec(std::string_view text, bool funfirstline) {
  // Tests for a view without data. An empty text that does have data goes on to the decoder.
  if (text.data() == nullptr) error(_("Empty line specification."));
  symtab_and_line cursal = get_current_source_symtab_and_line();
  std::string_view rest = text;
  symtabs_and_lines sals =
      decode_line_1(rest, funfirstline, cursal.symtab, cursal.line, nullptr, nullptr);
  // Here the location must be the whole text, whereas decode_line_1 leaves the rest to its caller.
  if (!rest.empty()) error(_("Junk at end of line specification: %s"), c_str(rest));
  return sals;
}
