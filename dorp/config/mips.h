// The MIPS back end's own interfaces, shared by its files.
//
// Every instruction, whether written by the user or made by a macro, ends in `append_insn`, which
// places it, inserts the nops that hazards need and fills delay slots from a short history of the
// instructions before it. Macros that have a short and a long form emit both between
// `relax_start` and `relax_end`; relaxation keeps one of them once addresses are known.

#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "dorp/expr/expression.h"
#include "dorp/hash_table.h"
#include "opcodes/mips_opcodes.h"
#include "opcodes/mips_processors.h"
#include "quv/core/reloc.h"

struct as_symbol;
struct fix;
struct frag;
struct quv_section;

// Settings.

enum : int { ABI_NONE, ABI_O32, ABI_O64, ABI_N32, ABI_N64, ABI_EABI };
enum : int { NO_PIC, SVR4_PIC, VXWORKS_PIC };

/// What `.set` can change; -1 is a value still to be decided.
struct mips_settings {
  int isa = 0;
  int mips3d = -1;
  int mdmx = -1;
  int smartmips = 0;
  int dsp = -1;
  int dspr2 = -1;
  int mt = -1;
  int mips16 = -1;
  int noreorder = 0;
  int at_register = 1;
  int macro_warnings = 0;
  int nomove = 0;
  int nobopt = 0;
  int noautoextend = 0;
  int gp32 = 0;
  int fp32 = 0;
  int arch = 0;
  int sym32 = 0;
  int soft_float = 0;
  int single_float = 0;
};

inline mips_settings mips_opts;

inline int file_mips_isa = 0;
inline int file_mips_arch = 0;
inline int file_mips_gp32 = -1;
inline int file_mips_fp32 = -1;
inline int file_mips_soft_float = 0;
inline int file_mips_single_float = 0;
inline int file_ase_mips16 = 0;
inline int file_ase_mips3d = 0;
inline int file_ase_mdmx = 0;
inline int file_ase_smartmips = 0;
inline int file_ase_dsp = 0;
inline int file_ase_dspr2 = 0;
inline int file_ase_mt = 0;
inline int mips_tune = 0;
inline int mips_abi = ABI_NONE;
inline int mips_pic = NO_PIC;
inline int mips_abicalls = 0;
inline int mips_big_got = 0;
inline int mips_32bitmode = 0;
inline int mips_trap = 0;
inline int mips_optimize = 2;
inline int mips_debug = 0;
inline int g_switch_value = 8;
inline int g_switch_seen = 0;
inline int mips_flag_pdr = 1;
inline int mips_in_shared = 1;
inline int mips_relax_branch = 0;
inline int mips_disable_float_construction = 0;
inline int mips_7000_hilo_fix = 0;
inline int mips_fix_vr4120 = 0;
inline int mips_fix_vr4130 = 0;
inline int mips_fix_24k = 0;
/// Whether -mdebug or -no-mdebug was given; `mips_flag_mdebug` holds the outcome.
inline int mips_mdebug_option = -1;

const mips_cpu_info *mips_parse_cpu(const char *option, const char *name);
bool is_opcode_valid(const mips_opcode &row, bool use_current_mips16);

bool isa_is_64bit(int isa);
bool isa_has_64bit_fprs(int isa);
bool abi_is_64bit(int abi);
bool abi_is_new(int abi);
/// 64-bit general registers in the current settings.
bool have_64bit_gprs();
bool have_64bit_addresses();
bool have_64bit_symbols();
/// Whether the load-delay slot must be filled on this processor.
bool needs_load_delay_nop();

/// Marks a row that an instruction table declared.
constexpr uint32_t P2_DECLARED = 0x80000000;
inline bool is_declared_row(const mips_opcode &row) { return row.pinfo2 & P2_DECLARED; }

/// The first row of each mnemonic.
inline as_hash_table<const mips_opcode> op_hash;
inline as_hash_table<const mips_opcode> mips16_op_hash;

// Register names.

enum : unsigned {
  RTYPE_NUM = 0x100,
  RTYPE_FPU = 0x200,
  RTYPE_FCC = 0x400,
  RTYPE_VEC = 0x800,
  RTYPE_GP = 0x1000,
  RTYPE_CP0 = 0x2000,
  RTYPE_PC = 0x4000,
  RTYPE_ACC = 0x8000,
  RTYPE_CCC = 0x10000,
  RTYPE_MASK = 0x7ff00,
  RWARN = 0x80000,
};

/// Reads a register name of one of the `types` at `cursor`, and moves past it.
bool reg_lookup(char *&cursor, unsigned types, int *number);
inline constexpr int mips_gp_register_default = 28;
inline int mips_gp_register = mips_gp_register_default;
/// The assembler temporary in force; 0 after .set noat.
inline int at_reg() { return mips_opts.at_register; }
constexpr int ZERO = 0;
constexpr int SP = 29;
constexpr int RA = 31;
constexpr int PIC_CALL_REG = 25;

inline uint32_t mips_gprmask = 0;
inline std::array<uint32_t, 4> mips_cprmask{};
inline uint8_t *mips_regmask_bytes = nullptr;
inline quv_section *pdr_seg = nullptr;
inline std::array<uint32_t, 6> vr4120_conflicts{};

