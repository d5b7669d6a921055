// Laying out and writing ".mdebug" sections.

#include <cstdio>

#include "quv/core/error.h"
#include "quv/core/io.h"
#include "quv/ecoff/accumulator.h"

namespace {

/// Rounds a count up to a multiple, zero-filling the new entries of a table held in memory.
void align_count(int64_t &count, int64_t multiple, byte_vector *table, size_t entry_size) {
  // A multiple of 1 or less leaves the count as it is. The callers reach this when one entry
  // already fills the alignment: with 4-byte relative files and a table alignment of 4, `alignment
  // / swap.size_rfd` is 1.
  if (multiple <= 1) return;
  const int64_t aligned = (count + multiple - 1) / multiple * multiple;
  // A table that is empty here may have its contents elsewhere, as in an accumulated link, so only
  // its count is raised and `write_list` later supplies the zeros. A count of 13 with a multiple
  // of 8 becomes 16.
  if (table != nullptr && !table->empty()) {
    const size_t used = count * entry_size, end = aligned * entry_size;
    if (table->size() < end) table->resize(end);
    // The fill starts at the old count, not at the old end of the table, because the table may be
    // longer than its count and hold stale bytes there.
    std::fill(table->begin() + used, table->begin() + end, 0);
  }
  count = aligned;
}

void ecoff_align_debug(ecoff_debug_info &info, const ecoff_debug_swap &swap) {
  ecoff_hdr &hdr = info.symbolic_header;
  const int64_t alignment = swap.table_alignment;
  align_count(hdr.cbLine, alignment, &info.line, 1);
  align_count(hdr.issMax, alignment, &info.ss, 1);
  align_count(hdr.issExtMax, alignment, &info.ssext, 1);
  align_count(hdr.iauxMax, alignment / ecoff_aux_size, &info.external_aux, ecoff_aux_size);
  align_count(hdr.crfd, alignment / swap.size_rfd, &info.external_rfd, swap.size_rfd);
}

/// The tables in the order they follow the header, with their sizes in bytes.
struct table_layout {
  // A pointer to member lets the same list serve to set the offsets in `ecoff_write_symhdr` and to
  // read them back when the tables are written.
  int64_t ecoff_hdr::*offset;
  quv_size_type size;
};

std::array<table_layout, 11> layout(const ecoff_hdr &hdr, const ecoff_debug_swap &swap) {
  // The order here fixes the order in the file. The `tables` and `lists` arrays of the two writers
  // are matched to it by index, so a change here must be made there too.
  return {{
      {&ecoff_hdr::cbLineOffset, static_cast<quv_size_type>(hdr.cbLine)},
      {&ecoff_hdr::cbDnOffset, hdr.idnMax * swap.size_dnr},
      {&ecoff_hdr::cbPdOffset, hdr.ipdMax * swap.size_pdr},
      {&ecoff_hdr::cbSymOffset, hdr.isymMax * swap.size_sym},
      {&ecoff_hdr::cbOptOffset, hdr.ioptMax * swap.size_opt},
      {&ecoff_hdr::cbAuxOffset, hdr.iauxMax * ecoff_aux_size},
      {&ecoff_hdr::cbSsOffset, static_cast<quv_size_type>(hdr.issMax)},
      {&ecoff_hdr::cbSsExtOffset, static_cast<quv_size_type>(hdr.issExtMax)},
      {&ecoff_hdr::cbFdOffset, hdr.ifdMax * swap.size_fdr},
      {&ecoff_hdr::cbRfdOffset, hdr.crfd * swap.size_rfd},
      {&ecoff_hdr::cbExtOffset, hdr.iextMax * swap.size_ext},
  }};
}

bool write_bytes(quv *file, byte_span bytes) {
  return bytes.empty() || quv_bwrite(bytes.data(), bytes.size(), file) == bytes.size();
}

bool write_zeros(quv *file, quv_size_type count) {
  static constexpr std::array<quv_byte, 64> zeros{};
  // Each step subtracts no more than what is left, so the unsigned count lands exactly on 0 and
  // cannot wrap. A count of 150 is written as 64, 64 and 22.
  for (; count > 0; count -= std::min<quv_size_type>(count, zeros.size())) {
    if (!write_bytes(file, byte_span(zeros).first(std::min<quv_size_type>(count, zeros.size()))))
      return false;
  }
  return true;
}

bool ecoff_write_symhdr(quv *file, ecoff_debug_info &info, const ecoff_debug_swap &swap,
                        file_ptr where) {
  // Counts must be aligned before the offsets are worked out, since every offset depends on the
  // padded sizes of the tables before it.
  ecoff_align_debug(info, swap);
  if (quv_seek(file, where, SEEK_SET) != 0) return false;

  ecoff_hdr &hdr = info.symbolic_header;
  hdr.magic = swap.symbol_magic;
  file_ptr position = where + swap.size_hdr;
  for (const auto &[offset, size] : layout(hdr, swap)) {
    // Offsets count from the start of the file, and an empty table gets 0. With 32-bit records at
    // 4096, 12 bytes of line numbers go to 4192, an empty dense number table gets 0, and two
    // procedure descriptors go to 4204, which puts the next table at 4308.
    hdr.*offset = size == 0 ? 0 : position;
    position += size;
  }
  byte_vector record(swap.size_hdr);
  swap.hdr_out(file, hdr, record);
  return write_bytes(file, record);
}

/// Whether the file is where the header says a table starts.
void check_position(quv *file, int64_t offset) {
  // An empty table passes wherever the file stands. For the others, the tables are written one
  // after another without seeking, so a table written too short or too long shows up at the next
  // one that is not empty.
  quv_assert(offset == 0 || offset == quv_tell(file));
}

/// Writes a list's pieces, then zeros up to the size that the header gives the table.
bool write_list(quv *file, const ecoff_shuffle_list &list, quv_size_type size,
                byte_vector &buffer) {
  for (const ecoff_shuffle &piece : list.pieces()) {
    if (piece.input == nullptr) {
      if (!write_bytes(file, piece.memory)) return false;
      continue;
    }
    // The buffer is shared between calls and takes the size of each piece in turn, so
    // `write_bytes` sends exactly the bytes just read.
    buffer.resize(piece.size);
    if (quv_seek(piece.input, piece.offset, SEEK_SET) != 0 ||
        quv_bread(buffer.data(), piece.size, piece.input) != piece.size ||
        !write_bytes(file, buffer)) {
      return false;
    }
  }
  quv_assert(list.size() <= size);
  // Taking the smaller size keeps the unsigned subtraction from wrapping if the list is longer
  // than the table. A list of 13 bytes in a table of 16 gets 3 zeros.
  return write_zeros(file, size - std::min(size, list.size()));
}

/// The hashed strings of a final link, with the empty one first.
void collect_strings(const ecoff_accumulator &handle, byte_vector &out) {
  // This byte puts the first hashed string at index 1, which the final link asserts. "main" and
  // "x" give 8 bytes, with "main" at 1 and "x" at 6.
  out.push_back(0);
  for (const std::string *string : handle.strings) {
    out.insert(out.end(), string->begin(), string->end());
    out.push_back(0);
  }
}

}  // namespace

