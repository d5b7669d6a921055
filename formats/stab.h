// The stabs debugging format: type codes, their printed names and the layout of one entry.
//
// Stabs began as extra entries of an a.out symbol table, so the plain symbol types share the type
// byte with the debugging ones. In a ".stab" section each compilation unit opens with an N_UNDF
// entry whose description is the unit's entry count and whose value is the size of its strings.
#pragma once

#include <cstddef>
#include <cstdint>

enum stab_type_code : uint8_t {
  N_UNDF = 0x00,
  N_ABS = 0x02,
  N_TEXT = 0x04,
  N_DATA = 0x06,
  N_BSS = 0x08,
  N_FN_SEQ = 0x0c,
  N_COMM = 0x12,
  N_FN = 0x1f,
#define STAB_TYPE(name, code) N_##name = code,
#include "formats/stab.def"
#undef STAB_TYPE
};

/// The parts of the type byte: the external bit, the plain type, and the bits any of which mark a
/// debugging entry.
inline constexpr uint8_t N_EXT = 0x01;
inline constexpr uint8_t N_TYPE = 0x1e;
inline constexpr uint8_t N_STAB = 0xe0;

inline constexpr size_t stab_entry_size = 12;
inline constexpr size_t stab_string_offset = 0;  ///< 4 bytes
inline constexpr size_t stab_type_offset = 4;    ///< 1 byte
inline constexpr size_t stab_other_offset = 5;   ///< 1 byte
inline constexpr size_t stab_desc_offset = 6;    ///< 2 bytes
inline constexpr size_t stab_value_offset = 8;   ///< 4 bytes

/// The name of a type code without its prefix ("SO"), or null when it has none.
constexpr const char *stab_type_name(int type) {
  switch (type) {
#define STAB_TYPE(name, code)                                                                      \
  case code:                                                                                       \
    return #name;
#include "formats/stab.def"
#undef STAB_TYPE
  default: return nullptr;
  }
}
