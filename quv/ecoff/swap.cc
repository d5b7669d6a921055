// The ECOFF records in their external forms.
//
// Each record's layout at each width is written once, as a `transfer` over an `Io` that is
// either a `record_reader` (external to host) or a `record_writer` (host to external). The
// fields follow one another with no gaps the reader must skip, so a transfer is a plain list of
// fields in the order of their bytes.

#include "quv/ecoff/swap.h"

#include <utility>

#include "pallum/byte_writer.h"
#include "quv/core/byte_access.h"

namespace {

/// A bit field of a word that is read in the record's byte order: the published layouts put it
/// at one place in big-endian records and at another in little-endian ones.
struct word_field {
  unsigned big_low, little_low, width;

  uint32_t get(uint32_t word, bool big_endian) const { return (word >> low(big_endian)) & mask(); }
  uint32_t put(uint64_t value, bool big_endian) const {
    return (static_cast<uint32_t>(value) & mask()) << low(big_endian);
  }

private:
  unsigned low(bool big_endian) const { return big_endian ? big_low : little_low; }
  uint32_t mask() const { return static_cast<uint32_t>((uint64_t{1} << width) - 1); }
};

/// A host field together with the place of its bits in a packed word.
template <class T>
struct packed_field {
  word_field layout;
  T &value;
};

template <class T>
packed_field<T> packed(word_field layout, T &value) {
  return {layout, value};
}

/// Reads the fields of one record into host form. Fields past its end read as 0.
class record_reader {
public:
  record_reader(const quv *file, byte_span external)
      : in_(external, quv_byte_order(file)), big_(!quv_little_endian(file)) {}
  record_reader(bool big_endian, byte_span external)
      : in_(external, big_endian ? byte_order::big : byte_order::little), big_(big_endian) {}

  void u16(auto &field) { assign(field, in_.u16()); }
  void s16(auto &field) { assign(field, in_.s16()); }
  void u32(auto &field) { assign(field, in_.u32()); }
  /// Signed 32-bit addresses, counts and offsets extend to 64 bits.
  void s32(auto &field) { assign(field, int64_t{in_.s32()}); }
  void u64(auto &field) { assign(field, in_.u64()); }
  void s64(auto &field) { assign(field, in_.s64()); }
  /// A 32-bit index of a 64-bit record, where all ones stands for -1.
  void index32(auto &field) {
    const uint32_t value = in_.u32();
    assign(field, value == 0xffffffff ? int64_t{-1} : int64_t{value});
  }
  /// Bytes that the host form does not keep.
  void reserved(size_t count) { in_.skip(count); }

  /// One byte of bit fields.
  template <class... T>
  void bits8(packed_field<T>... fields) {
    unpack(in_.u8(), fields...);
  }
  /// Four bytes of bit fields, as one word in the record's byte order.
  template <class... T>
  void bits32(packed_field<T>... fields) {
    unpack(in_.u32(), fields...);
  }

private:
  template <class T, class Value>
  static void assign(T &field, Value value) {
    field = static_cast<T>(value);
  }
  template <class... T>
  void unpack(uint32_t word, packed_field<T>... fields) {
    ((fields.value = static_cast<T>(fields.layout.get(word, big_))), ...);
  }

  byte_reader in_;
  bool big_;
};

/// Writes the fields of one record in external form. Every byte of the record is written,
/// reserved ones as 0.
class record_writer {
public:
  record_writer(const quv *file, mutable_byte_span external)
      : out_(external, quv_byte_order(file)), big_(!quv_little_endian(file)) {}
  record_writer(bool big_endian, mutable_byte_span external)
      : out_(external, big_endian ? byte_order::big : byte_order::little), big_(big_endian) {}

  void u16(const auto &field) { out_.u16(static_cast<uint16_t>(field)); }
  void s16(const auto &field) { u16(field); }
  void u32(const auto &field) { out_.u32(static_cast<uint32_t>(field)); }
  void s32(const auto &field) { u32(field); }
  void index32(const auto &field) { u32(field); }
  void u64(const auto &field) { out_.u64(static_cast<uint64_t>(field)); }
  void s64(const auto &field) { u64(field); }
  void reserved(size_t count) { out_.fill(count); }

  template <class... T>
  void bits8(packed_field<T>... fields) {
    out_.u8(static_cast<uint8_t>(pack(fields...)));
  }
  template <class... T>
  void bits32(packed_field<T>... fields) {
    out_.u32(pack(fields...));
  }

private:
  template <class... T>
  uint32_t pack(packed_field<T>... fields) const {
    return (fields.layout.put(fields.value, big_) | ...);
  }