bool ecoff_copy_pieces(const ecoff_shuffle_list &list, mutable_byte_span out) {
  size_t at = 0;
  for (const ecoff_shuffle &piece : list.pieces()) {
    // `at` never exceeds the size of `out`, so the subtraction cannot wrap. On failure the pieces
    // already copied stay in `out`.
    if (piece.size > out.size() - at) return quv_fail(quv_error_bad_value);
    const mutable_byte_span to = out.subspan(at, piece.size);
    if (piece.input == nullptr) {
      std::copy(piece.memory.begin(), piece.memory.end(), to.begin());
    } else if (quv_seek(piece.input, piece.offset, SEEK_SET) != 0 ||
               quv_bread(to.data(), to.size(), piece.input) != to.size()) {
      return false;
    }
    at += piece.size;
  }
  return true;
}

quv_size_type quv_ecoff_debug_size(quv *, ecoff_debug_info &info, const ecoff_debug_swap &swap) {
  // Aligning changes the caller's counts and tables, so that the size returned includes the
  // padding that writing will add. Doing it again when writing changes nothing.
  ecoff_align_debug(info, swap);
  quv_size_type size = swap.size_hdr;
  for (const auto &table : layout(info.symbolic_header, swap)) size += table.size;
  return size;
}

bool quv_ecoff_write_debug(quv *file, ecoff_debug_info &info, const ecoff_debug_swap &swap,
                           file_ptr where) {
  if (!ecoff_write_symhdr(file, info, swap, where)) return false;
  const ecoff_hdr &hdr = info.symbolic_header;
  const byte_vector *tables[] = {&info.line,         &info.external_dnr, &info.external_pdr,
                                 &info.external_sym, &info.external_opt, &info.external_aux,
                                 &info.ss,           &info.ssext,        &info.external_fdr,
                                 &info.external_rfd, &info.external_ext};
  const auto sizes = layout(hdr, swap);
  for (size_t i = 0; i < sizes.size(); ++i) {
    const auto &[offset, size] = sizes[i];
    check_position(file, hdr.*offset);
    const byte_vector &table = *tables[i];
    // A table that does not hold what its count says is the caller's mistake.
    if (table.size() < size) return quv_fail(quv_error_bad_value);
    if (!write_bytes(file, byte_span(table).first(size))) return false;
  }
  return true;
}

