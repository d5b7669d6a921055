// The archiver's operations on members.

#include <cerrno>

#include "pallum/files.h"
#include "quv/archive/archive.h"
#include "quv/core/target.h"
#include "tandriks/common/files.h"
#include "tandriks/common/tool.h"
#include "tandriks/pek/archive_file.h"
#include "tandriks/pek/emulation.h"
#include "tandriks/pek/extraction.h"
#include "tandriks/pek/programs.h"
#include "tandriks/pek/script.h"

namespace {

/// The name by which `d` asks for the index to be dropped.
constexpr std::string_view index_member_name = "__.SYMDEF";

// Carries out one command on an opened archive. The operations edit the member chain and set
// `changed_`; the archive itself is written at most once, by `run`, after the last name has been
// handled.
class archive_editor {
public:
  // `members_` binds to the chain inside the member `archive_`, not to the moved-from parameter,
  // so `archive_` must stay declared before it.
  archive_editor(archive_settings settings, input_archive archive)
      : settings_(std::move(settings)), archive_(std::move(archive)), members_(archive_.members) {}

  int run() {
    if (settings_.operation_alters_arch()) refuse_to_make_thin(archive_, settings_);
    perform();
    // An unchanged archive is not rewritten. One that this run has just created is kept even so,
    // for instance when no files were named.
    if (changed_) return write_archive(archive_, settings_) ? EXIT_SUCCESS : EXIT_FAILURE;
    if (archive_.created) archive_.created->keep();
    return EXIT_SUCCESS;
  }

private:
  using place = member_chain::iterator;
  using members_by_name = std::unordered_map<std::string_view, std::list<place>>;

  void perform() {
    switch (settings_.operation) {
    case archive_operation::list:
      // Headers are there when the listing could be made without opening the members; otherwise
      // the members themselves are described.
      if (archive_.headers) return list_headers();
      return map_over_members([](quv *member, const archive_settings &settings) {
        print_arelt_descr(tool_output(), member, settings.verbose);
        warn_if_truncated(tool_output(), member);
      });
    case archive_operation::print: return map_over_members(print_contents);
    case archive_operation::extract:
      if (archive_.file->is_thin_archive) fatal(_("`x' cannot be used on thin archives."));
      return map_over_members(extract_file);
    case archive_operation::remove: return delete_members();
    case archive_operation::move: return move_members();
    case archive_operation::replace: return replace_members();
    // Existing members are not looked up, so appending a name that is already there leaves both in
    // the archive.
    case archive_operation::quick_append:
      for (const std::string &name : settings_.files) append_file(name);
      return;
    default: fatal(_("internal error -- this option not implemented"));
    }
  }

  /// The form in which a name is matched.
  std::string_view normalize(std::string_view name) const {
    // With a limit of 5 and truncation on, "dir/module.o" becomes "module.o" and then "modul".
    // With full path names on, neither step is taken. The answer is a view into the argument,
    // which has to outlive it.
    if (settings_.full_pathname) return name;
    name = lbasename(name);
    return settings_.pek_truncate ? name.substr(0, archive_.file->xvec->ar_max_namelen) : name;
  }

  // Namesakes stay in chain order within their list. The keys are views into the members' file
  // names, so the handles must stay open while the index is in use. With `normalized`, members
  // whose names differ only in the directory share one entry.
  members_by_name index_members(bool normalized) {
    members_by_name index;
    for (place member = members_.begin(); member != members_.end(); ++member) {
      const std::string_view name = (*member)->filename;
      index[normalized ? normalize(name) : name].push_back(member);
    }
    return index;
  }

  void announce(char operation, const char *name) const {
    if (settings_.verbose) tool_output().printf("%c - %s\n", operation, name);
  }

  /// As `map_over_members` with the listing, for members that were not opened.
  void list_headers() {
    const auto list = [&](const listed_member &member) {
      print_arelt_descr(tool_output(), member, settings_.verbose);
      warn_if_truncated(tool_output(), archive_.file.get(), member);
    };
    const std::vector<listed_member> &headers = archive_.headers->members;
    if (settings_.files.empty()) {
      for (const listed_member &member : headers) list(member);
      return;
    }
    // The pointers lead into `headers`, which must not grow or shrink while the index is in use.
    std::unordered_map<std::string_view, std::vector<const listed_member *>> index;
    for (const listed_member &member : headers) index[member.name].push_back(&member);
    for (const std::string &name : settings_.files) {
      bool found = false;
      int count = 0;
      for (const listed_member *member : index[normalize(name)]) {
        // With a counter of 2 and three namesakes, the first and third are skipped and the second
        // is listed. With a counter of 4 none is, and the name is reported as missing. Without a
        // counter all three are listed.
        if (settings_.counted_name_counter && ++count != *settings_.counted_name_counter) continue;
        list(*member);
        found = true;
      }
      if (!found) report_missing(name);
    }
  }

  // The buffered output goes out first, so that the message follows the lines printed before it
  // when both streams lead to the same place.
  void report_missing(const std::string &name) {
    tool_output().flush();
    std::fprintf(stderr, _("no entry %s in archive\n"), name.c_str());
  }

  void map_over_members(void (*action)(quv *, const archive_settings &)) {
    if (settings_.files.empty()) {
      for (quv *member : members_) action(member, settings_);
      return;
    }
    // The names asked for are always normalized, but the members' own names only in a thin
    // archive, where they may be paths.
    members_by_name index = index_members(archive_.file->is_thin_archive);
    for (const std::string &name : settings_.files) {
      bool found = false;
      int count = 0;
      for (const place member : index[normalize(name)]) {
        if (settings_.counted_name_counter && ++count != *settings_.counted_name_counter) continue;
        action(*member, settings_);
        found = true;
      }
      if (!found) report_missing(name);
    }
  }

