// Integers and pointers as the target stores them.

#pragma once

#include <optional>

#include "pallum/bytes.h"
#include "zox/base/defs.h"

/// The integer that fills `bytes`; throws for more than eight of them.
ULONGEST extract_unsigned_integer(byte_span bytes, byte_order order);
LONGEST extract_signed_integer(byte_span bytes, byte_order order);

/// An integer of any width, if it fits in 64 bits.
std::optional<ULONGEST> extract_long_unsigned_integer(byte_span bytes, byte_order order);

/// Fill `bytes`, dropping or extending the high end of the number.
void store_unsigned_integer(mutable_byte_span bytes, byte_order order, ULONGEST number);
void store_signed_integer(mutable_byte_span bytes, byte_order order, LONGEST number);

/// The address held by a pointer or reference of that type at the start of `bytes`.
CORE_ADDR extract_typed_address(byte_span bytes, type *pointer);
void store_typed_address(mutable_byte_span bytes, type *pointer, CORE_ADDR address);

/// Thrown when a type does not fit the bytes that it is said to describe.
[[noreturn]] void error_outside_object();

/// Part of an object's contents.  Offsets and lengths come from debugging information, which may
/// be damaged, so always go through these and never through `subspan`.
template <typename Byte>
std::span<Byte> checked_part(std::span<Byte> bytes, LONGEST offset, ULONGEST length) {
  if (!range_fits(offset, length, bytes.size())) error_outside_object();
  return bytes.subspan(offset, length);
}

template <typename Byte>
std::span<Byte> checked_rest(std::span<Byte> bytes, LONGEST offset) {
  return checked_part(bytes, offset, bytes.size() - offset);
}
