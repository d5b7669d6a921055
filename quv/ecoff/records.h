// ECOFF symbolic debugging information: the host form of its records, the swap table through
// which code reaches the external form without knowing its width, and the tables of one object.
//
// The external form comes in two widths (32-bit records for o32 and n32, 64-bit ones for n64),
// each in either byte order; the handle given to a swapper decides the order. Host records hold
// every field at full width whatever the form, so code above the swappers is written once. Field
// names are those of the published format.
#pragma once

#include <optional>

#include "pallum/byte_reader.h"
#include "quv/core/types.h"

/// The symbolic header (HDRR): where each table lies in the file and how long it is.
struct ecoff_hdr {
  int16_t magic = 0;
  int16_t vstamp = 0;
  int64_t ilineMax = 0;  ///< line-number entries
  int64_t cbLine = 0;    ///< bytes of packed line numbers
  int64_t cbLineOffset = 0;
  int64_t idnMax = 0;
  int64_t cbDnOffset = 0;
  int64_t ipdMax = 0;
  int64_t cbPdOffset = 0;
  int64_t isymMax = 0;
  int64_t cbSymOffset = 0;
  int64_t ioptMax = 0;
  int64_t cbOptOffset = 0;
  int64_t iauxMax = 0;
  int64_t cbAuxOffset = 0;
  int64_t issMax = 0;  ///< bytes of local strings
  int64_t cbSsOffset = 0;
  int64_t issExtMax = 0;  ///< bytes of external strings
  int64_t cbSsExtOffset = 0;
  int64_t ifdMax = 0;
  int64_t cbFdOffset = 0;
  int64_t crfd = 0;
  int64_t cbRfdOffset = 0;
  int64_t iextMax = 0;
  int64_t cbExtOffset = 0;
};

/// A file descriptor (FDR): one source file's share of each table.
struct ecoff_fdr {
  quv_vma adr = 0;  ///< the lowest address of its procedures
  int64_t rss = 0;  ///< its name among its own local strings, or issNil
  int64_t issBase = 0;
  int64_t cbSs = 0;
  int64_t isymBase = 0;
  int64_t csym = 0;
  int64_t ilineBase = 0;
  int64_t cline = 0;
  int64_t ioptBase = 0;
  int64_t copt = 0;
  int64_t ipdFirst = 0;
  int64_t cpd = 0;
  int64_t iauxBase = 0;
  int64_t caux = 0;
  int64_t rfdBase = 0;
  int64_t crfd = 0;
  uint8_t lang = 0;
  bool fMerge = false;
  bool fReadin = false;
  bool fBigendian = false;
  uint8_t glevel = 0;
  int64_t cbLineOffset = 0;  ///< from the header's line table
  int64_t cbLine = 0;
};

/// A procedure descriptor (PDR).
struct ecoff_pdr {
  quv_vma adr = 0;
  int64_t isym = 0;
  int64_t iline = 0;
  int64_t regmask = 0;
  int64_t regoffset = 0;
  int64_t iopt = 0;
  int64_t fregmask = 0;
  int64_t fregoffset = 0;
  int64_t frameoffset = 0;
  int16_t framereg = 0;
  int16_t pcreg = 0;
  int64_t lnLow = 0;
  int64_t lnHigh = 0;
  int64_t cbLineOffset = 0;  ///< from its file's line numbers
  // Only in 64-bit records.
  uint8_t gp_prologue = 0;
  bool gp_used = false;
  bool reg_frame = false;
  bool prof = false;  ///< it starts with 16 bytes of profiling code before `adr`
  uint16_t reserved = 0;
  uint8_t localoff = 0;
};

/// A local symbol (SYMR).
struct ecoff_sym {
  int64_t iss = 0;  ///< its name among its file's local strings
  int64_t value = 0;
  uint8_t st = 0;  ///< an `ecoff_symbol_type`
  uint8_t sc = 0;  ///< an `ecoff_storage_class`
  bool reserved = false;
  uint32_t index = 0;  ///< 20 bits
};

/// An external symbol (EXTR).
struct ecoff_ext {
  bool jmptbl = false;
  bool cobol_main = false;
  bool weakext = false;
  bool reserved = false;
  int64_t ifd = 0;  ///< the file that defines it, or ifdNil
  ecoff_sym asym;
};

/// A dense number (DNR).
struct ecoff_dnr {
  int64_t rfd = 0;
  int64_t index = 0;
};

/// A relative index (RNDXR): a symbol of the file that a relative-file entry names.
struct ecoff_rndx {
  uint16_t rfd = 0;    ///< 12 bits
  uint32_t index = 0;  ///< 20 bits
};

/// An optimisation entry (OPTR).
struct ecoff_opt {
  uint8_t ot = 0;
  uint32_t value = 0;  ///< 24 bits
  ecoff_rndx rndx;
  uint32_t offset = 0;
};

