// The constants of the ELF file format that do not depend on the processor.
//
// Reserved section indexes are given in their host form, moved up to 0xffffff00 and above, so that
// they cannot be confused with real indexes however many sections a file has. Only the code that
// converts symbols and file headers sees the 16-bit values (`SHN_FILE_*`).

#pragma once

#include <cstdint>

// Positions in the identification bytes.
inline constexpr int EI_MAG0 = 0;
inline constexpr int EI_MAG1 = 1;
inline constexpr int EI_MAG2 = 2;
inline constexpr int EI_MAG3 = 3;
// The class and the byte order are single bytes, so they can be read before either is known; both
// are needed to decode the rest of the header.
inline constexpr int EI_CLASS = 4;
inline constexpr int EI_DATA = 5;
inline constexpr int EI_VERSION = 6;
inline constexpr int EI_OSABI = 7;
inline constexpr int EI_ABIVERSION = 8;
// The length of the whole identification, not a position in it.
inline constexpr int EI_NIDENT = 16;

// Values of the identification bytes.
inline constexpr uint8_t ELFMAG0 = 0x7f;
// The three letters follow 0x7f, in the order of EI_MAG0 to EI_MAG3.
inline constexpr uint8_t ELFMAG1 = 'E';
inline constexpr uint8_t ELFMAG2 = 'L';
inline constexpr uint8_t ELFMAG3 = 'F';
inline constexpr uint8_t ELFCLASSNONE = 0;
// The class decides the width of addresses and the packing of `r_info`: the elf32_ functions below
// go with this one, the elf64_ functions with the next.
inline constexpr uint8_t ELFCLASS32 = 1;
inline constexpr uint8_t ELFCLASS64 = 2;
inline constexpr uint8_t ELFDATANONE = 0;
// Least significant byte first; the next value is the opposite order.
inline constexpr uint8_t ELFDATA2LSB = 1;
inline constexpr uint8_t ELFDATA2MSB = 2;
inline constexpr uint8_t EV_CURRENT = 1;
inline constexpr uint8_t ELFOSABI_NONE = 0;
inline constexpr uint8_t ELFOSABI_HPUX = 1;
inline constexpr uint8_t ELFOSABI_NETBSD = 2;
inline constexpr uint8_t ELFOSABI_LINUX = 3;
inline constexpr uint8_t ELFOSABI_HURD = 4;
inline constexpr uint8_t ELFOSABI_SOLARIS = 6;
inline constexpr uint8_t ELFOSABI_IRIX = 8;
inline constexpr uint8_t ELFOSABI_FREEBSD = 9;
inline constexpr uint8_t ELFOSABI_OPENBSD = 12;

// File types.
inline constexpr uint16_t ET_NONE = 0;
inline constexpr uint16_t ET_REL = 1;
inline constexpr uint16_t ET_EXEC = 2;
inline constexpr uint16_t ET_DYN = 3;
inline constexpr uint16_t ET_CORE = 4;

// Machines.
inline constexpr uint16_t EM_NONE = 0;
inline constexpr uint16_t EM_SPARC = 2;
inline constexpr uint16_t EM_386 = 3;
inline constexpr uint16_t EM_486 = 6;
inline constexpr uint16_t EM_MIPS = 8;
inline constexpr uint16_t EM_OLD_SPARCV9 = 11;
// A 32-bit file that uses SPARC V9 instructions, so the machine number alone does not tell the
// class.
inline constexpr uint16_t EM_SPARC32PLUS = 18;
inline constexpr uint16_t EM_SPARCV9 = 43;
inline constexpr uint16_t EM_X86_64 = 62;

