// Recognising an archive and opening its members.

#include <cstring>
#include <utility>

#include "pallum/bytes.h"
#include "pallum/files.h"
#include "pallum/scope.h"
#include "quv/archive/archive_data.h"
#include "quv/core/io.h"
#include "quv/core/streams.h"
#include "quv/core/target.h"

namespace {

/// Thin archives may refer to one another; going deeper than this, they do so in a circle.
constexpr int max_nesting = 16;
/// The largest member that `quv_hold_member_bytes` reads whole.
constexpr quv_size_type largest_held_member = 32 * 1024;

quv_thin_file_opener thin_file_opener = quv_openr;

bool not_an_archive() {
  if (quv_get_error() != quv_error_system_call) quv_set_error(quv_error_wrong_format);
  return false;
}

/// Ends each name of the table with a NUL in place of its newline, or of the '/' before that, and
/// makes every backslash a slash. The backslashes go first: one before a newline is then the slash
/// that the NUL replaces, as when both are done in one pass in order.
void end_long_names(mutable_byte_span bytes) {
  char *const begin = reinterpret_cast<char *>(bytes.data());
  char *const end = begin + bytes.size();
  for (char *at = begin; (at = static_cast<char *>(std::memchr(at, '\\', end - at))); ++at) {
    *at = '/';
  }
  for (char *at = begin; (at = static_cast<char *>(std::memchr(at, '\n', end - at))); ++at) {
    (at != begin && at[-1] == '/' ? at[-1] : *at) = '\0';
  }
}

bool _quv_slurp_extended_name_table(quv *archive) {
  artdata *data = archive_data_of(archive);
  const std::optional<ar_hdr> header = peek_member_header(archive, data->first_member_pos);
  if (!header ||
      (header->name() != sysv_long_names_name && header->name() != bsd_long_names_name)) {
    return true;
  }
  const std::optional<mutable_byte_span> bytes = take_special_member(archive);
  if (!bytes) return false;

  end_long_names(*bytes);
  data->long_names = text_of(*bytes);
  return true;
}

/// Whether the first member is an object, but not of the archive's target.
bool holds_foreign_objects(quv *archive) {
  quv *first = quv_openr_next_archived_file(archive, nullptr);
  if (first == nullptr) return false;
  first->target_defaulted = false;
  return quv_check_format(first, quv_object) && first->xvec != archive->xvec;
}

/// The path of the file that a thin archive names.
std::string path_beside(const quv *archive, const std::string &name) {
  if (is_absolute_path(name)) return name;
  const std::string_view archive_path = archive->filename;
  return concat(archive_path.substr(0, archive_path.rfind('/') + 1), name);
}

quv *open_nested_archive(quv *thin, const std::string &path) {
  quv_ptr &nested = archive_data_of(thin)->nested_archives[path];
  if (!nested) {
    quv_ptr opened(thin_file_opener(path, nullptr));
    if (!opened || !_quv_load_archive(opened.get())) return nullptr;
    opened->format = quv_archive;
    nested = std::move(opened);
  }
  return nested.get();
}

/// Whether an ordinary archive has all of a member's bytes. A thin archive's members are files of
/// their own, read as they are now, whatever size their headers recorded.
bool holds_member_bytes(quv *archive, file_ptr start, quv_size_type size) {
  const quv_error_type error = quv_get_error();
  const bool whole = quv_file_holds(archive, start, size);
  quv_set_error(error);
  return whole;
}

/// A new handle on the member whose header is at `position`.
quv_ptr open_member(quv *archive, file_ptr position, int depth) {
  if (depth > max_nesting) {
    quv_set_error(quv_error_malformed_archive);
    return nullptr;
  }
  if (quv_seek(archive, position, SEEK_SET) != 0) return nullptr;
  std::unique_ptr<archive_member_info> info = _quv_generic_read_ar_hdr(archive);
  if (!info) return nullptr;
  const ufile_ptr header_end = quv_tell(archive);

  quv_ptr member;
  if (!archive->is_thin_archive) {
    info->truncated = !holds_member_bytes(archive, header_end, info->content_size);
    member.reset(_quv_new_quv_contained_in(archive).release());
    member->origin = archive->origin + header_end;
    quv_set_filename(member.get(), info->name);
  } else if (info->nested_pos > 0) {
    quv *nested = open_nested_archive(archive, path_beside(archive, info->name));
    if (nested != nullptr) member = open_member(nested, info->nested_pos, depth + 1);
    if (!member && quv_get_error() == quv_error_no_more_archived_files) {
      quv_set_error(quv_error_malformed_archive);
    }
  } else {
    member.reset(thin_file_opener(path_beside(archive, info->name), nullptr));
  }
  if (!member) return nullptr;
  member->proxy_origin = header_end;
  if (!member->arelt_data) member->arelt_data = std::move(info);
  return member;
}

/// A link may open every member that the index names: the cache is made large enough for them at
/// once, rather than grown again and again as they are opened.
void reserve_indexed_members(artdata &data) {
  const std::vector<armap_entry> &map = data.symbol_map;
  size_t members = 0;
  for (size_t i = 0; i < map.size(); ++i) {
    if (i == 0 || map[i].member_pos != map[i - 1].member_pos) ++members;
  }
  data.member_cache.reserve(members);
}

bool is_readable_archive(const quv *archive) {
  return (archive->format == quv_archive && archive->direction != write_direction) ||
         quv_fail(quv_error_invalid_operation);
}

}  // namespace

quv_thin_file_opener quv_set_thin_file_opener(quv_thin_file_opener opener) {
  return std::exchange(thin_file_opener, opener);
}

