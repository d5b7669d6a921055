// Directives that lay out the current section: blocks, alignment, origin and included bytes.

#pragma once

#include <cstdint>
#include <span>

#include "dorp/expr/expression.h"

/// Aligns to 2^`power` with the pattern `fill`; with none, code gets nops and data zeros.
void do_align(int power, std::span<const uint8_t> fill, int max_skip);
/// Moves the location counter to `target`, an address in `section`.
void do_org(quv_section *section, as_expression target, int fill);

void s_space(int element_size);
void s_float_space(int type);
void s_fill(int);
/// A negative argument is minus the size of the fill pattern.
void s_align_bytes(int argument);
void s_align_ptwo(int argument);
void s_org(int);
void s_incbin(int);
void s_reloc(int);
