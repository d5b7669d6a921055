// The hooks through which the assembler's core calls the back end in dorp/config/.
//
// They are declared in the order of a run: options, start-up, statements, relaxation, fixups,
// output. The core knows nothing else about the instruction set.

#pragma once

#include <getopt.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "dorp/expr/flonum.h"
#include "quv/core/reloc.h"

struct as_symbol;
struct fix;
struct frag;
struct quv;
struct quv_section;

// Source syntax.

constexpr char comment_char = '#';
constexpr char line_separator_char = ';';
/// The letters that, after a zero, introduce a floating-point literal.
constexpr std::string_view FLT_CHARS = "rRsSfFdDxXpP";
constexpr std::string_view EXP_CHARS = "eE";

// Options.

constexpr std::string_view md_shortopts = "O::g::G:";
/// The first option code that the target may use; the core's own lie below.
constexpr int OPTION_MD_BASE = 512;

/// The target's long options, without an end marker.
std::span<const option> md_longopts();
/// Returns whether the option is the target's. `argument` is null when there is none.
bool md_parse_option(int code, const char *argument);
void md_show_usage(std::FILE *stream);
/// Reads an instruction-table file. Returns nonzero on failure.
int itbl_parse(const char *file_name);
void mips_after_parse_args();
/// The name of the object-file library's vector for the output.
const char *mips_target_format();

/// Whether debugging information is written in ECOFF form. Final after `mips_after_parse_args`.
inline bool mips_flag_mdebug = false;

// Start-up.

void mips_pop_insert();
void mips_init_after_args();
void itbl_init();
void md_begin();

// Statements.

/// Assembles the NUL-terminated `statement`, which starts at its lower-cased mnemonic. The text may
/// be written to, and `input_line_pointer` moved.
void md_assemble(char *statement);
void mips_define_label(as_symbol *label);
/// Flushes the instructions and nops that the back end still owes, before data or a section change.
void mips_emit_delays();
void mips_enable_auto_align();
/// The first byte of a code alignment's fill: 1 in MIPS16 code, else 0.
uint8_t mips_nop_opcode();
/// Stores the low `size` bytes of `value` in the target's byte order.
void md_number_to_chars(uint8_t *bytes, uint64_t value, int size);
/// Converts the floating-point literal at `input_line_pointer`.
float_image md_atof(char type);
int tc_get_register(bool frame);
/// The number of the register whose symbol has `value`, which also carries the kinds of register
/// the name may stand for.
int tc_register_number(int64_t value);
void md_mips_end();

// Debugging information.

enum class dwarf2_format {
  dwarf32,
  dwarf64,            ///< 64-bit offsets, announced by an escape in the unit length
  dwarf64_no_escape,  ///< 64-bit offsets and a plain 64-bit unit length
};

dwarf2_format mips_dwarf2_format(quv_section *section);
int mips_dwarf2_addr_size();
void mips_cfi_frame_initial_instructions();
/// The DWARF number of the register called `name`, or -1.
int tc_mips_regname_to_dw2regnum(std::string_view name);

// Relaxation of FT_MACHINE and FT_ALIGN_CODE frags.

int md_estimate_size_before_relax(frag *fragment, quv_section *section);
/// How much the frag grows in this pass, given that the frags before it grew by `stretch`.
int64_t mips_relax_frag(quv_section *section, frag *fragment, int64_t stretch);
/// Writes the final bytes, leaving the fixed size equal to the distance to the next frag.
void md_convert_frag(quv *output, quv_section *section, frag *fragment);
void mips_handle_align(frag *fragment);
uint64_t md_section_align(quv_section *section, uint64_t size);

// Fixups and output.

void mips_frob_file_before_adjust();
/// Whether the fixup's symbol may be replaced by its section's symbol plus an offset.
bool mips_fix_adjustable(fix *fixup);
void mips_frob_file();
bool mips_force_relocation(fix *fixup);
int64_t md_pcrel_from(fix *fixup);
/// Stores `value` in the bytes and sets `fx_done`, or prepares the addend of a relocation.
/// A 1-byte fixup that needs no relocation never gets here: the core stores it.
void md_apply_fix(fix *fixup, uint64_t &value, quv_section *section);
void mips_elf_final_processing();
/// The relocation for a fixup that is not done, or none after an error.
/// `symbol_reloc_reference` (dorp/expr/symbol.h) makes its symbol reference.
std::optional<arelent> tc_gen_reloc(quv_section *section, fix *fixup);
void mips_frob_file_after_relocs();
