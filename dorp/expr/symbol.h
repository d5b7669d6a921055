// Symbols: labels, equates, section symbols and the inner nodes of expressions.
//
// A symbol's value is an expression relative to a frag, so it stays valid while relaxation moves
// the frag. Its name, section and binding live in the object-file symbol that it is paired with.
// Compilers emit far more local labels than anything else and almost none is ever written, so those
// start out "compact": without an object-file symbol and outside the chain of symbols to write.
// Whatever needs more than name, section, frag and offset completes the symbol first.

#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "dorp/expr/expression.h"
#include "quv/core/symbol.h"

struct ecoff_file_record;
struct ecoff_local_symbol;
struct frag;

/// The name of the labels that the assembler makes for itself, such as the one behind ".".
inline constexpr char FAKE_LABEL_NAME[] = "L0\001";

/// What the ELF layer keeps for a symbol.
struct elf_symbol_data {
  bool local = false;                 ///< named by .local or .weak
  bool object_unless_code = false;    ///< named by a .globl that gave no section
  std::optional<as_expression> size;  ///< a .size that was not a constant when it was read
  const char *versioned_name = nullptr;
  ecoff_file_record *ecoff_file = nullptr;
  ecoff_local_symbol *ecoff_symbol = nullptr;
  uint64_t ecoff_extern_size = 0;
};

struct as_symbol {
  quv_symbol *sy_quvsym = nullptr;  ///< null while the symbol is compact
  as_expression sy_value;
  frag *sy_frag = nullptr;
  as_symbol *sy_next = nullptr;  ///< a symbol taken out of the chain points to itself
  as_symbol *sy_previous = nullptr;
  const char *sy_compact_name = nullptr;
  quv_section *sy_compact_section = nullptr;
  elf_symbol_data *sy_obj = nullptr;  ///< made on first use
  source_position sy_origin;          ///< for an expression symbol, the line that made it
  int sy_tc = 0;                      ///< free for the back end

  bool sy_written : 1 = false;    ///< entered in the output's symbol table
  bool sy_resolved : 1 = false;   ///< the value is final
  bool sy_resolving : 1 = false;  ///< being visited; finds definition loops
  bool sy_used_in_reloc : 1 = false;
  bool sy_used : 1 = false;         ///< appeared in an expression
  bool sy_volatile : 1 = false;     ///< may be redefined
  bool sy_forward_ref : 1 = false;  ///< follows later redefinitions of its operands
  bool sy_mri_common : 1 = false;   ///< lies in an MRI common block
  bool sy_weakrefr : 1 = false;     ///< an alias made by .weakref
  bool sy_weakrefd : 1 = false;     ///< so far referenced only through such aliases
  bool sy_faulty : 1 = false;       ///< an error has been reported for its value, or an operand's
};

/// The chain of symbols, in the order of the object file's symbol table.
inline as_symbol *symbol_rootP = nullptr;
inline as_symbol *symbol_lastP = nullptr;
/// Set once the symbol table has been handed to the output file.
inline bool symbol_table_frozen = false;
/// Set once every frag has its final address: from then on values are stored and faults reported.
inline bool finalize_syms = false;
/// The MRI common block being laid out.
inline as_symbol *mri_common_symbol = nullptr;

// Making and finding symbols. Names are copied.

/// A symbol outside the chain and the name table.
as_symbol *symbol_create(std::string_view name, quv_section *section, uint64_t value,
                         frag *fragment);
/// A symbol at the end of the chain, but not in the name table.
as_symbol *symbol_new(std::string_view name, quv_section *section, uint64_t value, frag *fragment);
/// `symbol_new` of an undefined symbol.
as_symbol *symbol_make(std::string_view name);
as_symbol *symbol_temp_new(quv_section *section, uint64_t value, frag *fragment);
as_symbol *symbol_temp_new_now();
as_symbol *symbol_temp_make();
/// Like `symbol_temp_new`, but compact: for the many labels that debugging information needs.
as_symbol *symbol_compact_temp(quv_section *section, uint64_t value, frag *fragment);
/// Gives a compact symbol its object-file symbol and its place in the chain.
void symbol_complete(as_symbol *symbol);

/// Enters the symbol under its name, replacing any other of that name.
void symbol_table_insert(as_symbol *symbol);
void symbol_table_reserve(size_t count);
/// Looks a name up, which counts as a direct reference to the target of a weak reference.
as_symbol *symbol_find(std::string_view name);
as_symbol *symbol_find_noref(std::string_view name);
as_symbol *symbol_find_or_make(std::string_view name);

/// A copy of the symbol. With `replace` the copy takes over its name and its place in the chain.
as_symbol *symbol_clone(as_symbol *symbol, bool replace);
/// Replaces a volatile symbol by an undefined copy, which can then be defined for good.
as_symbol *symbol_undefine(as_symbol *symbol);
/// Freezes what a forward-referencing equate means at this point of the source.
as_symbol *symbol_clone_if_forward_ref(as_symbol *symbol);

/// Defines the label `name` at the current location.
as_symbol *colon(std::string_view name);

