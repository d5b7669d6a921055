// The printer of 32-bit MIPS instructions.
#include "opcodes/mips_printer.h"

#include <bit>
#include <vector>

#include "formats/mips_elf.h"
#include "opcodes/insn_text.h"
#include "opcodes/intl.h"
#include "opcodes/mips_opcodes.h"
#include "opcodes/mips_operands.h"
#include "pallum/text.h"
#include "quv/elf/object.h"

namespace {

constexpr int insn_octets = 4;

/// For each major opcode and function code, the rows that can match, in table order.
class row_index {
public:
  row_index() {
    for (const mips_opcode &row : mips_opcodes) {
      if (!row.is_macro()) add(row);
    }
  }

  const std::vector<const mips_opcode *> &candidates(std::uint32_t word) const {
    return buckets_[key(word)];
  }

private:
  static std::size_t key(std::uint32_t word) {
    return FIELD_MAJOR.extract(word) << FIELD_FUNCTION.bits | FIELD_FUNCTION.extract(word);
  }

  /// Enters the row once for every value of the function bits that it leaves open.
  void add(const mips_opcode &row) {
    const std::uint32_t open = ~row.mask & FIELD_FUNCTION.mask();
    std::uint32_t bits = 0;
    do {
      buckets_[key(row.match | bits)].push_back(&row);
      bits = (bits - open) & open;
    } while (bits != 0);
  }

  std::array<std::vector<const mips_opcode *>, 1 << (FIELD_MAJOR.bits + FIELD_FUNCTION.bits)>
      buckets_;
};

bool is_jalx(const mips_opcode &row) { return row.name == "jalx"; }

const mips_opcode *find_row(std::uint32_t word, const mips_printer_settings &settings) {
  static const row_index index;
  for (const mips_opcode *row : index.candidates(word)) {
    if (!row->matches(word) || (settings.no_aliases && row->is_alias())) continue;
    // A file that calls MIPS16 code need not say so in its header.
    if (mips_opcode_is_member(*row, settings.membership) || is_jalx(*row)) return row;
  }
  return nullptr;
}

void record_kind(const mips_opcode &row, disassemble_info &info) {
  const bool links = row.pinfo & PI_WRITE_R31;
  if (row.pinfo & PI_ANY_BRANCH) info.result_delay_slots = 1;
  if (row.pinfo & PI_UNCOND_BRANCH) {
    info.result_kind = links ? insn_kind_call : insn_kind_branch;
  } else if (row.pinfo & PI_ANY_BRANCH) {
    info.result_kind = links ? insn_kind_cond_call : insn_kind_cond_branch;
  } else if (row.pinfo & (PI_STORE | PI_LOAD_DELAY)) {
    info.result_kind = insn_kind_data_ref;
  }
}

struct operand_printer {
  const mips_opcode &row;
  std::uint32_t word;
  quv_vma address;
  const mips_printer_settings &settings;
  const disassemble_info &info;
  insn_text &text;
  /// The position of a bit field, which its size is printed relative to.
  unsigned lsb = 0;

  void print_all() {
    for (std::size_t i = 0; i < row.args.size(); ++i) {
      const char letter = row.args[i];
      const mips_operand &operand = mips_plain_operand(letter);
      if (operand.kind == mips_operand_kind::gpr) {
        // The commonest operand, spared the general printer's call.
        print_gpr(operand.field.extract(word) + operand.bias);
      } else if (operand.kind == mips_operand_kind::separator) {
        text.add(letter);
      } else if (letter != '+') {
        if (print(operand)) continue;
        return text.add(
            string_printf(opcodes_text("# internal error, undefined modifier (%c)"), letter));
      } else if (++i == row.args.size()) {
        return text.add(opcodes_text("# internal error, incomplete extension sequence (+)"));
      } else if (!print(mips_extension_operand(row.args[i]))) {
        return text.add(string_printf(
            opcodes_text("# internal error, undefined extension sequence (+%c)"), row.args[i]));
      }
    }
  }

  void print_gpr(unsigned value) { text.add((*settings.gpr_names)[value]); }