  void delete_members() {
    // Without a counter the first namesake goes. With a counter of 2, the element at index 1 goes;
    // if there are fewer than two matches, nothing is deleted. Matches are looked up afresh for
    // each name, so naming a file twice removes two namesakes.
    const size_t counted_name_counter = settings_.counted_name_counter.value_or(1);
    for (const std::string &name : settings_.files) {
      if (name == index_member_name) {
        settings_.write_armap = false;
      } else if (const auto matches = members_.all_named(normalize(name));
                 matches.size() >= counted_name_counter) {
        announce('d', name.c_str());
        members_.erase(matches[counted_name_counter - 1]);
        changed_ = true;
      } else if (settings_.verbose) {
        tool_output().printf(_("No member named `%s'\n"), name.c_str());
      }
    }
  }

  // The end is passed through as it is, because stepping past it would be undefined.
  place after(std::string_view name) {
    const place member = members_.first_named(name);
    return member != members_.end() ? std::next(member) : member;
  }

  /// The place of the `a`, `b` or `i` modifier, else the one that the operation asks for. A
  /// positioning member that is not there gives the end.
  place get_pos_quv(member_position default_pos, std::string_view default_posname) {
    using enum member_position;
    // A position given by the user overrides both defaults. For a plain replacement the defaults
    // mean the gap behind the first member with the old one's name; for a plain move or append
    // they mean the end.
    const bool is_default = settings_.postype == pos_default;
    const std::string_view name = is_default ? default_posname : settings_.posname;
    switch (is_default ? default_pos : settings_.postype) {
    case pos_before: return members_.first_named(name);
    case pos_after: return after(name);
    default: return members_.end();
    }
  }

  void move_members() {
    for (const std::string &name : settings_.files) {
      const place old_place = members_.first_named(normalize(name));
      if (old_place == members_.end()) {
        // Ends the run before `run` gets to write, so one missing name leaves the archive on disk
        // as it was, even if earlier names have already been moved in the chain.
        fatal(_("no entry %s in archive %s!"), name.c_str(), archive_.file->filename);
      }
      quv *member = *old_place;
      // Erasing ends the iterator's life, which is why the handle is fetched first. The position
      // is looked up for each name again: moving a and b behind x gives x a, then x b a.
      members_.erase(old_place);
      members_.insert(get_pos_quv(member_position::pos_end, {}), member);
      announce('m', name.c_str());
      changed_ = true;
    }
  }

  chain_link link_at(place where) { return {members_, where, inputs_}; }

  void append_file(const std::string &name) {
    // Or-ing keeps the change made by an earlier file when a later one adds nothing.
    changed_ |= pek_emul_append(link_at(get_pos_quv(member_position::pos_end, {})), name,
                                settings_.verbose, settings_.make_thin_archive);
  }

  static bool is_newer_than(const std::string &name, quv *member) {
    struct stat status;
    // Times are compared in whole seconds, and equal times do not count as newer.
    if (stat(name.c_str(), &status) == 0) return status.st_mtime > member_status(member).st_mtime;
    // A file that does not exist is not newer, so its member is left alone without a message.
    // Other errors end the run.
    if (errno == ENOENT) return false;
    quv_set_error(quv_error_system_call);
    quv_fatal(name.c_str());
  }

  /// Only members that were there at the start are replaced, so a file named twice is added twice.
  void replace_members() {
    // The index keeps places in the chain while the chain is edited. That works because list
    // iterators stay valid when other elements come or go; a place that is erased must leave the
    // index too, as happens below.
    members_by_name originals = index_members(true);
    for (const std::string &name : settings_.files) {
      const auto found = originals.find(normalize(name));
      if (found == originals.end() || found->second.empty()) {
        append_file(name);
        continue;
      }
      const place old = found->second.front();
      if (settings_.newer_only && !is_newer_than(name, *old)) continue;
      // The new member goes in while the old one is still there to mark the place. If nothing was
      // put in, the old member stays.
      if (!pek_emul_replace(link_at(get_pos_quv(member_position::pos_after, (*old)->filename)),
                            name, settings_.verbose)) {
        continue;
      }
      members_.erase(old);
      found->second.pop_front();
      changed_ = true;
    }
  }

  archive_settings settings_;
  input_archive archive_;
  member_chain &members_;
  // The chain holds bare pointers, so the owners of the added files' handles are kept here until
  // the archive has been written.
  std::vector<quv_ptr> inputs_;
  bool changed_ = false;
};

}  // namespace

int run_archiver(argument_list arguments) {
  // Comes before anything that could create a temporary file.
  remove_unfinished_files_on_signals();
  const archive_settings settings = parse_archive_command(std::move(arguments));
  // Scripts and index rebuilding open their archives themselves, so they branch off before the
  // opening below.
  if (settings.operation == archive_operation::run_script) return mri_emul(settings);
  if (settings.operation == archive_operation::rebuild_index) return sorvit_only(settings);
  std::optional<input_archive> archive;
  // Only an altering operation may create the archive. A listing tries to get by with the headers,
  // and the rest need the members opened.
  if (settings.operation_alters_arch()) {
    archive = open_or_create_archive(settings);
  } else if (settings.operation == archive_operation::list) {
    archive = open_inarch_headers(settings.archive);
  } else {
    archive = open_inarch(settings.archive);
  }
  if (!archive) return missing_archive_status;
  return archive_editor(settings, std::move(*archive)).run();
}