// Section indexes, in host form.
inline constexpr uint32_t SHN_UNDEF = 0;
// Just below the reserved range, so it passes neither for a reserved index nor for a likely real
// one.
inline constexpr uint32_t SHN_BAD = 0xfffffeff;  ///< no valid index
// The host form is the file's value plus 0xffff0000: 0xff00 becomes 0xffffff00, and 0xfff1 becomes
// SHN_ABS.
inline constexpr uint32_t SHN_LORESERVE = 0xffffff00;
inline constexpr uint32_t SHN_LOPROC = 0xffffff00;
inline constexpr uint32_t SHN_HIPROC = 0xffffff1f;
inline constexpr uint32_t SHN_ABS = 0xfffffff1;
inline constexpr uint32_t SHN_COMMON = 0xfffffff2;
// Also the last reserved index, so a range test against SHN_HIRESERVE includes it.
inline constexpr uint32_t SHN_XINDEX = 0xffffffff;
inline constexpr uint32_t SHN_HIRESERVE = 0xffffffff;

// The escapes of extended numbering, as a file holds them.
inline constexpr uint32_t SHN_FILE_LORESERVE = 0xff00;
// In a symbol, this says that the real index is in the SHT_SYMTAB_SHNDX section; in the file
// header, that it is in section header 0.
inline constexpr uint32_t SHN_FILE_XINDEX = 0xffff;
// The count of program headers did not fit in 16 bits; section header 0 holds the real one.
inline constexpr uint32_t PN_XNUM = 0xffff;

// Section types.
inline constexpr uint32_t SHT_NULL = 0;
inline constexpr uint32_t SHT_PROGBITS = 1;
inline constexpr uint32_t SHT_SYMTAB = 2;
inline constexpr uint32_t SHT_STRTAB = 3;
// These relocations carry their addend in the entry, while those of SHT_REL leave it in the bytes
// to be relocated.
inline constexpr uint32_t SHT_RELA = 4;
inline constexpr uint32_t SHT_HASH = 5;
inline constexpr uint32_t SHT_DYNAMIC = 6;
inline constexpr uint32_t SHT_NOTE = 7;
// Takes up no bytes in the file, whatever size its header gives.
inline constexpr uint32_t SHT_NOBITS = 8;
inline constexpr uint32_t SHT_REL = 9;
inline constexpr uint32_t SHT_SHLIB = 10;
inline constexpr uint32_t SHT_DYNSYM = 11;
inline constexpr uint32_t SHT_INIT_ARRAY = 14;
inline constexpr uint32_t SHT_FINI_ARRAY = 15;
inline constexpr uint32_t SHT_PREINIT_ARRAY = 16;
inline constexpr uint32_t SHT_GROUP = 17;
// Runs parallel to a symbol table: the entry at position n belongs to symbol n.
inline constexpr uint32_t SHT_SYMTAB_SHNDX = 18;
inline constexpr uint32_t SHT_LOOS = 0x60000000;
inline constexpr uint32_t SHT_GNU_ATTRIBUTES = 0x6ffffff5;
inline constexpr uint32_t SHT_GNU_HASH = 0x6ffffff6;
inline constexpr uint32_t SHT_GNU_LIBLIST = 0x6ffffff7;
inline constexpr uint32_t SHT_GNU_verdef = 0x6ffffffd;
inline constexpr uint32_t SHT_GNU_verneed = 0x6ffffffe;
inline constexpr uint32_t SHT_GNU_versym = 0x6fffffff;
// Equal to SHT_GNU_versym, so the upper bound of this range is inclusive, and the two cannot both
// be cases of one switch.
inline constexpr uint32_t SHT_HIOS = 0x6fffffff;
inline constexpr uint32_t SHT_LOPROC = 0x70000000;
inline constexpr uint32_t SHT_HIPROC = 0x7fffffff;
inline constexpr uint32_t SHT_LOUSER = 0x80000000;

