/*
 * Keeps the ELF side of symbols and completes it for the symbol table. Directives record sizes,
 * visibility and versions while the source is read, and what depends on final values waits.
 * elf_frob_file_before_adjust drops undefined symbols that turned out unused, elf_frob_symbol then
 * settles the type, size and version of one symbol, and elf_frob_file finishes the sections. The
 * accessors work directly on the ELF record behind a symbol.
 */
#include "dorp/config/elf_format.h"

#include "dorp/config/elf_sections.h"
#include "dorp/debug/ecoff.h"
#include "dorp/debug/stabs.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/notes.h"
#include "dorp/target.h"
#include "pallum/text.h"
#include "quv/elf/elf.h"

namespace {

elf_internal_sym &elf_record(as_symbol *symbol) {
  return static_cast<elf_symbol_type *>(symbol_get_quvsym(symbol))->elf_sym;
}

const char *versioned_name(const as_symbol *symbol) {
  return symbol->sy_obj ? symbol->sy_obj->versioned_name : nullptr;
}

/// Shortens the "@@@" of a versioned name to `at_signs` of them, if it has one.
std::optional<std::string> shorten_triple_at(std::string name, size_t at_signs) {
  // The name must contain an '@', as .symver makes sure, because compare throws when find has
  // returned npos.
  const size_t at = name.find('@');
  if (name.compare(at, 3, "@@@") != 0) return std::nullopt;
  // foo@@@V1 becomes foo@@V1 when at_signs is 2 and foo@V1 when it is 1.
  return name.erase(at, 3 - at_signs);
}

// Handles the difference of two symbols plus a constant: for .-f, an end at 0x40 and f at 0x10
// give 0x30.
void resolve_size(as_symbol *symbol, const as_expression &size) {
  if (size.X_op != as_operator::subtract) {
    return as_bad(_(".size expression too complicated to fix up"));
  }
  elf_s_set_size(symbol, S_GET_VALUE(size.X_add_symbol) + size.X_add_number -
                             S_GET_VALUE(size.X_op_symbol));
}

void add_versioned_alias(as_symbol *symbol, const char *name) {
  as_symbol *alias = symbol_find_or_make(name);
  S_SET_SEGMENT(alias, S_GET_SEGMENT(symbol));
  // The symbol's value includes the address of its frag, which would count twice once the alias is
  // tied to the same frag: 0x108 in a frag at 0x100 is stored as 8. An alias that is already
  // resolved gets the full value.
  const uint64_t frag_address = alias->sy_resolved ? 0 : symbol_get_frag(symbol)->fr_address;
  S_SET_VALUE(alias, S_GET_VALUE(symbol) - frag_address);
  symbol_set_frag(alias, symbol_get_frag(symbol));
  copy_symbol_attributes(alias, symbol);
  elf_s_set_other(alias, elf_s_get_other(symbol));
  if (S_IS_WEAK(symbol)) S_SET_WEAK(alias);
  if (S_IS_EXTERNAL(symbol)) S_SET_EXTERNAL(alias);
}

/// Returns false if the version is one that the symbol cannot have.
bool apply_version(as_symbol *symbol, const char *name) {
  // An undefined symbol is a reference, so it just takes the versioned name. Only a definition can
  // set the default version, hence the error for @@; a reference written with @@@ was already
  // shortened to one @ in elf_frob_file_before_adjust.
  if (!S_IS_DEFINED(symbol)) {
    S_SET_NAME(symbol, name);
    if (!contains(name, "@@")) return true;
    as_bad(_("invalid attempt to declare external version name as default in symbol `%s'"), name);
    return false;
  }
  // With @@@ the definition itself is renamed, while the other forms add an alias beside the plain
  // name.
  if (const std::optional<std::string> default_name = shorten_triple_at(name, 2)) {
    S_SET_NAME(symbol, *default_name);
  } else {
    add_versioned_alias(symbol, name);
  }
  return true;
}

/// A .globl that named no section makes an object of its symbol, unless the symbol labels code:
/// that one keeps only the type a directive gave it, so that untyped it reads as code.
void settle_untyped_global(as_symbol *symbol) {
  if (!symbol->sy_obj || !symbol->sy_obj->object_unless_code) return;
  if ((S_GET_SEGMENT(symbol)->flags & SEC_CODE) == 0) symbol->sy_quvsym->flags |= QSF_OBJECT;
}

}  // namespace