void symbol_append(as_symbol *symbol);
void symbol_prepend(as_symbol *symbol);
/// Unlinks the symbol. Its own links stay, so a walk along the chain can go on from it.
void symbol_remove(as_symbol *symbol);
bool symbol_in_chain(const as_symbol *symbol);
inline as_symbol *symbol_next(const as_symbol *symbol) { return symbol->sy_next; }

// Values.

/// The symbol's value with the frag addresses as they are now.
uint64_t resolve_symbol_value(as_symbol *symbol);
void resolve_local_symbol_values();
uint64_t S_GET_VALUE(as_symbol *symbol);
void S_SET_VALUE(as_symbol *symbol, uint64_t value);
void symbol_set_value_now(as_symbol *symbol);

/// What a symbol stands for at this point of the source, with equates followed.
struct symbol_snapshot {
  as_symbol *symbol;  ///< where the equates lead
  uint64_t addend;    ///< what they add to it
  uint64_t value;     ///< the offset in the frag, addend included
  quv_section *section;
  frag *fragment;
};
std::optional<symbol_snapshot> snapshot_symbol(as_symbol *symbol);

as_expression *symbol_get_value_expression(as_symbol *symbol);
void symbol_set_value_expression(as_symbol *symbol, const as_expression &value);
inline frag *symbol_get_frag(const as_symbol *symbol) { return symbol->sy_frag; }
void symbol_set_frag(as_symbol *symbol, frag *fragment);

// Properties.

inline bool symbol_compact_p(const as_symbol *symbol) { return !symbol->sy_quvsym; }

inline const char *S_GET_NAME(const as_symbol *symbol) {
  return symbol->sy_quvsym ? symbol->sy_quvsym->name : symbol->sy_compact_name;
}

inline quv_section *S_GET_SEGMENT(const as_symbol *symbol) {
  return symbol->sy_quvsym ? symbol->sy_quvsym->section : symbol->sy_compact_section;
}

/// The symbol as the source spells it, for messages: "." for a place that the assembler named, the
/// description of a numeric label, the number or "(expression)" for the inner node of an
/// expression.
std::string message_name(const as_symbol *symbol);

void S_SET_NAME(as_symbol *symbol, std::string_view name);
void S_SET_SEGMENT(as_symbol *symbol, quv_section *section);

bool S_IS_DEFINED(const as_symbol *symbol);
bool S_IS_COMMON(const as_symbol *symbol);
bool S_IS_EXTERNAL(const as_symbol *symbol);
bool S_IS_WEAK(const as_symbol *symbol);
bool S_IS_DEBUG(const as_symbol *symbol);
bool S_IS_FUNCTION(const as_symbol *symbol);
/// Whether the symbol stays out of the object file's symbol table.
bool S_IS_LOCAL(const as_symbol *symbol);
/// Whether a reference must stay a relocation against this very symbol. `strict` includes the
/// defined symbols that the linker may override.
bool S_FORCE_RELOC(const as_symbol *symbol, bool strict);

void S_SET_EXTERNAL(as_symbol *symbol);
void S_CLEAR_EXTERNAL(as_symbol *symbol);
void S_SET_WEAK(as_symbol *symbol);
void S_SET_THREAD_LOCAL(as_symbol *symbol);
void S_SET_VOLATILE(as_symbol *symbol);
void S_SET_FORWARD_REF(as_symbol *symbol);
void S_SET_WEAKREFR(as_symbol *symbol);
void S_SET_WEAKREFD(as_symbol *symbol);
void S_CLEAR_WEAKREFD(as_symbol *symbol);

void symbol_mark_used(as_symbol *symbol);
void symbol_mark_used_in_reloc(as_symbol *symbol);

bool symbol_section_p(const as_symbol *symbol);
inline bool symbol_resolved_p(const as_symbol *symbol) { return symbol->sy_resolved; }
inline bool symbol_constant_p(const as_symbol *symbol) {
  return symbol->sy_value.X_op == as_operator::constant;
}
inline bool symbol_equated_p(const as_symbol *symbol) {
  return symbol->sy_value.X_op == as_operator::symbol;
}
/// Whether the symbol stands for another one in relocations.
bool symbol_equated_reloc_p(const as_symbol *symbol);
/// Whether a redefinition has taken the symbol's place.
inline bool symbol_shadow_p(const as_symbol *symbol) { return symbol->sy_next == symbol; }

quv_symbol *symbol_get_quvsym(as_symbol *symbol);
/// Does nothing to a section symbol.
void symbol_set_quvsym(as_symbol *symbol, quv_symbol *quvsym);
/// The lasting reference to the object-file symbol that a relocation record holds.
quv_symbol **symbol_reloc_reference(as_symbol *symbol);
elf_symbol_data &symbol_get_obj(as_symbol *symbol);
int &symbol_get_tc(as_symbol *symbol);

/// Gives `destination` the type and size of `source`.
void copy_symbol_attributes(as_symbol *destination, as_symbol *source);

void symbol_print_statistics(std::FILE *stream);