// Section flags.
inline constexpr uint64_t SHF_WRITE = 0x1;
inline constexpr uint64_t SHF_ALLOC = 0x2;
inline constexpr uint64_t SHF_EXECINSTR = 0x4;
inline constexpr uint64_t SHF_MERGE = 0x10;
inline constexpr uint64_t SHF_STRINGS = 0x20;
inline constexpr uint64_t SHF_INFO_LINK = 0x40;
inline constexpr uint64_t SHF_LINK_ORDER = 0x80;
inline constexpr uint64_t SHF_OS_NONCONFORMING = 0x100;
inline constexpr uint64_t SHF_GROUP = 0x200;
inline constexpr uint64_t SHF_TLS = 0x400;
// This mask and the next cover several bits each, unlike the single flags above: bits 20 to 27
// here, 28 to 31 next.
inline constexpr uint64_t SHF_MASKOS = 0x0ff00000;
inline constexpr uint64_t SHF_MASKPROC = 0xf0000000;

// Section groups: a flag word, then one word for each member.
inline constexpr uint32_t GRP_COMDAT = 1;
// With the flag word in front, a group of three members takes 4 * (1 + 3) = 16 bytes.
inline constexpr uint32_t GRP_ENTRY_SIZE = 4;

// The size of one entry of the extended section-index table.
inline constexpr uint32_t SHNDX_ENTRY_SIZE = 4;

// Segment types.
inline constexpr uint32_t PT_NULL = 0;
inline constexpr uint32_t PT_LOAD = 1;
inline constexpr uint32_t PT_DYNAMIC = 2;
inline constexpr uint32_t PT_INTERP = 3;
inline constexpr uint32_t PT_NOTE = 4;
inline constexpr uint32_t PT_SHLIB = 5;
inline constexpr uint32_t PT_PHDR = 6;
inline constexpr uint32_t PT_TLS = 7;
inline constexpr uint32_t PT_LOOS = 0x60000000;
// This and the next two lie between PT_LOOS and PT_HIOS, so a test for that range also catches
// them; specific types have to be tested first.
inline constexpr uint32_t PT_GNU_EH_FRAME = 0x6474e550;
inline constexpr uint32_t PT_GNU_STACK = 0x6474e551;
inline constexpr uint32_t PT_GNU_RELRO = 0x6474e552;
inline constexpr uint32_t PT_HIOS = 0x6fffffff;
inline constexpr uint32_t PT_LOPROC = 0x70000000;
inline constexpr uint32_t PT_HIPROC = 0x7fffffff;

// Segment flags.
inline constexpr uint32_t PF_X = 1;
// These bits are not laid out like the section flags: 1 is execute here but SHF_WRITE there, and 4
// is read here but SHF_EXECINSTR there. Going from one to the other takes a test of each flag, not
// a copy.
inline constexpr uint32_t PF_W = 2;
inline constexpr uint32_t PF_R = 4;

// The symbol index that names no symbol.
inline constexpr uint32_t STN_UNDEF = 0;

// Symbol bindings.
inline constexpr uint8_t STB_LOCAL = 0;
inline constexpr uint8_t STB_GLOBAL = 1;
inline constexpr uint8_t STB_WEAK = 2;
inline constexpr uint8_t STB_LOOS = 10;
// Shares the value 10 with STB_LOOS; what 10 means depends on the system that the file is for.
inline constexpr uint8_t STB_GNU_UNIQUE = 10;

// Symbol types.
inline constexpr uint8_t STT_NOTYPE = 0;
inline constexpr uint8_t STT_OBJECT = 1;
inline constexpr uint8_t STT_FUNC = 2;
inline constexpr uint8_t STT_SECTION = 3;
inline constexpr uint8_t STT_FILE = 4;
inline constexpr uint8_t STT_COMMON = 5;
inline constexpr uint8_t STT_TLS = 6;
inline constexpr uint8_t STT_RELC = 8;
inline constexpr uint8_t STT_SRELC = 9;
inline constexpr uint8_t STT_LOOS = 10;
// The same overlap as with the bindings: 10 is also STT_LOOS.
inline constexpr uint8_t STT_GNU_IFUNC = 10;
inline constexpr uint8_t STT_LOPROC = 13;

