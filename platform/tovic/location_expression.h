// The operations of a DWARF location expression as the compiler writes them: one `.byte`,
// `.2byte`, `.4byte` or `.8byte` directive an item, read back into operations and their operands.

#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tovic/assembly_line.h"

// The operations of DWARF 3 that the rewrite looks at, by their numbers.
inline constexpr unsigned op_addr = 0x03, op_deref = 0x06, op_const1u = 0x08, op_const8s = 0x0f,
                          op_constu = 0x10, op_consts = 0x11, op_pick = 0x15, op_minus = 0x1c,
                          op_plus = 0x22, op_plus_uconst = 0x23, op_bra = 0x28, op_skip = 0x2f,
                          op_lit0 = 0x30, op_reg0 = 0x50, op_breg0 = 0x70, op_regx = 0x90,
                          op_fbreg = 0x91, op_bregx = 0x92, op_piece = 0x93, op_deref_size = 0x94,
                          op_xderef_size = 0x95, op_nop = 0x96, op_call2 = 0x98, op_call4 = 0x99,
                          op_call_ref = 0x9a, op_bit_piece = 0x9d, op_last_of_dwarf3 = 0x9d,
                          op_stack_value = 0x9f, op_entry_value = 0xa3, op_gnu_entry_value = 0xf3;
inline constexpr unsigned register_count = 32;

/// The number that a directive's operand text is, if it is one that fits in 32 bits.
std::optional<unsigned> number_in(std::string_view text);
/// The value of a `.byte` or `.4byte` line.
std::optional<unsigned> data_value(const assembly_line &line);
/// An unsigned LEB128 number: a `.byte` below 128, or the bytes of an `.ascii` or `.asciz`.
std::optional<unsigned> leb_value(const assembly_line &line);
/// The bytes that a data directive gives, 0 for one that is not `.byte` to `.8byte`.
unsigned directive_size(std::string_view word);

/// One directive of an expression: how many bytes it gives, and the number if it is a `.byte`.
struct expression_item {
  size_t line;
  unsigned size;
  std::optional<unsigned> byte;
  std::string_view operand;  ///< Of a directive wider than a byte: an address, say.
};

/// The directives that follow a length line at `index` and give its `length` bytes, or nothing
/// if they do not.
std::optional<std::vector<expression_item>>
expression_items(std::span<const std::string_view> lines, size_t index, unsigned length);

/// A location-list entry as the text gives it: the lines of its two addresses, the labels they
/// begin with, and its expression's directives.
struct list_entry_text {
  assembly_line start, end;
  std::string_view start_label, end_label;
  std::vector<expression_item> items;
};

/// The entry whose expression's length line is at `index`, or nothing if the lines before it are
/// not its two addresses or its expression is empty or cannot be read.
std::optional<list_entry_text> read_list_entry(std::span<const std::string_view> lines,
                                               size_t index, const assembly_line &length_line);

/// An entry's address line again, with its label replaced and what it is taken from kept.
std::string address_with_label(const assembly_line &address, std::string_view label);

struct operation {
  unsigned code;
  size_t first, end;  ///< Its items, the operands included.
};

/// The operations of an expression, or nothing if its items do not read as one.  An operation
/// that DWARF 3 does not have ends the list, marked by `beyond`.
struct decoded_expression {
  std::vector<operation> operations;
  bool beyond = false;
};

/// Reads the operations of an expression from its items.
class operation_reader {
public:
  explicit operation_reader(const std::vector<expression_item> &items) : items_(items) {}

  std::optional<decoded_expression> read() {
    decoded_expression result;
    while (next_ < items_.size()) {
      const size_t first = next_;
      std::optional<unsigned> code = byte();
      if (!code) return std::nullopt;
      if (*code > op_last_of_dwarf3 && *code != op_entry_value && *code != op_gnu_entry_value) {
        result.beyond = true;  // its operands are unknown, and so is the rest
        return result;
      }
      if (!operands(*code)) return std::nullopt;
      result.operations.push_back({*code, first, next_});
      if (*code == op_entry_value || *code == op_gnu_entry_value) result.beyond = true;
    }
    return result;
  }

private:
  bool operands(unsigned code) {
    if (code == op_addr) return whole_item();
    if (code == op_const1u || code == op_const1u + 1 || code == op_pick || code == op_deref_size ||
        code == op_xderef_size)
      return bytes(1);
    if (code > op_const1u + 1 && code <= op_const8s) return bytes(1u << ((code - op_const1u) / 2));
    if (code == op_bra || code == op_skip || code == op_call2) return bytes(2);
    if (code == op_call4 || code == op_call_ref) return bytes(4);
    if (code == op_constu || code == op_consts || code == op_plus_uconst || code == op_regx ||
        code == op_fbreg || code == op_piece ||
        (code >= op_breg0 && code < op_breg0 + register_count))
      return leb().has_value();
    if (code == op_bregx || code == op_bit_piece) return leb() && leb().has_value();
    if (code == op_entry_value || code == op_gnu_entry_value) {
      std::optional<uint64_t> length = leb();
      return length && bytes(*length);
    }
    return true;
  }

  std::optional<unsigned> byte() {
    if (next_ >= items_.size() || !items_[next_].byte) return std::nullopt;
    return items_[next_++].byte;
  }

  bool whole_item() {
    if (next_ >= items_.size() || items_[next_].byte) return false;
    ++next_;
    return true;
  }

  bool bytes(uint64_t count) {
    while (count > 0 && next_ < items_.size() && items_[next_].size <= count)
      count -= items_[next_++].size;
    return count == 0;
  }

  /// The number, or nothing if the bytes run out first.
  std::optional<uint64_t> leb() {
    uint64_t value = 0;
    for (unsigned shift = 0;; shift += 7) {
      std::optional<unsigned> part = byte();
      if (!part) return std::nullopt;
      if (shift < 64) value |= uint64_t(*part & 0x7f) << shift;
      if (!(*part & 0x80)) return value;
    }
  }

  const std::vector<expression_item> &items_;
  size_t next_ = 0;
};

bool is_constant(unsigned code);
bool is_register(unsigned code);
bool is_address_base(unsigned code);

/// Whether the operations of one piece name where the value lives: a register alone, or an
/// address moved by constants and read through pointers.  What computes anything else is a value
/// whose marker was dropped.
bool names_a_place(std::span<const operation> operations);

/// The operand of an operation that has one LEB128 number.
int64_t leb_operand(const std::vector<expression_item> &items, const operation &op, bool is_signed);

/// The register that a location of one register names, if it is one.
std::optional<unsigned> register_named(const std::vector<expression_item> &items,
                                       std::span<const operation> location);

/// The registers that an expression holds its value in or takes an address from, or nothing if
/// its operations do not read.  Those inside an entry value name the registers at the function's
/// entry and are not counted; past DWARF 3 only an operation without operands that ends a
/// computed value is stepped over.
std::optional<std::vector<unsigned>> registers_read(const std::vector<expression_item> &items);

/// Where a piece of a location lies: a register, or else the stack word at $sp + `word`.
struct piece_place {
  std::optional<unsigned> named;
  int64_t word = 0;
};

/// Where each piece of a location lies (a whole location counting as one piece), where every
/// piece is one register or one stack word.
std::optional<std::vector<piece_place>> piece_places(const std::vector<expression_item> &items);
