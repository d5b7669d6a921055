#include "quv/archive/member_header.h"

#include <algorithm>

#include "pallum/bytes.h"
#include "pallum/text.h"
#include "quv/archive/archive_data.h"
#include "quv/core/handle.h"
#include "quv/core/io.h"
#include "quv/core/target.h"

namespace {

constexpr std::string_view header_magic = "`\n";
constexpr quv_size_type largest_member = UINT32_MAX;

template <size_t Size>
std::string_view text_of_field(const char (&field)[Size]) {
  return {field, Size};
}

std::optional<uint64_t> leading_number(std::string_view text, int radix = 10) {
  text = trim_left(text);
  return consume_number(text, radix);
}

/// The size field as `leading_number` reads it, without its general machinery for the usual field
/// of digits and blanks, which every member of a listing has.
uint64_t size_of_field(std::string_view field) {
  size_t at = field.find_first_not_of(' ');
  uint64_t value = 0;
  const size_t first_digit = at;
  for (; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at) {
    value = value * 10 + (field[at] - '0');
  }
  if (at == first_digit || (at < field.size() && field[at] != ' ')) {
    return leading_number(field).value_or(0);
  }
  return value;
}

/// `consume_number` in decimal, read in line for the few digits that a field holds; the general
/// reader takes what has no digit or too many to be sure of.
std::optional<uint64_t> consume_decimal(std::string_view &text) {
  constexpr size_t digits_that_fit = 19;
  uint64_t value = 0;
  size_t at = 0;
  for (; at < text.size() && at < digits_that_fit && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
  }
  if (at == 0 || (at < text.size() && text[at] >= '0' && text[at] <= '9')) {
    return consume_number(text);
  }
  text.remove_prefix(at);
  return value;
}

bool ran_out_of_members() {
  if (quv_get_error() != quv_error_system_call) quv_set_error(quv_error_no_more_archived_files);
  return false;
}

/// A number of a long-name reference: blanks, an optional sign and decimal digits, where no digit
/// is 0. Empty where the number is beyond what a file position holds either way.
std::optional<int64_t> signed_reference(std::string_view &text) {
  text = trim_left(text);
  const bool negative = consume(text, '-');
  if (!negative) consume(text, '+');
  if (text.empty() || text[0] < '0' || text[0] > '9') return 0;
  const std::optional<uint64_t> magnitude = consume_decimal(text);
  if (!magnitude || *magnitude > uint64_t{INT64_MAX}) return std::nullopt;
  return negative ? -static_cast<int64_t>(*magnitude) : static_cast<int64_t>(*magnitude);
}

/// A long-name reference as it is written, digits and then blanks (or the colon before a thin
/// archive's position), read in line; any other spelling takes `signed_reference`, which answers
/// the same for this one.
std::optional<int64_t> table_reference(std::string_view &text) {
  uint64_t value = 0;
  size_t at = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
  }
  // A header's field holds fewer digits than could overflow.
  const bool plain = at > 0 && at < 16 && (at == text.size() || text[at] == ' ' || text[at] == ':');
  if (!plain) return signed_reference(text);
  text.remove_prefix(at);
  return static_cast<int64_t>(value);
}

/// What a header says, its name seen where it lies.
struct header_fields {
  quv_size_type content_size = 0;
  quv_size_type long_name_size = 0;  ///< The bytes of a "#1/N" name, between header and contents.
  std::string_view name;
  file_ptr nested_pos = 0;
};

/// Resolves "/OFFSET", or in a thin archive "/OFFSET:POSITION". An offset that is negative, too
/// large to read or past the table names nothing in it.
bool read_table_name(const quv *archive, std::string_view reference, header_fields &fields) {
  const std::string_view table = *archive_data_of(archive)->long_names;
  const std::optional<int64_t> offset = table_reference(reference);
  if (!offset || *offset < 0 || static_cast<uint64_t>(*offset) >= table.size()) {
    return quv_fail(quv_error_malformed_archive);
  }
  if (archive->is_thin_archive && consume(reference, ':')) {
    const std::optional<int64_t> position = signed_reference(reference);
    if (!position) return quv_fail(quv_error_malformed_archive);
    fields.nested_pos = std::max<int64_t>(*position, 0);  // none before the start is nested
  }
  fields.name = table.data() + *offset;  // which the table's own NUL ends, if no other
  return true;
}

bool read_inline_name(quv *archive, uint64_t length, std::string &room, header_fields &fields) {
  if (length > fields.content_size) return quv_fail(quv_error_malformed_archive);
  const std::optional<byte_vector> name = quv_read_bytes(archive, quv_tell(archive), length);
  if (!name) return ran_out_of_members();
  room = text_of(*name).substr(0, text_of(*name).find('\0'));
  fields.name = room;
  fields.content_size -= length;
  fields.long_name_size = length;
  return true;
}

bool read_name(quv *archive, const ar_hdr &header, std::string &room, header_fields &fields) {
  const std::string_view field = text_of_field(header.ar_name);
  const std::string_view short_name = field.substr(0, archive->xvec->ar_max_namelen);
  const bool refers_to_table = field[0] == '/' || (field[0] == ' ' && !contains(short_name, '/'));
  if (refers_to_table && archive_data_of(archive)->long_names) {
    return read_table_name(archive, field.substr(1), fields);
  }
  if (const std::optional<uint64_t> length = header.inline_name_size()) {
    return read_inline_name(archive, *length, room, fields);
  }

  size_t end = short_name.find('\0');
  if (end == std::string_view::npos) end = short_name.find('/');
  // A name of full length may hold blanks, and then has its terminator just beyond.
  if (end == std::string_view::npos && char_at(field, short_name.size()) != '/') {
    end = short_name.find(' ');
  }
  fields.name = short_name.substr(0, end);
  return true;
}

