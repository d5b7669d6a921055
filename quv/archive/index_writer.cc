// Collecting the members' definitions and writing them as an index.

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "pallum/byte_writer.h"
#include "quv/archive/archive_data.h"
#include "quv/core/byte_access.h"
#include "quv/core/intl.h"
#include "quv/core/io.h"

namespace {

/// BSD linkers distrust an index that is older than its file, so it is dated a little ahead.
constexpr time_t bsd_index_lead_seconds = 60;

// A common symbol counts as a definition even when it carries none of the visible flags; an
// undefined one is left out whatever its flags say.
bool belongs_in_index(const quv_symbol *symbol) {
  constexpr flagword visible = QSF_GLOBAL | QSF_WEAK | QSF_INDIRECT | QSF_UNIQUE;
  return !quv_is_und_section(symbol->section) &&
         ((symbol->flags & visible) != 0 || quv_is_com_section(symbol->section));
}

/// Adds the member's definitions. A member that is no object adds none, but one whose bytes its
/// archive does not hold fails the index rather than leave its definitions out unsaid.
bool add_symbols_of(quv *member, ufile_ptr offset, index_contents &index) {
  if (!quv_check_format(member, quv_object)) return !quv_archive_member_truncated(member);
  if ((member->flags & HAS_SYMS) != 0) {
    const std::optional<quv_symbol_table> symbols = quv_canonicalize_symtab(member);
    if (!symbols) return false;
    for (const quv_symbol *symbol : *symbols) {
      if (!belongs_in_index(symbol)) continue;
      // Offsets and names grow in step: the writers pair the n-th offset with the n-th name by
      // order alone, so neither may be added without the other. A member with several definitions
      // repeats its offset.
      index.offsets.push_back(offset);
      index.names.append({symbol->name, std::strlen(symbol->name) + 1});  // with its NUL
    }
  }
  // The index holds copies of the names and no pointer into the symbol table, so what the member
  // cached can go before the next one is read.
  return member->xvec->_quv_free_cached_info(member);
}

bool is_deterministic(const quv *archive) {
  return (archive->flags & QUV_DETERMINISTIC_OUTPUT) != 0;
}

/// Where the members start after an index of `size` bytes; nothing when a word cannot reach them
/// all.
std::optional<ufile_ptr> first_member_position(const index_contents &index, quv_size_type size,
                                               size_t word_size) {
  const ufile_ptr first = archive_magic.size() + sizeof(ar_hdr) + size + index.long_names_space;
  // Offsets are collected in member order and never decrease, so checking the last covers them
  // all. An index without symbols has no position to store and always fits.
  if (index.offsets.empty() || first + index.offsets.back() <= low_bits_mask(word_size * 8))
    return first;
  quv_set_error(quv_error_file_too_big);
  return std::nullopt;
}

// Writes the count, one position per symbol and then the names. With four-byte words and the names
// "foo" and "bar", the table takes 12 bytes and the names 8, so the size is 20 and the first
// member starts at 8 + 60 + 20 = 88 if no long-name table follows.
template <std::unsigned_integral Word>
bool write_sysv_index(quv *archive, const index_contents &index, std::string_view name,
                      size_t alignment) {
  constexpr size_t word_size = sizeof(Word);
  const size_t table_size = (index.offsets.size() + 1) * word_size;
  // The padding is part of the size in the header. Both alignments in use are even, which keeps
  // the first member at an even position.
  const size_t size = align_up(table_size + index.names.size(), alignment);
  const std::optional<ufile_ptr> first = first_member_position(index, size, word_size);
  if (!first) return false;
  // Only the count and the offsets are built here; the names go out as they were collected.
  const auto table = std::make_unique_for_overwrite<quv_byte[]>(table_size);
  quv_byte *next = table.get();
  store<Word>(next, index.offsets.size(), byte_order::big);
  for (const ufile_ptr offset : index.offsets) {
    // Stepping before the store leaves the count in the first word.
    next += word_size;
    store<Word>(next, *first + offset, byte_order::big);
  }
  // Extra NULs at the end do no harm to a reader that asks for at least as many terminators as
  // there are symbols.
  const std::string padding(size - table_size - index.names.size(), '\0');

  ar_hdr header = blank_member_header(name);
  struct stat attributes = {};
  // Otherwise the date stays 0, so that equal input gives equal bytes. Owner, group and mode are 0
  // either way.
  if (!is_deterministic(archive)) attributes.st_mtime = std::time(nullptr);
  set_member_attributes(header, attributes);
  if (!write_member_header(archive, header, size) ||
      !quv_write(archive, byte_span(table.get(), table_size))) {
    return false;
  }
  for (const std::string_view block : index.names.blocks()) {
    if (!quv_write(archive, block)) return false;
  }
  return quv_write(archive, padding);
}

bool coff_write_armap(quv *archive, const index_contents &index) {
  return write_sysv_index<uint32_t>(archive, index, sysv_index_name, 2);
}

// Eight-byte words reach members that start beyond 4 GiB, where the 32-bit form fails with
// `quv_error_file_too_big`.
bool quv_elf64_archive_write_armap(quv *archive, const index_contents &index) {
  return write_sysv_index<uint64_t>(archive, index, sysv64_index_name, sizeof(uint64_t));
}

ar_hdr bsd_index_header(quv *archive) {
  struct stat attributes = {};
  if (!is_deterministic(archive)) {
    attributes.st_mtime = quv_get_mtime(archive) + bsd_index_lead_seconds;
    attributes.st_uid = getuid();
    attributes.st_gid = getgid();
  }
  // Kept for the timestamp update, which compares it with the file's own time.
  archive_data_of(archive)->map_timestamp = attributes.st_mtime;
  ar_hdr header = blank_member_header(bsd_index_name);
  set_member_attributes(header, attributes);
  // Blanks out the mode, which `set_member_attributes` has just written as "0".
  _quv_ar_spacepad(header.ar_mode, "");
  return header;
}

// Lays out the size of the pairs, the pairs, the size of the names and the names. For "foo" and
// "bar" that is 4 + 16 + 4 + 8 = 32 bytes, with name offsets 0 and 4.
bool bsd_write_armap(quv *archive, const index_contents &index) {
  constexpr size_t word_size = sizeof(uint32_t);
  const size_t entries_size = index.offsets.size() * 2 * word_size;
  const size_t names_size = pad_to_member(index.names.size());
  byte_vector bytes(word_size + entries_size + word_size + names_size);
  const std::optional<ufile_ptr> first = first_member_position(index, bytes.size(), word_size);
  if (!first) return false;
  byte_writer out(mutable_byte_span(bytes), quv_byte_order(archive));
  out.u32(entries_size);
  const std::string names = index.names.joined();
  size_t name = 0;
  for (const ufile_ptr offset : index.offsets) {
    out.u32(name);
    out.u32(*first + offset);
    // Moves to the next name, just past this one's NUL.
    name = names.find('\0', name) + 1;
  }
  out.u32(names_size);
  out.text(names);
  return write_member_header(archive, bsd_index_header(archive), bytes.size()) &&
         quv_write(archive, bytes);
}

bool _quv_archive_bsd_update_armap_timestamp(quv *archive) {
  // The date 0 would look older than any file, so it must not reach the comparison.
  if (is_deterministic(archive)) return true;
  const std::optional<struct stat> status = quv_stat(archive);
  if (!status) quv_perror(_("Reading archive file mod timestamp"));
  time_t &timestamp = archive_data_of(archive)->map_timestamp;
  // A failed status is reported but still answers true, as does a failed write below, so that the
  // check is not repeated. With a date of 1060, a file time of 1000 leaves the index alone, while
  // 1070 moves the date to 1130.
  if (!status || status->st_mtime <= timestamp) return true;

  timestamp = status->st_mtime + bsd_index_lead_seconds;
  char date[sizeof ar_hdr::ar_date];
  _quv_ar_spacepad(date, std::to_string(timestamp));
  // The index is the first member, so its header follows the magic directly, and only the date
  // field is overwritten.
  const file_ptr position = archive_magic.size() + offsetof(ar_hdr, ar_date);
  if (quv_write_at(archive, position, bytes_of({date, sizeof date}))) return false;
  quv_perror(_("Writing updated armap timestamp"));
  return true;
}

}  // namespace

