// The types that no debugging information supplies, sized for an architecture.

#pragma once

#include "zox/base/defs.h"

struct builtin_type_set {
  explicit builtin_type_set(zoxarch *arch);

  type *bt_void, *bt_char, *bt_short, *bt_int, *bt_long, *bt_long_long;
  type *bt_signed_char, *bt_unsigned_char, *bt_unsigned_short, *bt_unsigned_int, *bt_unsigned_long,
      *bt_unsigned_long_long;
  type *bt_float, *bt_double, *bt_long_double, *bt_complex, *bt_double_complex;
  type *bt_decimal32, *bt_decimal64, *bt_decimal128;
  type *bt_string, *bt_bool;
  type *bt_char_signed, *bt_char_unsigned;  ///< Characters that are not integers.
  type *bt_int0, *bt_int8, *bt_uint8, *bt_int16, *bt_uint16, *bt_int32, *bt_uint32, *bt_int64,
      *bt_uint64, *bt_int128, *bt_uint128;
  type *bt_data_pointer, *bt_code_pointer;
  type *bt_internal_function;
};

/// The like, owned by an object file, for its readers and its symbols without debugging
/// information.
struct objfile_type_set {
  explicit objfile_type_set(objfile *file);

  type *ot_void, *ot_char, *ot_short, *ot_int, *ot_long, *ot_long_long;
  type *ot_signed_char, *ot_unsigned_char, *ot_unsigned_short, *ot_unsigned_int, *ot_unsigned_long,
      *ot_unsigned_long_long;
  type *ot_float, *ot_double, *ot_long_double;
  type *ot_address, *ot_unknown;
  type *ot_text_symbol, *ot_data_symbol, *ot_other_symbol, *ot_tls_symbol;
};

const builtin_type_set *builtin_type(zoxarch *arch);
/// "<unknown type>", for what damaged debugging information leaves unknown.
type *arch_error_type(zoxarch *arch);
const objfile_type_set *objfile_type(objfile *file);
/// Drops the objfile's set, before the objfile itself goes.
void forget_objfile_types(objfile *file);