/// Reads the header at the archive's position into `header`, and its name, which `room` holds
/// where it follows the header.
bool read_header(quv *archive, ar_hdr &header, std::string &room, header_fields &fields) {
  if (quv_bread(&header, sizeof(ar_hdr), archive) != sizeof(ar_hdr)) return ran_out_of_members();
  if (text_of_field(header.ar_fmag) != header_magic) return quv_fail(quv_error_malformed_archive);
  fields.content_size = size_of_field(text_of_field(header.ar_size));
  if (fields.content_size > largest_member) return quv_fail(quv_error_file_too_big);
  return read_name(archive, header, room, fields);
}

fixed_room &room_for_member_headers() {
  static auto *room = new fixed_room(sizeof(archive_member_info), alignof(archive_member_info));
  return *room;
}

}  // namespace

void *archive_member_info::operator new(size_t size) {
  return size == sizeof(archive_member_info) ? room_for_member_headers().take()
                                             : ::operator new(size);
}

void archive_member_info::operator delete(void *place, size_t size) noexcept {
  if (size == sizeof(archive_member_info)) {
    room_for_member_headers().give_back(place);
  } else {
    ::operator delete(place);
  }
}

std::string_view ar_hdr::name() const {
  const std::string_view field = text_of_field(ar_name);
  return field.substr(0, field.find_last_not_of(' ') + 1);
}

std::optional<uint64_t> ar_hdr::inline_name_size() const {
  std::string_view field = text_of_field(ar_name);
  return consume(field, inline_name_prefix) ? consume_number(field) : std::nullopt;
}

bool read_member_header(quv *archive, archive_member_info &member) {
  std::string room;
  header_fields fields;
  const bool read = read_header(archive, member.header, room, fields);
  member.content_size = fields.content_size;
  member.long_name_size = fields.long_name_size;
  member.nested_pos = fields.nested_pos;
  if (read) member.name.assign(fields.name);
  return read;
}

bool read_listed_header(quv *archive, listed_member &member, std::string &room) {
  header_fields fields;
  if (!read_header(archive, member.header, room, fields)) return false;
  member.content_size = fields.content_size;
  member.name = fields.name;
  return true;
}

std::unique_ptr<archive_member_info> _quv_generic_read_ar_hdr(quv *archive) {
  auto member = std::make_unique<archive_member_info>();
  return read_member_header(archive, *member) ? std::move(member) : nullptr;
}

std::optional<struct stat> quv_stat_member_header(const ar_hdr &header, quv_size_type size) {
  std::string_view date_text = trim_left(text_of_field(header.ar_date));
  const bool before_epoch = consume(date_text, '-');
  const std::optional<uint64_t> date = consume_number(date_text);
  const std::optional<uint64_t> user = leading_number(text_of_field(header.ar_uid));
  const std::optional<uint64_t> group = leading_number(text_of_field(header.ar_gid));
  const std::optional<uint64_t> mode = leading_number(text_of_field(header.ar_mode), 8);
  if (!date || !user || !group || !mode) return std::nullopt;

  struct stat status = {};
  status.st_mtime = before_epoch ? -*date : *date;
  status.st_uid = *user;
  status.st_gid = *group;
  status.st_mode = *mode;
  status.st_size = size;
  return status;
}

std::optional<struct stat> quv_generic_stat_arch_elt(quv *member) {
  if (!member->arelt_data) {
    quv_set_error(quv_error_invalid_operation);
    return std::nullopt;
  }
  return quv_stat_member_header(member->arelt_data->header, member->arelt_data->content_size);
}

std::optional<struct stat> quv_stat_arch_elt(quv *member) {
  return quv_generic_stat_arch_elt(member);
}

void _quv_ar_spacepad(std::span<char> field, std::string_view text) {
  std::ranges::fill(field, ' ');
  text.copy(field.data(), field.size());
}

ar_hdr blank_member_header(std::string_view name) {
  ar_hdr header;
  std::memset(&header, ' ', sizeof header);
  _quv_ar_spacepad(header.ar_name, name);
  _quv_ar_spacepad(header.ar_fmag, header_magic);
  return header;
}

void set_member_attributes(ar_hdr &header, const struct stat &status) {
  _quv_ar_spacepad(header.ar_date, std::to_string(status.st_mtime));
  _quv_ar_spacepad(header.ar_uid, std::to_string(status.st_uid));
  _quv_ar_spacepad(header.ar_gid, std::to_string(status.st_gid));
  _quv_ar_spacepad(header.ar_mode, string_printf("%o", status.st_mode));
}

bool write_member_header(quv *archive, ar_hdr header, quv_size_type size) {
  if (size > largest_member) return quv_fail(quv_error_file_too_big);
  _quv_ar_spacepad(header.ar_size, std::to_string(size));
  return quv_bwrite(&header, sizeof header, archive) == sizeof header;
}
