// What the linker's MIPS emulations ask of the MIPS back end directly. The link's output must be
// a MIPS ELF file.
#pragma once

#include <functional>

#include "quv/mips/abi.h"

/// Makes an input section for stubs in `output_section`, right before `input_section` or, when that
/// is null, at the start. Null on failure. The name outlives the link.
using mips_stub_section_maker = std::function<quv_section *(
    const char *name, quv_section *input_section, quv_section *output_section)>;

/// Lets the link make the stubs through which non-PIC code calls PIC functions.
void _quv_mips_elf_init_stubs(quv_link_info &info, mips_stub_section_maker add_stub_section);

/// Allows PLT entries and copy relocations, for a non-PIC executable.
void _quv_mips_elf_use_plts_and_copy_relocs(quv_link_info &info);
