// Completing a location: a symbol, a source file, or FILE:SYMBOL; and after "struct", "union"
// or "enum" in an expression, the tags of that kind.

#include <cctype>
#include <optional>
#include <set>

#include "pallum/files.h"
#include "zox/cli/completion.h"
#include "zox/lang/language.h"
#include "zox/symtab/block.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/symtab.h"
#include "zox/value/types/type.h"

namespace {

bool is_symbol_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

/// Where the text splits into a file name and the symbol being completed.
struct location_parts {
  size_t colon = std::string_view::npos;  ///< The first colon outside quotes.
  size_t symbol_start = 0;
};

/// The quote left open at the end of `text` (0 for none) and where its quoted text starts.
struct open_quote {
  char quote = 0;
  size_t start = 0;
};

/// Scans `text` for quoted parts, in which a backslash before the closing quote keeps it open,
/// and hands every character outside them to `unquoted`, which may skip characters by moving
/// the position it is given.
template <typename Visit>
open_quote scan_quotes(std::string_view text, Visit unquoted) {
  open_quote open;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (open.quote) {
      if (c == '\\' && i + 1 < text.size() && text[i + 1] == open.quote) {
        ++i;
      } else if (c == open.quote) {
        open.quote = 0;
      }
    } else if (c == '\'' || c == '"') {
      open = {c, i + 1};
    } else {
      unquoted(i);
    }
  }
  return open;
}

location_parts split_location(std::string_view text) {
  location_parts parts;
  const std::string_view breaks = language_word_break_characters();
  scan_quotes(text, [&](size_t &i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == '\'') {
      ++i;
    } else if (c == ':' && parts.colon == std::string_view::npos) {
      parts.colon = i;
      parts.symbol_start = i + 1;
    } else if (breaks.find(c) != std::string_view::npos) {
      parts.symbol_start = i + 1;
    }
  });
  return parts;
}

/// The symbol being completed within one file: the text inside an open single quote, else the
/// trailing run of letters, digits and underscores. Nothing inside an open double quote.
std::optional<std::string_view> file_symbol_text(std::string_view text) {
  const open_quote open = scan_quotes(text, [](size_t &) {});
  if (open.quote == '"') return std::nullopt;
  if (open.quote == '\'') return text.substr(open.start);
  size_t start = text.size();
  while (start > 0 && is_symbol_char(text[start - 1])) --start;
  return text.substr(start);
}

void add_block_names(const block *b, std::string_view sym_text, std::string_view word,
                     completion_list &out) {
  for (symbol *sym : block_symbols(b->dict)) {
    const char *name = symbol_natural_name(sym->ginfo);
    if (name && std::string_view(name).starts_with(sym_text))
      out.push_back(completion_for_word(name, sym_text, word));
  }
}

}  // namespace

completion_list make_file_symbol_completion_list(std::string_view text, std::string_view word,
                                                 std::string_view srcfile) {
  const std::optional<std::string_view> sym_text = file_symbol_text(text);
  if (!sym_text) return {};
  symtab *file = lookup_symtab(srcfile);
  if (!file && lbasename(srcfile) != srcfile) file = lookup_symtab(lbasename(srcfile));
  if (!file) return {};
  completion_list out;
  add_block_names(file->blockvector->global_block(), *sym_text, word, out);
  add_block_names(file->blockvector->static_block(), *sym_text, word, out);
  return out;
}

completion_list make_source_files_completion_list(std::string_view text, std::string_view word) {
  completion_list out;
  std::set<std::string, std::less<>> seen;
  auto offer = [&](const char *name) {
    if (!name || std::string_view(name) == "_globals_") return;
    const bool new_name = seen.insert(name).second;
    if (new_name && std::string_view(name).starts_with(text)) {
      out.push_back(completion_for_word(name, text, word));
      return;
    }
    const std::string_view base = lbasename(std::string_view(name));
    if (base == name || !seen.insert(std::string(base)).second) return;
    if (base.starts_with(text)) out.push_back(completion_for_word(base, text, word));
  };
  for (objfile *file : all_objfiles()) {
    for (symtab *s = file->symtabs; s; s = s->next) offer(s->filename);
  }
  for (objfile *file : all_objfiles()) {
    for (partial_symtab *p = file->psymtabs; p; p = p->next) {
      if (!p->readin) offer(p->filename);
    }
  }
  return out;
}

