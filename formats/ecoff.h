// The constants of ECOFF symbolic debugging information, as MIPS objects carry it in ".mdebug":
// symbol types and storage classes, the nil indexes, and the marks of stabs kept among the local
// symbols. The record layouts live with their swappers in quv/ecoff/.

#pragma once

#include <cstdint>

/// The symbolic header's magic, for 32-bit and for 64-bit records.
inline constexpr int16_t magicSym = 0x7009;
inline constexpr int16_t magicSym2 = 0x1992;

/// Symbol types (the `st` field).
enum ecoff_symbol_type : uint8_t {
  stNil = 0,
  stGlobal = 1,
  stStatic = 2,
  stParam = 3,
  stLocal = 4,
  stLabel = 5,
  stProc = 6,
  stBlock = 7,
  stEnd = 8,
  stMember = 9,
  stTypedef = 10,
  stFile = 11,
  stRegReloc = 12,
  stForward = 13,
  stStaticProc = 14,
  stConstant = 15,
  stStaParam = 16,
  stStruct = 26,
  stUnion = 27,
  stEnum = 28,
  stIndirect = 34,
};

/// Storage classes (the `sc` field).
enum ecoff_storage_class : uint8_t {
  scNil = 0,
  scText = 1,
  scData = 2,
  scBss = 3,
  scRegister = 4,
  scAbs = 5,
  scUndefined = 6,
  scCdbLocal = 7,
  scBits = 8,
  scCdbSystem = 9,
  scRegImage = 10,
  scInfo = 11,
  scUserStruct = 12,
  scSData = 13,
  scSBss = 14,
  scRData = 15,
  scVar = 16,
  scCommon = 17,
  scSCommon = 18,
  scVarRegister = 19,
  scVariant = 20,
  scSUndefined = 21,
  scInit = 22,
  scBasedVar = 23,
  scXData = 24,
  scPData = 25,
  scFini = 26,
  scRConst = 27,
};

/// Basic types (the `bt` field of a type information record).
enum ecoff_basic_type : uint8_t {
  btNil = 0,
  btAdr = 1,
  btChar = 2,
  btUChar = 3,
  btShort = 4,
  btUShort = 5,
  btInt = 6,
  btUInt = 7,
  btLong = 8,
  btULong = 9,
  btFloat = 10,
  btDouble = 11,
  btStruct = 12,
  btUnion = 13,
  btEnum = 14,
  btTypedef = 15,
  btRange = 16,
  btSet = 17,
  btComplex = 18,
  btDComplex = 19,
  btIndirect = 20,
  btFixedDec = 21,
  btFloatDec = 22,
  btString = 23,
  btBit = 24,
  btPicture = 25,
  btVoid = 26,
  btLong64 = 30,
  btULong64 = 31,
  btLongLong64 = 32,
  btULongLong64 = 33,
  btAdr64 = 34,
  btInt64 = 35,
  btUInt64 = 36,
};

/// Type qualifiers (the `tq` fields), applied from tq0 on.
enum ecoff_type_qualifier : uint8_t {
  tqNil = 0,
  tqPtr = 1,
  tqProc = 2,
  tqArray = 3,
  tqFar = 4,
  tqVol = 5,
  tqConst = 6,
};

/// The relative file index of a relative index whose file index is in the next auxiliary entry.
inline constexpr uint16_t escape_rfd = 0xfff;

/// The language code of a file descriptor written for C++.
inline constexpr uint8_t ecoff_lang_cplus = 10;

/// No file, and no symbol or auxiliary entry.
inline constexpr int ifdNil = -1;
inline constexpr uint32_t indexNil = 0xfffff;
inline constexpr int64_t issNil = -1;

/// A local symbol whose index carries this mark is a stab: the rest of the index is its stab type.
inline constexpr uint32_t STABS_SYMBOL_MASK = 0xfff00;
inline constexpr uint32_t STABS_SYMBOL_MARK = 0x8f300;
inline constexpr bool ecoff_is_stab(uint32_t index) {
  return (index & STABS_SYMBOL_MASK) == STABS_SYMBOL_MARK;
}

/// The name of a file's second local symbol when its local symbols hold stabs.
inline constexpr const char *STABS_SYMBOL = "@stabs";