uint8_t elf_s_get_other(as_symbol *symbol) { return elf_record(symbol).st_other; }
void elf_s_set_other(as_symbol *symbol, uint8_t other) { elf_record(symbol).st_other = other; }
uint64_t elf_s_get_size(as_symbol *symbol) { return elf_record(symbol).st_size; }
void elf_s_set_size(as_symbol *symbol, uint64_t size) { elf_record(symbol).st_size = size; }

void elf_s_set_align(as_symbol *symbol, uint64_t alignment) {
  elf_record(symbol).st_value = alignment;
}

void elf_copy_symbol_attributes(as_symbol *destination, as_symbol *source) {
  if (source->sy_obj || destination->sy_obj) {
    symbol_get_obj(destination).size = symbol_get_obj(source).size;
    symbol_get_obj(destination).object_unless_code |= symbol_get_obj(source).object_unless_code;
  }
  elf_internal_sym &to = elf_record(destination);
  const elf_internal_sym &from = elf_record(source);
  to.st_size = from.st_size;
  // The visibility stays the destination's own; the other bits come from the source.
  to.st_other = elf_st_visibility(to.st_other) | (from.st_other & ~STV_MASK);
}

void elf_file_symbol(std::string_view name, bool is_appfile) {
  // File symbols go to the head of the list, so looking at the first symbol is enough. With
  // is_appfile set, a new one is made only if there is none yet.
  const bool has_one = symbol_rootP && (symbol_rootP->sy_quvsym->flags & QSF_FILE);
  if (!is_appfile || !has_one) {
    as_symbol *symbol = symbol_create(name, absolute_section, 0, &zero_address_frag);
    symbol->sy_quvsym->flags |= QSF_FILE;
    symbol_prepend(symbol);
  }
  if (mips_flag_mdebug) ecoff_new_file(name, is_appfile);
}

void elf_begin() {
  for (quv_section *section : {text_section, data_section, bss_section}) {
    symbol_table_insert(section_symbol(section));
  }
}

void elf_frob_file_before_adjust() {
  for (as_symbol *symbol = symbol_rootP; symbol; symbol = symbol_next(symbol)) {
    if (S_IS_DEFINED(symbol)) continue;
    const char *name = versioned_name(symbol);
    if (const auto plain_name = name ? shorten_triple_at(name, 1) : std::nullopt) {
      symbol->sy_obj->versioned_name = notes.copy_string(*plain_name);
    }
    // name still tells that there was a version, whether or not it was shortened above. The loop
    // goes on from a removed symbol, so symbol_remove has to leave its link to the next one
    // usable.
    if ((name || S_IS_WEAK(symbol)) && !symbol->sy_used && !symbol->sy_used_in_reloc) {
      symbol_remove(symbol);
    }
  }
}

bool elf_frob_symbol(as_symbol *symbol) {
  settle_untyped_global(symbol);
  if (mips_flag_mdebug) ecoff_frob_symbol(symbol);
  if (symbol->sy_obj && symbol->sy_obj->size) {
    // Comes before the version is applied, since an alias takes over the symbol's attributes.
    // Taking the expression out ensures that it is resolved once.
    resolve_size(symbol, *std::exchange(symbol->sy_obj->size, std::nullopt));
  }
  const char *name = versioned_name(symbol);
  const bool is_valid = !name || apply_version(symbol, name);

  if (S_IS_COMMON(symbol)) {
    if (S_IS_WEAK(symbol)) {
      as_bad(_("symbol `%s' can not be both weak and common"), S_GET_NAME(symbol));
    }
    symbol->sy_quvsym->flags |= QSF_OBJECT;
  }
  return is_valid;
}

void elf_frob_file() {
  stabs_finish_sections();
  elf_make_group_sections();
  mips_elf_final_processing();
}
