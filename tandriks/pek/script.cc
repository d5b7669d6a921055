/*
 * Carries out the librarian commands that the parser recognizes on standard input. Opening sets up
 * an output archive made of a temporary file, a chain of modules and the handles they come from.
 * The editing commands change only that chain, and saving writes it to the temporary file, which
 * then takes the real archive's place. Listing another archive's directory needs no open output.
 * Failing commands go through `maybequit`, which ends a script but lets a terminal session go on.
 */
#include "tandriks/pek/script.h"

#include <unistd.h>

#include <cerrno>
#include <unordered_map>

#include "pallum/files.h"
#include "pallum/process.h"
#include "quv/core/target.h"
#include "tandriks/common/files.h"
#include "tandriks/common/tool.h"
#include "tandriks/pek/extraction.h"
#include "tandriks/pek/script_scanner.h"

namespace {

// Commands that insert at the front rely on this order: for the names a and b, b goes in first and
// a before it, which gives a b as typed.
name_list last_first(const name_list &names) { return {names.rbegin(), names.rend()}; }

/// What the user is told that the unsaved archive is called.
std::string working_name(std::string_view name) {
  // For "lib/libx.a" the directory part is the first 10 - 6 = 4 characters, which gives
  // "lib/tmp-libx.a". The name serves messages only; the real temporary file gets its name
  // elsewhere.
  const std::string_view file = lbasename(name);
  return concat(name.substr(0, name.size() - file.size()), "tmp-", file);
}

/// `format` takes the program's name and `name`.
void complain(const char *format, const std::string &name) {
  tool_output().flush();
  std::fprintf(stderr, format, program_name, name.c_str());
}

/// Visits the named members, or all when there are no names. `visit` may remove the one it gets.
void map_over_list(member_chain &members, const name_list &names,
                   function_ref<void(member_chain::iterator)> visit) {
  if (names.empty()) {
    // The iterator moves on before the visit, since `visit` may erase the element it is given.
    for (auto member = members.begin(); member != members.end();) visit(member++);
  }
  for (const std::string &name : last_first(names)) {
    // This is a copy of the chain's own list, which shrinks when `visit` erases a member.
    const std::vector<member_chain::iterator> matches = members.all_named(name);
    for (const auto member : matches) visit(member);
    if (matches.empty()) std::fprintf(stderr, _("No entry %s in archive.\n"), name.c_str());
  }
}

/// The same for members known by their headers alone.
void map_over_headers(const std::vector<listed_member> &headers, const name_list &names,
                      function_ref<void(const listed_member &)> visit) {
  if (names.empty()) {
    for (const listed_member &member : headers) visit(member);
    return;
  }
  // Built once, so that a long list of names does not search the headers again for each.
  std::unordered_map<std::string_view, std::vector<const listed_member *>> by_name;
  for (const listed_member &member : headers) by_name[member.name].push_back(&member);
  for (const std::string &name : last_first(names)) {
    const auto found = by_name.find(name);
    if (found == by_name.end()) {
      std::fprintf(stderr, _("No entry %s in archive.\n"), name.c_str());
      continue;
    }
    for (const listed_member *member : found->second) visit(*member);
  }
}

}  // namespace

// Whether input is a terminal is settled once, here, and decides for the whole session if a
// failure is final.
librarian::librarian(archive_settings settings)
    : settings_(std::move(settings)), interactive_(isatty(STDIN_FILENO)) {}

void librarian::prompt() const {
  if (!interactive_) return;
  // There are two buffers to empty: the tool's own, then that of the standard stream.
  tool_output().put("PEK >").flush();
  std::fflush(stdout);
}

// Returns only in a terminal session. Callers therefore have to leave things fit for the next
// command, and anything that must happen before the program ends has to come before this call.
void librarian::maybequit() const {
  if (!interactive_) finish_tool(missing_archive_status);
}

void librarian::fail(const char *format, const std::string &name) const {
  complain(format, name);
  maybequit();
}

// A null complaint picks the usual message. False is seen only at a terminal, and the command must
// then stop, since `output_` is empty.
bool librarian::require_output(const char *complaint) const {
  if (!output_) fail(complaint != nullptr ? complaint : _("%s: no open output archive\n"));
  return output_.has_value();
}

void librarian::pek_open(const std::string &name, bool create) {
  // Opening drops an archive that is still unsaved, along with its modules.
  output_.reset();
  // The temporary file belongs beside the file that a link leads to, so that saving can rename it
  // into place.
  std::unique_ptr<unfinished_file> temporary = make_unfinished_tempname(replaced_file(name));
  if (!temporary) return fail(_("%s: Can't open output archive %s\n"), working_name(name));
  output_.emplace(name, std::move(temporary));
  // A created archive starts with no modules, whatever the file of that name holds. If loading an
  // existing one fails, nothing stays open, and later commands report that.
  if (!create && !load_modules(name)) output_.reset();
}

bool librarian::load_modules(const std::string &name) {
  // The handle gets its owner before it is checked, so the error paths need not close it.
  quv *archive = output_->sources.emplace_back(quv_openr(name, nullptr)).get();
  if (archive == nullptr) {
    fail(_("%s: Can't open input archive %s\n"), name);
  } else if (!quv_check_format(archive, quv_archive)) {
    fail(_("%s: file %s is not an archive\n"), name);
  } else if (!read_members(archive, output_->modules)) {
    quv_nonfatal(name.c_str());
    maybequit();
  } else {
    return true;
  }
  return false;
}