  byte_writer out_;
  bool big_;
};

template <unsigned Bits>
using width = std::integral_constant<unsigned, Bits>;

namespace symbol_word {
constexpr word_field st{26, 0, 6}, sc{21, 6, 5}, reserved{20, 11, 1}, index{0, 12, 20};
}

// The file descriptor's bit bytes: lang, fMerge, fReadin, fBigendian, glevel, then reserved bits.
namespace file_word {
constexpr word_field lang{27, 0, 5}, fMerge{26, 5, 1}, fReadin{25, 6, 1}, fBigendian{24, 7, 1},
    glevel{22, 8, 2};
}

// The bytes of a 64-bit procedure descriptor from gp_prologue to localoff. In little-endian
// records the reserved bits are split by the bytes around them, so they travel in two parts.
namespace procedure_word {
constexpr word_field gp_prologue{24, 0, 8}, gp_used{23, 8, 1}, reg_frame{22, 9, 1}, prof{21, 10, 1},
    reserved_high{16, 11, 5}, reserved_low{8, 16, 8}, localoff{0, 24, 8};
}

namespace ext_flags {
constexpr word_field jmptbl{7, 0, 1}, cobol_main{6, 1, 1}, weakext{5, 2, 1};
}

// The first word of an optimisation entry.
namespace opt_word {
constexpr word_field ot{24, 0, 8}, value{0, 8, 24};
}

namespace tir_word {
constexpr word_field fBitfield{31, 0, 1}, continued{30, 1, 1}, bt{24, 2, 6}, tq4{20, 8, 4},
    tq5{16, 12, 4}, tq0{12, 16, 4}, tq1{8, 20, 4}, tq2{4, 24, 4}, tq3{0, 28, 4};
}

namespace rndx_word {
constexpr word_field rfd{20, 0, 12}, index{0, 12, 20};
}

// Symbolic header.

template <class Io>
void transfer(Io &io, ecoff_hdr &hdr, width<32>) {
  io.s16(hdr.magic);
  io.s16(hdr.vstamp);
  io.u32(hdr.ilineMax);
  io.s32(hdr.cbLine);
  io.s32(hdr.cbLineOffset);
  // Then each table's count and where it lies.
  for (auto [count, offset] : {std::pair{&hdr.idnMax, &hdr.cbDnOffset},
                               {&hdr.ipdMax, &hdr.cbPdOffset},
                               {&hdr.isymMax, &hdr.cbSymOffset},
                               {&hdr.ioptMax, &hdr.cbOptOffset},
                               {&hdr.iauxMax, &hdr.cbAuxOffset},
                               {&hdr.issMax, &hdr.cbSsOffset},
                               {&hdr.issExtMax, &hdr.cbSsExtOffset},
                               {&hdr.ifdMax, &hdr.cbFdOffset},
                               {&hdr.crfd, &hdr.cbRfdOffset},
                               {&hdr.iextMax, &hdr.cbExtOffset}}) {
    io.u32(*count);
    io.s32(*offset);
  }
}

template <class Io>
void transfer(Io &io, ecoff_hdr &hdr, width<64>) {
  io.s16(hdr.magic);
  io.s16(hdr.vstamp);
  for (int64_t *count :
       {&hdr.ilineMax, &hdr.idnMax, &hdr.ipdMax, &hdr.isymMax, &hdr.ioptMax, &hdr.iauxMax,
        &hdr.issMax, &hdr.issExtMax, &hdr.ifdMax, &hdr.crfd, &hdr.iextMax}) {
    io.u32(*count);
  }
  for (int64_t *field : {&hdr.cbLine, &hdr.cbLineOffset, &hdr.cbDnOffset, &hdr.cbPdOffset,
                         &hdr.cbSymOffset, &hdr.cbOptOffset, &hdr.cbAuxOffset, &hdr.cbSsOffset,
                         &hdr.cbSsExtOffset, &hdr.cbFdOffset, &hdr.cbRfdOffset, &hdr.cbExtOffset}) {
    io.s64(*field);
  }
}

// File descriptor.

template <class Io>
void transfer_file_bits(Io &io, ecoff_fdr &fdr) {
  using namespace file_word;
  io.bits32(packed(lang, fdr.lang), packed(fMerge, fdr.fMerge), packed(fReadin, fdr.fReadin),
            packed(fBigendian, fdr.fBigendian), packed(glevel, fdr.glevel));
}

template <class Io>
void transfer(Io &io, ecoff_fdr &fdr, width<32>) {
  io.s32(fdr.adr);
  io.u32(fdr.rss);
  io.u32(fdr.issBase);
  io.s32(fdr.cbSs);
  for (int64_t *field :
       {&fdr.isymBase, &fdr.csym, &fdr.ilineBase, &fdr.cline, &fdr.ioptBase, &fdr.copt}) {
    io.u32(*field);
  }
  io.u16(fdr.ipdFirst);
  io.u16(fdr.cpd);
  for (int64_t *field : {&fdr.iauxBase, &fdr.caux, &fdr.rfdBase, &fdr.crfd}) io.u32(*field);
  transfer_file_bits(io, fdr);
  io.s32(fdr.cbLineOffset);
  io.s32(fdr.cbLine);
}

template <class Io>
void transfer(Io &io, ecoff_fdr &fdr, width<64>) {
  io.u64(fdr.adr);
  io.s64(fdr.cbLineOffset);
  io.s64(fdr.cbLine);
  io.s64(fdr.cbSs);
  io.index32(fdr.rss);
  for (int64_t *field :
       {&fdr.issBase, &fdr.isymBase, &fdr.csym, &fdr.ilineBase, &fdr.cline, &fdr.ioptBase,
        &fdr.copt, &fdr.ipdFirst, &fdr.cpd, &fdr.iauxBase, &fdr.caux, &fdr.rfdBase, &fdr.crfd}) {
    io.u32(*field);
  }
  transfer_file_bits(io, fdr);
  // The padding that ends the record is neither read nor written.
}

// Procedure descriptor.

template <class Io>
void transfer(Io &io, ecoff_pdr &pdr, width<32>) {
  io.s32(pdr.adr);
  io.u32(pdr.isym);
  io.u32(pdr.iline);
  io.u32(pdr.regmask);
  io.s32(pdr.regoffset);
  io.s32(pdr.iopt);
  io.u32(pdr.fregmask);
  io.s32(pdr.fregoffset);
  io.s32(pdr.frameoffset);
  io.s16(pdr.framereg);
  io.s16(pdr.pcreg);
  io.s32(pdr.lnLow);
  io.s32(pdr.lnHigh);
  io.s32(pdr.cbLineOffset);
}

template <class Io>
void transfer(Io &io, ecoff_pdr &pdr, width<64>) {
  using namespace procedure_word;
  io.u64(pdr.adr);
  io.s64(pdr.cbLineOffset);
  io.index32(pdr.isym);
  io.index32(pdr.iline);
  io.u32(pdr.regmask);
  io.s32(pdr.regoffset);
  io.s32(pdr.iopt);
  io.u32(pdr.fregmask);
  io.s32(pdr.fregoffset);
  io.s32(pdr.frameoffset);
  io.s32(pdr.lnLow);
  io.s32(pdr.lnHigh);
  uint16_t high = pdr.reserved >> 8, low = pdr.reserved & 0xff;
  io.bits32(packed(gp_prologue, pdr.gp_prologue), packed(gp_used, pdr.gp_used),
            packed(reg_frame, pdr.reg_frame), packed(prof, pdr.prof), packed(reserved_high, high),
            packed(reserved_low, low), packed(localoff, pdr.localoff));
  pdr.reserved = static_cast<uint16_t>(high << 8 | low);
  io.s16(pdr.framereg);
  io.s16(pdr.pcreg);
}

// Local symbol.

template <class Io>
void transfer_symbol_bits(Io &io, ecoff_sym &sym) {
  using namespace symbol_word;
  io.bits32(packed(st, sym.st), packed(sc, sym.sc), packed(reserved, sym.reserved),
            packed(index, sym.index));
}

template <class Io>
void transfer(Io &io, ecoff_sym &sym, width<32>) {
  io.u32(sym.iss);
  io.s32(sym.value);
  transfer_symbol_bits(io, sym);
}

template <class Io>
void transfer(Io &io, ecoff_sym &sym, width<64>) {
  io.s64(sym.value);
  io.index32(sym.iss);
  transfer_symbol_bits(io, sym);
}

// External symbol.

template <class Io>
void transfer_ext_flags(Io &io, ecoff_ext &ext) {
  using namespace ext_flags;
  io.bits8(packed(jmptbl, ext.jmptbl), packed(cobol_main, ext.cobol_main),
           packed(weakext, ext.weakext));
}

template <class Io>
void transfer(Io &io, ecoff_ext &ext, width<32> bits) {
  transfer_ext_flags(io, ext);
  io.reserved(1);
  io.s16(ext.ifd);
  transfer(io, ext.asym, bits);
}

template <class Io>
void transfer(Io &io, ecoff_ext &ext, width<64> bits) {
  transfer(io, ext.asym, bits);
  transfer_ext_flags(io, ext);
  io.reserved(3);
  io.s32(ext.ifd);
}

// Records alike at both widths.

template <class Io, unsigned Bits>
void transfer(Io &io, ecoff_rfd &rfd, width<Bits>) {
  io.u32(rfd);
}

template <class Io, unsigned Bits>
void transfer(Io &io, ecoff_dnr &dnr, width<Bits>) {
  io.u32(dnr.rfd);
  io.u32(dnr.index);
}

template <class Io>
void transfer(Io &io, ecoff_rndx &rndx) {
  io.bits32(packed(rndx_word::rfd, rndx.rfd), packed(rndx_word::index, rndx.index));
}

template <class Io, unsigned Bits>
void transfer(Io &io, ecoff_opt &opt, width<Bits>) {
  io.bits32(packed(opt_word::ot, opt.ot), packed(opt_word::value, opt.value));
  transfer(io, opt.rndx);
  io.u32(opt.offset);
}

template <class Io>
void transfer(Io &io, ecoff_tir &tir) {
  using namespace tir_word;
  io.bits32(packed(fBitfield, tir.fBitfield), packed(continued, tir.continued), packed(bt, tir.bt),
            packed(tq4, tir.tq4), packed(tq5, tir.tq5), packed(tq0, tir.tq0), packed(tq1, tir.tq1),
            packed(tq2, tir.tq2), packed(tq3, tir.tq3));
}

/// Reads a record, in the byte order that `order` (a handle or a big-endian flag) gives. The
/// host form starts zeroed, so fields the width lacks read as 0.
template <class Record, class Order, class... Width>
Record swap_in(Order order, byte_span external, Width... bits) {
  record_reader in(order, external);
  Record record{};
  transfer(in, record, bits...);
  return record;
}

/// Writes a record. The source is copied first, so it may overlap the destination.
template <class Record, class Order, class... Width>
void swap_out(Order order, const Record &intern, mutable_byte_span external, Width... bits) {
  Record record = intern;
  record_writer out(order, external);
  transfer(out, record, bits...);
}

}  // namespace

