// The names under which members are written: in their headers, or in the long-name table.

#include <algorithm>

#include "pallum/files.h"
#include "quv/archive/archive_data.h"
#include "quv/core/target.h"

namespace {

// Walks an archive's list of members, storing a name in their headers and gathering long names in
// one table, which is returned as a string. An ordinary archive stores a file's last component; a
// thin one stores a reference to its path, rewritten to start from the archive's directory.
// References are offsets into the table, so this must run before the headers are written, and the
// table must go out unchanged.
std::string_view directory_of(std::string_view path) { return path.substr(0, path.rfind('/') + 1); }

/// Drops the directories that both share, then climbs out of what is left of `directory`.
std::string path_from(std::string_view directory, std::string_view path) {
  // The directory must be empty or end in a slash, or the component would be empty and the loop
  // would not advance. Taking the slash along keeps "lib/" from matching "library/". Seen from
  // "out/lib/", "out/obj/a.o" becomes "../obj/a.o".
  while (!directory.empty()) {
    const std::string_view component = directory.substr(0, directory.find('/') + 1);
    if (!consume(path, component)) break;
    directory.remove_prefix(component.size());
  }
  std::string relative;
  for (auto levels = std::ranges::count(directory, '/'); levels > 0; --levels) relative += "../";
  return relative.append(path);
}

std::string canonical_directory(std::string_view directory) {
  const std::string canonical = lrealpath(concat(directory, "."));
  return canonical.ends_with('/') ? canonical : canonical + '/';
}

/// The path as seen from the archive's directory. Comparing the two as written keeps the user's
/// spelling, but goes astray at "." and "..", or at a link to a directory.
std::string adjust_relative_path(const std::string &path, std::string_view archive_name) {
  if (is_absolute_path(path)) return path;
  const std::string_view directory = directory_of(archive_name);
  const std::string as_written = path_from(directory, path);
  if (directory.empty()) return as_written;
  const std::string canonical =
      path_from(canonical_directory(directory),
                concat(canonical_directory(directory_of(path)), lbasename(path)));
  // If the archive is in link/, a link to d/e/, then a.o is written as ../a.o, which leads to
  // d/a.o. That is another file, so the canonical ../../a.o is used.
  const bool is_sound =
      !is_absolute_path(directory) && same_file(concat(directory, as_written), path);
  return is_sound ? as_written : canonical;
}

class name_table_builder {
public:
  explicit name_table_builder(const quv *archive)
      : archive_(archive), form_(archive_operations_of(archive)),
        longest_(archive->xvec->ar_max_namelen) {}

  bool name(quv *member) {
    return archive_->is_thin_archive ? name_by_path(member) : name_by_last_component(member);
  }

  std::string take_table() { return std::move(table_); }

private:
  size_t append(std::string_view name) {
    const size_t offset = table_.size();
    table_.append(name).append(form_.long_names == long_name_form::sysv_table ? "/\n" : "\n");
    return offset;
  }

  bool store_reference(quv *member, const std::string &reference) const {
    // The pad character takes one place: with longest_ at 15, a reference may have 14 characters.
    // A longer one must fail, since cutting it would change the offset.
    if (reference.size() >= longest_) return quv_fail(quv_error_file_too_big);
    _quv_ar_spacepad(member->arelt_data->header.ar_name, member->xvec->ar_pad_char + reference);
    return true;
  }

  bool name_by_last_component(quv *member) {
    const std::string_view name = lbasename(member->filename);
    const bool too_long = name.size() > longest_;
    if (form_.long_names == long_name_form::after_header && (too_long || contains(name, ' '))) {
      // The field gets only the size, rounded up to a multiple of four: a 17-byte name is stored
      // as #1/20.
      const std::string padded_size = std::to_string(align_up(name.size(), sizeof(uint32_t)));
      _quv_ar_spacepad(member->arelt_data->header.ar_name, concat(inline_name_prefix, padded_size));
      return true;
    }
    if (too_long && (archive_->flags & QUV_TRADITIONAL_FORMAT) == 0) {
      return store_reference(member, std::to_string(append(name)));
    }
    std::string stored(name.substr(0, longest_));
    // With longest_ at 15, averylongmodule.o is cut to averylongmodule, then becomes
    // averylongmodu.o.
    if (form_.cut_names_keep_suffix && name.ends_with(".o"))
      stored.replace(stored.size() - 2, 2, ".o");
    if (contains(stored, ' ')) {
      stored += '/';  // Or it would be read only as far as the blank.
    } else if (!too_long) {
      stored += member->xvec->ar_pad_char;
    }
    _quv_ar_spacepad(member->arelt_data->header.ar_name, stored);
    return true;
  }

  /// A member of an ordinary archive is named by that archive and its position there.
  bool name_by_path(quv *member) {
    const quv *container = member->my_archive;
    const std::string path = container != nullptr ? container->filename : member->filename;
    // Neighbouring members from one file share a table entry. Only the last path is remembered, so
    // one that comes back later is added again.
    if (path != previous_path_) {
      previous_path_ = path;
      previous_offset_ = append(adjust_relative_path(path, archive_->filename));
    }
    std::string reference = std::to_string(previous_offset_);
    if (container != nullptr) {
      // The origin is where the contents start. With an origin of 128 and no name after the
      // header, the header is at 68.
      const ufile_ptr header = member->origin - member->arelt_data->long_name_size - sizeof(ar_hdr);
      reference += ':' + std::to_string(header);
    }
    return store_reference(member, reference);
  }

  const quv *archive_;
  const quv_archive_operations &form_;
  size_t longest_;
  std::string table_;
  std::string previous_path_;
  size_t previous_offset_ = 0;
};

}  // namespace

// An empty string means that no name needed the table. On failure, members already visited keep
// their new header names.
std::optional<std::string> _quv_construct_extended_name_table(quv *archive) {
  name_table_builder builder(archive);
  for (quv *member = archive->archive_head; member != nullptr; member = member->archive_next) {
    if (!builder.name(member)) return std::nullopt;
  }
  return builder.take_table();
}
