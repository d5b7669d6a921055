// Integers and addresses in the target's byte order.

#include "zox/arch/target_integers.h"

#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"

namespace {

// Converts between spans of target bytes and host integers or addresses. Extraction folds the
// bytes in from the most significant down, and storing peels them off from the least significant
// up, so the byte order decides only from which end the index runs. The typed address functions
// check the type and the size and leave the conversion to the architecture. The pointer functions
// at the end take a bare buffer, which must hold as many bytes as the type's length.
constexpr size_t largest_integer = sizeof(ULONGEST);

void check_width(byte_span bytes) {
  if (bytes.size() > largest_integer)
    error(_("That operation is not available on integers of more than %d bytes."),
          int(largest_integer));
}

}  // namespace

ULONGEST extract_unsigned_integer(byte_span bytes, byte_order order) {
  check_width(bytes);
  ULONGEST value = 0;
  // Little-endian bytes 34 12 (hex) are read from index 1 down: 0x12, then 0x1234. An empty span
  // gives 0.
  for (size_t i = 0; i < bytes.size(); ++i)
    value = value << 8 | bytes[order == byte_order::big ? i : bytes.size() - 1 - i];
  return value;
}

LONGEST extract_signed_integer(byte_span bytes, byte_order order) {
  check_width(bytes);
  // Without this, `bits - 1` below would wrap round and the shift would be undefined.
  if (bytes.empty()) return 0;
  ULONGEST value = extract_unsigned_integer(bytes, order);
  unsigned bits = 8 * bytes.size();
  // Copies the sign bit upwards: the single byte 0xfe has bit 7 set and becomes -2. Eight bytes
  // are already full width, and a shift by 64 would be undefined.
  if (bits < 64 && (value >> (bits - 1) & 1)) value |= ~ULONGEST(0) << bits;
  return static_cast<LONGEST>(value);
}

// Strips high bytes as long as they are zero, so the width check in the final call cannot fail.
// Ten bytes whose top two are zero give the value of the other eight; a nonzero one among those
// two gives nullopt.
std::optional<ULONGEST> extract_long_unsigned_integer(byte_span bytes, byte_order order) {
  while (bytes.size() > largest_integer) {
    zox_byte high = order == byte_order::big ? bytes.front() : bytes.back();
    if (high != 0) return std::nullopt;
    bytes = order == byte_order::big ? bytes.subspan(1) : bytes.first(bytes.size() - 1);
  }
  return extract_unsigned_integer(bytes, order);
}

void store_unsigned_integer(mutable_byte_span bytes, byte_order order, ULONGEST number) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[order == byte_order::big ? bytes.size() - 1 - i : i] = number & 0xff;
    // From the ninth byte on only zeros are written. A number too big for the span loses its high
    // end silently: 0x12345 stored in two bytes leaves 0x2345.
    number = i < 7 ? number >> 8 : 0;
  }
}

void store_signed_integer(mutable_byte_span bytes, byte_order order, LONGEST number) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[order == byte_order::big ? bytes.size() - 1 - i : i] = number & 0xff;
    number >>= i < 7 ? 8 : 0;
  }
}

CORE_ADDR extract_typed_address(byte_span bytes, type *pointer) {
  if (!pointer_type(pointer))
    internal_error(__FILE__, __LINE__,
                   _("extract_typed_address: type is not a pointer or reference"));
  zoxarch *arch = get_type_arch(pointer);
  // The architecture's function gets a bare pointer without a size, so the length has to be
  // checked here.
  if (bytes.size() < pointer->length) error_outside_object();
  return zoxarch_pointer_to_address(arch, pointer, bytes.data());
}

void store_typed_address(mutable_byte_span bytes, type *pointer, CORE_ADDR address) {
  if (!pointer_type(pointer))
    internal_error(__FILE__, __LINE__,
                   _("store_typed_address: type is not a pointer or reference"));
  zoxarch *arch = get_type_arch(pointer);
  if (bytes.size() < pointer->length) error_outside_object();
  zoxarch_address_to_pointer(arch, pointer, bytes.data(), address);
}

CORE_ADDR unsigned_pointer_to_address(zoxarch *arch, type *of, const zox_byte *buf) {
  return extract_unsigned_integer({buf, of->length}, zoxarch_byte_order(arch));
}

// Sign extension matters for pointers narrower than an address: four bytes holding 0x80000000
// become 0xffffffff80000000 in a 64-bit CORE_ADDR.
CORE_ADDR signed_pointer_to_address(zoxarch *arch, type *of, const zox_byte *buf) {
  return extract_signed_integer({buf, of->length}, zoxarch_byte_order(arch));
}

void unsigned_address_to_pointer(zoxarch *arch, type *of, zox_byte *buf, CORE_ADDR addr) {
  store_unsigned_integer({buf, of->length}, zoxarch_byte_order(arch), addr);
}

void address_to_signed_pointer(zoxarch *arch, type *of, zox_byte *buf, CORE_ADDR addr) {
  store_signed_integer({buf, of->length}, zoxarch_byte_order(arch), addr);
}

void error_outside_object() { error(_("The value lies outside its object.")); }