quv *librarian::open_module(const std::string &name) {
  quv *file = output_->sources.emplace_back(quv_openr(name, nullptr)).get();
  if (file == nullptr) fail(_("%s: can't open file %s\n"), name);
  return file;
}

void librarian::pek_addmod(const name_list &names) {
  if (!require_output()) return;
  for (const std::string &name : last_first(names)) {
    // Each file goes to the very front: adding a.o and b.o to an archive of x.o gives a.o b.o x.o.
    if (quv *file = open_module(name)) output_->modules.insert(output_->modules.begin(), file);
  }
}

void librarian::pek_addlib(const std::string &name, const name_list &names) {
  if (!require_output(_("%s: no output archive specified yet\n"))) return;
  std::optional<input_archive> library = open_inarch(name);
  if (!library) return maybequit();
  // Named members end up in the order typed. With no names the library is walked forwards and each
  // member put in front, so x y z arrives as z y x.
  map_over_list(library->members, names, [&](member_chain::iterator member) {
    output_->modules.insert(output_->modules.begin(), *member);
    // Once taken, a member is out of the library's chain, so a name given twice cannot put the
    // same handle into the output twice.
    library->members.erase(member);
  });
  // The modules just taken still belong to the library, so it has to stay open until the output is
  // saved or dropped.
  output_->sources.push_back(std::move(library->file));
}

void librarian::pek_delete(const name_list &names) {
  if (!require_output()) return;
  for (const std::string &name : last_first(names)) {
    const std::vector<member_chain::iterator> matches = output_->modules.all_named(name);
    // Each module of that name goes, not just the first.
    for (const auto module : matches) output_->modules.erase(module);
    if (matches.empty()) fail(_("%s: can't find module file %s\n"), name);
  }
}

void librarian::pek_replace(const name_list &names) {
  if (!require_output()) return;
  member_chain &modules = output_->modules;
  for (const std::string &name : last_first(names)) {
    // Taken before the new file is inserted, so that it is not among the modules erased below.
    const std::vector<member_chain::iterator> matches = modules.all_named(name);
    if (matches.empty()) complain(_("%s: can't find module file %s\n"), name);
    quv *file = open_module(name);
    if (file == nullptr) continue;
    // The new file goes before the first old namesake, which must still be in the chain to mark
    // the place. With no namesake this is the end, so after the complaint the file is added there.
    modules.insert(modules.first_named(name), file);
    for (const auto module : matches) modules.erase(module);
  }
}

void librarian::pek_extract(const name_list &names) {
  if (!require_output(_("%s: no open archive\n"))) return;
  for (const std::string &name : last_first(names)) {
    // Only the first module of a name is extracted. A missing one draws a complaint but does not
    // end a script.
    const auto module = output_->modules.first_named(name);
    if (module != output_->modules.end()) {
      extract_file(*module, settings_);
    } else {
      complain(_("%s: can't find module file %s\n"), name);
    }
  }
}

void librarian::pek_list() {
  if (!require_output()) return;
  settings_.verbose = true;
  tool_output().printf(_("Current open archive is %s\n"), working_name(output_->real_name).c_str());
  for (quv *module : output_->modules) {
    print_arelt_descr(tool_output(), module, true);
    warn_if_truncated(tool_output(), module);
  }
}

void librarian::pek_directory(const std::string &name, const name_list &names,
                              const std::optional<std::string> &listing_name) {
  std::optional<input_archive> archive = open_inarch_headers(name);
  if (!archive) return maybequit();
  unique_stream listing = listing_name ? open_stream(*listing_name, "w") : nullptr;
  // Without its file the listing goes to standard output instead, and the command carries on.
  if (listing_name && !listing)
    std::fprintf(stderr, _("Can't open file %s\n"), listing_name->c_str());

  // `out` may write to standard output as well, so earlier text has to leave the other buffer
  // first to keep its order.
  tool_output().flush();
  output_buffer out(listing ? listing.get() : stdout);
  if (archive->headers) {
    map_over_headers(archive->headers->members, names, [&](const listed_member &member) {
      print_arelt_descr(out, member, settings_.verbose);
      warn_if_truncated(out, archive->file.get(), member);
    });
  } else {
    map_over_list(archive->members, names, [&](member_chain::iterator member) {
      print_arelt_descr(out, *member, settings_.verbose);
      warn_if_truncated(out, *member);
    });
  }
  // Must come before the stream is closed, because `out` writes through it. Closing can still fail
  // when the last data is written, hence the check.
  out.flush();
  if (listing && !close_stream(std::move(listing))) {
    non_fatal("%s: %s", listing_name->c_str(), xstrerror(errno));
    maybequit();
  }
}

void librarian::pek_clear() {
  // The archive stays open with no modules. The source handles are kept until it is saved or
  // dropped.
  if (output_) output_->modules.clear();
}

void librarian::pek_save() {
  if (!require_output()) return;
  write_members(output_->temporary->path(), output_->real_name, output_->modules, {});
  // The link is followed again here, so the rename replaces the file it leads to and not the link.
  const bool saved = smart_rename(*output_->temporary, replaced_file(output_->real_name));
  // Dropped before `maybequit`, which may not return. After saving, another archive has to be
  // opened before more editing.
  output_.reset();
  if (!saved) maybequit();
}

int mri_emul(const archive_settings &settings) {
  librarian commands(settings);
  script_scanner scanner(stdin);
  script_parser(scanner, commands).parse();
  // A failure in a script ends the program inside `maybequit` and never gets here.
  return EXIT_SUCCESS;
}
