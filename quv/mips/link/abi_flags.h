// The ".MIPS.abiflags" of a link's output: one record that asks of the processor all that the
// inputs' records ask, where joining them end to end would make a section that no reader takes.
#pragma once

#include <optional>

#include "pallum/bytes.h"
#include "quv/link/link_info.h"

/// The contents of the output section `section`: its inputs' records combined. None when the
/// section is not one record, when no input holds one that is understood, or when an input cannot
/// be read: the section is then left as the linker would have made it.
std::optional<byte_vector> mips_merge_abi_flags(const quv *output, const quv_link_info &info,
                                                const quv_section *section);

/// Keeps one ".MIPS.abiflags" of the inputs, as for any link-once section, but never one that is
/// not a record while another is: the first record that can be read takes the place of a first
/// section of another size, which is then a duplicate of it.
void _quv_mips_elf_section_already_linked(quv *input, quv_section *section, quv_link_info &info);
