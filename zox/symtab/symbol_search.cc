// Searching symbols by regular expression ("info functions", "info variables", "info types",
// "rbreak"), listing source files ("info sources"), and completing symbol names.

// Breakpoints need the program spaces first.
#include "zox/run/progspace.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "pallum/files.h"
#include "pallum/scope.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/base/observers.h"
#include "zox/base/options.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/cli/settings.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/symtab/block.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/linespec.h"
#include "zox/symtab/macro_scope.h"
#include "zox/symtab/macro_table.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/name_pattern.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/source.h"
#include "zox/value/type_print.h"
#include "zox/value/types/type.h"

namespace {

// Finds symbols whose names match a regular expression, to list them or break on them, lists
// source files, and offers completions for a partly typed name. A search first expands the partial
// symbol tables that hold a match, then walks the full symbols, then adds linker symbols that no
// debug symbol accounts for. Results travel as a flat vector in which an entry has either a symtab
// and symbol or just an msymbol, and callers branch on that. Completion walks the same tables by
// itself, reading unexpanded partial symbols directly, and filters each candidate by prefix. The
// last function registers the commands.
struct search_match {
  int block;  ///< 0 global, 1 file-static.
  struct symtab *symtab;
  struct symbol *symbol;
  minimal_symbol *msymbol;
};

// Variables are defined by exclusion: whatever is not a type, a function, a constant or unresolved
// passes. A storage class added to the enumeration therefore counts as a variable until it is
// listed here.
bool class_fits(domain_enum kind, const symbol *sym) {
  switch (kind) {
  case VARIABLES_DOMAIN:
    return sym->aclass != LOC_TYPEDEF && sym->aclass != LOC_UNRESOLVED &&
           sym->aclass != LOC_BLOCK && sym->aclass != LOC_CONST;
  case FUNCTIONS_DOMAIN: return sym->aclass == LOC_BLOCK;
  case TYPES_DOMAIN: return sym->aclass == LOC_TYPEDEF;
  default: return false;
  }
}

// Looser than class_fits for variables, since constants and unresolved symbols pass. That changes
// no result: this test only decides whether a table is expanded, and its full symbols then go
// through class_fits.
bool psymbol_class_fits(domain_enum kind, const partial_symbol *p) {
  switch (kind) {
  case VARIABLES_DOMAIN: return p->aclass != LOC_TYPEDEF && p->aclass != LOC_BLOCK;
  case FUNCTIONS_DOMAIN: return p->aclass == LOC_BLOCK;
  case TYPES_DOMAIN: return p->aclass == LOC_TYPEDEF;
  default: return false;
  }
}

// A linker symbol has no storage class, so its section type decides. Under TYPES_DOMAIN the
// absolute symbols fit, which is how they come to be listed by a search for types.
bool msymbol_kind_fits(domain_enum kind, minimal_symbol_type type) {
  switch (kind) {
  case VARIABLES_DOMAIN:
    return type == mst_data || type == mst_bss || type == mst_file_data || type == mst_file_bss;
  case FUNCTIONS_DOMAIN:
    return type == mst_text || type == mst_file_text || type == mst_solib_trampoline;
  case TYPES_DOMAIN: return type == mst_abs;
  default: return type == mst_unknown;
  }
}

// An empty list means no restriction. Otherwise only the base name of the symbol's file is
// compared, so "a.c" accepts "/x/src/a.c" while an entry with a directory, such as "src/a.c",
// accepts nothing.
bool file_matches(const char *filename, const std::vector<std::string> &files) {
  if (files.empty()) return true;
  std::string_view base = lbasename(filename);
  return std::any_of(files.begin(), files.end(),
                     [&](const std::string &f) { return filename_cmp(base, f) == 0; });
}

bool is_name_char(char c) {
  // The cast is needed because std::isalnum is undefined for a negative char, which a byte above
  // 127 can be.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

/// The length of the operator token that starts `op` (a pattern, so a backslash quotes).
size_t operator_token_length(std::string_view op) {
  // Reading past the end gives a null character, so the look-ahead in the cases below needs no
  // length checks of its own.
  auto at = [&](size_t i) { return i < op.size() ? op[i] : '\0'; };
  const char first = op[0];
  switch (first) {
  case '\\':
    // The star is a pattern character, so it arrives quoted: "\*" measures 2 and "\*=" measures 3.
    if (at(1) == '*') return at(2) == '=' ? 3 : 2;
    if (at(1) == '[') {
      // Both brackets have to be quoted: "\[\]" measures 4, while "\[]" is refused with a hint.
      if (at(2) == '\\' && at(3) == ']') return 4;
      if (at(2) == ']') error(_("mismatched quoting on brackets, try 'operator\\[\\]'"));
      error(_("nothing is allowed between '[' and ']'"));
    }
    // For another quoted character, the backslash is dropped, the rest measured, and the backslash
    // counted back in: "\+=" gives 1 + 2 = 3.
    return 1 + operator_token_length(op.substr(1));
  case '!':
  case '=':
  case '*':
  case '/':
  case '%':
  case '^': return at(1) == '=' ? 2 : 1;
  case '<':
  case '>':
  case '+':
  case '-':
  case '&':
  case '|':
    // "->" measures 2 and "->*" 3. With the star quoted, "->\*" measures 4, as the backslash
    // counts too.
    if (first == '-' && at(1) == '>') return at(2) == '*' ? 3 : at(2) == '\\' ? 4 : 2;
    // Compound assignments such as "+=" and doubled characters such as "<<" or "&&" take two
    // characters, a lone one takes one.
    return at(1) == '=' || at(1) == first ? 2 : 1;
  case '~':
  case ',': return 1;
  case '(':
    if (at(1) != ')') error(_("`operator ()' must be specified without whitespace in `()'"));
    return 2;
  case '?':
    if (at(1) != ':') error(_("`operator ?:' must be specified without whitespace in `?:'"));
    return 2;
  case '[':
    if (at(1) != ']') error(_("`operator []' must be specified without whitespace in `[]'"));
    return 2;
  default: error(_("`operator %s' not supported"), std::string(op).c_str());
  }
}

/// Where the operator token after "operator" starts, or npos when the text names no operator
/// (a longer identifier, or nothing after the word).
size_t operator_token_start(std::string_view text) {
  constexpr std::string_view word = "operator";
  // The order of these tests matters: the size test guards the read of the character after the
  // word. "operators" and "operator_x" are ordinary identifiers and end here.
  if (!text.starts_with(word) || text.size() == word.size() || is_name_char(text[word.size()]))
    return std::string_view::npos;
  size_t token = word.size();
  while (token < text.size() && (text[token] == ' ' || text[token] == '\t')) ++token;
  if (token == text.size()) return std::string_view::npos;
  // Called only for its errors; the length is dropped. An operator that is misquoted or
  // unsupported thus stops the command with a message before any table is searched.
  if (!is_name_char(text[token])) operator_token_length(text.substr(token));
  return token;
}

/// Gives an operator name the spacing that symbol names use.
std::string respace_operator(std::string text) {
  // Text that names no operator comes back unchanged. Otherwise the blanks after the word are
  // normalised: "operator  ==" becomes "operator==", and "operator   int" becomes "operator int".
  const size_t token = operator_token_start(text);
  if (token == std::string_view::npos) return text;
  // A letter, '_' or '$' starts a word, as in "operator int" or "operator new", and keeps one
  // blank before it. Symbols and digits are joined directly.
  const bool type_name =
      is_name_char(text[token]) && !std::isdigit(static_cast<unsigned char>(text[token]));
  return std::string("operator") + (type_name ? " " : "") + text.substr(token);
}

// A null regexp matches every name. In the result, debug symbols come first, grouped by symtab and
// block and sorted by name inside a group; linker symbols follow in table order, and
// symtab_symbol_info relies on that for its headings. The entries point into the objfiles and own
// nothing, so they must not be kept across a reload of symbols.
std::vector<search_match> search_symbols(const std::string *regexp, domain_enum kind,
                                         const std::vector<std::string> &files) {
  // The search kinds are numbered from VARIABLES_DOMAIN up. symtab_symbol_info counts on the same
  // numbering when it indexes its class names.
  if (kind < VARIABLES_DOMAIN) error(_("must search on specific domain"));
  std::optional<std::string> respaced;
  if (regexp) respaced = respace_operator(*regexp);
  // The pattern gets a view of the respaced text, which is declared first and so outlives it.
  name_pattern pattern(respaced ? std::optional<std::string_view>(*respaced) : std::nullopt,
                       name_pattern::report::message_and_pattern);

  for (objfile *file : all_objfiles()) {
    for (partial_symtab *pst = file->psymtabs; pst; pst = pst->next) {
      // Once a table is read in, its symbols are among the full ones that the later walk covers.
      if (pst->readin) continue;
      bool wanted = false;
      for (auto slice : {pst->global_symbols(), pst->static_symbols()}) {
        for (partial_symbol *p : slice) {
          poll_quit();
          if (file_matches(pst->filename, files) &&
              pattern.matches(symbol_natural_name(p->ginfo)) && psymbol_class_fits(kind, p)) {
            // One match is enough, because a table is expanded as a whole.
            wanted = true;
            break;
          }
        }
        if (wanted) break;
      }
      // Expansion has to finish for all files before the full symbols are walked: that walk sees
      // only what is on the symtabs lists, so a table expanded later would be missed.
      if (wanted) psymtab_to_symtab(pst);
    }
  }

  // Set when some function or variable seems known only to the linker. For functions it decides
  // whether the last pass runs at all.
  bool found_misc = false;
  if (files.empty() && (kind == VARIABLES_DOMAIN || kind == FUNCTIONS_DOMAIN)) {
    for (objfile *file : all_objfiles()) {
      for (minimal_symbol &m : objfile_msymbols(file)) {
        if (!msymbol_kind_fits(kind, m.type) || !pattern.matches(symbol_natural_name(m.ginfo)))
          continue;
        // An address that a symtab covers has debug info, so its symbol is left to the walk of
        // full symbols.
        if (find_pc_symtab(m.ginfo.value.address)) continue;
        if (kind == FUNCTIONS_DOMAIN || !lookup_symbol(m.ginfo.name, nullptr, VAR_DOMAIN, nullptr))
          found_misc = true;
      }
    }
  }

  std::vector<search_match> matches;
  for (objfile *file : all_objfiles()) {
    for (symtab *s = file->symtabs; s; s = s->next) {
      // Symtabs can share one blockvector. Walking it only through the primary symtab keeps a
      // symbol from being listed once per sharing file.
      if (!s->primary) continue;
      for (int index : {GLOBAL_BLOCK, STATIC_BLOCK}) {
        // Marks where this block's matches begin, so that the sort below leaves the earlier groups
        // alone.
        size_t group = matches.size();
        for (symbol *sym : block_symbols(s->blockvector->blocks[index]->dict)) {
          poll_quit();
          // The file tested and recorded is the symbol's own, not that of `s`, because a block can
          // hold symbols that come from an included file.
          if (!file_matches(sym->symtab->filename, files)) continue;
          if (!pattern.matches(symbol_natural_name(sym->ginfo)) || !class_fits(kind, sym)) continue;
          matches.push_back({index, sym->symtab, sym, nullptr});
        }
        // Sorted by the name as printed, so the demangle setting affects the order. The sort is
        // stable: symbols that print alike keep the order of the dictionary.
        std::stable_sort(matches.begin() + group, matches.end(),
                         [](const search_match &a, const search_match &b) {
                           return std::strcmp(symbol_print_name(a.symbol),
                                              symbol_print_name(b.symbol)) < 0;
                         });
      }
    }
  }

  // Absolute symbols are listed as non-debugging types, too.
  if (files.empty() && (kind != FUNCTIONS_DOMAIN || found_misc)) {
    for (objfile *file : all_objfiles()) {
      for (minimal_symbol &m : objfile_msymbols(file)) {
        if (!msymbol_kind_fits(kind, m.type) || !pattern.matches(symbol_natural_name(m.ginfo)))
          continue;
        if (kind == FUNCTIONS_DOMAIN && find_pc_symtab(m.ginfo.value.address)) continue;
        // A name that lookup_symbol finds has a debug symbol and is dropped. For functions this is
        // stricter than the look-ahead above, so the pass can run and still add nothing.
        if (lookup_symbol(m.ginfo.name, nullptr, VAR_DOMAIN, nullptr)) continue;
        // The null symbol marks this as a linker symbol for the callers, and 0 stands in for the
        // block.
        matches.push_back({0, nullptr, nullptr, &m});
      }
    }
  }
  return matches;
}

// The file heading appears when last_file is null or differs from this symbol's file. Only the
// previous file is compared, so a heading returns if matches from another file came in between.
void print_symbol_info(domain_enum kind, symtab *s, symbol *sym, int block, const char *last_file) {
  if (!last_file || std::strcmp(last_file, s->filename) != 0) {
    fputs_filtered("\nFile ", zox_stdout);
    fputs_filtered(s->filename, zox_stdout);
    fputs_filtered(":\n", zox_stdout);
  }
  if (kind != TYPES_DOMAIN && block == STATIC_BLOCK) printf_filtered("static ");
  // A plain typedef is printed as a typedef declaration. A name from the struct name space has no
  // such declaration, so its type is printed with an empty variable name.
  if (kind == TYPES_DOMAIN && sym->domain != STRUCT_DOMAIN) {
    typedef_print(sym->type, sym, zox_stdout);
  } else if (kind == TYPES_DOMAIN) {
    type_print(sym->type, "", zox_stdout, 0);
    printf_filtered(";\n");
  } else {
    type_print(sym->type, sym->aclass == LOC_TYPEDEF ? "" : symbol_print_name(sym), zox_stdout, 0);
    printf_filtered(";\n");
  }
}

void print_msymbol_info(minimal_symbol *m) {
  zoxarch *arch = get_objfile_arch(msymbol_objfile(m));
  // With addresses of 32 bits or fewer, the upper half is masked off: a sign-extended
  // ffffffff80001000 shows as the 8 digits 80001000. With wider addresses, or no known
  // architecture, 16 digits are printed.
  CORE_ADDR address = m->ginfo.value.address;
  const char *text = arch && zoxarch_addr_bit(arch) <= 32
                         ? hex_string_custom(address & 0xffffffff, 8)
                         : hex_string_custom(address, 16);
  printf_filtered("%s  %s\n", text, symbol_print_name(m->ginfo));
}

void symtab_symbol_info(std::string_view regexp, domain_enum kind) {
  static const char *const classnames[] = {"variable", "function", "type", "method"};
  std::string text(regexp);
  std::vector<search_match> matches = search_symbols(regexp.empty() ? nullptr : &text, kind, {});
  if (!regexp.empty())
    printf_filtered(_("All %ss matching regular expression \"%s\":\n"),
                    classnames[kind - VARIABLES_DOMAIN], text.c_str());
  else
    printf_filtered(_("All defined %ss:\n"), classnames[kind - VARIABLES_DOMAIN]);
  // Linker symbols come last in the vector, so this heading is printed once and no file heading
  // follows it.
  bool first_msymbol = true;
  const char *last_file = nullptr;
  for (const search_match &match : matches) {
    poll_quit();
    if (match.msymbol) {
      if (first_msymbol) {
        printf_filtered(_("\nNon-debugging symbols:\n"));
        first_msymbol = false;
      }
      print_msymbol_info(match.msymbol);
    } else {
      print_symbol_info(kind, match.symtab, match.symbol, match.block, last_file);
      last_file = match.symtab->filename;
    }
  }
}

// The search is complete before the first breakpoint is set. An empty regexp asks for a breakpoint
// at every function found.
void rbreak_command(std::string_view regexp, bool from_tty) {
  std::string text(regexp);
  for (const search_match &match :
       search_symbols(regexp.empty() ? nullptr : &text, FUNCTIONS_DOMAIN, {})) {
    if (match.symbol) {
      // The file name keeps apart static functions of the same name, and the linkage name keeps
      // apart overloads. The quotes hold the name together as one word.
      break_command(string_printf("%s:'%s'", match.symtab->filename, match.symbol->ginfo.name),
                    from_tty);
      // Passing the symbol's own file as the last one suppresses the heading.
      print_symbol_info(FUNCTIONS_DOMAIN, match.symtab, match.symbol, match.block,
                        match.symtab->filename);
    } else {
      break_command(string_printf("'%s'", match.msymbol->ginfo.name), from_tty);
      printf_filtered("<function, no debug info> %s;\n", symbol_print_name(match.msymbol->ginfo));
    }
  }
}

/// Prints each name once, separated by commas.
class source_name_list {
public:
  void output(const char *name) {
    // The insertion reports whether the name is new, so the test and the record are one step.
    if (!seen_.insert(name).second) return;
    if (!first_) printf_filtered(", ");
    first_ = false;
    // The wrap point sits after the comma and before the name, so a long line breaks between names
    // and not inside one.
    wrap_here("");
    fputs_filtered(name, zox_stdout);
  }

private:
  // Holds copies of the text. A set of pointers would compare addresses and let the same file name
  // through twice.
  std::set<std::string> seen_;
  bool first_ = true;
};

void sources_info(std::string_view, bool) {
  if (!have_full_symbols() && !have_partial_symbols())
    error(_("No symbol table is loaded.  Use the \"file\" command."));
  printf_filtered(_("Source files for which symbols have been read in:\n\n"));
  {
    source_name_list names;
    for (objfile *file : all_objfiles()) {
      for (symtab *s = file->symtabs; s; s = s->next) {
        const char *fullname = symtab_to_fullname(s);
        // Without a full name, the name recorded in the symbol table is shown.
        names.output(fullname ? fullname : s->filename);
      }
    }
  }
  printf_filtered("\n\n");
  printf_filtered(_("Source files for which symbols will be read in on demand:\n\n"));
  {
    // A fresh list, so a file already named in the first section can appear here too if another of
    // its tables is still unread.
    source_name_list names;
    for (objfile *file : all_objfiles()) {
      for (partial_symtab *p = file->psymtabs; p; p = p->next) {
        if (p->readin) continue;
        const char *fullname = psymtab_to_fullname(p);
        names.output(fullname ? fullname : p->filename);
      }
    }
  }
  printf_filtered("\n");
}

/// The candidates for a name that begins with `sym_text`, arranged to replace `word`.
class completion_builder {
public:
  // Keeps views, not copies, so the text being completed must outlive the builder.
  completion_builder(std::string_view sym_text, std::string_view text, std::string_view word)
      : sym_text_(sym_text), text_(text), word_(word) {}

  void add(const char *name) {
    // With nothing typed, the comparison covers 0 characters and accepts every name. Names that
    // pass are not checked for duplicates, so the same one may be added more than once.
    if (!name || std::strncmp(name, sym_text_.data(), sym_text_.size()) != 0) return;
    list_.push_back(completion_for_word(name, sym_text_, word_));
  }
  void add(const std::string &name) { add(name.c_str()); }

  /// The symbol's name and, for a struct or union type, the names of its own fields.
  void add_with_fields(const symbol *sym) {
    add(symbol_natural_name(sym->ginfo));
    add_fields(sym);
  }
  void add_fields(const symbol *sym) {
    if (sym->aclass != LOC_TYPEDEF || !sym->type) return;
    const type *t = sym->type;
    if (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION) return;
    // Base classes occupy the first fields and are skipped: with 2 bases among 5 fields, the last
    // 3 are offered. Unnamed fields are skipped as well.
    for (const field &f : t->fields().subspan(t->n_baseclasses()))
      if (f.name && *f.name) add(f.name);
  }

  /// An Objective-C method's other forms: without the bracket the text lacks, without its
  /// category, and its selector alone.
  void add_objc_forms(std::string_view name) {
    // Take "-[Foo(Bar) baz:]" with "[Foo" typed. The forms tried are "[Foo(Bar) baz:]", then
    // "-[Foo baz:]" and "[Foo baz:]" without the category, then the selector "baz:". Each goes
    // through add, which keeps just those that begin with the typed text, here the first and
    // third.
    if (!name.starts_with('-') && !name.starts_with('+')) return;
    const bool bracket_typed = sym_text_.starts_with('[');
    if (bracket_typed) add(std::string(name.substr(1)));
    const size_t blank = name.find(' ');
    if (blank == std::string_view::npos) return;
    const std::string_view selector = name.substr(blank + 1);
    const size_t paren = name.find('(');
    // The parenthesis counts as a category only if it comes before the blank, that is, in the
    // class part.
    if (paren != std::string_view::npos && paren < blank) {
      std::string plain = std::string(name.substr(0, paren)) + ' ' + std::string(selector);
      add(plain);
      if (bracket_typed) add(plain.substr(1));
    }
    add(std::string(selector.substr(0, selector.find(']'))));
  }
  // Moves the list out, so this is the last call on a builder.
  completion_list take() { return std::move(list_); }

private:
  std::string_view sym_text_, text_, word_;
  completion_list list_;
};

// Finds the part of the text to complete. An open single quote gives all that follows it, so
// "break 'foo(int" yields "foo(int". With no open quote, the trailing run of name characters and
// colons is taken: "print a.b::c" yields "b::c".
std::string_view symbol_text_of(std::string_view text, bool &in_double_quote) {
  char quote = 0;
  size_t quote_start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote)
        quote = 0;
      else if (c == '\\' && i + 1 < text.size() && text[i + 1] == quote)
        ++i;
    } else if (c == '\'' || c == '"') {
      quote = c;
      quote_start = i + 1;
    }
  }
  // Assigned on every path, so the caller may pass an uninitialised flag.
  in_double_quote = quote == '"';
  if (quote == '\'') return text.substr(quote_start);
  size_t start = text.size();
  while (start > 0) {
    char c = text[start - 1];
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':')) break;
    --start;
  }
  return text.substr(start);
}

}  // namespace

