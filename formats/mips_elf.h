// The constants that MIPS adds to the ELF file format: header flags, sections, segments, symbol
// marks, dynamic tags and relocation types.

#pragma once

#include "formats/elf.h"

// Bits of `e_flags`.
inline constexpr uint32_t EF_MIPS_NOREORDER = 0x1;
inline constexpr uint32_t EF_MIPS_PIC = 0x2;
inline constexpr uint32_t EF_MIPS_CPIC = 0x4;  ///< calls follow the PIC convention
inline constexpr uint32_t EF_MIPS_XGOT = 0x8;
inline constexpr uint32_t EF_MIPS_UCODE = 0x10;
inline constexpr uint32_t EF_MIPS_ABI2 = 0x20;  ///< the n32 ABI
inline constexpr uint32_t EF_MIPS_32BITMODE = 0x100;

// The ABI field of `e_flags`.
inline constexpr uint32_t EF_MIPS_ABI = 0x0000f000;
inline constexpr uint32_t E_MIPS_ABI_O32 = 0x1000;
inline constexpr uint32_t E_MIPS_ABI_O64 = 0x2000;
inline constexpr uint32_t E_MIPS_ABI_EABI32 = 0x3000;
inline constexpr uint32_t E_MIPS_ABI_EABI64 = 0x4000;

// The processor-variant field of `e_flags`.
inline constexpr uint32_t EF_MIPS_MACH = 0x00ff0000;
inline constexpr uint32_t E_MIPS_MACH_3900 = 0x00810000;
inline constexpr uint32_t E_MIPS_MACH_4010 = 0x00820000;
inline constexpr uint32_t E_MIPS_MACH_4100 = 0x00830000;
inline constexpr uint32_t E_MIPS_MACH_4650 = 0x00850000;
inline constexpr uint32_t E_MIPS_MACH_4120 = 0x00870000;
inline constexpr uint32_t E_MIPS_MACH_4111 = 0x00880000;
inline constexpr uint32_t E_MIPS_MACH_SB1 = 0x008a0000;
inline constexpr uint32_t E_MIPS_MACH_OCTEON = 0x008b0000;
inline constexpr uint32_t E_MIPS_MACH_XLR = 0x008c0000;
inline constexpr uint32_t E_MIPS_MACH_5400 = 0x00910000;
inline constexpr uint32_t E_MIPS_MACH_5500 = 0x00980000;
inline constexpr uint32_t E_MIPS_MACH_9000 = 0x00990000;
inline constexpr uint32_t E_MIPS_MACH_LS2E = 0x00a00000;
inline constexpr uint32_t E_MIPS_MACH_LS2F = 0x00a10000;

// The extension field of `e_flags`.
inline constexpr uint32_t EF_MIPS_ARCH_ASE = 0x0f000000;
inline constexpr uint32_t EF_MIPS_ARCH_ASE_MDMX = 0x08000000;
inline constexpr uint32_t EF_MIPS_ARCH_ASE_M16 = 0x04000000;

// The architecture field of `e_flags`.
inline constexpr uint32_t EF_MIPS_ARCH = 0xf0000000;
inline constexpr uint32_t E_MIPS_ARCH_1 = 0x00000000;
inline constexpr uint32_t E_MIPS_ARCH_2 = 0x10000000;
inline constexpr uint32_t E_MIPS_ARCH_3 = 0x20000000;
inline constexpr uint32_t E_MIPS_ARCH_4 = 0x30000000;
inline constexpr uint32_t E_MIPS_ARCH_5 = 0x40000000;
inline constexpr uint32_t E_MIPS_ARCH_32 = 0x50000000;
inline constexpr uint32_t E_MIPS_ARCH_64 = 0x60000000;
inline constexpr uint32_t E_MIPS_ARCH_32R2 = 0x70000000;
inline constexpr uint32_t E_MIPS_ARCH_64R2 = 0x80000000;
// Release 6, which changes the encodings of earlier releases; known only to be refused.
inline constexpr uint32_t E_MIPS_ARCH_32R6 = 0x90000000;
inline constexpr uint32_t E_MIPS_ARCH_64R6 = 0xa0000000;

// Reserved section indexes, in host form.
inline constexpr uint32_t SHN_MIPS_ACOMMON = 0xffffff00;
inline constexpr uint32_t SHN_MIPS_TEXT = 0xffffff01;
inline constexpr uint32_t SHN_MIPS_DATA = 0xffffff02;
inline constexpr uint32_t SHN_MIPS_SCOMMON = 0xffffff03;
inline constexpr uint32_t SHN_MIPS_SUNDEFINED = 0xffffff04;