inline int mips_frame_reg = SP;
inline int mips_frame_reg_valid = 0;
inline int mips_cprestore_offset = -1;
inline int mips_cprestore_valid = 0;
inline int mips_cpreturn_register = -1;
inline int mips_cpreturn_offset = -1;
/// Whether a .cpsetup has said where $gp is saved, so that .cpreturn has something to restore.
inline bool mips_cpreturn_known = false;

// Instructions.

struct mips_insn_record {
  const mips_opcode *opcode_row = nullptr;
  bool use_extend = false;
  uint32_t extend = 0;
  uint32_t insn_opcode = 0;
  frag *fragment = nullptr;
  int64_t where = 0;
  std::array<fix *, 3> fixp{};
  bool fixed = false;
  bool in_noreorder = false;
  bool mips16_absolute_jump = false;
};

using reloc_codes = std::array<quv_reloc_code_real, 3>;
inline constexpr reloc_codes no_relocs = {QUV_RELOC_UNUSED, QUV_RELOC_UNUSED, QUV_RELOC_UNUSED};

/// A MIPS16 operand left to relaxation, marked by its letter above the real codes.
constexpr quv_reloc_code_real mips16_operand_code(char letter) {
  return static_cast<quv_reloc_code_real>(QUV_RELOC_UNUSED + static_cast<unsigned char>(letter));
}

inline mips_insn_record nop_insn;
inline mips_insn_record mips16_nop_insn;
/// The five latest instructions, newest first.
inline std::array<mips_insn_record, 5> history;

void create_insn(mips_insn_record &insn, const mips_opcode *row);
void append_insn(mips_insn_record &insn, as_expression *address, const reloc_codes &codes);
void mips_no_prev_insn();
/// A change between MIPS16 and normal code: the history of the other mode's instructions, which
/// follow other hazard rules, is forgotten, and nops reserved before a noreorder region, which
/// have the other mode's size, are kept whole. The pending labels stay for the new mode's code.
void mips_begin_mode();
void start_noreorder();
void end_noreorder();
void mips16_mark_labels();
void mips_move_labels();
void mips_record_mips16_mode();
inline bool mips_any_noreorder = false;

/// The fields of an instruction.
inline unsigned insn_field(const mips_insn_record &insn, int shift, unsigned mask) {
  return (insn.insn_opcode >> shift) & mask;
}
inline void insert_field(mips_insn_record &insn, int shift, unsigned mask, uint64_t value) {
  insn.insn_opcode = (insn.insn_opcode & ~(mask << shift)) | ((value & mask) << shift);
}

// Hazards.

int nops_for_insn(const mips_insn_record *hist, const mips_insn_record *insn);
int nops_for_insn_or_target(const mips_insn_record *hist, const mips_insn_record &insn);
int nops_for_sequence(int count, const mips_insn_record *hist, const mips_insn_record *a,
                      const mips_insn_record *b = nullptr);
bool insn_uses_reg(const mips_insn_record &insn, unsigned reg, int kind);
bool reg_needs_delay(unsigned reg);
extern const std::array<int, 32> mips32_to_16_reg_map;

// Macros.

struct relax_state {
  int sequence = 0;
  fix *first_fixup = nullptr;
  std::array<unsigned, 2> sizes{};
  as_symbol *symbol = nullptr;
};
inline relax_state mips_relax;

/// What the expansion of the statement at hand has done so far; `macro_start` begins it afresh.
struct macro_warning_state {
  bool delay_slot = false;
  std::array<unsigned, 2> sizes{};
  frag *first_frag = nullptr;
  /// An instruction of the expansion is missing from the processor and has been reported; one
  /// message serves the statement, however many of its instructions are missing.
  bool unsupported_reported = false;
};
inline macro_warning_state mips_macro_warning;

enum : uint32_t {
  RELAX_SECOND_LONGER = 0x20000,
  RELAX_NOMACRO = 0x40000,
  RELAX_DELAY_SLOT = 0x80000,
  RELAX_USE_SECOND = 0x10000,
};

inline constexpr bool relax_branch_p(uint32_t subtype) {
  return (subtype & 0xf0000000) == 0xc0000000;
}
inline constexpr bool relax_mips16_p(uint32_t subtype) {
  return (subtype & 0xc0000000) == 0x80000000;
}

/// The first fixup of each frag of two alternatives.
fix *&relax_first_fixup(frag *fragment);
/// The assembler temporary in force at a relaxable branch, which a jump may need.
uint32_t &relaxed_branch_temporary(frag *fragment);
constexpr uint32_t AT_DEFAULT = 1;

inline as_expression imm_expr;
inline as_expression imm2_expr;
inline as_expression offset_expr;
inline reloc_codes imm_reloc = no_relocs;
inline reloc_codes offset_reloc = no_relocs;
/// The operand letter ('i' or 'j') of an immediate whose value is not known yet and has no
/// relocation operator, or 0; its fixup is then checked against the field at the end.
inline char imm_field_letter = 0;
/// Why the line being matched is refused, or null; translated only when it is reported.
inline const char *insn_error = nullptr;
inline bool mips16_small = false;
inline bool mips16_ext = false;

