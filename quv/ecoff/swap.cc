// The ECOFF records in their external forms.

#include "quv/ecoff/swap.h"

#include "pallum/byte_writer.h"
#include "quv/core/byte_access.h"

namespace {

/// Reads the fields of one record. Fields past its end read as 0.
class record_reader {
public:
  record_reader(const quv *file, byte_span external)
      : in_(external, quv_byte_order(file)), big_(!quv_little_endian(file)) {}
  record_reader(bool big_endian, byte_span external)
      : in_(external, big_endian ? byte_order::big : byte_order::little), big_(big_endian) {}

  bool big_endian() const { return big_; }
  record_reader &at(size_t position) {
    in_.seek(position);
    return *this;
  }
  uint8_t u8() { return in_.u8(); }
  uint16_t u16() { return in_.u16(); }
  int16_t s16() { return in_.s16(); }
  uint32_t u32() { return in_.u32(); }
  int32_t s32() { return in_.s32(); }
  uint64_t u64() { return in_.u64(); }
  int64_t s64() { return in_.s64(); }
  /// A 32-bit index of a 64-bit record, where all ones stands for -1.
  int64_t index32() {
    const uint32_t value = in_.u32();
    return value == 0xffffffff ? int64_t{-1} : int64_t{value};
  }
  /// Four bytes of bit fields as one word in the record's byte order.
  uint32_t word() { return in_.u32(); }

private:
  byte_reader in_;
  bool big_;
};

class record_writer {
public:
  record_writer(const quv *file, mutable_byte_span external)
      : out_(external, quv_byte_order(file)), big_(!quv_little_endian(file)) {}
  record_writer(bool big_endian, mutable_byte_span external)
      : out_(external, big_endian ? byte_order::big : byte_order::little), big_(big_endian) {}

  bool big_endian() const { return big_; }
  void u8(uint64_t value) { out_.u8(static_cast<uint8_t>(value)); }
  void u16(uint64_t value) { out_.u16(static_cast<uint16_t>(value)); }
  void u32(uint64_t value) { out_.u32(static_cast<uint32_t>(value)); }
  void u64(uint64_t value) { out_.u64(value); }
  void word(uint32_t value) { out_.u32(value); }

private:
  byte_writer out_;
  bool big_;
};

uint32_t bits(uint32_t word, unsigned low, unsigned count) {
  return (word >> low) & ((uint32_t{1} << count) - 1);
}

uint32_t place(uint64_t value, unsigned low, unsigned count) {
  return (static_cast<uint32_t>(value) & ((uint32_t{1} << count) - 1)) << low;
}

/// A bit field of a word that is read in the record's byte order: the published layouts put it
/// at one place in big-endian records and at another in little-endian ones.
struct word_field {
  unsigned big_low, little_low, width;