// Section types.
inline constexpr uint32_t SHT_MIPS_LIBLIST = 0x70000000;
inline constexpr uint32_t SHT_MIPS_MSYM = 0x70000001;
inline constexpr uint32_t SHT_MIPS_CONFLICT = 0x70000002;
inline constexpr uint32_t SHT_MIPS_GPTAB = 0x70000003;
inline constexpr uint32_t SHT_MIPS_UCODE = 0x70000004;
inline constexpr uint32_t SHT_MIPS_DEBUG = 0x70000005;
inline constexpr uint32_t SHT_MIPS_REGINFO = 0x70000006;
inline constexpr uint32_t SHT_MIPS_IFACE = 0x7000000b;
inline constexpr uint32_t SHT_MIPS_CONTENT = 0x7000000c;
inline constexpr uint32_t SHT_MIPS_OPTIONS = 0x7000000d;
inline constexpr uint32_t SHT_MIPS_DWARF = 0x7000001e;
inline constexpr uint32_t SHT_MIPS_SYMBOL_LIB = 0x70000020;
inline constexpr uint32_t SHT_MIPS_EVENTS = 0x70000021;
inline constexpr uint32_t SHT_MIPS_ABIFLAGS = 0x7000002a;

// Section flags.
inline constexpr uint64_t SHF_MIPS_NOSTRIP = 0x08000000;
inline constexpr uint64_t SHF_MIPS_GPREL = 0x10000000;

// Segment types.
inline constexpr uint32_t PT_MIPS_REGINFO = 0x70000000;
inline constexpr uint32_t PT_MIPS_RTPROC = 0x70000001;
inline constexpr uint32_t PT_MIPS_OPTIONS = 0x70000002;

// Sizes of the records in the MIPS sections.
inline constexpr uint32_t MIPS_REGINFO32_SIZE = 24;
inline constexpr uint32_t MIPS_REGINFO64_SIZE = 32;
inline constexpr uint32_t MIPS_OPTIONS_HEADER_SIZE = 8;
inline constexpr uint32_t MIPS_GPTAB_ENTRY_SIZE = 8;
inline constexpr uint32_t MIPS_LIBLIST_ENTRY_SIZE = 20;
inline constexpr uint32_t MIPS_MSYM_ENTRY_SIZE = 8;
inline constexpr uint32_t MIPS_PDR_SIZE = 32;
/// ".MIPS.abiflags": version (16 bits), ISA level, revision, general, floating-point and
/// coprocessor 2 register sizes, floating-point ABI (8 bits each), then four 32-bit words: the
/// processor extension, the application-specific extensions, and two words of flags.
inline constexpr uint32_t MIPS_ABIFLAGS_SIZE = 24;

// The kind of options entry that holds register information.
inline constexpr uint8_t ODK_REGINFO = 1;

// Marks in `st_other`.
inline constexpr uint8_t STO_OPTIONAL = 0x04;
inline constexpr uint8_t STO_MIPS_PLT = 0x08;
inline constexpr uint8_t STO_MIPS_PIC = 0x20;  ///< a PIC function in an object that is not PIC
inline constexpr uint8_t STO_MIPS16 = 0xf0;

constexpr bool elf_st_is_mips16(uint8_t other) { return (other & STO_MIPS16) == STO_MIPS16; }
constexpr bool elf_st_is_mips_pic(uint8_t other) { return (other & ~STV_MASK) == STO_MIPS_PIC; }

// The floating-point ABI, an attribute of the "gnu" vendor, and its values.
inline constexpr int ATTR_TAG_MIPS_ABI_FP = 4;
inline constexpr int MIPS_ABI_FP_ANY = 0;
inline constexpr int MIPS_ABI_FP_DOUBLE = 1;
inline constexpr int MIPS_ABI_FP_SINGLE = 2;
inline constexpr int MIPS_ABI_FP_SOFT = 3;
inline constexpr int MIPS_ABI_FP_64 = 4;
inline constexpr int MIPS_ABI_FP_XX = 5;   ///< runs with 32-bit or 64-bit registers
inline constexpr int MIPS_ABI_FP_64R = 6;  ///< 64-bit registers
inline constexpr int MIPS_ABI_FP_64A = 7;  ///< 64-bit registers, odd singles unused

