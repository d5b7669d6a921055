// Small questions about, and settings of, a handle or a target, whatever its format.
#pragma once

#include <bit>
#include <cstdio>
#include <span>
#include <string>

#include "quv/core/handle.h"

inline void quv_set_start_address(quv *file, quv_vma address) { file->start_address = address; }

/// Sets the flags of an object being written; fails for flags that the format lacks.
bool quv_set_file_flags(quv *file, flagword flags);

/// The ELF class, 32 or 64; -1 for other formats.
int quv_get_arch_size(const quv *file);

/// Whether addresses are sign-extended: 1, 0, or -1 when the format does not say.
int quv_get_sign_extend_vma(const quv *file);

/// The small-data limit and the gp value of an ELF object; 0 and ignored for any other handle.
unsigned quv_get_gp_size(const quv *file);
void quv_set_gp_size(quv *file, unsigned size);
quv_vma _quv_get_gp_value(const quv *file);
void _quv_set_gp_value(quv *file, quv_vma value);

/// Puts the back end's main (0) or an alternative (1, 2) machine code into an ELF header.
bool quv_alt_mach_code(quv *file, int alternative);

/// The page sizes of a named ELF target, else 0. Setting one changes both byte orders.
quv_vma quv_emul_get_maxpagesize(const char *target);
quv_vma quv_emul_get_commonpagesize(const char *target);
void quv_emul_set_maxpagesize(const char *target, quv_vma size);
void quv_emul_set_commonpagesize(const char *target, quv_vma size);

/// Asks for a program header in an ELF output; those asked for replace the default ones.
void quv_record_phdr(quv *file, unsigned long type, bool flags_valid, flagword flags, bool at_valid,
                     quv_vma at, bool includes_filehdr, bool includes_phdrs,
                     std::span<quv_section *const> sections);

/// The number of hexadecimal digits in which the target's addresses are shown: 8 or 16.
int quv_vma_digits(const quv *file);

/// An address in that many digits.
std::string quv_sprintf_vma(const quv *file, quv_vma value);
void quv_fprintf_vma(const quv *file, FILE *stream, quv_vma value);

/// Reads a number as strtoull does; `end` may be null.
quv_vma quv_scan_vma(const char *text, const char **end, int base);

/// The signature of the ELF group that the section is a member of, or null.
const char *quv_section_group_name(const quv_section *section);

/// The floor of the base-2 logarithm; 0 for 0.
inline unsigned quv_log2(quv_vma value) { return std::bit_width(value | 1) - 1; }
