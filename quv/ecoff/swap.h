// The swappers of the ECOFF records at each width, from which the back ends fill their swap
// tables. `Bits` is 32 for the records of o32 and n32 objects and 64 for those of n64 ones.
// Each layout is written once and serves both directions, so in and out cannot disagree.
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

/// The swappers of one record at a width. The records alike at both widths (dense numbers,
/// optimisation entries, relative files) have one layout under either `Bits`.
template <unsigned Bits, class Record>
struct ecoff_swapper {
  static Record in(const quv *file, byte_span external);
  static void out(const quv *file, const Record &intern, mutable_byte_span external);
};

// The swappers by the names of the format's records; dense numbers, optimisation entries and
// relative files are alike at both widths.
template <unsigned Bits>
inline constexpr auto ecoff_swap_hdr_in = &ecoff_swapper<Bits, ecoff_hdr>::in;
template <unsigned Bits>
inline constexpr auto ecoff_swap_hdr_out = &ecoff_swapper<Bits, ecoff_hdr>::out;
template <unsigned Bits>
inline constexpr auto ecoff_swap_fdr_in = &ecoff_swapper<Bits, ecoff_fdr>::in;
template <unsigned Bits>
inline constexpr auto ecoff_swap_fdr_out = &ecoff_swapper<Bits, ecoff_fdr>::out;
template <unsigned Bits>
inline constexpr auto ecoff_swap_pdr_in = &ecoff_swapper<Bits, ecoff_pdr>::in;
template <unsigned Bits>
inline constexpr auto ecoff_swap_pdr_out = &ecoff_swapper<Bits, ecoff_pdr>::out;
template <unsigned Bits>
inline constexpr auto ecoff_swap_sym_in = &ecoff_swapper<Bits, ecoff_sym>::in;
template <unsigned Bits>
inline constexpr auto ecoff_swap_sym_out = &ecoff_swapper<Bits, ecoff_sym>::out;
template <unsigned Bits>
inline constexpr auto ecoff_swap_ext_in = &ecoff_swapper<Bits, ecoff_ext>::in;
template <unsigned Bits>
inline constexpr auto ecoff_swap_ext_out = &ecoff_swapper<Bits, ecoff_ext>::out;
template <unsigned Bits>
inline constexpr auto ecoff_swap_rfd_in = &ecoff_swapper<Bits, ecoff_rfd>::in;
template <unsigned Bits>
inline constexpr auto ecoff_swap_rfd_out = &ecoff_swapper<Bits, ecoff_rfd>::out;
template <unsigned Bits>
inline constexpr auto ecoff_swap_dnr_in = &ecoff_swapper<Bits, ecoff_dnr>::in;
template <unsigned Bits>
inline constexpr auto ecoff_swap_dnr_out = &ecoff_swapper<Bits, ecoff_dnr>::out;
template <unsigned Bits>
inline constexpr auto ecoff_swap_opt_in = &ecoff_swapper<Bits, ecoff_opt>::in;
template <unsigned Bits>
inline constexpr auto ecoff_swap_opt_out = &ecoff_swapper<Bits, ecoff_opt>::out;

// Type information and relative indexes are read with a byte order of their own.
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
      .dnr_in = ecoff_swap_dnr_in<Bits>,
      .pdr_in = ecoff_swap_pdr_in<Bits>,
      .sym_in = ecoff_swap_sym_in<Bits>,
      .opt_in = ecoff_swap_opt_in<Bits>,
      .fdr_in = ecoff_swap_fdr_in<Bits>,
      .rfd_in = ecoff_swap_rfd_in<Bits>,
      .ext_in = ecoff_swap_ext_in<Bits>,
      .tir_in = _quv_ecoff_swap_tir_in,
      .rndx_in = _quv_ecoff_swap_rndx_in,
      .hdr_out = ecoff_swap_hdr_out<Bits>,
      .dnr_out = ecoff_swap_dnr_out<Bits>,
      .pdr_out = ecoff_swap_pdr_out<Bits>,
      .sym_out = ecoff_swap_sym_out<Bits>,
      .opt_out = ecoff_swap_opt_out<Bits>,
      .fdr_out = ecoff_swap_fdr_out<Bits>,
      .rfd_out = ecoff_swap_rfd_out<Bits>,
      .ext_out = ecoff_swap_ext_out<Bits>,
      .tir_out = _quv_ecoff_swap_tir_out,
      .rndx_out = _quv_ecoff_swap_rndx_out,
      .read_debug_info = read_debug_info,
  };
}