// Candidates are gathered from partial and linker symbols, the scopes around the selected frame,
// all full symbols, and macros. Inside a double-quoted string there is no symbol to complete and
// the list is empty.
completion_list default_make_symbol_completion_list(std::string_view text, std::string_view word) {
  bool in_double_quote;
  std::string_view sym_text = symbol_text_of(text, in_double_quote);
  if (in_double_quote) return {};
  completion_builder list(sym_text, text, word);
  for (objfile *file : all_objfiles()) {
    for (partial_symtab *pst = file->psymtabs; pst; pst = pst->next) {
      if (pst->readin) continue;
      for (auto slice : {pst->global_symbols(), pst->static_symbols()})
        for (partial_symbol *p : slice) {
          poll_quit();
          list.add(symbol_natural_name(p->ginfo));
        }
    }
    for (minimal_symbol &m : objfile_msymbols(file)) {
      poll_quit();
      const char *name = symbol_natural_name(m.ginfo);
      list.add(name);
      if (name) list.add_objc_forms(name);
    }
  }
  const block *scope = get_selected_block(nullptr);
  const block *static_block = block_static_block(scope);
  // Walks the local scopes outward and stops before the file's static block, whose names are added
  // with those of all files further down.
  for (const block *b = scope; b && b != static_block; b = b->superblock) {
    poll_quit();
    for (symbol *sym : block_symbols(b->dict)) list.add_with_fields(sym);
    // An inlined function's block is nested in its caller's, whose locals are not visible from it,
    // so the walk ends at that boundary.
    if (block_inlined_p(b)) break;
  }
  // Only fields are taken from these two blocks; adding the names here would repeat them, as the
  // loop over all files offers them.
  if (static_block) {
    for (symbol *sym : block_symbols(static_block->dict)) list.add_fields(sym);
    if (const block *global = static_block->superblock)
      for (symbol *sym : block_symbols(global->dict)) list.add_fields(sym);
  }
  for (int index : {GLOBAL_BLOCK, STATIC_BLOCK}) {
    for (objfile *file : all_objfiles())
      for (symtab *s = file->symtabs; s; s = s->next) {
        if (!s->primary) continue;
        poll_quit();
        for (symbol *sym : block_symbols(s->blockvector->blocks[index]->dict))
          list.add(symbol_natural_name(sym->ginfo));
      }
  }
  if (current_language->macro_expansion == macro_expansion_c) {
    auto add_macro_name = [&](const char *name, const macro_definition &) { list.add(name); };
    std::unique_ptr<macro_scope> scope_of_macros = default_macro_scope();
    // With no scope or no file in it, only the macros the user defined are offered.
    if (scope_of_macros && scope_of_macros->file)
      macro_for_each_in_scope(scope_of_macros->file, scope_of_macros->line, add_macro_name);
    macro_for_each(macro_user_macros, add_macro_name);
  }
  return list.take();
}