// Symbol visibilities, the low two bits of `st_other`.
inline constexpr uint8_t STV_DEFAULT = 0;
inline constexpr uint8_t STV_INTERNAL = 1;
inline constexpr uint8_t STV_HIDDEN = 2;
inline constexpr uint8_t STV_PROTECTED = 3;
// Equal to STV_PROTECTED because the four visibilities fill both bits.
inline constexpr uint8_t STV_MASK = 3;

// The binding is the high four bits and the type the low four: 0x12 is STB_GLOBAL with STT_FUNC.
constexpr uint8_t elf_st_bind(uint8_t info) { return info >> 4; }
constexpr uint8_t elf_st_type(uint8_t info) { return info & 0xf; }
// The result is cut to eight bits, so a binding above 15 loses its upper bits, just as the mask
// drops those of the type.
constexpr uint8_t elf_st_info(unsigned bind, unsigned type) { return bind << 4 | (type & 0xf); }
// The bits of `st_other` above the visibility are dropped, so putting the result back in their
// place would lose them.
constexpr uint8_t elf_st_visibility(uint8_t other) { return other & STV_MASK; }

// The symbol index and the type, as each class packs them into `r_info`.
constexpr uint32_t elf32_r_sym(uint64_t info) { return static_cast<uint32_t>(info) >> 8; }
// An info of 0x503 is symbol 5 with type 3.
constexpr uint32_t elf32_r_type(uint64_t info) { return info & 0xff; }
// The symbol has only 24 bits in a 32-bit file. A number above 0xffffff is not cut here but runs
// past bit 31, where a 32-bit field cannot hold it.
constexpr uint64_t elf32_r_info(uint64_t symbol, uint32_t type) {
  return symbol << 8 | (type & 0xff);
}
// The upper half is the symbol, and the whole lower half the type: 0x500000003 is symbol 5 with
// type 3.
constexpr uint32_t elf64_r_sym(uint64_t info) { return info >> 32; }
constexpr uint32_t elf64_r_type(uint64_t info) { return info & 0xffffffff; }
// The symbol is already 64 bits wide, so the shift keeps its low 32 bits, and a 32-bit type cannot
// reach into them.
constexpr uint64_t elf64_r_info(uint64_t symbol, uint32_t type) { return symbol << 32 | type; }