  uint32_t get(uint32_t word, bool big_endian) const {
    return bits(word, big_endian ? big_low : little_low, width);
  }
  uint32_t put(uint64_t value, bool big_endian) const {
    return place(value, big_endian ? big_low : little_low, width);
  }
};

namespace symbol_word {
constexpr word_field st{26, 0, 6}, sc{21, 6, 5}, reserved{20, 11, 1}, index{0, 12, 20};
}

namespace tir_word {
constexpr word_field fBitfield{31, 0, 1}, continued{30, 1, 1}, bt{24, 2, 6}, tq4{20, 8, 4},
    tq5{16, 12, 4}, tq0{12, 16, 4}, tq1{8, 20, 4}, tq2{4, 24, 4}, tq3{0, 28, 4};
}

namespace rndx_word {
constexpr word_field rfd{20, 0, 12}, index{0, 12, 20};
}

// The symbol's bit word: st, sc, reserved, index.

void read_symbol_bits(record_reader &in, ecoff_sym &sym) {
  using namespace symbol_word;
  const bool big = in.big_endian();
  const uint32_t word = in.word();
  sym.st = static_cast<uint8_t>(st.get(word, big));
  sym.sc = static_cast<uint8_t>(sc.get(word, big));
  sym.reserved = reserved.get(word, big);
  sym.index = index.get(word, big);
}

void write_symbol_bits(record_writer &out, const ecoff_sym &sym) {
  using namespace symbol_word;
  const bool big = out.big_endian();
  out.word(st.put(sym.st, big) | sc.put(sym.sc, big) | reserved.put(sym.reserved, big) |
           index.put(sym.index, big));
}

// The file descriptor's bit bytes: lang, fMerge, fReadin, fBigendian, then glevel.

void read_file_bits(record_reader &in, ecoff_fdr &fdr) {
  const uint8_t first = in.u8();
  const uint8_t second = in.u8();
  if (in.big_endian()) {
    fdr.lang = static_cast<uint8_t>(bits(first, 3, 5));
    fdr.fMerge = bits(first, 2, 1);
    fdr.fReadin = bits(first, 1, 1);
    fdr.fBigendian = bits(first, 0, 1);
    fdr.glevel = static_cast<uint8_t>(bits(second, 6, 2));
  } else {
    fdr.lang = static_cast<uint8_t>(bits(first, 0, 5));
    fdr.fMerge = bits(first, 5, 1);
    fdr.fReadin = bits(first, 6, 1);
    fdr.fBigendian = bits(first, 7, 1);
    fdr.glevel = static_cast<uint8_t>(bits(second, 0, 2));
  }
}

void write_file_bits(record_writer &out, const ecoff_fdr &fdr) {
  if (out.big_endian()) {
    out.u8(place(fdr.lang, 3, 5) | place(fdr.fMerge, 2, 1) | place(fdr.fReadin, 1, 1) |
           place(fdr.fBigendian, 0, 1));
    out.u8(place(fdr.glevel, 6, 2));
  } else {
    out.u8(place(fdr.lang, 0, 5) | place(fdr.fMerge, 5, 1) | place(fdr.fReadin, 6, 1) |
           place(fdr.fBigendian, 7, 1));
    out.u8(place(fdr.glevel, 0, 2));
  }
  out.u8(0);
  out.u8(0);
}

// The external symbol's flag byte.

struct ext_flag_bits {
  uint8_t jmptbl, cobol_main, weakext;
};
constexpr ext_flag_bits big_ext_flags{0x80, 0x40, 0x20};
constexpr ext_flag_bits little_ext_flags{0x01, 0x02, 0x04};

void read_ext_flags(uint8_t flags, bool big_endian, ecoff_ext &ext) {
  const ext_flag_bits &mask = big_endian ? big_ext_flags : little_ext_flags;
  ext.jmptbl = flags & mask.jmptbl;
  ext.cobol_main = flags & mask.cobol_main;
  ext.weakext = flags & mask.weakext;
}

uint8_t ext_flags(const ecoff_ext &ext, bool big_endian) {
  const ext_flag_bits &mask = big_endian ? big_ext_flags : little_ext_flags;
  return (ext.jmptbl ? mask.jmptbl : 0) | (ext.cobol_main ? mask.cobol_main : 0) |
         (ext.weakext ? mask.weakext : 0);
}

// The procedure descriptor's bit bytes of the 64-bit form: gp_used, reg_frame, prof, reserved.

void read_procedure_bits(record_reader &in, ecoff_pdr &pdr) {
  const uint8_t first = in.u8();
  const uint8_t second = in.u8();
  if (in.big_endian()) {
    pdr.gp_used = bits(first, 7, 1);
    pdr.reg_frame = bits(first, 6, 1);
    pdr.prof = bits(first, 5, 1);
    pdr.reserved = static_cast<uint16_t>(bits(first, 0, 5) << 8 | second);
  } else {
    pdr.gp_used = bits(first, 0, 1);
    pdr.reg_frame = bits(first, 1, 1);
    pdr.prof = bits(first, 2, 1);
    pdr.reserved = static_cast<uint16_t>(bits(first, 3, 5) << 8 | second);
  }
}

void write_procedure_bits(record_writer &out, const ecoff_pdr &pdr) {
  const uint32_t high = pdr.reserved >> 8 & 0x1f;
  if (out.big_endian()) {
    out.u8(place(pdr.gp_used, 7, 1) | place(pdr.reg_frame, 6, 1) | place(pdr.prof, 5, 1) | high);
  } else {
    out.u8(place(pdr.gp_used, 0, 1) | place(pdr.reg_frame, 1, 1) | place(pdr.prof, 2, 1) |
           high << 3);
  }
  out.u8(pdr.reserved & 0xff);
}

}  // namespace