void index_names::start_block(size_t least) {
  constexpr size_t block_size = 64 * 1024;
  // The old block's used length has to be recorded before `next_` leaves it. The room left there
  // stays unused, so no name spans two blocks.
  if (!blocks_.empty()) block_sizes_.push_back(next_ - blocks_.back().get());
  // A name longer than a usual block gets one of its own size.
  room_left_ = std::max(block_size, least);
  blocks_.push_back(std::make_unique_for_overwrite<char[]>(room_left_));
  next_ = blocks_.back().get();
}

std::vector<std::string_view> index_names::blocks() const {
  std::vector<std::string_view> blocks;
  for (size_t i = 0; i < blocks_.size(); ++i) {
    const char *start = blocks_[i].get();
    blocks.emplace_back(start, i < block_sizes_.size() ? block_sizes_[i] : next_ - start);
  }
  return blocks;
}

std::string index_names::joined() const {
  std::string whole;
  whole.reserve(size_);
  for (const std::string_view block : blocks()) whole += block;
  return whole;
}

// System V indexes need no date check, so `quv_true` fills that step.
const quv_archive_operations quv_sysv_archive_operations = {quv_slurp_armap, coff_write_armap,
                                                            quv_true, long_name_form::sysv_table};
const quv_archive_operations quv_elf64_archive_operations = {
    quv_slurp_armap, quv_elf64_archive_write_armap, quv_true, long_name_form::sysv_table};
