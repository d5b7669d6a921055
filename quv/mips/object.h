// What the MIPS back end adds to a handle and to a section, and its operations on whole objects.
#pragma once

#include <memory>
#include <optional>

#include "quv/core/reloc.h"
#include "quv/mips/abi.h"

struct mips_elf_find_line;

/// A high-part relocation that is waiting for its low part.
struct mips_hi16 {
  arelent reloc;
  quv_reloc_data data;
  quv *output;
};

/// What a handle needs only to apply relocations outside a link, or for the stubs of local MIPS16
/// functions. Most inputs of a link need neither, so this is a record of its own.
struct mips_elf_rare_data {
  /// Those of the one section whose relocations are being applied.
  std::vector<mips_hi16> pending_high_parts;
  const quv_section *pending_section = nullptr;

  /// The MIPS16 stubs of an input's local functions, by symbol index; empty when it has none.
  std::vector<quv_section *> local_stubs;
  std::vector<quv_section *> local_call_stubs;
  /// How the input's ordinary sections refer to each local symbol; made for the first local stub.
  std::vector<uint8_t> local_stub_uses;
};

struct mips_elf_obj_tdata : elf_obj_tdata {
  /// One is made for every file opened, so they are carved from blocks and their storage kept.
  static void *operator new(size_t size);
  static void operator delete(void *record, size_t size);

  /// Made when first asked for; reads as empty until then.
  mips_elf_rare_data &rare() {
    if (!rare_) rare_ = std::make_unique<mips_elf_rare_data>();
    return *rare_;
  }
  const mips_elf_rare_data &rare() const {
    static const mips_elf_rare_data none;
    return rare_ ? *rare_ : none;
  }

  mips_elf_find_line *find_line_info = nullptr;  ///< In the handle's pool.

  bool has_call_fp_stubs = false;
  /// Whether one of the input's stub sections serves a global function, and whether it defines a
  /// global symbol marked as PIC code: only then can its global symbols need stubs sized.
  bool has_global_stubs = false;
  bool has_pic_symbols = false;
  /// Whether a section of options was read: only then has a link options of the input to cut to
  /// what a reader can step through.
  bool has_options_sections = false;

  /// Stand-ins for the sections of an IRIX shared object's symbols.
  quv_section *elf_text_section = nullptr;
  quv_section *elf_data_section = nullptr;

private:
  std::unique_ptr<mips_elf_rare_data> rare_;
};

/// A MIPS section's ELF data. Its private bytes (for an output's options, a copy of them; for an
/// input's ".pdr", 1 for each dropped record) are among the rare members: read them through
/// `mips_private_bytes`, set them through `mips_set_private_bytes`.
struct mips_elf_section_data : elf_section_data {
  using elf_section_data::elf_section_data;
};

inline mips_elf_obj_tdata &mips_tdata(const quv *file) {
  return *quv_tdata<mips_elf_obj_tdata>(file);
}

inline mips_elf_section_data &mips_data(const quv_section *section) {
  return *static_cast<mips_elf_section_data *>(elf_data(section));
}

/// The section's private bytes, empty when it has none.
inline mutable_byte_span mips_private_bytes(const quv_section *section) {
  return elf_rare_data(section).private_bytes;
}

void mips_set_private_bytes(quv_section *section, mutable_byte_span bytes);

/// Whether a common symbol goes among the small data.
bool mips_common_is_small(const quv *file, const elf_internal_sym &sym);

// Header flags.

bool _quv_mips_elf_set_private_flags(quv *file, flagword flags);
bool _quv_mips_elf_merge_private_quv_data(quv *input, quv *output);
bool _quv_mips_elf_print_private_quv_data(quv *file, FILE *stream);
const char *_quv_mips_elf_get_target_dtag(quv_vma tag);

/// Whether code for the `base` machine runs on the `extension`.
bool mips_mach_extends_p(unsigned long base, unsigned long extension);

/// The architecture and processor-variant fields that stand for a machine.
flagword mips_flags_of_machine(unsigned long machine);

// Sections, symbols and segments.

/// How many of the bytes of a section's options a reader can step through, from the start to the
/// first option it cannot step over; the section was reported when it was read.
size_t mips_walkable_options_size(const quv *file, byte_span options);

bool _quv_mips_elf_mkobject(quv *file);
bool _quv_mips_elf_new_section_hook(quv *file, quv_section *section);
bool _quv_mips_elf_section_from_shdr(quv *file, elf_internal_shdr &header, const char *name,
                                     unsigned index);
bool _quv_mips_elf_fake_sections(quv *file, elf_internal_shdr &header, quv_section *section);
std::optional<unsigned> _quv_mips_elf_section_from_quv_section(quv *, const quv_section *section);
bool _quv_mips_elf_set_section_contents(quv *file, quv_section *section, byte_span data,
                                        file_ptr offset);
bool _quv_mips_elf_section_processing(quv *file, elf_internal_shdr &header);
void _quv_mips_elf_final_write_processing(quv *file, bool linker);
unsigned _quv_mips_elf_eh_frame_address_size(quv *file, quv_section *section);

void _quv_mips_elf_symbol_processing(quv *file, quv_symbol *symbol);
bool _quv_mips_elf_name_local_section_symbols(quv *file);
bool mips_elf_sym_is_global(quv *file, const quv_symbol *symbol);
bool mips_elf_is_local_label_name(quv *file, std::string_view name);
std::optional<quv_source_location> _quv_mips_elf_find_nearest_line(quv *file, quv_section *section,
                                                                   quv_symbol_table symbols,
                                                                   quv_vma offset);
std::optional<quv_source_location> _quv_mips_elf_find_inliner_info(quv *file);

int _quv_mips_elf_additional_program_headers(quv *file, quv_link_info *info);
bool _quv_mips_elf_modify_segment_map(quv *file, quv_link_info *info);

// Core files.

bool mips_elf_grok_prstatus(quv *file, const elf_internal_note &note);
bool mips_elf_grok_psinfo(quv *file, const elf_internal_note &note);
