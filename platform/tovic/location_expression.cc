#include "platform/tovic/location_expression.h"

#include "pallum/text.h"

std::optional<unsigned> number_in(std::string_view text) {
  text = trim(text);
  std::optional<uint64_t> value =
      consume(text, "0x") ? consume_number(text, 16) : consume_number(text);
  if (!value || !trim(text).empty() || *value > 0xffffffffu) return std::nullopt;
  return static_cast<unsigned>(*value);
}

std::optional<unsigned> data_value(const assembly_line &line) {
  if (line.kind != line_kind::directive || (line.word != ".byte" && line.word != ".4byte"))
    return std::nullopt;
  return number_in(line.operands);
}

std::optional<unsigned> leb_value(const assembly_line &line) {
  if (line.kind == line_kind::directive && line.word == ".byte") {
    std::optional<unsigned> value = number_in(line.operands);
    return value && *value < 0x80 ? value : std::nullopt;
  }
  if (line.kind != line_kind::directive || (line.word != ".ascii" && line.word != ".asciz"))
    return std::nullopt;
  std::optional<std::vector<unsigned>> bytes = string_bytes(line.operands);
  if (!bytes) return std::nullopt;
  if (line.word == ".asciz") bytes->push_back(0);
  uint64_t value = 0;
  for (size_t i = 0; i < bytes->size() && i < 5; ++i) {
    value |= uint64_t((*bytes)[i] & 0x7f) << (7 * i);
    if (!((*bytes)[i] & 0x80))
      return i + 1 == bytes->size() && value <= 0xffffffffu ? std::optional(unsigned(value))
                                                            : std::nullopt;
  }
  return std::nullopt;
}

unsigned directive_size(std::string_view word) {
  return word == ".byte"    ? 1
         : word == ".2byte" ? 2
         : word == ".4byte" ? 4
         : word == ".8byte" ? 8
                            : 0;
}

bool is_constant(unsigned code) {
  return (code >= op_lit0 && code < op_lit0 + 32) || (code >= op_const1u && code <= op_consts);
}

bool is_register(unsigned code) {
  return (code >= op_reg0 && code < op_reg0 + register_count) || code == op_regx;
}

bool is_address_base(unsigned code) {
  return code == op_addr || code == op_fbreg || code == op_bregx ||
         (code >= op_breg0 && code < op_breg0 + register_count);
}

bool names_a_place(std::span<const operation> operations) {
  std::vector<unsigned> codes;
  for (const operation &op : operations)
    if (op.code != op_nop) codes.push_back(op.code);
  if (codes.empty()) return true;
  if (is_register(codes[0])) return codes.size() == 1;
  if (!is_address_base(codes[0])) return false;
  for (size_t i = 1; i < codes.size(); ++i) {
    if (codes[i] == op_plus_uconst || codes[i] == op_deref) continue;
    if (is_constant(codes[i]) && i + 1 < codes.size() &&
        (codes[i + 1] == op_plus || codes[i + 1] == op_minus)) {
      ++i;
      continue;
    }
    return false;
  }
  return true;
}