bool quv_ecoff_write_accumulated_debug(ecoff_accumulator &handle, quv *output,
                                       ecoff_debug_info &output_info,
                                       const ecoff_debug_swap &output_swap, quv_link_info &,
                                       file_ptr where) {
  if (!ecoff_write_symhdr(output, output_info, output_swap, where)) return false;
  const ecoff_hdr &hdr = output_info.symbolic_header;
  const auto sizes = layout(hdr, output_swap);
  byte_vector buffer;
  // Pieces up to this size can then be read without the buffer being reallocated.
  buffer.reserve(handle.largest_file_shuffle);

  const ecoff_shuffle_list *lists[] = {&handle.line, nullptr,     &handle.pdr,
                                       &handle.sym,  &handle.opt, &handle.aux};
  for (size_t i = 0; i < std::size(lists); ++i) {
    check_position(output, hdr.*sizes[i].offset);
    // Dense numbers are never accumulated.
    if (lists[i] != nullptr && !write_list(output, *lists[i], sizes[i].size, buffer)) return false;
  }

  check_position(output, hdr.cbSsOffset);
  // A relocatable link keeps its strings as pieces of the inputs, a final link as hashed strings;
  // the assertions check that only one of the two is in use.
  if (handle.relocatable) {
    quv_assert(handle.strings.empty());
    if (!write_list(output, handle.ss, hdr.issMax, buffer)) return false;
  } else {
    quv_assert(handle.ss.pieces().empty());
    quv_assert(handle.strings.empty() || handle.str_hash.at(*handle.strings.front()) == 1);
    byte_vector strings;
    collect_strings(handle, strings);
    if (!write_bytes(output, strings) ||
        !write_zeros(output, hdr.issMax - std::min<quv_size_type>(hdr.issMax, strings.size()))) {
      return false;
    }
  }

  check_position(output, hdr.cbSsExtOffset);
  // Alignment raises the count but does not grow an empty table, so the bytes are added here
  // before `first` takes that many.
  if (output_info.ssext.size() < static_cast<size_t>(hdr.issExtMax))
    output_info.ssext.resize(hdr.issExtMax);
  if (!write_bytes(output, byte_span(output_info.ssext).first(hdr.issExtMax))) return false;

  check_position(output, hdr.cbFdOffset);
  if (!write_list(output, handle.fdr, hdr.ifdMax * output_swap.size_fdr, buffer)) return false;
  check_position(output, hdr.cbRfdOffset);
  if (!write_list(output, handle.rfd, hdr.crfd * output_swap.size_rfd, buffer)) return false;

  check_position(output, hdr.cbExtOffset);
  const quv_size_type externals = hdr.iextMax * output_swap.size_ext;
  if (output_info.external_ext.size() < externals) return quv_fail(quv_error_bad_value);
  return write_bytes(output, byte_span(output_info.external_ext).first(externals));
}

bool _quv_ecoff_get_accumulated_pdr(ecoff_accumulator &handle, mutable_byte_span buffer) {
  return ecoff_copy_pieces(handle.pdr, buffer);
}

bool _quv_ecoff_get_accumulated_sym(ecoff_accumulator &handle, mutable_byte_span buffer) {
  return ecoff_copy_pieces(handle.sym, buffer);
}

bool _quv_ecoff_get_accumulated_ss(ecoff_accumulator &handle, mutable_byte_span buffer) {
  // The strings are built from the hashed ones, not from the pieces in `handle.ss`. Any room left
  // in the buffer after them is not touched.
  byte_vector strings;
  collect_strings(handle, strings);
  if (strings.size() > buffer.size()) return quv_fail(quv_error_bad_value);
  std::copy(strings.begin(), strings.end(), buffer.begin());
  return true;
}
