// The COFF symbol table as a reader sees it: storage classes, the type word, and the symbol and
// auxiliary entries in host form, with the library's pointers already turned back into indexes.
//
// A type word holds a base type in its low bits and, above them, up to a handful of two-bit
// derivations (pointer, function, array), innermost lowest. Where the bits lie is a property of
// the target, so readers take the masks and shifts as parameters.

#pragma once

#include <cstdint>

enum coff_storage_class : uint8_t {
  C_AUTO = 1,
  C_EXT = 2,
  C_STAT = 3,
  C_REG = 4,
  C_EXTDEF = 5,
  C_ULABEL = 7,
  C_MOS = 8,
  C_ARG = 9,
  C_STRTAG = 10,
  C_MOU = 11,
  C_UNTAG = 12,
  C_TPDEF = 13,
  C_USTATIC = 14,
  C_ENTAG = 15,
  C_MOE = 16,
  C_REGPARM = 17,
  C_FIELD = 18,
  C_BLOCK = 100,
  C_FCN = 101,
  C_EOS = 102,
  C_FILE = 103,
  C_LINE = 104,
  C_ALIAS = 105,
  C_HIDDEN = 106,
  C_WEAKEXT = 127,
  C_EFCN = 255,
};

enum coff_base_type : unsigned {
  T_NULL,
  T_VOID,
  T_CHAR,
  T_SHORT,
  T_INT,
  T_LONG,
  T_FLOAT,
  T_DOUBLE,
  T_STRUCT,
  T_UNION,
  T_ENUM,
  T_MOE,
  T_UCHAR,
  T_USHORT,
  T_UINT,
  T_ULONG,
  T_LNGDBL,
};

inline constexpr unsigned coff_base_type_count = T_LNGDBL + 1;

/// The derivations, before they are shifted into place.
enum coff_derived_type : unsigned { DT_NON, DT_PTR, DT_FCN, DT_ARY };

/// Where a target keeps the parts of a type word.
struct coff_type_fields {
  unsigned base_mask;
  unsigned derived_mask;  ///< The innermost derivation.
  unsigned base_shift;    ///< Where the innermost derivation starts.
  unsigned derived_shift;
};

/// The layout of the published format, with 16-bit type words.
inline constexpr coff_type_fields coff_standard_type_fields = {0xf, 0x30, 4, 2};

inline constexpr int coff_array_dimensions = 4;

struct coff_syment {
  uint64_t n_value = 0;
  int n_scnum = 0;
  unsigned n_type = 0;
  uint8_t n_sclass = 0;
  uint8_t n_numaux = 0;
};

/// The auxiliary entry of an ordinary symbol; which members mean something depends on the
/// symbol's class and type.
struct coff_auxent {
  int64_t x_tagndx = 0;  ///< Symbol number of the tag of a struct, union or enum.
  unsigned x_lnno = 0;   ///< First line of a function's body (".bf").
  unsigned x_size = 0;   ///< Size of a tag's type; width of a bit-field.
  uint64_t x_fsize = 0;  ///< Size of a function.
  int64_t x_endndx = 0;  ///< Symbol number after a tag's members.
  uint16_t x_dimen[coff_array_dimensions] = {};
};

/// One entry of a function's line-number table; the table's first entry names the function.
struct coff_line_number {
  unsigned line;
  uint64_t offset;
};
