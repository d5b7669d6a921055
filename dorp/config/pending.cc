// Temporary bodies for the MIPS back end, which is still to be written: the core runs, and every
// instruction is refused.

#include <cstring>

#include "dorp/diagnostics.h"
#include "dorp/target.h"
#include "quv/core/section.h"

std::span<const option> md_longopts() { return {}; }
bool md_parse_option(int, const char *) { return false; }
void md_show_usage(std::FILE *) {}
int itbl_parse(const char *) { return 1; }
void mips_after_parse_args() {}
const char *mips_target_format() { return "elf32-ntradbigmips"; }
void mips_pop_insert() {}
void mips_init_after_args() {}
void itbl_init() {}
void md_begin() {}
void md_assemble(char *statement) { as_bad(_("unrecognized opcode `%s'"), statement); }
void mips_define_label(as_symbol *) {}
void mips_emit_delays() {}
void mips_enable_auto_align() {}
uint8_t mips_nop_opcode() { return 0; }
void md_number_to_chars(uint8_t *bytes, uint64_t value, int size) {
  for (int i = size - 1; i >= 0; --i, value >>= 8) bytes[i] = value & 0xff;
}
float_image md_atof(char) { return {}; }
int tc_get_register(bool) { return 0; }
void md_mips_end() {}
dwarf2_format mips_dwarf2_format(quv_section *) { return dwarf2_format::dwarf32; }
int mips_dwarf2_addr_size() { return 4; }
void mips_cfi_frame_initial_instructions() {}
int tc_mips_regname_to_dw2regnum(std::string_view) { return -1; }
int md_estimate_size_before_relax(frag *, quv_section *) { return 0; }
int64_t mips_relax_frag(quv_section *, frag *, int64_t) { return 0; }
void md_convert_frag(quv *, quv_section *, frag *) {}
void mips_handle_align(frag *) {}
uint64_t md_section_align(quv_section *, uint64_t size) { return size; }
void mips_frob_file_before_adjust() {}
bool mips_fix_adjustable(fix *) { return true; }
void mips_frob_file() {}
bool mips_force_relocation(fix *) { return false; }
int64_t md_pcrel_from(fix *) { return 0; }
void md_apply_fix(fix *, uint64_t &, quv_section *) {}
void mips_elf_final_processing() {}
std::optional<arelent> tc_gen_reloc(quv_section *, fix *) { return std::nullopt; }
void mips_frob_file_after_relocs() {}
