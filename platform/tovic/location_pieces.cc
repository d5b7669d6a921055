#include "platform/tovic/location_pieces.h"

#include "formats/dwarf.h"
#include "pallum/byte_reader.h"
#include "pallum/leb128.h"
#include "pallum/text.h"

#include <algorithm>
#include <ranges>

namespace {

bool accessed_with(const stack_slots &slots, int64_t address, unsigned width) {
  if (!slots.accesses) return false;
  auto found = slots.accesses->find(address);
  return found != slots.accesses->end() && found->second.contains(width);
}

constexpr unsigned op_breg_sp = op_breg0 + 29;

/// $sp plus `offset`, as items of an expression.
std::vector<kept_item> stack_address(int64_t offset) {
  std::vector<kept_item> items = {{.byte = op_breg_sp}};
  const leb128 encoded(uint64_t(offset), true);
  for (uint8_t byte : encoded.bytes()) items.push_back({.byte = byte});
  return items;
}

/// The location of one piece of `size` bytes at `offset` in its variable, as a big-endian unit
/// should read it; nothing if it is right as it stands, an empty list if it is not known.
std::optional<std::vector<kept_item>> stack_piece(const std::vector<expression_item> &items,
                                                  std::span<const operation> location,
                                                  uint64_t offset, uint64_t size,
                                                  const stack_slots &slots) {
  if (location.size() != 1 || location[0].code != op_breg_sp || size >= slots.size)
    return std::nullopt;
  const int64_t address = leb_operand(items, location[0], true);
  const int64_t slot = static_cast<int64_t>(slots.size);
  const int64_t within = static_cast<int64_t>(offset % slots.size);
  const int64_t address_within = ((address % slot) + slot) % slot;
  if (address_within == within) return std::nullopt;
  const bool low_part_of_a_slot = address_within == 0 && within + int64_t(size) == slot;
  if (!low_part_of_a_slot || !accessed_with(slots, address, slots.size))
    return std::vector<kept_item>();
  return stack_address(address + within);
}

/// The location of a whole variable of `size` bytes, as a big-endian unit should read it;
/// nothing if it is right as it stands.
std::optional<std::vector<kept_item>> stack_variable(const std::vector<expression_item> &items,
                                                     std::span<const operation> location,
                                                     uint64_t size, const stack_slots &slots) {
  if (location.size() != 1 || location[0].code != op_breg_sp || !slots.accesses || size == 0)
    return std::nullopt;
  const int64_t address = leb_operand(items, location[0], true);
  auto found = slots.accesses->find(address);
  if (found == slots.accesses->end()) return std::nullopt;
  // Moved at several widths, one of them wider than the value, the word holds it at its end
  // after some moves and at its start after others: where it lies cannot be known.
  if (found->second.size() != 1)
    return *found->second.rbegin() > size ? std::optional(std::vector<kept_item>()) : std::nullopt;
  const unsigned width = *found->second.begin();
  if (width <= size) return std::nullopt;
  return stack_address(address + int64_t(width - size));
}

/// Whether a location that is an object's address, moved by a constant or not, says that more
/// bytes lie there than the object has: the compiler describes a global that it keeps in fewer
/// bytes (an int stored as a one-byte flag) by the address of what it keeps, which is not where
/// the variable's value is.  `size` is that of the piece, or of the variable for a whole one.
bool overruns_its_object(const std::vector<expression_item> &items,
                         std::span<const operation> location, std::optional<uint64_t> size,
                         const object_sizes *objects) {
  if (!objects || !size || location.empty() || location[0].code != op_addr) return false;
  uint64_t offset = 0;
  for (const operation &op : location.subspan(1)) {
    if (op.code != op_plus_uconst) return false;
    offset += uint64_t(leb_operand(items, op, false));
  }
  auto object = objects->find(trim(items[location[0].first + 1].operand));
  return object != objects->end() && offset + *size > object->second;
}

/// The DWARF number of the register that a location of one register names, from its bytes.
std::optional<unsigned> register_of(const std::vector<kept_item> &location,
                                    const std::vector<expression_item> &items) {
  auto byte_at = [&](const kept_item &item) {
    return item.index ? items[*item.index].byte.value_or(0x100) : item.byte;
  };
  if (location.empty()) return std::nullopt;
  const unsigned code = byte_at(location[0]);
  if (location.size() == 1 && code >= op_reg0 && code < op_reg0 + register_count)
    return code - op_reg0;
  if (code != op_regx || location.size() < 2) return std::nullopt;
  std::vector<uint8_t> bytes;
  for (const kept_item &item : location) bytes.push_back(uint8_t(byte_at(item)));
  byte_reader in(bytes, byte_order::little, 1);
  const uint64_t number = in.uleb128();
  if (in.overran() || in.remaining() != 0) return std::nullopt;
  return unsigned(number);
}

/// `DW_OP_regx N`, or `DW_OP_regN` where there is one.
std::vector<kept_item> register_location(unsigned number) {
  if (number < register_count) return {{.byte = op_reg0 + number}};
  std::vector<kept_item> location = {{.byte = op_regx}};
  const leb128 encoded(number, false);
  for (uint8_t byte : encoded.bytes()) location.push_back({.byte = byte});
  return location;
}

std::vector<kept_item> piece_of(uint64_t size) {
  std::vector<kept_item> piece = {{.byte = op_piece}};
  const leb128 encoded(size, false);
  for (uint8_t byte : encoded.bytes()) piece.push_back({.byte = byte});
  return piece;
}

/// Joins each pair of 4-byte pieces in the even and odd floating-point registers of one pair,
/// in either order, into an 8-byte piece of the even register, or the whole location where the
/// pair is all of an 8-byte variable.  Whether anything changed.
template <typename segment>
bool join_double_pairs(std::vector<segment> &segments, const std::vector<expression_item> &items,
                       std::optional<uint64_t> size) {
  bool changed = false;
  constexpr unsigned first_float = 32;
  for (size_t i = 0; i + 1 < segments.size(); ++i) {
    const std::optional<unsigned> a = register_of(segments[i].location, items);
    const std::optional<unsigned> b = register_of(segments[i + 1].location, items);
    if (!a || !b || *a < first_float || *b < first_float || segments[i].size != 4 ||
        segments[i + 1].size != 4 || ((*a - first_float) ^ 1) != *b - first_float)
      continue;
    const unsigned even = std::min(*a, *b);
    segments[i].location = register_location(even);
    segments[i].piece = piece_of(8);
    segments[i].size = 8;
    segments.erase(segments.begin() + std::ptrdiff_t(i) + 1);
    changed = true;
  }
  if (changed && segments.size() == 1 && size == 8u) segments[0].piece.clear();
  return changed;
}

}  // namespace

