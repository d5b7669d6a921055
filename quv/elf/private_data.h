// Copying ELF data from an input to an output. Nothing is copied unless both are ELF.
#pragma once

#include "quv/elf/object.h"

/// Gives a new output section the type, flags and group of its first input.
bool _quv_elf_init_private_section_data(quv *input, quv_section *input_section, quv *output,
                                        quv_section *output_section, quv_link_info *info);
bool _quv_elf_copy_private_section_data(quv *input, quv_section *input_section, quv *output,
                                        quv_section *output_section);

/// A symbol that stood in one of the input's tables gets a placeholder for the output's.
bool _quv_elf_copy_private_symbol_data(quv *input, quv_symbol *input_symbol, quv *output,
                                       quv_symbol *output_symbol);

/// The index that a placeholder stands for; any other index as it is.
unsigned elf_resolve_placeholder_index(const quv *output, unsigned index);

/// Copies the header's flags, the gp value and the object attributes.
bool _quv_elf_copy_private_quv_data(quv *input, quv *output);

/// Gives an output without a segment map the input's segments.
bool _quv_elf_copy_private_header_data(quv *input, quv *output);