// Symbolic header.

template <>
ecoff_hdr ecoff_swap_hdr_in<32>(const quv *file, byte_span external) {
  record_reader in(file, external);
  ecoff_hdr hdr;
  hdr.magic = in.s16();
  hdr.vstamp = in.s16();
  hdr.ilineMax = in.u32();
  hdr.cbLine = in.s32();
  hdr.cbLineOffset = in.s32();
  hdr.idnMax = in.u32();
  hdr.cbDnOffset = in.s32();
  hdr.ipdMax = in.u32();
  hdr.cbPdOffset = in.s32();
  hdr.isymMax = in.u32();
  hdr.cbSymOffset = in.s32();
  hdr.ioptMax = in.u32();
  hdr.cbOptOffset = in.s32();
  hdr.iauxMax = in.u32();
  hdr.cbAuxOffset = in.s32();
  hdr.issMax = in.u32();
  hdr.cbSsOffset = in.s32();
  hdr.issExtMax = in.u32();
  hdr.cbSsExtOffset = in.s32();
  hdr.ifdMax = in.u32();
  hdr.cbFdOffset = in.s32();
  hdr.crfd = in.u32();
  hdr.cbRfdOffset = in.s32();
  hdr.iextMax = in.u32();
  hdr.cbExtOffset = in.s32();
  return hdr;
}

template <>
void ecoff_swap_hdr_out<32>(const quv *file, const ecoff_hdr &intern, mutable_byte_span external) {
  const ecoff_hdr hdr = intern;
  record_writer out(file, external);
  out.u16(hdr.magic);
  out.u16(hdr.vstamp);
  for (const int64_t field :
       {hdr.ilineMax,    hdr.cbLine,        hdr.cbLineOffset, hdr.idnMax,      hdr.cbDnOffset,
        hdr.ipdMax,      hdr.cbPdOffset,    hdr.isymMax,      hdr.cbSymOffset, hdr.ioptMax,
        hdr.cbOptOffset, hdr.iauxMax,       hdr.cbAuxOffset,  hdr.issMax,      hdr.cbSsOffset,
        hdr.issExtMax,   hdr.cbSsExtOffset, hdr.ifdMax,       hdr.cbFdOffset,  hdr.crfd,
        hdr.cbRfdOffset, hdr.iextMax,       hdr.cbExtOffset}) {
    out.u32(field);
  }
}

template <>
ecoff_hdr ecoff_swap_hdr_in<64>(const quv *file, byte_span external) {
  record_reader in(file, external);
  ecoff_hdr hdr;
  hdr.magic = in.s16();
  hdr.vstamp = in.s16();
  hdr.ilineMax = in.u32();
  hdr.idnMax = in.u32();
  hdr.ipdMax = in.u32();
  hdr.isymMax = in.u32();
  hdr.ioptMax = in.u32();
  hdr.iauxMax = in.u32();
  hdr.issMax = in.u32();
  hdr.issExtMax = in.u32();
  hdr.ifdMax = in.u32();
  hdr.crfd = in.u32();
  hdr.iextMax = in.u32();
  hdr.cbLine = in.s64();
  hdr.cbLineOffset = in.s64();
  hdr.cbDnOffset = in.s64();
  hdr.cbPdOffset = in.s64();
  hdr.cbSymOffset = in.s64();
  hdr.cbOptOffset = in.s64();
  hdr.cbAuxOffset = in.s64();
  hdr.cbSsOffset = in.s64();
  hdr.cbSsExtOffset = in.s64();
  hdr.cbFdOffset = in.s64();
  hdr.cbRfdOffset = in.s64();
  hdr.cbExtOffset = in.s64();
  return hdr;
}