std::optional<int64_t> stack_word_of(const std::vector<kept_item> &location,
                                     const std::vector<expression_item> &items) {
  std::vector<uint8_t> bytes;
  for (const kept_item &item : location)
    bytes.push_back(uint8_t(item.index ? items[*item.index].byte.value_or(0) : item.byte));
  if (bytes.size() < 2 || bytes[0] != op_breg_sp) return std::nullopt;
  byte_reader in(bytes, byte_order::little, 1);
  const int64_t offset = in.sleb128();
  if (in.overran() || in.remaining() != 0) return std::nullopt;
  return offset;
}

std::optional<kept_expression>
without_computed_values(const std::vector<expression_item> &items, const piece_order &order,
                        const stack_slots *slots, std::optional<uint64_t> size,
                        const untouched_registers *untouched, const object_sizes *objects) {
  std::optional<decoded_expression> decoded = operation_reader(items).read();
  if (!decoded) return kept_expression{};  // what cannot be judged says nothing
  struct segment {
    std::vector<kept_item> location, piece;
    bool bit_piece = false;
    uint64_t size = 0;  ///< Of a whole-byte piece.
  };
  std::vector<segment> segments;
  kept_expression kept;
  bool changed = false;
  uint64_t offset = 0;  // of the piece in its variable, while the pieces are whole bytes
  bool offsets_known = true;
  std::span<const operation> operations = decoded->operations;
  while (!operations.empty() || decoded->beyond) {
    size_t piece = 0;
    while (piece < operations.size() && operations[piece].code != op_piece &&
           operations[piece].code != op_bit_piece)
      ++piece;
    const bool last = piece == operations.size();
    const std::optional<unsigned> named = register_named(items, operations.first(piece));
    const bool untouched_register =
        untouched && named && *named < untouched->size() && untouched->test(*named);
    std::optional<uint64_t> described;  // bytes, by the piece or as the whole variable
    if (!last && operations[piece].code == op_piece)
      described = uint64_t(leb_operand(items, operations[piece], false));
    else if (last && segments.empty())
      described = size;
    const bool sound = !(last && decoded->beyond) && names_a_place(operations.first(piece)) &&
                       !untouched_register &&
                       !overruns_its_object(items, operations.first(piece), described, objects);
    segment &part = segments.emplace_back();
    std::optional<std::vector<kept_item>> moved;
    if (sound && !last && slots && !order.scalar && offsets_known &&
        operations[piece].code == op_piece) {
      moved = stack_piece(items, operations.first(piece), offset,
                          uint64_t(leb_operand(items, operations[piece], false)), *slots);
    } else if (sound && last && segments.size() == 1 && !decoded->beyond && slots && size) {
      moved = stack_variable(items, operations.first(piece), *size, *slots);
    }
    if (moved) {
      part.location = std::move(*moved);
      kept.describes_anything |= !part.location.empty();
      changed = true;
    } else if (sound) {
      for (const operation &op : operations.first(piece))
        for (size_t i = op.first; i < op.end; ++i) part.location.push_back({.index = i});
      kept.describes_anything |= piece > 0;
    } else {
      changed = true;
    }
    if (last) break;
    part.bit_piece = operations[piece].code == op_bit_piece;
    if (part.bit_piece) {
      offsets_known = false;
    } else {
      part.size = uint64_t(leb_operand(items, operations[piece], false));
      offset += part.size;
    }
    for (size_t i = operations[piece].first; i < operations[piece].end; ++i)
      part.piece.push_back({.index = i});
    operations = operations.subspan(piece + 1);
  }
  const bool all_pieces =
      segments.size() >= 2 && std::ranges::all_of(segments, [](const segment &part) {
        return !part.piece.empty() && !part.bit_piece;
      });
  auto origin_of = [&](const segment &part) -> int {
    const std::optional<unsigned> named = register_of(part.location, items);
    const std::optional<int64_t> word = stack_word_of(part.location, items);
    auto slot = word ? order.slot_origins.find(*word) : order.slot_origins.end();
    return named && order.origins && *named < order.origins->size() ? (*order.origins)[*named]
           : slot != order.slot_origins.end()                       ? slot->second
                                                                    : -1;
  };
  const bool entry_registers_only =
      std::ranges::any_of(segments, [](const segment &part) { return !part.location.empty(); }) &&
      std::ranges::all_of(segments, [&](const segment &part) {
        return part.location.empty() || origin_of(part) >= 0;
      });
  // Two pieces of a number in one register hold the same bytes, which its halves do only by
  // chance: the compiler says so where it moves one register of a pair and takes the other
  // for moved with it.
  std::set<unsigned> piece_registers;
  const bool register_twice =
      order.scalar && all_pieces && std::ranges::any_of(segments, [&](const segment &part) {
        const std::optional<unsigned> named = register_of(part.location, items);
        return named && !piece_registers.insert(*named).second;
      });
  // Part of a number in registers that hold arguments, the rest not described: the compiler
  // may have put that part at the other end of the number, and where it lies is not known.
  uint64_t described = 0;
  for (const segment &part : segments) described += part.location.empty() ? 0 : part.size;
  const bool part_in_arguments =
      order.big_endian && order.scalar && entry_registers_only && size &&
      std::ranges::all_of(
          segments, [](const segment &part) { return !part.piece.empty() && !part.bit_piece; }) &&
      described < *size;
  // Part of a number in registers whose origins are not followed where the entry begins (past
  // a call or a branch), the rest not described: the compiler lists a copy of an argument the
  // other way round from a value it computed, and which this is cannot be known, nor so the
  // end of the number the part lies at.
  const bool part_of_unknown_origin = order.big_endian && order.scalar && all_pieces &&
                                      !order.origins && size && described < *size &&
                                      std::ranges::any_of(segments, [&](const segment &part) {
                                        return register_of(part.location, items).has_value();
                                      });
  if (register_twice || part_in_arguments || part_of_unknown_origin ||
      (order.entry_registers_doubtful && entry_registers_only)) {
    segments.clear();
    kept.describes_anything = false;
    changed = true;
  } else if (order.big_endian && order.scalar && all_pieces) {
    std::vector<int> origins;
    for (const segment &part : segments) origins.push_back(origin_of(part));
    const bool known =
        std::ranges::all_of(
            origins,
            [&](int origin) { return origin >= 0 && (origin >= 32) == (origins[0] >= 32); }) &&
        std::ranges::all_of(segments,
                            [&](const segment &part) { return part.size == segments[0].size; }) &&
        std::set<int>(origins.begin(), origins.end()).size() == origins.size();
    if (known && !std::ranges::is_sorted(origins) && !order.in_argument_order) {
      segments.clear();
      kept.describes_anything = false;
      changed = true;
    } else if (known && !std::ranges::is_sorted(origins)) {
      std::vector<size_t> by_origin(segments.size());
      for (size_t i = 0; i < by_origin.size(); ++i) by_origin[i] = i;
      std::ranges::sort(by_origin, {}, [&](size_t i) { return origins[i]; });
      std::vector<segment> ordered;
      for (size_t i : by_origin) ordered.push_back(std::move(segments[i]));
      segments = std::move(ordered);
      changed = true;
    }
  }
  if (order.whole_double_pairs && all_pieces) changed |= join_double_pairs(segments, items, size);
  if (!changed) return std::nullopt;
  for (const segment &part : segments) {
    kept.items.insert(kept.items.end(), part.location.begin(), part.location.end());
    kept.items.insert(kept.items.end(), part.piece.begin(), part.piece.end());
  }
  return kept;
}
