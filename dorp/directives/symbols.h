// Directives that define symbols and common blocks.

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "pallum/function_ref.h"

struct as_symbol;

enum assignment_mode {
  ASSIGN_FORWARD = -1,  ///< .eqv and "==": evaluated anew at each use
  ASSIGN_VOLATILE = 0,  ///< .set, .equ and "=": may be assigned again
  ASSIGN_ONCE = 1,      ///< .equiv
};

/// Assigns the expression at `input_line_pointer` to `name`, which may be ".".
void assign_symbol(std::string_view name, assignment_mode mode);

/// Reads a statement's list of names, and acts on the symbol of each.
void for_each_listed_symbol(function_ref<void(as_symbol *)> action);

void s_set(int mode);
void s_weakref(int);
void s_globl(int);
void s_lsym(int);
/// .extern NAME[, SIZE]
void ecoff_directive_extern(int);

/// Reads the rest of a common block's declaration and defines the symbol. Returns false after an
/// error, when it has skipped the statement.
using common_definer = bool (*)(as_symbol *symbol, uint64_t size);

/// Reads "NAME, SIZE" and leaves the rest to `define`. Returns the symbol, or null after an error.
as_symbol *s_comm_internal(common_definer define);
/// The `common_definer` of .lcomm.
bool s_lcomm_internal(as_symbol *symbol, uint64_t size);
/// Allocates the block in the small or the ordinary bss section.
void bss_alloc(as_symbol *symbol, uint64_t size, int alignment_power);
/// Reads ", ALIGNMENT". With `to_power` the operand is in bytes and its logarithm is returned.
/// After an error the statement has been skipped.
std::optional<uint64_t> parse_align(bool to_power);

void s_comm(int);
void s_lcomm(int);
void s_mri_common(int);