template <>
void ecoff_swap_hdr_out<64>(const quv *file, const ecoff_hdr &intern, mutable_byte_span external) {
  const ecoff_hdr hdr = intern;
  record_writer out(file, external);
  out.u16(hdr.magic);
  out.u16(hdr.vstamp);
  for (const int64_t count :
       {hdr.ilineMax, hdr.idnMax, hdr.ipdMax, hdr.isymMax, hdr.ioptMax, hdr.iauxMax, hdr.issMax,
        hdr.issExtMax, hdr.ifdMax, hdr.crfd, hdr.iextMax}) {
    out.u32(count);
  }
  for (const int64_t field :
       {hdr.cbLine, hdr.cbLineOffset, hdr.cbDnOffset, hdr.cbPdOffset, hdr.cbSymOffset,
        hdr.cbOptOffset, hdr.cbAuxOffset, hdr.cbSsOffset, hdr.cbSsExtOffset, hdr.cbFdOffset,
        hdr.cbRfdOffset, hdr.cbExtOffset}) {
    out.u64(field);
  }
}

// File descriptor.

template <>
ecoff_fdr ecoff_swap_fdr_in<32>(const quv *file, byte_span external) {
  record_reader in(file, external);
  ecoff_fdr fdr;
  fdr.adr = static_cast<quv_vma>(int64_t{in.s32()});
  fdr.rss = in.u32();
  fdr.issBase = in.u32();
  fdr.cbSs = in.s32();
  fdr.isymBase = in.u32();
  fdr.csym = in.u32();
  fdr.ilineBase = in.u32();
  fdr.cline = in.u32();
  fdr.ioptBase = in.u32();
  fdr.copt = in.u32();
  fdr.ipdFirst = in.u16();
  fdr.cpd = in.u16();
  fdr.iauxBase = in.u32();
  fdr.caux = in.u32();
  fdr.rfdBase = in.u32();
  fdr.crfd = in.u32();
  read_file_bits(in, fdr);
  fdr.cbLineOffset = in.at(64).s32();
  fdr.cbLine = in.s32();
  return fdr;
}

template <>
void ecoff_swap_fdr_out<32>(const quv *file, const ecoff_fdr &intern, mutable_byte_span external) {
  const ecoff_fdr fdr = intern;
  record_writer out(file, external);
  out.u32(fdr.adr);
  for (const int64_t field : {fdr.rss, fdr.issBase, fdr.cbSs, fdr.isymBase, fdr.csym, fdr.ilineBase,
                              fdr.cline, fdr.ioptBase, fdr.copt}) {
    out.u32(field);
  }
  out.u16(fdr.ipdFirst);
  out.u16(fdr.cpd);
  for (const int64_t field : {fdr.iauxBase, fdr.caux, fdr.rfdBase, fdr.crfd}) out.u32(field);
  write_file_bits(out, fdr);
  out.u32(fdr.cbLineOffset);
  out.u32(fdr.cbLine);
}

template <>
ecoff_fdr ecoff_swap_fdr_in<64>(const quv *file, byte_span external) {
  record_reader in(file, external);
  ecoff_fdr fdr;
  fdr.adr = in.u64();
  fdr.cbLineOffset = in.s64();
  fdr.cbLine = in.s64();
  fdr.cbSs = in.s64();
  fdr.rss = in.index32();
  fdr.issBase = in.u32();
  fdr.isymBase = in.u32();
  fdr.csym = in.u32();
  fdr.ilineBase = in.u32();
  fdr.cline = in.u32();
  fdr.ioptBase = in.u32();
  fdr.copt = in.u32();
  fdr.ipdFirst = in.u32();
  fdr.cpd = in.u32();
  fdr.iauxBase = in.u32();
  fdr.caux = in.u32();
  fdr.rfdBase = in.u32();
  fdr.crfd = in.u32();
  read_file_bits(in, fdr);
  return fdr;
}

