// Memory search: the "find" command and its byte packer.

#pragma once

#include <span>

#include "zox/base/defs.h"

/// Stores the low `bits` bits of `value` (a multiple of 8) in `bits` / 8 bytes, least significant
/// first unless `big_endian`.
void put_bits(ULONGEST value, std::span<zox_byte> buffer, int bits, bool big_endian);