/// One operand of `macro_build`: a register or number, or the relocations of the expression.
struct macro_arg {
  int64_t value = 0;
  const reloc_codes *codes = nullptr;
  macro_arg(int64_t v) : value(v) {}  // NOLINT: plain numbers are the usual operands
  macro_arg(const reloc_codes &c) : codes(&c) {}
};

void macro_start();
void macro_end();
void macro_build(as_expression *ep, const char *name, std::string_view fmt,
                 std::initializer_list<macro_arg> args);
void mips16_macro_build(as_expression *ep, const char *name, std::string_view fmt,
                        std::initializer_list<macro_arg> args);
void macro_build_lui(as_expression *ep, int reg);
void macro_build_ldst_constoffset(as_expression *ep, const char *op, int treg, int breg, bool dbl);
void macro_build_jalr(as_expression *ep);
void load_register(int reg, as_expression *ep, bool dbl);
void load_address(int reg, as_expression *ep, int *used_at);
void load_got_offset(int dest, as_expression *local);
void move_register(int dest, int source);
void set_at(int reg, bool unsignedp);
void relax_start(as_symbol *symbol);
void relax_switch();
void relax_end();
void relax_close_frag();
void normalize_constant_expr(as_expression &ex);
void normalize_address_expr(as_expression &ex);
void check_absolute_expr(const mips_insn_record &insn, as_expression &ex);
void mips16_macro(mips_insn_record &insn);
void macro(mips_insn_record &insn);
void mips_ip(char *str, mips_insn_record &insn);
void mips16_ip(char *str, mips_insn_record &insn);
/// Sets `insn_error` to say that the selected processor and ISA lack the opcode.
void report_unsupported_opcode();
/// Part of `macro`: the families that address memory. Returns false for a code it lacks.
bool memory_macro(mips_insn_record &insn, int &used_at);

inline bool is_constant(const as_expression &ex) { return ex.X_op == as_operator::constant; }
inline bool in_range(int64_t value, int64_t low, int64_t high) {
  return value >= low && value <= high;
}
inline bool is_int16(int64_t value) { return in_range(value, -0x8000, 0x7fff); }
inline bool is_uint16(int64_t value) { return in_range(value, 0, 0xffff); }
inline bool is_int32(int64_t value) { return value == static_cast<int32_t>(value); }

[[noreturn]] void mips_internal_error(int line);
#define MIPS_INTERNAL_ERROR() mips_internal_error(__LINE__)

// Relaxation and relocations.

int relaxed_branch_length(frag *fragment, quv_section *section, int update);
void mips16_immed(const char *file, unsigned line, int type, int64_t val, bool warn, bool small,
                  bool ext, uint32_t *insn, bool *use_extend, uint32_t *extend);
bool nopic_need_relax(as_symbol *sym, bool before_relaxing);
bool pic_need_relax(as_symbol *sym, quv_section *section);
bool s_is_linkonce(as_symbol *sym, quv_section *section);

struct mips_hi_fixup {
  mips_hi_fixup *next;
  fix *fixp;
  quv_section *seg;
};
inline mips_hi_fixup *mips_hi_fixup_list = nullptr;
bool fixup_has_matching_lo_p(const fix *fixp);
/// The output's howto for `code`, or null when the output has none. Every fixup asks several times,
/// so the answers are kept.
const reloc_howto_struct *mips_reloc_howto(quv_reloc_code_real code);

/// Parses an operand with its relocation operators. Returns how many there were.
int my_getSmallExpression(as_expression &ep, reloc_codes &codes, char *text);
void my_getExpression(as_expression &ep, char *text);
inline char *expr_end = nullptr;
inline frag *prev_reloc_op_frag = nullptr;

// Directives.

inline bool auto_align = true;
void mips_align(int to, const uint8_t *fill, as_symbol *label);
void s_change_sec(int sec);
void s_cons(int log_size);
int get_number();

struct mips_procedure {
  as_symbol *func_sym = nullptr;
  as_symbol *func_end_sym = nullptr;
  uint64_t reg_mask = 0;
  uint64_t reg_offset = 0;
  uint64_t fpreg_mask = 0;
  uint64_t fpreg_offset = 0;
  uint64_t frame_offset = 0;
  uint64_t frame_reg = 0;
  uint64_t pc_reg = 0;
};
inline mips_procedure cur_proc;
inline mips_procedure *cur_proc_ptr = nullptr;
inline int numprocs = 0;

void s_abicalls(int);
void s_cpload(int);
void s_cpsetup(int);
void s_cplocal(int);
void s_cprestore(int);
void s_cpreturn(int);
void s_dtprelword(int);
void s_dtpreldword(int);
void s_gpvalue(int);
void s_gpword(int);
void s_gpdword(int);
void s_cpadd(int);
void s_mips_ent(int aent);
void s_mips_end(int);
void s_mips_frame(int);
void s_mips_mask(int reg_type);

// The instruction-table language.

bool itbl_get_reg_val(const char *name, unsigned long *value);
inline bool itbl_have_entries = false;