template <>
void ecoff_swap_fdr_out<64>(const quv *file, const ecoff_fdr &intern, mutable_byte_span external) {
  const ecoff_fdr fdr = intern;
  record_writer out(file, external);
  out.u64(fdr.adr);
  out.u64(fdr.cbLineOffset);
  out.u64(fdr.cbLine);
  out.u64(fdr.cbSs);
  for (const int64_t field :
       {fdr.rss, fdr.issBase, fdr.isymBase, fdr.csym, fdr.ilineBase, fdr.cline, fdr.ioptBase,
        fdr.copt, fdr.ipdFirst, fdr.cpd, fdr.iauxBase, fdr.caux, fdr.rfdBase, fdr.crfd}) {
    out.u32(field);
  }
  write_file_bits(out, fdr);
}

// Procedure descriptor.

template <>
ecoff_pdr ecoff_swap_pdr_in<32>(const quv *file, byte_span external) {
  record_reader in(file, external);
  ecoff_pdr pdr;
  pdr.adr = static_cast<quv_vma>(int64_t{in.s32()});
  pdr.isym = in.u32();
  pdr.iline = in.u32();
  pdr.regmask = in.u32();
  pdr.regoffset = in.s32();
  pdr.iopt = in.s32();
  pdr.fregmask = in.u32();
  pdr.fregoffset = in.s32();
  pdr.frameoffset = in.s32();
  pdr.framereg = in.s16();
  pdr.pcreg = in.s16();
  pdr.lnLow = in.s32();
  pdr.lnHigh = in.s32();
  pdr.cbLineOffset = in.s32();
  return pdr;
}

template <>
void ecoff_swap_pdr_out<32>(const quv *file, const ecoff_pdr &intern, mutable_byte_span external) {
  const ecoff_pdr pdr = intern;
  record_writer out(file, external);
  out.u32(pdr.adr);
  for (const int64_t field : {pdr.isym, pdr.iline, pdr.regmask, pdr.regoffset, pdr.iopt,
                              pdr.fregmask, pdr.fregoffset, pdr.frameoffset}) {
    out.u32(field);
  }
  out.u16(pdr.framereg);
  out.u16(pdr.pcreg);
  out.u32(pdr.lnLow);
  out.u32(pdr.lnHigh);
  out.u32(pdr.cbLineOffset);
}

template <>
ecoff_pdr ecoff_swap_pdr_in<64>(const quv *file, byte_span external) {
  record_reader in(file, external);
  ecoff_pdr pdr;
  pdr.adr = in.u64();
  pdr.cbLineOffset = in.s64();
  pdr.isym = in.index32();
  pdr.iline = in.index32();
  pdr.regmask = in.u32();
  pdr.regoffset = in.s32();
  pdr.iopt = in.s32();
  pdr.fregmask = in.u32();
  pdr.fregoffset = in.s32();
  pdr.frameoffset = in.s32();
  pdr.lnLow = in.s32();
  pdr.lnHigh = in.s32();
  pdr.gp_prologue = in.u8();
  read_procedure_bits(in, pdr);
  pdr.localoff = in.u8();
  pdr.framereg = in.s16();
  pdr.pcreg = in.s16();
  return pdr;
}

