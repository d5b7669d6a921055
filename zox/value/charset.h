// Character sets of the host and the program, and conversion between them.

#pragma once

#include <string>

#include "pallum/bytes.h"
#include "zox/base/defs.h"

const char *host_charset();
const char *target_charset();
const char *target_wide_charset(byte_order order);

enum class transliterations { none, escape };

/// Appends `bytes` in `from` converted to `to`; characters that cannot be converted are escaped
/// in octal when `translit` allows it, else throw.
void convert_between_encodings(const char *from, const char *to, byte_span bytes, int width,
                               std::string &out, transliterations translit);

/// The value of a hexadecimal digit of the host.
int host_hex_value(int digit);
