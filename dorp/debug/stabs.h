// Stabs: those that the source spells out, and those that --gstabs generates for it.

#pragma once

#include <cstdint>
#include <string_view>

/// The argument is the last letter of .stabs, .stabn or .stabd.
void s_stab(int kind);
void s_xstab(int kind);

void stabs_generate_asm_file();
void stabs_generate_asm_lineno();
void stabs_generate_asm_func(std::string_view name, std::string_view start_label);
void stabs_generate_asm_endfunc(std::string_view name, std::string_view start_label);

/// Completes the first entry of each stabs section, once the sections have their sizes.
void stabs_finish_sections();