// Dynamic tags that the linker writes or completes.
inline constexpr uint64_t DT_MIPS_RLD_VERSION = 0x70000001;
inline constexpr uint64_t DT_MIPS_TIME_STAMP = 0x70000002;
inline constexpr uint64_t DT_MIPS_FLAGS = 0x70000005;
inline constexpr uint64_t DT_MIPS_BASE_ADDRESS = 0x70000006;
inline constexpr uint64_t DT_MIPS_LOCAL_GOTNO = 0x7000000a;
inline constexpr uint64_t DT_MIPS_SYMTABNO = 0x70000011;
inline constexpr uint64_t DT_MIPS_UNREFEXTNO = 0x70000012;
inline constexpr uint64_t DT_MIPS_GOTSYM = 0x70000013;
inline constexpr uint64_t DT_MIPS_HIPAGENO = 0x70000014;
inline constexpr uint64_t DT_MIPS_RLD_MAP = 0x70000016;
inline constexpr uint64_t DT_MIPS_OPTIONS = 0x70000029;
inline constexpr uint64_t DT_MIPS_PLTGOT = 0x70000032;

// The bit of DT_MIPS_FLAGS that says the hash table's size is no power of two.
inline constexpr uint64_t RHF_NOTPOT = 2;

/// Relocation types.
enum mips_reloc_type : uint32_t {
  R_MIPS_NONE = 0,
  R_MIPS_16 = 1,
  R_MIPS_32 = 2,
  R_MIPS_REL32 = 3,
  R_MIPS_26 = 4,
  R_MIPS_HI16 = 5,
  R_MIPS_LO16 = 6,
  R_MIPS_GPREL16 = 7,
  R_MIPS_LITERAL = 8,
  R_MIPS_GOT16 = 9,
  R_MIPS_PC16 = 10,
  R_MIPS_CALL16 = 11,
  R_MIPS_GPREL32 = 12,
  R_MIPS_SHIFT5 = 16,
  R_MIPS_SHIFT6 = 17,
  R_MIPS_64 = 18,
  R_MIPS_GOT_DISP = 19,
  R_MIPS_GOT_PAGE = 20,
  R_MIPS_GOT_OFST = 21,
  R_MIPS_GOT_HI16 = 22,
  R_MIPS_GOT_LO16 = 23,
  R_MIPS_SUB = 24,
  R_MIPS_INSERT_A = 25,
  R_MIPS_INSERT_B = 26,
  R_MIPS_DELETE = 27,
  R_MIPS_HIGHER = 28,
  R_MIPS_HIGHEST = 29,
  R_MIPS_CALL_HI16 = 30,
  R_MIPS_CALL_LO16 = 31,
  R_MIPS_SCN_DISP = 32,
  R_MIPS_REL16 = 33,
  R_MIPS_RELGOT = 36,
  R_MIPS_JALR = 37,
  R_MIPS_TLS_DTPMOD32 = 38,
  R_MIPS_TLS_DTPREL32 = 39,
  R_MIPS_TLS_DTPMOD64 = 40,
  R_MIPS_TLS_DTPREL64 = 41,
  R_MIPS_TLS_GD = 42,
  R_MIPS_TLS_LDM = 43,
  R_MIPS_TLS_DTPREL_HI16 = 44,
  R_MIPS_TLS_DTPREL_LO16 = 45,
  R_MIPS_TLS_GOTTPREL = 46,
  R_MIPS_TLS_TPREL32 = 47,
  R_MIPS_TLS_TPREL64 = 48,
  R_MIPS_TLS_TPREL_HI16 = 49,
  R_MIPS_TLS_TPREL_LO16 = 50,
  R_MIPS_GLOB_DAT = 51,
  R_MIPS16_26 = 100,
  R_MIPS16_GPREL = 101,
  R_MIPS16_GOT16 = 102,
  R_MIPS16_CALL16 = 103,
  R_MIPS16_HI16 = 104,
  R_MIPS16_LO16 = 105,
  R_MIPS_COPY = 126,
  R_MIPS_JUMP_SLOT = 127,
  R_MIPS_PC32 = 248,
  R_MIPS_GNU_REL16_S2 = 250,
  R_MIPS_GNU_VTINHERIT = 253,
  R_MIPS_GNU_VTENTRY = 254,
};

constexpr bool mips16_reloc_p(uint32_t type) {
  return type >= R_MIPS16_26 && type <= R_MIPS16_LO16;
}