  /// Returns false for an operand that has no printed form.
  bool print(const mips_operand &operand) {
    const unsigned value = operand.field.extract(word) + operand.bias;
    using enum mips_operand_kind;
    switch (operand.kind) {
    case undefined:
    case separator:
    case assembler_only: return false;
    case gpr: print_gpr(value); break;
    case gpr_twice: print_doubled_register(); break;
    case fpr: text.add((*settings.fpr_names)[value]); break;
    case vector: text.add_numbered("$v", value); break;
    case vector_or_immediate: print_vector_operand(value); break;
    case accumulator: text.add_numbered("$ac", value); break;
    case numbered_register: text.add_numbered("$", value); break;
    case coprocessor_register: print_coprocessor_register(value); break;
    case cp0_register: text.add((*settings.cp0.names)[value]); break;
    case cp0_register_and_select: print_selected_register(value); break;
    case hardware_register: text.add((*settings.hwr_names)[value]); break;
    case condition_code:
      text.add_numbered(row.pinfo & (PI_FP_SINGLE | PI_FP_DOUBLE) ? "$fcc" : "$cc", value);
      break;
    case hexadecimal: text.add_hex(value); break;
    case decimal: text.add_decimal(value); break;
    case signed_decimal: text.add_decimal(operand.field.extract_signed(word)); break;
    case branch_target:
      text.add_address(address + insn_octets + operand.field.extract_signed(word) * insn_octets);
      break;
    case jump_target: print_jump_target(value); break;
    case field_position: text.add_hex(lsb = value); break;
    case field_end: text.add_hex(value - lsb + 1); break;
    }
    return true;
  }

  void print_doubled_register() {
    const unsigned rd = FIELD_RD.extract(word);
    const unsigned rt = FIELD_RT.extract(word);
    text.add((*settings.gpr_names)[rd != 0 ? rd : rt]);
    if (rd != rt && rd != 0 && rt != 0) {
      text.add(" or ");
      text.add((*settings.gpr_names)[rt]);
    }
  }

  void print_vector_operand(unsigned value) {
    constexpr unsigned not_an_element = 0x10;
    constexpr unsigned immediate = 0x18;
    const unsigned select = FIELD_MDMX_SELECT.extract(word);
    if ((select & immediate) == immediate) return text.add_hex(value);
    text.add_numbered("$v", value);
    if (select & not_an_element) return;
    // The format is a run of ones ended by a zero; the element number lies above it.
    const int format_bits = std::min(std::countr_one(select), 3) + 1;
    text.add_numbered("[", select >> format_bits);
    text.add(']');
  }

  void print_coprocessor_register(unsigned number) {
    if (FIELD_MAJOR.extract(word) == MAJOR_COP0) return text.add((*settings.cp0.names)[number]);
    text.add_numbered("$", number);
  }

  void print_selected_register(unsigned number) {
    const unsigned select = FIELD_SELECT.extract(word);
    if (const auto *named = lookup_mips_cp0sel_name(settings.cp0.select_names, number, select)) {
      return text.add(named->name);
    }
    text.add_numbered("$", number);
    text.add_numbered(",", select);
  }

  void print_jump_target(quv_vma words) {
    const quv_vma region = (address + insn_octets) & MIPS_JUMP_REGION_MASK;
    const bool mode_bit = shows_mode_bit(info) && is_jalx(row);
    text.add_address(region | words * insn_octets | mode_bit);
  }
};

bool is_mips16_code(quv_vma address, const disassemble_info &info) {
  if ((address & 1) || info.target_mach == quv_mach_mips16) return true;
  if (info.symbols_here.empty()) return false;
  const elf_symbol_type *symbol = elf_symbol_from(info.symbols_here.front());
  return symbol && elf_st_is_mips16(symbol->elf_sym.st_other);
}

int print_insn_mips(quv_vma address, disassemble_info &info, byte_order order) {
  const mips_printer_settings &settings = mips_settings_for(info);
  if (is_mips16_code(address, info)) return print_insn_mips16(address, info, settings);

  std::array<std::uint8_t, insn_octets> bytes;
  if (const int status = info.read_memory_fn(address, bytes, info)) {
    info.memory_error_fn(status, address, info);
    return -1;
  }
  const auto word = load<std::uint32_t>(bytes.data(), order);
  reset_insn_results(info, insn_octets);

  insn_text text(info);
  if (const mips_opcode *row = find_row(word, settings)) {
    record_kind(*row, info);
    text.add(row->name);
    if (!row->args.empty()) text.add('\t');
    operand_printer{*row, word, address, settings, info, text}.print_all();
  } else {
    info.result_kind = insn_kind_invalid;
    text.add_hex(word);
  }
  text.flush();
  return insn_octets;
}

}  // namespace

void reset_insn_results(disassemble_info &info, int group_octets) {
  info.group_octets = group_octets;
  info.group_byte_order = info.insn_byte_order;
  info.result_valid = true;
  info.result_delay_slots = 0;
  info.result_data_octets = 0;
  info.result_kind = insn_kind_plain;
  info.result_target = 0;
  info.result_target2 = 0;
}

int print_insn_big_mips(quv_vma address, disassemble_info &info) {
  return print_insn_mips(address, info, byte_order::big);
}

int print_insn_little_mips(quv_vma address, disassemble_info &info) {
  return print_insn_mips(address, info, byte_order::little);
}
