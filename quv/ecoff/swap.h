// The swappers of the ECOFF records at each width, from which the back ends fill their swap
// tables. `Bits` is 32 for the records of o32 and n32 objects and 64 for those of n64 ones.
//
// In 32-bit records addresses, byte counts and file offsets are signed and extended to 64 bits;
// in 64-bit ones the 32-bit string and symbol indexes read 0xffffffff as -1. Every swapper out
// writes all the bytes of its record except the padding at the end of a 64-bit file descriptor.
#pragma once

#include "quv/ecoff/records.h"

/// The sizes of the external records of a width.
template <unsigned Bits>
struct ecoff_sizes;

template <>
struct ecoff_sizes<32> {
  static constexpr size_t hdr = 96, dnr = 8, pdr = 52, sym = 12, opt = 12, fdr = 72, rfd = 4,
                          ext = 16;
};

template <>
struct ecoff_sizes<64> {
  static constexpr size_t hdr = 144, dnr = 8, pdr = 64, sym = 16, opt = 12, fdr = 96, rfd = 4,
                          ext = 24;
};

template <unsigned Bits>
ecoff_hdr ecoff_swap_hdr_in(const quv *file, byte_span external);
template <unsigned Bits>
void ecoff_swap_hdr_out(const quv *file, const ecoff_hdr &intern, mutable_byte_span external);
template <unsigned Bits>
ecoff_fdr ecoff_swap_fdr_in(const quv *file, byte_span external);
template <unsigned Bits>
void ecoff_swap_fdr_out(const quv *file, const ecoff_fdr &intern, mutable_byte_span external);
template <unsigned Bits>
ecoff_pdr ecoff_swap_pdr_in(const quv *file, byte_span external);
template <unsigned Bits>
void ecoff_swap_pdr_out(const quv *file, const ecoff_pdr &intern, mutable_byte_span external);
template <unsigned Bits>
ecoff_sym ecoff_swap_sym_in(const quv *file, byte_span external);
template <unsigned Bits>
void ecoff_swap_sym_out(const quv *file, const ecoff_sym &intern, mutable_byte_span external);
template <unsigned Bits>
ecoff_ext ecoff_swap_ext_in(const quv *file, byte_span external);
template <unsigned Bits>
void ecoff_swap_ext_out(const quv *file, const ecoff_ext &intern, mutable_byte_span external);

// The records that are alike at both widths.
ecoff_rfd ecoff_swap_rfd_in(const quv *file, byte_span external);
void ecoff_swap_rfd_out(const quv *file, const ecoff_rfd &intern, mutable_byte_span external);
ecoff_dnr ecoff_swap_dnr_in(const quv *file, byte_span external);
void ecoff_swap_dnr_out(const quv *file, const ecoff_dnr &intern, mutable_byte_span external);
ecoff_opt ecoff_swap_opt_in(const quv *file, byte_span external);
void ecoff_swap_opt_out(const quv *file, const ecoff_opt &intern, mutable_byte_span external);

ecoff_tir _quv_ecoff_swap_tir_in(bool big_endian, byte_span external);
void _quv_ecoff_swap_tir_out(bool big_endian, const ecoff_tir &intern, mutable_byte_span external);
ecoff_rndx _quv_ecoff_swap_rndx_in(bool big_endian, byte_span external);
void _quv_ecoff_swap_rndx_out(bool big_endian, const ecoff_rndx &intern,
                              mutable_byte_span external);

/// The swap table of a width, reading whole sections with `read_debug_info`.
template <unsigned Bits>
constexpr ecoff_debug_swap
ecoff_swap_table(int16_t magic, bool (*read_debug_info)(quv *, quv_section *, ecoff_debug_info &)) {
  using sizes = ecoff_sizes<Bits>;
  return {
      .symbol_magic = magic,
      .table_alignment = Bits / 8,
      .size_hdr = sizes::hdr,
      .size_dnr = sizes::dnr,
      .size_pdr = sizes::pdr,
      .size_sym = sizes::sym,
      .size_opt = sizes::opt,
      .size_fdr = sizes::fdr,
      .size_rfd = sizes::rfd,
      .size_ext = sizes::ext,
      .hdr_in = ecoff_swap_hdr_in<Bits>,
      .dnr_in = ecoff_swap_dnr_in,
      .pdr_in = ecoff_swap_pdr_in<Bits>,
      .sym_in = ecoff_swap_sym_in<Bits>,
      .opt_in = ecoff_swap_opt_in,
      .fdr_in = ecoff_swap_fdr_in<Bits>,
      .rfd_in = ecoff_swap_rfd_in,
      .ext_in = ecoff_swap_ext_in<Bits>,
      .tir_in = _quv_ecoff_swap_tir_in,
      .rndx_in = _quv_ecoff_swap_rndx_in,
      .hdr_out = ecoff_swap_hdr_out<Bits>,
      .dnr_out = ecoff_swap_dnr_out,
      .pdr_out = ecoff_swap_pdr_out<Bits>,
      .sym_out = ecoff_swap_sym_out<Bits>,
      .opt_out = ecoff_swap_opt_out,
      .fdr_out = ecoff_swap_fdr_out<Bits>,
      .rfd_out = ecoff_swap_rfd_out,
      .ext_out = ecoff_swap_ext_out<Bits>,
      .tir_out = _quv_ecoff_swap_tir_out,
      .rndx_out = _quv_ecoff_swap_rndx_out,
      .read_debug_info = read_debug_info,
  };
}
