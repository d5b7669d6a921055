// The numbered menu from which the user picks the symbols an ambiguous Ada name means.
//
// Entry 0 cancels; when several symbols may be chosen, entry 1 takes them all and the symbols
// are numbered from 2.  The symbols are listed sorted by linkage name, with overloading numbers
// compared as numbers, so that "foo__2" comes before "foo__10".

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "zox/base/errors.h"
#include "zox/base/scanning.h"
#include "zox/cli/input.h"
#include "zox/lang/ada/ada_lang.h"
#include "zox/lang/ada/ada_lookup.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/symtab/linespec.h"
#include "zox/value/types/type.h"

namespace {

/// The number an overloading suffix ("_" or "$" and digits) ends `name` with, and the length of
/// the name before the run of underscores or the "$" that introduces it.
struct overloading_number {
  size_t stem_length;
  unsigned long number;
};

std::optional<overloading_number> trailing_number(std::string_view name) {
  size_t stripped = ada_remove_trailing_digits(name, name.size());
  if (stripped == name.size()) return std::nullopt;
  size_t digits = name.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
  if (digits == 0 || (name[digits - 1] != '_' && name[digits - 1] != '$')) return std::nullopt;
  size_t stem = digits - 1;
  if (name[stem] == '_')
    while (stem > 0 && name[stem - 1] == '_') --stem;
  return overloading_number{stem, std::strtoul(name.data() + digits, nullptr, 10)};
}

/// The menu's order of linkage names; a missing name sorts last.
bool name_precedes(const char *a, const char *b) {
  if (!a) return false;
  if (!b) return true;
  std::string_view left = a, right = b;
  std::optional<overloading_number> n1 = trailing_number(left), n2 = trailing_number(right);
  if (n1 && n2 && n1->stem_length == n2->stem_length &&
      left.substr(0, n1->stem_length) == right.substr(0, n2->stem_length))
    return n1->number < n2->number;
  return std::strcmp(a, b) < 0;
}

void sort_choices(std::vector<ada_symbol_candidate> &choices) {
  for (size_t i = 1; i < choices.size(); ++i) {
    ada_symbol_candidate moving = choices[i];
    size_t j = i;
    while (j > 0 && name_precedes(moving.sym->ginfo.name, choices[j - 1].sym->ginfo.name)) {
      choices[j] = choices[j - 1];
      --j;
    }
    choices[j] = moving;
  }
}

bool is_enumeration_literal(const symbol *sym) {
  return sym->aclass == LOC_CONST && sym->type &&
         check_typedef(sym->type)->code() == TYPE_CODE_ENUM;
}

void print_choice(int number, const symbol *sym) {
  const std::string print_name = ada_print_name(sym);
  const char *name = print_name.c_str();
  if (sym->aclass == LOC_BLOCK) {
    symtab_and_line start = find_function_start_sal(const_cast<symbol *>(sym), true);
    if (start.symtab)
      printf_unfiltered("[%d] %s at %s:%d\n", number, name, start.symtab->filename, start.line);
    else
      printf_unfiltered(_("[%d] %s at <no source file available>:%d\n"), number, name, start.line);
    return;
  }
  const bool literal = is_enumeration_literal(sym);
  if (sym->line != 0 && sym->symtab) {
    printf_unfiltered("[%d] %s at %s:%d\n", number, name, sym->symtab->filename, sym->line);
  } else if (literal && sym->type->name()) {
    printf_unfiltered("[%d] ", number);
    ada_print_type(sym->type, "", zox_stdout, -1, 0);
    printf_unfiltered(_("'(%s) (enumeral)\n"), name);
  } else if (sym->symtab) {
    if (literal)
      printf_unfiltered(_("[%d] %s in %s (enumeral)\n"), number, name, sym->symtab->filename);
    else
      printf_unfiltered(_("[%d] %s at %s:?\n"), number, name, sym->symtab->filename);
  } else if (literal) {
    printf_unfiltered(_("[%d] %s (enumeral)\n"), number, name);
  } else {
    printf_unfiltered(_("[%d] %s at ?\n"), number, name);
  }
}

/// The indexes chosen, ascending and without repeats.
std::vector<int> get_selections(int choice_count, int max_results, bool is_all_choice) {
  const char *ps2 = std::getenv("PS2");
  input_line line = command_line_input(ps2 ? ps2 : "> ", false, "overload-choice");
  if (!line) error_no_arg(_("one or more choice numbers"));
  const int first_choice = is_all_choice ? 2 : 1;
  std::vector<int> chosen;
  std::string_view rest = *line;
  for (;;) {
    rest = skip_blanks(rest);
    if (rest.empty()) {
      if (chosen.empty()) error_no_arg(_("one or more choice numbers"));
      break;
    }
    size_t digits = 0;
    while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
    if (digits == 0 || digits > 9) error(_("Argument must be choice number"));
    const int number = std::atoi(std::string(rest.substr(0, digits)).c_str());
    rest.remove_prefix(digits);
    if (number > choice_count + (is_all_choice ? 1 : 0)) error(_("Argument must be choice number"));
    if (number == 0) error(_("cancelled"));
    if (number < first_choice) {
      chosen.clear();
      for (int i = 0; i < choice_count; ++i) chosen.push_back(i);
      break;
    }
    const int index = number - first_choice;
    auto at = std::lower_bound(chosen.begin(), chosen.end(), index);
    if (at == chosen.end() || *at != index) chosen.insert(at, index);
  }
  if (static_cast<int>(chosen.size()) > max_results)
    error(_("Select no more than %d of the above"), max_results);
  return chosen;
}

}  // namespace

int user_select_syms(std::vector<ada_symbol_candidate> &candidates, int max_results) {
  if (max_results < 1) error(_("Request to select 0 symbols!"));
  const int count = static_cast<int>(candidates.size());
  if (count <= 1) return count;
  const char *mode = multiple_symbols_select_mode();
  if (mode == multiple_symbols_cancel)
    error(_("canceled because the command is ambiguous\nSee set/show multiple-symbol."));
  if (mode == multiple_symbols_all && max_results > 1) return count;

  std::vector<ada_symbol_candidate> sorted = candidates;
  sort_choices(sorted);
  printf_unfiltered(_("[0] cancel\n"));
  if (max_results > 1) printf_unfiltered(_("[1] all\n"));
  const int first_choice = max_results > 1 ? 2 : 1;
  for (int i = 0; i < count; ++i)
    if (sorted[i].sym) print_choice(first_choice + i, sorted[i].sym);

  std::vector<int> chosen = get_selections(count, max_results, max_results > 1);
  std::vector<ada_symbol_candidate> reordered;
  std::vector<bool> taken(count);
  for (int index : chosen) {
    reordered.push_back(sorted[index]);
    taken[index] = true;
  }
  for (int i = 0; i < count; ++i)
    if (!taken[i]) reordered.push_back(sorted[i]);
  candidates = std::move(reordered);
  return static_cast<int>(chosen.size());
}