// Dynamic tags.
inline constexpr uint64_t DT_NULL = 0;
// Its value is an offset into the table of DT_STRTAB, as are those of DT_SONAME, DT_RPATH and
// DT_RUNPATH. The tag may occur many times, once for each library.
inline constexpr uint64_t DT_NEEDED = 1;
inline constexpr uint64_t DT_PLTRELSZ = 2;
inline constexpr uint64_t DT_PLTGOT = 3;
inline constexpr uint64_t DT_HASH = 4;
inline constexpr uint64_t DT_STRTAB = 5;
inline constexpr uint64_t DT_SYMTAB = 6;
inline constexpr uint64_t DT_RELA = 7;
// The sizes of tables are in bytes; dividing by the entry size, here DT_RELAENT, gives the count.
inline constexpr uint64_t DT_RELASZ = 8;
inline constexpr uint64_t DT_RELAENT = 9;
inline constexpr uint64_t DT_STRSZ = 10;
inline constexpr uint64_t DT_SYMENT = 11;
inline constexpr uint64_t DT_INIT = 12;
inline constexpr uint64_t DT_FINI = 13;
inline constexpr uint64_t DT_SONAME = 14;
inline constexpr uint64_t DT_RPATH = 15;
inline constexpr uint64_t DT_SYMBOLIC = 16;
inline constexpr uint64_t DT_REL = 17;
inline constexpr uint64_t DT_RELSZ = 18;
inline constexpr uint64_t DT_RELENT = 19;
// Its value is itself a tag, DT_REL or DT_RELA (17 or 7), and tells the form of the entries at
// DT_JMPREL.
inline constexpr uint64_t DT_PLTREL = 20;
inline constexpr uint64_t DT_DEBUG = 21;
inline constexpr uint64_t DT_TEXTREL = 22;
inline constexpr uint64_t DT_JMPREL = 23;
inline constexpr uint64_t DT_BIND_NOW = 24;
inline constexpr uint64_t DT_INIT_ARRAY = 25;
inline constexpr uint64_t DT_FINI_ARRAY = 26;
// The two sizes come after the two addresses, so an array's size is its own tag plus 2, whereas
// DT_PREINIT_ARRAYSZ is plus 1.
inline constexpr uint64_t DT_INIT_ARRAYSZ = 27;
inline constexpr uint64_t DT_FINI_ARRAYSZ = 28;
inline constexpr uint64_t DT_RUNPATH = 29;
inline constexpr uint64_t DT_FLAGS = 30;
inline constexpr uint64_t DT_PREINIT_ARRAY = 32;
inline constexpr uint64_t DT_PREINIT_ARRAYSZ = 33;
// From here to DT_SYMINENT the tags hold plain numbers.
inline constexpr uint64_t DT_CHECKSUM = 0x6ffffdf8;
inline constexpr uint64_t DT_PLTPADSZ = 0x6ffffdf9;
inline constexpr uint64_t DT_MOVEENT = 0x6ffffdfa;
inline constexpr uint64_t DT_MOVESZ = 0x6ffffdfb;
inline constexpr uint64_t DT_FEATURE = 0x6ffffdfc;
inline constexpr uint64_t DT_POSFLAG_1 = 0x6ffffdfd;
inline constexpr uint64_t DT_SYMINSZ = 0x6ffffdfe;
inline constexpr uint64_t DT_SYMINENT = 0x6ffffdff;
// From here to DT_SYMINFO the tags hold addresses, which move with the file when it is loaded
// elsewhere.
inline constexpr uint64_t DT_GNU_HASH = 0x6ffffef5;
inline constexpr uint64_t DT_CONFIG = 0x6ffffefa;
inline constexpr uint64_t DT_DEPAUDIT = 0x6ffffefb;
inline constexpr uint64_t DT_AUDIT = 0x6ffffefc;
inline constexpr uint64_t DT_PLTPAD = 0x6ffffefd;
inline constexpr uint64_t DT_MOVETAB = 0x6ffffefe;
inline constexpr uint64_t DT_SYMINFO = 0x6ffffeff;
inline constexpr uint64_t DT_VERSYM = 0x6ffffff0;
// Counts the relative relocations at the head of the table, in entries and not in bytes.
inline constexpr uint64_t DT_RELACOUNT = 0x6ffffff9;
inline constexpr uint64_t DT_RELCOUNT = 0x6ffffffa;
inline constexpr uint64_t DT_FLAGS_1 = 0x6ffffffb;
inline constexpr uint64_t DT_VERDEF = 0x6ffffffc;
inline constexpr uint64_t DT_VERDEFNUM = 0x6ffffffd;
inline constexpr uint64_t DT_VERNEED = 0x6ffffffe;
inline constexpr uint64_t DT_VERNEEDNUM = 0x6fffffff;
// This tag and the next two lie at the top of the processor range, though they belong to no one
// processor.
inline constexpr uint64_t DT_AUXILIARY = 0x7ffffffd;
inline constexpr uint64_t DT_USED = 0x7ffffffe;
inline constexpr uint64_t DT_FILTER = 0x7fffffff;

// Bits of DT_FLAGS.
inline constexpr uint64_t DF_ORIGIN = 0x1;
inline constexpr uint64_t DF_SYMBOLIC = 0x2;
inline constexpr uint64_t DF_TEXTREL = 0x4;
// Asks for the same as the tag DT_BIND_NOW and as DF_1_NOW, so a file can say it in three ways.
inline constexpr uint64_t DF_BIND_NOW = 0x8;
inline constexpr uint64_t DF_STATIC_TLS = 0x10;

