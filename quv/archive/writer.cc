// Writing an archive: the magic, the index, the long names, then the members.

#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "pallum/bytes.h"
#include "pallum/files.h"
#include "quv/archive/archive_data.h"
#include "quv/core/intl.h"
#include "quv/core/io.h"
#include "quv/core/target.h"

namespace {

// The mode recorded for members held in memory, which have no file to ask, and for new members of
// deterministic archives.
constexpr mode_t default_member_mode = 0644;
constexpr int index_dating_tries = 5;
constexpr size_t copy_block_size = 32 * 1024;

// Charges the error to the member being read rather than to the archive. The result is false every
// time, so callers can return the call itself.
bool fail_on_input(const quv *member, quv_error_type code) {
  quv_set_input_error(member, code);
  return false;
}

std::optional<struct stat> status_of_new_member(quv *member) {
  struct stat status = {};
  // A member in memory has no file to stat, so its status is made up: the present time, this
  // process's user and group, the default mode, and the size of its contents.
  if ((member->flags & QUV_IN_MEMORY) != 0) {
    status.st_mtime = std::time(nullptr);
    status.st_uid = getuid();
    status.st_gid = getgid();
    status.st_mode = default_member_mode;
    status.st_size = quv_get_size(member);
  } else if (stat(member->filename, &status) != 0) {
    quv_set_error(quv_error_system_call);
    return std::nullopt;
  }
  return status;
}

/// Gives a member that comes from a file a header; one from an archive keeps its own.
bool prepare_member(const quv *archive, quv *member) {
  if (quv_write_p(member)) return fail_on_input(member, quv_error_invalid_operation);
  // A header made earlier is enough when the member came out of an archive or when the archive
  // being written is thin. A member with a header but neither of these goes on, to have its size
  // taken again below.
  if (member->arelt_data && (member->my_archive != nullptr || archive->is_thin_archive))
    return true;
  std::optional<struct stat> status = status_of_new_member(member);
  if (!status) return fail_on_input(member, quv_error_system_call);
  if (member->arelt_data) {
    // The file that a thin archive names may have been rebuilt since.
    member->arelt_data->content_size = status->st_size;
    return true;
  }
  // Times, owners and modes differ between builds of the same input, so they are replaced by
  // constants. The size stays, since it describes the contents.
  if ((archive->flags & QUV_DETERMINISTIC_OUTPUT) != 0) {
    status->st_mtime = 0;
    status->st_uid = 0;
    status->st_gid = 0;
    status->st_mode = default_member_mode;
  }
  member->arelt_data = std::make_unique<archive_member_info>();
  member->arelt_data->header = blank_member_header("");
  member->arelt_data->content_size = status->st_size;
  set_member_attributes(member->arelt_data->header, *status);
  return true;
}

// Members start at even offsets: contents of 5 bytes are followed by one newline, contents of 6 by
// nothing.
bool write_padding(quv *archive, quv_size_type size) {
  return size % 2 == 0 || quv_write(archive, "\n");
}

bool write_long_names(quv *archive, const std::string &table) {
  if (table.empty()) return true;
  const bool is_sysv = archive_operations_of(archive).long_names == long_name_form::sysv_table;
  // The size given to this header goes through `pad_to_member`, whereas `write_member` passes the
  // unpadded size of its contents.
  return write_member_header(
             archive, blank_member_header(is_sysv ? sysv_long_names_name : bsd_long_names_name),
             pad_to_member(table.size())) &&
         quv_write(archive, table) && write_padding(archive, table.size());
}

bool write_member(quv *archive, quv *member) {
  const quv_size_type size = member->arelt_data->content_size;
  const ar_hdr &header = member->arelt_data->header;
  std::string inline_name = lbasename(member->filename);
  // Without an inline name the string becomes empty, so it adds nothing to the size and writes
  // nothing. With one, the header's size covers both: a 20-byte name before 100 bytes of contents
  // gives 120.
  inline_name.resize(header.inline_name_size().value_or(0));
  if (!write_member_header(archive, header, inline_name.size() + size) ||
      !quv_write(archive, inline_name)) {
    return false;
  }
  // A thin archive holds headers only; the contents stay in the files that it names.
  if (archive->is_thin_archive) return true;

  // A member that its file's cache holds already, as one whose symbols were read for the index
  // is, goes out from where it lies rather than through a copy.
  if (size != 0) {
    if (const std::optional<byte_span> held = quv_held_bytes(member, 0, size)) {
      return quv_write(archive, *held) && write_padding(archive, size);
    }
  }
  quv_byte buffer[copy_block_size];
  for (quv_size_type done = 0; done < size; done += copy_block_size) {
    // The last block is cut to what is left: 70000 bytes go out as 32768, 32768 and 4464.
    const mutable_byte_span block(buffer, std::min(size - done, copy_block_size));
    if (!quv_read_at(member, done, block)) return fail_on_input(member, quv_get_error());
    if (!quv_write(archive, block)) return false;
  }
  return write_padding(archive, size);
}

// Must follow the last member, because later writes could change the archive's date again. After
// five failed tries it gives up with no error, and the archive still counts as written.
void settle_index_date(quv *archive) {
  for (int tries = 0; tries < index_dating_tries; ++tries) {
    if (archive_operations_of(archive).update_armap_timestamp(archive)) return;
    _quv_error_handler(_("Warning: writing archive was slow: rewriting timestamp\n"));
  }
}

}  // namespace

bool _quv_write_archive_contents(quv *archive) {
  // An archive that was opened for update is left as it is.
  if (archive->direction == both_direction) return true;

  bool needs_index = false;
  // All members are prepared before the first byte is written, so an unusable one stops the work
  // early, and the steps below find every header and size in place. Formats are checked only until
  // one object is found, since a single object is enough to call for an index.
  for (quv *member = archive->archive_head; member != nullptr; member = member->archive_next) {
    if (!prepare_member(archive, member)) return false;
    if (archive->has_armap && !needs_index) needs_index = quv_check_format(member, quv_object);
  }
  const std::optional<std::string> long_names = _quv_construct_extended_name_table(archive);
  const std::string_view magic = archive->is_thin_archive ? thin_archive_magic : archive_magic;
  // The long names are built before the index but written after it, as the index needs the size of
  // their table. The `||` chain fixes the order of writing and stops at the first failure.
  if (!long_names || !quv_write_at(archive, 0, bytes_of(magic)) ||
      (needs_index && !_quv_compute_and_write_armap(archive, long_names->size())) ||
      !write_long_names(archive, *long_names)) {
    return false;
  }
  for (quv *member = archive->archive_head; member != nullptr; member = member->archive_next) {
    if (!write_member(archive, member)) return false;
  }
  if (needs_index) settle_index_date(archive);
  return true;
}