const quv_archive_operations quv_bsd_archive_operations = {quv_slurp_armap, bsd_write_armap,
                                                           _quv_archive_bsd_update_armap_timestamp,
                                                           long_name_form::bsd_table};
const quv_archive_operations quv_bsd44_archive_operations = {
    quv_slurp_armap, bsd_write_armap, _quv_archive_bsd_update_armap_timestamp,
    long_name_form::after_header};

const quv_archive_operations &archive_operations_of(const quv *archive) {
  const quv_archive_operations *own = archive->xvec->archive_operations;
  return own != nullptr ? *own : quv_sysv_archive_operations;
}

bool _quv_compute_and_write_armap(quv *archive, quv_size_type long_names_size) {
  // The new index replaces an old one that was taken for a member.
  while (archive->archive_head != nullptr && archive->archive_head->filename == bsd_index_name) {
    archive->archive_head = archive->archive_head->archive_next;
  }
  index_contents index;
  // A table of 21 bytes takes 60 + 22 = 82, its own header included.
  if (long_names_size != 0)
    index.long_names_space = sizeof(ar_hdr) + pad_to_member(long_names_size);
  // Offsets count from the first member because its position depends on the size of the index,
  // known only once every symbol is collected.
  ufile_ptr offset = 0;
  for (quv *member = archive->archive_head; member != nullptr; member = member->archive_next) {
    if (!add_symbols_of(member, offset, index)) return false;
    const archive_member_info &info = *member->arelt_data;
    // A "#1/N" name lies between header and contents and is not part of `content_size`, so its N
    // bytes are added here. The headers must therefore have their final names already.
    offset += sizeof(ar_hdr) + info.header.inline_name_size().value_or(0);
    // A thin archive holds no contents, so its next header follows at once. Elsewhere a member of
    // 5 bytes moves the offset by 60 + 6.
    if (!archive->is_thin_archive) offset += pad_to_member(info.content_size);
  }
  return archive_operations_of(archive).write_armap(archive, index);
}