// Bits of DT_FLAGS_1.
inline constexpr uint64_t DF_1_NOW = 0x1;
inline constexpr uint64_t DF_1_GLOBAL = 0x2;
inline constexpr uint64_t DF_1_GROUP = 0x4;
// The two flag words are separate sets: 0x8 is DF_BIND_NOW in the other.
inline constexpr uint64_t DF_1_NODELETE = 0x8;
inline constexpr uint64_t DF_1_LOADFLTR = 0x10;
inline constexpr uint64_t DF_1_INITFIRST = 0x20;
inline constexpr uint64_t DF_1_NOOPEN = 0x40;
inline constexpr uint64_t DF_1_ORIGIN = 0x80;
inline constexpr uint64_t DF_1_INTERPOSE = 0x400;
inline constexpr uint64_t DF_1_NODEFLIB = 0x800;
inline constexpr uint64_t DF_1_NODUMP = 0x1000;

// Symbol versions.
inline constexpr uint16_t VER_DEF_CURRENT = 1;
inline constexpr uint16_t VER_NEED_CURRENT = 1;
inline constexpr uint16_t VER_FLG_BASE = 0x1;
inline constexpr uint16_t VER_FLG_WEAK = 0x2;
inline constexpr uint16_t VER_NDX_LOCAL = 0;
// Indexes 0 and 1 are reserved for symbols without a version of their own.
inline constexpr uint16_t VER_NDX_GLOBAL = 1;
inline constexpr uint16_t VERSYM_VERSION = 0x7fff;
// The top bit of an entry whose low 15 bits are the version index: 0x8003 is version 3, hidden.
inline constexpr uint16_t VERSYM_HIDDEN = 0x8000;
inline constexpr char ELF_VER_CHR = '@';  ///< parts a symbol's name from its version

// Sizes of the version records, the same in both classes.
inline constexpr uint32_t ELF_VERDEF_SIZE = 20;
inline constexpr uint32_t ELF_VERDAUX_SIZE = 8;
// Shorter than a definition, though the auxiliary records are longer: 16 bytes here against 8.
inline constexpr uint32_t ELF_VERNEED_SIZE = 16;
inline constexpr uint32_t ELF_VERNAUX_SIZE = 16;
// One entry for each dynamic symbol, so ten symbols take 20 bytes.
inline constexpr uint32_t ELF_VERSYM_SIZE = 2;

// Notes: three words (name size, descriptor size, type), then the two padded to words.
inline constexpr uint32_t ELF_NOTE_HEADER_SIZE = 12;
inline constexpr uint32_t NT_PRSTATUS = 1;
inline constexpr uint32_t NT_FPREGSET = 2;
inline constexpr uint32_t NT_PRPSINFO = 3;
inline constexpr uint32_t NT_AUXV = 6;
inline constexpr uint32_t NT_PSTATUS = 10;
inline constexpr uint32_t NT_PSINFO = 13;
inline constexpr uint32_t NT_LWPSTATUS = 16;
inline constexpr uint32_t NT_WIN32PSTATUS = 18;
// A type means something only together with the note's name: 1 is also NT_PRSTATUS, and the build
// ID's 3 is also NT_PRPSINFO.
inline constexpr uint32_t NT_GNU_ABI_TAG = 1;
inline constexpr uint32_t NT_GNU_BUILD_ID = 3;

// Object attributes: the vendors, the kinds of argument and the tags common to all processors.
inline constexpr int OBJ_ATTR_PROC = 0;
inline constexpr int OBJ_ATTR_GNU = 1;
// The number of vendors, one more than the last vendor's index.
inline constexpr int OBJ_ATTR_VENDORS = 2;
inline constexpr int ATTR_TYPE_INT = 1;
// The kinds are bits, so an attribute with both a number and a string has kind 1 | 2 = 3.
inline constexpr int ATTR_TYPE_STRING = 2;
inline constexpr int ATTR_TYPE_NO_DEFAULT = 4;  ///< written even when empty
inline constexpr int ATTR_TAG_FILE = 1;
inline constexpr int ATTR_TAG_COMPATIBILITY = 32;
