// Integers in a handle's byte order. A format with no byte order of its own counts as big-endian.
//
// The accessors trust their pointer; for bytes from a file use `quv_reader`.
#pragma once

#include "pallum/byte_reader.h"
#include "quv/core/target.h"

inline byte_order quv_byte_order(const quv *file) {
  return quv_little_endian(file) ? byte_order::little : byte_order::big;
}

inline byte_reader quv_reader(const quv *file, byte_span bytes) {
  return byte_reader(bytes, quv_byte_order(file));
}

inline uint16_t quv_get_16(const quv *file, const quv_byte *from) {
  return load<uint16_t>(from, quv_byte_order(file));
}
inline uint32_t quv_get_32(const quv *file, const quv_byte *from) {
  return load<uint32_t>(from, quv_byte_order(file));
}
inline uint64_t quv_get_64(const quv *file, const quv_byte *from) {
  return load<uint64_t>(from, quv_byte_order(file));
}
inline quv_signed_vma quv_get_signed_16(const quv *file, const quv_byte *from) {
  return static_cast<int16_t>(quv_get_16(file, from));
}
inline quv_signed_vma quv_get_signed_32(const quv *file, const quv_byte *from) {
  return static_cast<int32_t>(quv_get_32(file, from));
}
inline quv_signed_vma quv_get_signed_64(const quv *file, const quv_byte *from) {
  return static_cast<int64_t>(quv_get_64(file, from));
}

inline void quv_put_16(const quv *file, quv_vma value, quv_byte *to) {
  store<uint16_t>(to, value, quv_byte_order(file));
}
inline void quv_put_32(const quv *file, quv_vma value, quv_byte *to) {
  store<uint32_t>(to, value, quv_byte_order(file));
}
inline void quv_put_64(const quv *file, quv_vma value, quv_byte *to) {
  store<uint64_t>(to, value, quv_byte_order(file));
}