/// The type information record (TIR) that opens a symbol's auxiliary entries.
struct ecoff_tir {
  bool fBitfield = false;
  bool continued = false;
  uint8_t bt = 0;  ///< 6 bits
  uint8_t tq4 = 0, tq5 = 0, tq0 = 0, tq1 = 0, tq2 = 0, tq3 = 0;
};

/// A relative file entry (RFDT): a file index.
using ecoff_rfd = int64_t;

/// Sizes of auxiliary entries and relative-file entries, the same in both widths.
inline constexpr size_t ecoff_aux_size = 4;
inline constexpr size_t ecoff_rfd_size = 4;

/// The ECOFF tables of one object, in external form. A table whose count is 0 is empty.
struct ecoff_debug_info {
  ecoff_hdr symbolic_header;
  byte_vector line;
  byte_vector external_dnr;
  byte_vector external_pdr;
  byte_vector external_sym;
  byte_vector external_opt;
  byte_vector external_aux;
  byte_vector ss;     ///< local strings
  byte_vector ssext;  ///< external strings; grows while externals are added
  byte_vector external_fdr;
  byte_vector external_rfd;
  byte_vector external_ext;  ///< grows while externals are added
  /// For each file descriptor of an input to a link, the index it received in the output.
  std::vector<int64_t> ifdmap;
  /// The file descriptors in host form; when present they stand in for `external_fdr`.
  std::vector<ecoff_fdr> fdr;
};

/// The external form of one width. The swappers read and write records in the byte order of the
/// handle they are given (or of the flag, for type information and relative indexes); a record
/// handed to a swapper is at least the width's size for its kind.
struct ecoff_debug_swap {
  int16_t symbol_magic;
  unsigned table_alignment;  ///< of each table in the section, in bytes
  size_t size_hdr, size_dnr, size_pdr, size_sym, size_opt, size_fdr, size_rfd, size_ext;

  ecoff_hdr (*hdr_in)(const quv *file, byte_span external);
  ecoff_dnr (*dnr_in)(const quv *file, byte_span external);
  ecoff_pdr (*pdr_in)(const quv *file, byte_span external);
  ecoff_sym (*sym_in)(const quv *file, byte_span external);
  ecoff_opt (*opt_in)(const quv *file, byte_span external);
  ecoff_fdr (*fdr_in)(const quv *file, byte_span external);
  ecoff_rfd (*rfd_in)(const quv *file, byte_span external);
  ecoff_ext (*ext_in)(const quv *file, byte_span external);
  ecoff_tir (*tir_in)(bool big_endian, byte_span external);
  ecoff_rndx (*rndx_in)(bool big_endian, byte_span external);

  void (*hdr_out)(const quv *file, const ecoff_hdr &intern, mutable_byte_span external);
  void (*dnr_out)(const quv *file, const ecoff_dnr &intern, mutable_byte_span external);
  void (*pdr_out)(const quv *file, const ecoff_pdr &intern, mutable_byte_span external);
  void (*sym_out)(const quv *file, const ecoff_sym &intern, mutable_byte_span external);
  void (*opt_out)(const quv *file, const ecoff_opt &intern, mutable_byte_span external);
  void (*fdr_out)(const quv *file, const ecoff_fdr &intern, mutable_byte_span external);
  void (*rfd_out)(const quv *file, const ecoff_rfd &intern, mutable_byte_span external);
  void (*ext_out)(const quv *file, const ecoff_ext &intern, mutable_byte_span external);
  void (*tir_out)(bool big_endian, const ecoff_tir &intern, mutable_byte_span external);
  void (*rndx_out)(bool big_endian, const ecoff_rndx &intern, mutable_byte_span external);

  /// Reads a whole ".mdebug" section into `info`, replacing what it held. False with the
  /// library's error set when the section cannot be read or its tables do not lie within it.
  bool (*read_debug_info)(quv *file, quv_section *section, ecoff_debug_info &info);
};

/// Record `index` of a table of records of `size` bytes, or nothing when the table is too short.
inline std::optional<byte_span> ecoff_record(byte_span table, uint64_t index, size_t size) {
  if (size == 0 || index >= table.size() / size) return std::nullopt;
  return table.subspan(index * size, size);
}
inline std::optional<byte_span> ecoff_record(const byte_vector &table, uint64_t index,
                                             size_t size) {
  return ecoff_record(byte_span(table), index, size);
}
inline std::optional<mutable_byte_span> ecoff_record(mutable_byte_span table, uint64_t index,
                                                     size_t size) {
  if (size == 0 || index >= table.size() / size) return std::nullopt;
  return table.subspan(index * size, size);
}
inline std::optional<mutable_byte_span> ecoff_record(byte_vector &table, uint64_t index,
                                                     size_t size) {
  return ecoff_record(mutable_byte_span(table), index, size);
}