template <>
void ecoff_swap_pdr_out<64>(const quv *file, const ecoff_pdr &intern, mutable_byte_span external) {
  const ecoff_pdr pdr = intern;
  record_writer out(file, external);
  out.u64(pdr.adr);
  out.u64(pdr.cbLineOffset);
  for (const int64_t field :
       {pdr.isym, pdr.iline, pdr.regmask, pdr.regoffset, pdr.iopt, pdr.fregmask, pdr.fregoffset,
        pdr.frameoffset, pdr.lnLow, pdr.lnHigh}) {
    out.u32(field);
  }
  out.u8(pdr.gp_prologue);
  write_procedure_bits(out, pdr);
  out.u8(pdr.localoff);
  out.u16(pdr.framereg);
  out.u16(pdr.pcreg);
}

// Local symbol.

template <>
ecoff_sym ecoff_swap_sym_in<32>(const quv *file, byte_span external) {
  record_reader in(file, external);
  ecoff_sym sym;
  sym.iss = in.u32();
  sym.value = in.s32();
  read_symbol_bits(in, sym);
  return sym;
}

template <>
void ecoff_swap_sym_out<32>(const quv *file, const ecoff_sym &intern, mutable_byte_span external) {
  const ecoff_sym sym = intern;
  record_writer out(file, external);
  out.u32(sym.iss);
  out.u32(sym.value);
  write_symbol_bits(out, sym);
}

template <>
ecoff_sym ecoff_swap_sym_in<64>(const quv *file, byte_span external) {
  record_reader in(file, external);
  ecoff_sym sym;
  sym.value = in.s64();
  sym.iss = in.index32();
  read_symbol_bits(in, sym);
  return sym;
}

template <>
void ecoff_swap_sym_out<64>(const quv *file, const ecoff_sym &intern, mutable_byte_span external) {
  const ecoff_sym sym = intern;
  record_writer out(file, external);
  out.u64(sym.value);
  out.u32(sym.iss);
  write_symbol_bits(out, sym);
}

// External symbol.

template <>
ecoff_ext ecoff_swap_ext_in<32>(const quv *file, byte_span external) {
  record_reader in(file, external);
  ecoff_ext ext;
  read_ext_flags(in.u8(), in.big_endian(), ext);
  ext.ifd = in.at(2).s16();
  ext.asym = ecoff_swap_sym_in<32>(file, external.subspan(std::min<size_t>(4, external.size())));
  return ext;
}

template <>
void ecoff_swap_ext_out<32>(const quv *file, const ecoff_ext &intern, mutable_byte_span external) {
  const ecoff_ext ext = intern;
  record_writer out(file, external);
  out.u8(ext_flags(ext, out.big_endian()));
  out.u8(0);
  out.u16(ext.ifd);
  ecoff_swap_sym_out<32>(file, ext.asym, external.subspan(std::min<size_t>(4, external.size())));
}

template <>
ecoff_ext ecoff_swap_ext_in<64>(const quv *file, byte_span external) {
  record_reader in(file, external);
  ecoff_ext ext;
  ext.asym = ecoff_swap_sym_in<64>(file, external);
  read_ext_flags(in.at(16).u8(), in.big_endian(), ext);
  ext.ifd = in.at(20).s32();
  return ext;
}

template <>
void ecoff_swap_ext_out<64>(const quv *file, const ecoff_ext &intern, mutable_byte_span external) {
  const ecoff_ext ext = intern;
  ecoff_swap_sym_out<64>(file, ext.asym, external);
  record_writer out(file, external.subspan(std::min<size_t>(16, external.size())));
  out.u8(ext_flags(ext, out.big_endian()));
  out.u8(0);
  out.u16(0);
  out.u32(ext.ifd);
}

// Records alike at both widths.

ecoff_rfd ecoff_swap_rfd_in(const quv *file, byte_span external) {
  return record_reader(file, external).u32();
}

void ecoff_swap_rfd_out(const quv *file, const ecoff_rfd &intern, mutable_byte_span external) {
  record_writer(file, external).u32(intern);
}

ecoff_dnr ecoff_swap_dnr_in(const quv *file, byte_span external) {
  record_reader in(file, external);
  ecoff_dnr dnr;
  dnr.rfd = in.u32();
  dnr.index = in.u32();
  return dnr;
}

