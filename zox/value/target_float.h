// Binary floating-point numbers in the target's formats.  The debugger computes in the host's long
// double.  An image may be longer than its format.

#pragma once

#include <string>

#include "pallum/floatformat.h"
#include "zox/value/types/type.h"

extern const floatformat_pair floatformats_ieee_single, floatformats_ieee_double,
    floatformats_ieee_double_littlebyte_bigword, floatformats_i387_ext, floatformats_m68881_ext,
    floatformats_arm_ext, floatformats_ia64_spill, floatformats_ia64_quad, floatformats_vax_f,
    floatformats_vax_d, floatformats_ibm_long_double;

long double floatformat_to_doublest(const floatformat &format, byte_span image);
/// Rounds to nearest, ties to even.  Negative zero becomes zero.
void floatformat_from_doublest(const floatformat &format, long double number,
                               mutable_byte_span image);

enum float_kind { float_nan, float_infinite, float_zero, float_normal, float_subnormal };
float_kind floatformat_classify(const floatformat &format, byte_span image);
bool floatformat_is_negative(const floatformat &format, byte_span image);
/// In hexadecimal, for printing a NaN; nothing if the format has none.
std::optional<std::string> floatformat_mantissa(const floatformat &format, byte_span image);

/// Throws if the architecture has no format of the type's size.
const floatformat &floatformat_from_type(const type *floating);

long double extract_typed_floating(byte_span image, const type *floating);
void store_typed_floating(mutable_byte_span image, const type *floating, long double number);
void convert_typed_floating(byte_span from, const type *from_type, mutable_byte_span to,
                            const type *to_type);