template <unsigned Bits, class Record>
Record ecoff_swapper<Bits, Record>::in(const quv *file, byte_span external) {
  return swap_in<Record>(file, external, width<Bits>{});
}

template <unsigned Bits, class Record>
void ecoff_swapper<Bits, Record>::out(const quv *file, const Record &intern,
                                      mutable_byte_span external) {
  swap_out(file, intern, external, width<Bits>{});
}

template struct ecoff_swapper<32, ecoff_hdr>;
template struct ecoff_swapper<32, ecoff_dnr>;
template struct ecoff_swapper<32, ecoff_pdr>;
template struct ecoff_swapper<32, ecoff_sym>;
template struct ecoff_swapper<32, ecoff_opt>;
template struct ecoff_swapper<32, ecoff_fdr>;
template struct ecoff_swapper<32, ecoff_rfd>;
template struct ecoff_swapper<32, ecoff_ext>;
template struct ecoff_swapper<64, ecoff_hdr>;
template struct ecoff_swapper<64, ecoff_dnr>;
template struct ecoff_swapper<64, ecoff_pdr>;
template struct ecoff_swapper<64, ecoff_sym>;
template struct ecoff_swapper<64, ecoff_opt>;
template struct ecoff_swapper<64, ecoff_fdr>;
template struct ecoff_swapper<64, ecoff_rfd>;
template struct ecoff_swapper<64, ecoff_ext>;

ecoff_tir _quv_ecoff_swap_tir_in(bool big_endian, byte_span external) {
  return swap_in<ecoff_tir>(big_endian, external);
}
void _quv_ecoff_swap_tir_out(bool big_endian, const ecoff_tir &intern, mutable_byte_span external) {
  swap_out(big_endian, intern, external);
}
ecoff_rndx _quv_ecoff_swap_rndx_in(bool big_endian, byte_span external) {
  return swap_in<ecoff_rndx>(big_endian, external);
}
void _quv_ecoff_swap_rndx_out(bool big_endian, const ecoff_rndx &intern,
                              mutable_byte_span external) {
  swap_out(big_endian, intern, external);
}
