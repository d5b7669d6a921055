// An archive's symbol index.
//
// The System V form is a big-endian count, that many positions of member headers, and the names in
// the same order; "/SYM64/" is the same with eight-byte words. The BSD form, which is only read,
// has pairs of a name's offset and a position, in the target's byte order.

#include <ctime>

#include "pallum/byte_writer.h"
#include "quv/archive/archive_data.h"
#include "quv/core/byte_access.h"
#include "quv/core/io.h"

// Reads an archive's index into its symbol map when the archive is opened, and builds a new one
// when it is written. Reading looks at the first header to choose a form, and moves
// first_member_pos past the index, so that what follows is next to be examined; an archive without
// an index is no error. Writing first collects names and member offsets counted from the first
// member, because the first member's own position depends on the size of the finished index.
const quv_archive_operations quv_sysv_archive_operations = {
    .index_name = sysv_index_name, .word_size = 4, .index_alignment = 2};
const quv_archive_operations quv_elf64_archive_operations = {
    .index_name = sysv64_index_name, .word_size = 8, .index_alignment = 8};

namespace {

/// The member's bytes with the NUL that follows them, so that the last name need not have its own.
byte_span with_terminator(mutable_byte_span member) { return {member.data(), member.size() + 1}; }

bool read_sysv_index(quv *archive, size_t word_size) {
  const std::optional<mutable_byte_span> member = take_special_member(archive);
  if (!member) return false;
  byte_reader in(*member, byte_order::big);
  const uint64_t count = in.unsigned_of_size(word_size);
  // The count comes from the file, so it is checked against the bytes present before it sizes the
  // map or the multiplication below.
  if (in.overran() || !in.holds(count, word_size)) return quv_fail(quv_error_malformed_archive);

  // Names start after the count and the positions: at byte 16 for three symbols with four-byte
  // words. The two readers then advance in step, pairing each name with its position. The map
  // points into the member's bytes and holds no copies.
  byte_reader names(with_terminator(*member), byte_order::big, (count + 1) * word_size);
  std::vector<armap_entry> &map = archive_data_of(archive)->symbol_map;
  map.reserve(count);
  while (map.size() < count) {
    map.push_back({names.c_string().data(), static_cast<file_ptr>(in.unsigned_of_size(word_size))});
  }
  archive->has_armap = true;
  return !names.overran() || quv_fail(quv_error_malformed_archive);
}

/// Some archivers follow the index with a second one, in a form of their own.
void skip_second_index(quv *archive) {
  file_ptr &position = archive_data_of(archive)->first_member_pos;
  if (quv_seek(archive, position, SEEK_SET) != 0) return;
  const std::unique_ptr<archive_member_info> next = _quv_generic_read_ar_hdr(archive);
  // The blank tells a second "/" from the long-name table "//", which must stay in place for the
  // code that reads it next.
  if (next && next->header.ar_name[0] == '/' && next->header.ar_name[1] == ' ') {
    position = pad_to_member(quv_tell(archive) + next->content_size);
  }
}

bool read_bsd_index(quv *archive) {
  constexpr size_t entry_size = 8;
  const std::optional<mutable_byte_span> member = take_special_member(archive);
  if (!member) return false;
  byte_reader in = quv_reader(archive, *member);
  // The first word is the size of the pairs in bytes, not their number. It is rounded down to
  // whole pairs: 20 gives 16, or two entries.
  byte_reader entries = in.take(align_down(in.u32(), entry_size));
  in.skip(sizeof(uint32_t));  // The size of the names, which take up the rest.
  if (in.overran()) return quv_fail(quv_error_wrong_format);

  const byte_span names = with_terminator(*member).subspan(in.position());
  while (!entries.at_end()) {
    const char *name = string_at(names, entries.u32());
    if (name == nullptr) return quv_fail(quv_error_malformed_archive);
    // The name's offset was read above, so this second read yields the position; the order of the
    // two reads matters.
    archive_data_of(archive)->symbol_map.push_back({name, entries.u32()});
  }
  archive->has_armap = true;
  return true;
}

bool is_bsd_index(quv *archive, file_ptr position, const ar_hdr &header) {
  std::string_view name = header.name();
  // The plain name may end in a slash but have no other suffix. A name stored after the header
  // needs only to start with the index name, so there a longer variant is accepted too.
  if (consume(name, bsd_index_name)) return name.empty() || name == "/";
  quv_byte inline_name[20];
  return name == "#1/20" && quv_read_at(archive, position + sizeof header, inline_name) &&
         text_of(inline_name).starts_with(bsd_index_name);
}

bool belongs_in_index(const quv_symbol *symbol) {
  constexpr flagword visible = QSF_GLOBAL | QSF_WEAK | QSF_INDIRECT | QSF_UNIQUE;
  // Common symbols count even without a visible flag; undefined ones are left out whatever their
  // flags.
  return !quv_is_und_section(symbol->section) &&
         ((symbol->flags & visible) != 0 || quv_is_com_section(symbol->section));
}

struct index_contents {
  std::vector<ufile_ptr> offsets;  ///< Of each symbol's member, from the first member.
  std::string names;
};

bool add_symbols_of(quv *member, ufile_ptr offset, index_contents &index) {
  // A member that is not an object adds no symbols, but the caller still counts its room in the
  // offsets.
  if (!quv_check_format(member, quv_object)) return true;
  if ((member->flags & HAS_SYMS) != 0) {
    const std::optional<quv_symbol_table> symbols = quv_canonicalize_symtab(member);
    if (!symbols) return false;
    for (const quv_symbol *symbol : *symbols) {
      if (!belongs_in_index(symbol)) continue;
      // One offset is stored per symbol, not per member, so that offsets and names stay parallel:
      // three symbols repeat the offset three times.
      index.offsets.push_back(offset);
      index.names.append(symbol->name).push_back('\0');
    }
  }
  // The names have been copied into the index by now, so it needs nothing more from the member's
  // cached symbols.
  return member->xvec->_quv_free_cached_info(member);
}

bool write_index(quv *archive, const index_contents &index, quv_size_type long_names_size) {
  const quv_archive_operations *target_form = archive->xvec->archive_operations;
  const quv_archive_operations &form = target_form ? *target_form : quv_sysv_archive_operations;
  // The extra word is the count. Two symbols whose names take 9 bytes with their NULs need 3 * 4 +
  // 9 = 21 bytes, rounded up to 22 for an alignment of 2.
  const quv_size_type size = align_up(
      (index.offsets.size() + 1) * form.word_size + index.names.size(), form.index_alignment);
  // The index must directly follow the magic for these positions to be right. A thin archive's
  // magic has the same length, so the sum serves both kinds.
  ufile_ptr first_member = archive_magic.size() + sizeof(ar_hdr) + size;
  if (long_names_size != 0) first_member += sizeof(ar_hdr) + pad_to_member(long_names_size);
  // Offsets never decrease, so if the last one fits in a word, the others do too.
  if (!index.offsets.empty() &&
      first_member + index.offsets.back() > low_bits_mask(form.word_size * 8)) {
    return quv_fail(quv_error_file_too_big);
  }

  byte_vector bytes(size);
  byte_writer out(mutable_byte_span(bytes), byte_order::big);
  out.unsigned_of_size(index.offsets.size(), form.word_size);
  for (const ufile_ptr offset : index.offsets) {
    out.unsigned_of_size(first_member + offset, form.word_size);
  }
  out.text(index.names);

  ar_hdr header = blank_member_header(form.index_name);
  struct stat attributes = {};
  // Deterministic output keeps the date at zero, as owner, group and mode are in either case.
  if ((archive->flags & QUV_DETERMINISTIC_OUTPUT) == 0) attributes.st_mtime = std::time(nullptr);
  set_member_attributes(header, attributes);
  return write_member_header(archive, header, size) && quv_write(archive, bytes);
}

}  // namespace