completion_list symbol_completer(cmd_element &, std::string_view text, std::string_view word) {
  if (std::optional<completion_list> tags = tag_completion(text, word)) return std::move(*tags);
  return current_language->make_symbol_completion_list(text, word);
}

completion_list location_completer(cmd_element &command, std::string_view text,
                                   std::string_view word) {
  const location_parts parts = split_location(text);
  std::string_view unquoted = text;
  if (unquoted.starts_with('\'') || unquoted.starts_with('"')) unquoted.remove_prefix(1);
  const std::string_view symbol_part = text.substr(parts.symbol_start);

  completion_list symbols;
  completion_list files;
  if (parts.colon != std::string_view::npos) {
    std::string_view file = text.substr(0, parts.colon);
    if (file.starts_with('\'') || file.starts_with('"')) file.remove_prefix(1);
    while (!file.empty() && (file.back() == ':' || file.back() == '\'' || file.back() == '"'))
      file.remove_suffix(1);
    symbols = make_file_symbol_completion_list(symbol_part, word, file);
  } else {
    // A break character with nothing after it yet leaves no symbol to complete: "uart." is
    // the start of a file name, not every symbol of the program.
    if (!symbol_part.empty() || parts.symbol_start == 0)
      symbols = symbol_completer(command, symbol_part, word);
    if (unquoted.find_first_of(zox_completer_file_name_break_characters) ==
        std::string_view::npos) {
      files = make_source_files_completion_list(unquoted, word);
    }
  }

  if (symbols.empty() && files.empty()) {
    if (symbol_part.empty() && parts.symbol_start > 0) return {};
    return symbol_completer(command, text, word);
  }
  symbols.insert(symbols.end(), files.begin(), files.end());
  return symbols;
}

namespace {

/// The keyword "struct", "union" or "enum" that the name at the end of `text` follows, if any.
std::optional<std::string_view> tag_keyword(std::string_view text, std::string_view &prefix) {
  size_t end = text.size();
  while (end > 0 && is_symbol_char(text[end - 1])) --end;
  prefix = text.substr(end);
  size_t blanks = end;
  while (blanks > 0 && (text[blanks - 1] == ' ' || text[blanks - 1] == '\t')) --blanks;
  if (blanks == end) return std::nullopt;
  for (std::string_view keyword : {"struct", "union", "enum"}) {
    if (blanks < keyword.size() || text.substr(blanks - keyword.size(), keyword.size()) != keyword)
      continue;
    const size_t start = blanks - keyword.size();
    if (start == 0 || !is_symbol_char(text[start - 1])) return keyword;
  }
  return std::nullopt;
}

}  // namespace

std::optional<completion_list> tag_completion(std::string_view text, std::string_view word) {
  std::string_view prefix;
  const std::optional<std::string_view> keyword = tag_keyword(text, prefix);
  if (!keyword) return std::nullopt;
  const type_code code = *keyword == "struct"  ? TYPE_CODE_STRUCT
                         : *keyword == "union" ? TYPE_CODE_UNION
                                               : TYPE_CODE_ENUM;
  // Partial symbols do not say which kind of tag they are, so the tables that hold a tag of
  // that name are read in and their full symbols asked.
  for (objfile *file : all_objfiles()) {
    for (partial_symtab *p = file->psymtabs; p; p = p->next) {
      if (p->readin) continue;
      for (auto slice : {p->global_symbols(), p->static_symbols()}) {
        bool holds_tag = false;
        for (partial_symbol *ps : slice) {
          const char *name = symbol_natural_name(ps->ginfo);
          holds_tag |=
              ps->domain == STRUCT_DOMAIN && name && std::string_view(name).starts_with(prefix);
        }
        if (holds_tag) {
          psymtab_to_symtab(p);
          break;
        }
      }
    }
  }
  completion_list out;
  for (objfile *file : all_objfiles()) {
    for (symtab *s = file->symtabs; s; s = s->next) {
      if (!s->primary) continue;
      for (const block *b : {s->blockvector->global_block(), s->blockvector->static_block()}) {
        for (symbol *sym : block_symbols(b->dict)) {
          const char *name = symbol_natural_name(sym->ginfo);
          if (sym->domain != STRUCT_DOMAIN || !sym->type || !name) continue;
          if (check_typedef(sym->type)->code() != code) continue;
          if (std::string_view(name).starts_with(prefix))
            out.push_back(completion_for_word(name, prefix, word));
        }
      }
    }
  }
  return out;
}
