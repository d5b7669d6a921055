// Reading an archive's symbol index.
//
// The System V form is a big-endian count, that many positions of member headers, and the names in
// the same order; "/SYM64/" is the same with eight-byte words. The BSD form has pairs of a name's
// offset and a position, in the target's byte order.

#include <algorithm>
#include <cstring>

#include "pallum/bytes.h"
#include "quv/archive/archive_data.h"
#include "quv/core/byte_access.h"
#include "quv/core/io.h"

namespace {

/// The member's bytes with the NUL that follows them, so that the last name need not have its own.
byte_span with_terminator(mutable_byte_span member) { return {member.data(), member.size() + 1}; }

/// The NULs in `text`: all that checking an index's names needs. Sixteen bytes are compared at a
/// time, each lane of the sums counting its own zeros, which are added up before a lane overflows.
uint64_t count_terminators(std::string_view text) {
  using lanes [[gnu::vector_size(16)]] = unsigned char;
  constexpr size_t blocks_per_round = 255;
  const char *next = text.data();
  size_t blocks_left = text.size() / sizeof(lanes);
  uint64_t total = 0;
  while (blocks_left > 0) {
    const size_t blocks = std::min(blocks_left, blocks_per_round);
    lanes sums{};
    for (const char *const end = next + blocks * sizeof(lanes); next != end;
         next += sizeof(lanes)) {
      lanes block;
      std::memcpy(&block, next, sizeof block);
      sums -= block == lanes{};  // A comparison sets every bit of a lane that holds.
    }
    for (size_t lane = 0; lane < sizeof(lanes); ++lane) total += sums[lane];
    blocks_left -= blocks;
  }
  for (const char *const end = text.data() + text.size(); next != end; ++next) {
    total += *next == '\0';
  }
  return total;
}

/// Checks the index's form; its names are found when something first looks one up.
template <std::unsigned_integral Word>
bool read_sysv_index(quv *archive) {
  constexpr size_t word_size = sizeof(Word);
  const std::optional<mutable_byte_span> member = take_special_member(archive);
  if (!member) return false;
  byte_reader in(*member, byte_order::big);
  const uint64_t count = in.unsigned_of_size(word_size);
  if (in.overran() || !in.holds(count, word_size)) return quv_fail(quv_error_malformed_archive);

  // Each name runs to its NUL; the member's own NUL ends the last.
  const std::string_view names = text_of(with_terminator(*member)).substr((count + 1) * word_size);
  if (count_terminators(names) < count) return quv_fail(quv_error_malformed_archive);
  archive_data_of(archive)->unread =
      unread_index{member->data() + word_size, names.data(), count, word_size};
  archive->has_armap = true;
  return true;
}

/// Some archivers follow the index with a second one, in a form of their own.
void skip_second_index(quv *archive) {
  file_ptr &position = archive_data_of(archive)->first_member_pos;
  if (quv_seek(archive, position, SEEK_SET) != 0) return;
  const std::unique_ptr<archive_member_info> next = _quv_generic_read_ar_hdr(archive);
  if (next && next->header.ar_name[0] == '/' && next->header.ar_name[1] == ' ') {
    position = pad_to_member(quv_tell(archive) + next->content_size);
  }
}

constexpr size_t bsd_entry_size = 8;

bool read_bsd_entries(quv *archive, byte_reader entries, byte_span names) {
  while (!entries.at_end()) {
    const char *name = string_at(names, entries.u32());
    if (name == nullptr) return quv_fail(quv_error_malformed_archive);
    archive_data_of(archive)->symbol_map.push_back({name, entries.u32()});
  }
  archive->has_armap = true;
  return true;
}

bool read_bsd_index(quv *archive) {
  const std::optional<mutable_byte_span> member = take_special_member(archive);
  if (!member) return false;
  byte_reader in = quv_reader(archive, *member);
  const byte_reader entries = in.take(align_down(in.u32(), bsd_entry_size));
  in.skip(sizeof(uint32_t));  // The size of the names, which take up the rest.
  if (in.overran()) return quv_fail(quv_error_wrong_format);
  return read_bsd_entries(archive, entries, with_terminator(*member).subspan(in.position()));
}

bool is_bsd_index(quv *archive, file_ptr position, const ar_hdr &header) {
  std::string_view name = header.name();
  if (consume(name, bsd_index_name)) return name.empty() || name == "/";
  quv_byte inline_name[20];
  return name == "#1/20" && quv_read_at(archive, position + sizeof header, inline_name) &&
         text_of(inline_name).starts_with(bsd_index_name);
}

}  // namespace

void read_index_names(artdata &data) {
  if (!data.unread) return;
  const unread_index index = *data.unread;
  data.unread.reset();
  data.symbol_map.reserve(index.count);
  const char *name = index.names;
  for (uint64_t i = 0; i < index.count; ++i) {
    const byte_span position{index.positions + i * index.word_size, index.word_size};
    data.symbol_map.push_back(
        {name, static_cast<file_ptr>(load_unsigned(position, byte_order::big))});
    name += std::strlen(name) + 1;
  }
}

bool quv_slurp_armap(quv *archive) {
  const file_ptr position = archive_data_of(archive)->first_member_pos;
  const std::optional<ar_hdr> header = peek_member_header(archive, position);
  if (!header) return quv_tell(archive) == position;
  if (header->name() == sysv64_index_name) {
    return read_sysv_index<uint64_t>(archive);
  }
  if (header->name() == sysv_index_name) {
    if (!read_sysv_index<uint32_t>(archive)) return false;
    skip_second_index(archive);
    return true;
  }
  return !is_bsd_index(archive, position, *header) || read_bsd_index(archive);
}

bool quv_slurp_bsd_armap_f2(quv *archive) {
  const std::optional<ar_hdr> header =
      peek_member_header(archive, archive_data_of(archive)->first_member_pos);
  if (!header || header->name() != sysv_index_name) return quv_slurp_armap(archive);
  const std::optional<mutable_byte_span> member = take_special_member(archive);
  if (!member) return false;
  byte_reader in = quv_reader(archive, *member);
  const size_t count = in.u16();
  const byte_span names = in.bytes(in.u32());
  const byte_reader entries = in.take(count * bsd_entry_size);
  if (in.overran()) return quv_fail(quv_error_wrong_format);
  return read_bsd_entries(archive, entries, names);
}