bool quv_slurp_armap(quv *archive) {
  const file_ptr position = archive_data_of(archive)->first_member_pos;
  const std::optional<ar_hdr> header = peek_member_header(archive, position);
  // If nothing could be read and the position has not moved, the archive is simply empty, which is
  // fine. A few stray bytes, too short for a name field, move it and make this fail.
  if (!header) return quv_tell(archive) == position;
  if (header->name() == sysv64_index_name) {
    return read_sysv_index(archive, quv_elf64_archive_operations.word_size);
  }
  if (header->name() == sysv_index_name) {
    if (!read_sysv_index(archive, quv_sysv_archive_operations.word_size)) return false;
    // This works only after a successful read, which has moved first_member_pos to whatever
    // follows the index.
    skip_second_index(archive);
    return true;
  }
  return !is_bsd_index(archive, position, *header) || read_bsd_index(archive);
}

// The size of the long-name table must be known by now, since the table lies between index and
// members and shifts every position; zero means that there is none.
bool _quv_compute_and_write_armap(quv *archive, quv_size_type long_names_size) {
  // The new index replaces an old one that was taken for a member.
  while (archive->archive_head != nullptr && archive->archive_head->filename == bsd_index_name) {
    archive->archive_head = archive->archive_head->archive_next;
  }
  index_contents index;
  ufile_ptr offset = 0;
  for (quv *member = archive->archive_head; member != nullptr; member = member->archive_next) {
    if (!add_symbols_of(member, offset, index)) return false;
    offset += sizeof(ar_hdr);
    // A thin archive holds only headers. After a first member of 100 bytes, the second is at
    // offset 160 in an ordinary archive but at 60 in a thin one.
    if (!archive->is_thin_archive) offset += pad_to_member(member->arelt_data->content_size);
  }
  return write_index(archive, index, long_names_size);
}