void _initialize_symtab() {
  add_info(
      "variables", [](std::string_view args, bool) { symtab_symbol_info(args, VARIABLES_DOMAIN); },
      _("All global and static variable names, or those matching REGEXP."));
  // The flag is read once, when commands are registered, so it has to be set before this runs. The
  // same holds for xdb_commands below.
  if (dbx_commands)
    add_com(
        "whereis", class_status,
        [](std::string_view args, bool) { symtab_symbol_info(args, VARIABLES_DOMAIN); },
        _("All global and static variable names, or those matching REGEXP."));
  add_info(
      "functions", [](std::string_view args, bool) { symtab_symbol_info(args, FUNCTIONS_DOMAIN); },
      _("All function names, or those matching REGEXP."));
  add_info(
      "types", [](std::string_view args, bool) { symtab_symbol_info(args, TYPES_DOMAIN); },
      _("All type names, or those matching REGEXP."));
  add_info("sources", sources_info, _("Source files in the program."));
  add_com("rbreak", class_breakpoints, rbreak_command,
          _("Set a breakpoint for all functions matching REGEXP."));
  if (xdb_commands) {
    add_com("lf", class_status, sources_info, _("Source files in the program"));
    add_com(
        "lg", class_status,
        [](std::string_view args, bool) { symtab_symbol_info(args, VARIABLES_DOMAIN); },
        _("All global and static variable names, or those matching REGEXP."));
  }
  static const char *const modes[] = {multiple_symbols_ask, multiple_symbols_all,
                                      multiple_symbols_cancel, nullptr};
  // The span covers the three modes and leaves out the null that ends the array.
  add_setshow_enum_cmd(
      "multiple-symbols", class_none, std::span(modes, 3), multiple_symbols_mode, setlist, showlist,
      {.set_doc = _("Set the debugger behavior when more than one symbol are possible "
                    "matches\nin an expression."),
       .show_doc = _("Show how the debugger handles ambiguities in expressions."),
       .help_doc =
           _("Valid values are \"ask\", \"all\", \"cancel\", and the default is \"all\".")});
  // The name of the main function belongs to the old executable, so it is forgotten when that
  // changes.
  observer_attach_executable_changed([] { set_main_name(nullptr); });
}