artdata::~artdata() {
  for (const auto &[position, member] : member_cache) {
    member->arelt_data->listed_by = nullptr;
    quv_closer()(member);
  }
}

void _quv_forget_archive_member(quv *member) {
  const archive_member_info *info = member->arelt_data.get();
  if (info != nullptr && info->listed_by != nullptr) {
    archive_data_of(info->listed_by)->member_cache.erase(info->position);
  }
}

std::optional<ar_hdr> peek_member_header(quv *archive, file_ptr position) {
  ar_hdr header = blank_member_header("");
  if (quv_seek(archive, position, SEEK_SET) != 0 ||
      quv_bread(&header, sizeof header, archive) < sizeof header.ar_name) {
    return std::nullopt;
  }
  return header;
}

std::optional<mutable_byte_span> take_special_member(quv *archive) {
  artdata *data = archive_data_of(archive);
  if (quv_seek(archive, data->first_member_pos, SEEK_SET) != 0) return std::nullopt;
  const std::unique_ptr<archive_member_info> info = _quv_generic_read_ar_hdr(archive);
  if (!info) return std::nullopt;
  const std::optional<mutable_byte_span> bytes =
      quv_read_into_pool(archive, quv_tell(archive), info->content_size);
  if (bytes) data->first_member_pos = pad_to_member(quv_tell(archive));
  return bytes;
}

bool _quv_generic_mkarchive(quv *archive) {
  archive->tdata = std::make_unique<artdata>();
  return true;
}

bool _quv_load_archive(quv *archive) {
  quv_set_error(quv_error_wrong_format);
  quv_byte bytes[archive_magic.size()];
  if (!quv_read_at(archive, 0, bytes)) return not_an_archive();
  const std::string_view magic = text_of(bytes);
  if (magic != archive_magic && magic != bout_archive_magic && magic != thin_archive_magic) {
    return not_an_archive();
  }
  archive->is_thin_archive = magic == thin_archive_magic;
  _quv_generic_mkarchive(archive);
  if (!archive_operations_of(archive).slurp_armap(archive) ||
      !_quv_slurp_extended_name_table(archive)) {
    return not_an_archive();
  }
  return true;
}

const quv_target *quv_generic_archive_p(quv *archive) {
  if (!_quv_load_archive(archive)) return nullptr;
  if (archive->has_armap && holds_foreign_objects(archive)) {
    quv_set_error(quv_error_wrong_object_format);
    return nullptr;
  }
  return archive->xvec;
}

bool quv_archive_member_truncated(const quv *member) {
  return member->arelt_data && member->arelt_data->truncated;
}

quv *_quv_get_elt_at_filepos(quv *archive, file_ptr position) {
  auto &cache = archive_data_of(archive)->member_cache;
  // A place is kept for the member while it is opened, which touches no other archive's cache.
  const auto [place, added] = cache.try_emplace(position, nullptr);
  if (!added) return place->second;
  scope_exit give_up_place([&cache, position] { cache.erase(position); });
  quv_ptr member = open_member(archive, position, 0);
  if (!member) return nullptr;
  give_up_place.dismiss();
  member->arelt_data->listed_by = archive;
  member->arelt_data->position = position;
  return place->second = member.release();
}

void quv_hold_member_bytes(quv *member) {
  const quv *archive = member->my_archive;
  const archive_member_info *info = member->arelt_data.get();
  // A member that has been looked at may have lent out its archive's bytes already.
  if (archive == nullptr || info == nullptr || info->truncated || member->format != quv_unknown ||
      !member->iovec || member->iovec != archive->iovec || !member->iovec->held_whole().empty() ||
      info->content_size == 0 || info->content_size > largest_held_member) {
    return;
  }
  if (std::shared_ptr<quv_iovec> copy =
          quv_copy_of_part(member->iovec, member->origin, info->content_size)) {
    member->iovec = std::move(copy);
  }
}

bool quv_walk_member_headers(quv *archive, function_ref<void(const listed_member &)> visit) {
  if (!is_readable_archive(archive)) return false;
  if (archive->is_thin_archive) return quv_fail(quv_error_invalid_operation);
  listed_member member;
  std::string room;
  for (file_ptr position = archive_data_of(archive)->first_member_pos;;) {
    if (quv_seek(archive, position, SEEK_SET) != 0 || !read_listed_header(archive, member, room)) {
      return quv_get_error() == quv_error_no_more_archived_files;
    }
    const ufile_ptr header_end = quv_tell(archive);
    member.truncated = !holds_member_bytes(archive, header_end, member.content_size);
    member.position = position;
    visit(member);
    position = pad_to_member(header_end + member.content_size);
  }
}

quv *quv_openr_next_archived_file(quv *archive, quv *previous) {
  if (!is_readable_archive(archive)) return nullptr;
  if (previous == nullptr) {
    return _quv_get_elt_at_filepos(archive, archive_data_of(archive)->first_member_pos);
  }
  const quv_size_type stored = archive->is_thin_archive ? 0 : previous->arelt_data->content_size;
  return _quv_get_elt_at_filepos(archive, pad_to_member(previous->proxy_origin + stored));
}

std::span<const armap_entry> quv_archive_symbol_map(const quv *archive) {
  if (archive->format != quv_archive) return {};
  artdata &data = *archive_data_of(archive);
  if (!data.symbol_map_ready) {
    read_index_names(data);
    reserve_indexed_members(data);
    data.symbol_map_ready = true;
  }
  return data.symbol_map;
}

quv *quv_get_elt_at_index(quv *archive, symindex index) {
  const std::span<const armap_entry> map = quv_archive_symbol_map(archive);
  if (index >= map.size()) return quv_unsupported<quv *>();
  return _quv_get_elt_at_filepos(archive, map[index].member_pos);
}
