// PHDRS: program headers that the script lays down in place of those the library would choose.
#pragma once

#include <string>
#include <vector>

#include "jov/script/expression.h"

struct lang_phdr {
  std::string name;
  std::uint32_t type = 0;
  bool filehdr = false;  ///< The segment holds the file header,
  bool phdrs = false;    ///< and the program headers.
  exp_tree *at = nullptr;
  exp_tree *flags = nullptr;
};
extern std::vector<lang_phdr> lang_phdr_list;

/// Turns a name such as PT_LOAD into its number, and leaves any other expression as it is.
exp_tree *resolve_phdr_type(exp_tree *type);
/// `value` is null for a word without one.
void add_phdr_qualifier(lang_phdr &header, std::string_view word, exp_tree *value);
void lang_new_phdr(std::string_view name, exp_tree *type, lang_phdr qualifiers);

/// Hands each header, with the output sections that name it, to the output file.
void lang_record_phdrs();