void ecoff_swap_dnr_out(const quv *file, const ecoff_dnr &intern, mutable_byte_span external) {
  const ecoff_dnr dnr = intern;
  record_writer out(file, external);
  out.u32(dnr.rfd);
  out.u32(dnr.index);
}

ecoff_opt ecoff_swap_opt_in(const quv *file, byte_span external) {
  record_reader in(file, external);
  ecoff_opt opt;
  opt.ot = in.u8();
  const uint32_t b1 = in.u8(), b2 = in.u8(), b3 = in.u8();
  opt.value = in.big_endian() ? b1 << 16 | b2 << 8 | b3 : b3 << 16 | b2 << 8 | b1;
  opt.rndx = _quv_ecoff_swap_rndx_in(in.big_endian(),
                                     external.subspan(std::min<size_t>(4, external.size())));
  opt.offset = in.at(8).u32();
  return opt;
}

void ecoff_swap_opt_out(const quv *file, const ecoff_opt &intern, mutable_byte_span external) {
  const ecoff_opt opt = intern;
  record_writer out(file, external);
  out.u8(opt.ot);
  const uint32_t value = opt.value;
  if (out.big_endian()) {
    out.u8(value >> 16);
    out.u8(value >> 8);
    out.u8(value);
  } else {
    out.u8(value);
    out.u8(value >> 8);
    out.u8(value >> 16);
  }
  _quv_ecoff_swap_rndx_out(out.big_endian(), opt.rndx,
                           external.subspan(std::min<size_t>(4, external.size())));
  record_writer(file, external.subspan(std::min<size_t>(8, external.size()))).u32(opt.offset);
}

// Auxiliary entries.

ecoff_tir _quv_ecoff_swap_tir_in(bool big_endian, byte_span external) {
  using namespace tir_word;
  const uint32_t word = record_reader(big_endian, external).word();
  return {
      .fBitfield = fBitfield.get(word, big_endian) != 0,
      .continued = continued.get(word, big_endian) != 0,
      .bt = static_cast<uint8_t>(bt.get(word, big_endian)),
      .tq4 = static_cast<uint8_t>(tq4.get(word, big_endian)),
      .tq5 = static_cast<uint8_t>(tq5.get(word, big_endian)),
      .tq0 = static_cast<uint8_t>(tq0.get(word, big_endian)),
      .tq1 = static_cast<uint8_t>(tq1.get(word, big_endian)),
      .tq2 = static_cast<uint8_t>(tq2.get(word, big_endian)),
      .tq3 = static_cast<uint8_t>(tq3.get(word, big_endian)),
  };
}

void _quv_ecoff_swap_tir_out(bool big_endian, const ecoff_tir &intern, mutable_byte_span external) {
  using namespace tir_word;
  const ecoff_tir tir = intern;
  record_writer(big_endian, external)
      .word(fBitfield.put(tir.fBitfield, big_endian) | continued.put(tir.continued, big_endian) |
            bt.put(tir.bt, big_endian) | tq4.put(tir.tq4, big_endian) |
            tq5.put(tir.tq5, big_endian) | tq0.put(tir.tq0, big_endian) |
            tq1.put(tir.tq1, big_endian) | tq2.put(tir.tq2, big_endian) |
            tq3.put(tir.tq3, big_endian));
}

ecoff_rndx _quv_ecoff_swap_rndx_in(bool big_endian, byte_span external) {
  const uint32_t word = record_reader(big_endian, external).word();
  return {.rfd = static_cast<uint16_t>(rndx_word::rfd.get(word, big_endian)),
          .index = rndx_word::index.get(word, big_endian)};
}

void _quv_ecoff_swap_rndx_out(bool big_endian, const ecoff_rndx &intern,
                              mutable_byte_span external) {
  const ecoff_rndx rndx = intern;
  record_writer(big_endian, external)
      .word(rndx_word::rfd.put(rndx.rfd, big_endian) |
            rndx_word::index.put(rndx.index, big_endian));
}
