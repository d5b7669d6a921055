/*
 * Loads an archive into an `input_archive` and writes its member chain out again as a new file.
 * The openers first deal with a missing file and then go through `read_archive`, which fills
 * either the chain or the header listing. `write_archive` writes the chain as it then stands to a
 * temporary file, which takes the old archive's place. A missing archive is created by writing an
 * empty one and reading it back, so that the steps after it need no special case.
 */
#include "tandriks/pek/archive_file.h"

#include <cerrno>

#include "quv/archive/archive.h"
#include "quv/core/target.h"
#include "tandriks/common/files.h"
#include "tandriks/common/tool.h"

namespace {

/// Leaves the library's error saying so; any other reason not to find the file is fatal.
bool is_missing(const std::string &name) {
  struct stat status;
  if (stat(name.c_str(), &status) == 0) return false;
  quv_set_error(quv_error_system_call);
  // A file that is there but cannot be reached, say behind a directory without search permission,
  // must not pass for missing, or `open_or_create_archive` would go on to create it.
  if (errno != ENOENT) quv_fatal(name.c_str());
  return true;
}

/// Every header is read before anything is shown, so that a damaged archive shows nothing.
bool read_headers(quv *archive, member_listing &headers) {
  return quv_walk_member_headers(archive, [&](const listed_member &member) {
    headers.members.push_back(member);
    // The stored name is redirected to a copy in `headers.names`, so it lasts as long as the
    // listing and does not depend on the text that the walk passed in.
    headers.members.back().name = headers.names.copy_view(member.name);
  });
}

input_archive read_archive(const std::string &name, const char *target, bool headers_only = false) {
  input_archive archive;
  archive.file.reset(quv_openr(name, target));
  if (!archive.file) quv_fatal(name.c_str());
  if (!check_format_or_report(archive.file.get(), quv_archive)) finish_tool(EXIT_FAILURE);
  if (headers_only && !archive.file->is_thin_archive) {
    // `emplace` comes first, so `headers` is set even for an archive without members, while
    // `members` stays empty.
    if (!read_headers(archive.file.get(), archive.headers.emplace())) quv_fatal(name.c_str());
  } else if (!read_members(archive.file.get(), archive.members)) {
    quv_fatal(name.c_str());
  }
  return archive;
}

/// Null unless the file is an object of a format that has archives.
const char *target_of_object(const std::string &name) {
  const quv_ptr file(quv_openr(name, nullptr));
  if (!file || !quv_check_format(file.get(), quv_object)) return nullptr;
  return file->xvec->archive_operations != nullptr ? quv_get_target(file.get()) : nullptr;
}

}  // namespace

bool read_members(quv *archive, member_chain &members) {
  // Each call finds the member after the one it is given; null asks for the first.
  for (quv *member = nullptr;
       (member = quv_openr_next_archived_file(archive, member)) != nullptr;) {
    members.insert(members.end(), member);
  }
  // A null member ends the loop both at the end of the archive and at damage, and only the
  // library's error tells the two apart.
  return quv_get_error() == quv_error_no_more_archived_files;
}

std::optional<input_archive> open_inarch(const std::string &name) {
  if (!is_missing(name)) return read_archive(name, nullptr);
  quv_nonfatal(name.c_str());
  return std::nullopt;
}

std::optional<input_archive> open_inarch_headers(const std::string &name) {
  if (!is_missing(name)) return read_archive(name, nullptr, true);
  quv_nonfatal(name.c_str());
  return std::nullopt;
}

input_archive open_or_create_archive(const archive_settings &settings) {
  const std::string &name = settings.archive;
  if (!is_missing(name)) return read_archive(name, nullptr);

  const char *target = settings.files.empty() ? nullptr : target_of_object(settings.files.front());
  // The file counts as unfinished from before its first byte is written until `write_archive`
  // keeps it. The guard moves into the result, so it stays in force while members are being added.
  auto created = std::make_unique<unfinished_file>(name);
  write_members(name, name, member_chain(), {.target = target});
  if (!settings.silent_create) non_fatal(_("creating %s"), name.c_str());
  input_archive archive = read_archive(name, target);
  archive.created = std::move(created);
  return archive;
}

// `path` and `name` differ when the output is a temporary file: messages then name the archive the
// user asked for.
void write_members(const std::string &path, const std::string &name, const member_chain &members,
                   const archive_form &form) {
  quv_ptr output(quv_openw(path, form.target));
  if (!output || !quv_set_format(output.get(), quv_archive)) quv_fatal(name.c_str());
  output->flags |= form.flags;
  output->has_armap = form.has_armap;
  output->is_thin_archive = form.is_thin;
  quv_set_archive_head(output.get(), members.link_handles());
  if (!quv_close(output.get())) quv_fatal(name.c_str());
  // `quv_close` has already disposed of the handle, so its owner must let go of it or it would be
  // closed a second time.
  static_cast<void>(output.release());
}

bool write_archive(input_archive &archive, const archive_settings &settings) {
  const std::string name = archive.file->filename;
  const std::string destination = replaced_file(name);
  // The old archive stays in place while the new one is written, since the chain's members may
  // still have to be read from it.
  const std::unique_ptr<unfinished_file> temporary = make_unfinished_tempname(destination);
  if (!temporary) {
    quv_set_error(quv_error_system_call);
    quv_fatal(_("could not create temporary file whilst writing archive"));
  }
  // The target is carried over, an index is written unless the settings decline it, and a thin
  // archive stays thin without being asked again.
  write_members(temporary->path(), name, archive.members,
                {.target = quv_get_target(archive.file.get()),
                 .flags = (settings.pek_truncate ? QUV_TRADITIONAL_FORMAT : 0) |
                          (settings.deterministic ? QUV_DETERMINISTIC_OUTPUT : 0),
                 .has_armap = settings.write_armap.value_or(true),
                 .is_thin = settings.make_thin_archive || archive.file->is_thin_archive});
  // An archive that this run created stays only once it holds what was asked for.
  if (!smart_rename(*temporary, destination)) return false;
  // This comes after the rename, so a failed replacement leaves a newly created archive marked as
  // unfinished.
  if (archive.created) archive.created->keep();
  return true;
}

int sorvit_only(const archive_settings &settings) {
  if (get_file_size(settings.archive.c_str()) < 1) return EXIT_FAILURE;
  input_archive archive = read_archive(settings.archive, nullptr);
  // This has to precede the write, which would otherwise carry out the conversion.
  refuse_to_make_thin(archive, settings);
  if (!write_archive(archive, settings)) finish_tool(EXIT_FAILURE);
  return EXIT_SUCCESS;
}

void refuse_to_make_thin(const input_archive &archive, const archive_settings &settings) {
  // An archive without members, such as one just created, may become thin, as it has no contents
  // to refer back to.
  if (settings.make_thin_archive && !archive.file->is_thin_archive && !archive.members.empty()) {
    fatal(_("%s: an ordinary archive cannot be made thin"), archive.file->filename);
  }
}
