// Reading symbol files: the reader registry, opening, running a reader in order, the main
// program, re-reading changed files and resetting the users of symbols.

#include "zox/symtab/symfile.h"

// Breakpoints need the program spaces first.
#include "zox/run/progspace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "pallum/files.h"
#include "pallum/scope.h"
#include "quv/core/quv.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/observers.h"
#include "zox/base/options.h"
#include "zox/base/paths.h"
#include "zox/base/scanning.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/completion.h"
#include "zox/cli/settings.h"
#include "zox/expr/expression.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/readers/complaints.h"
#include "zox/symtab/bcache.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/section_addresses.h"
#include "zox/symtab/source.h"
#include "zox/symtab/symtab.h"
#include "zox/target/exec.h"
#include "zox/target/remote_services.h"
#include "zox/value/convenience.h"
#include "zox/value/printing.h"
#include "zox/varobj/varobj.h"

// Opens symbol files, picks the reader that handles each format, and has it fill an objfile.
// Loading goes from symbol_file_add through opening the file and allocating the objfile to
// syms_from_objfile, which runs the reader's hooks in a fixed order, and then to
// new_symfile_objfile, which updates breakpoints and other users of symbols. Readers must be
// registered before a file is loaded. Errors are thrown, and two scope guards undo a half-finished
// read. reread_symbols instead rebuilds an existing objfile in place. A table of filename
// extensions supplies the initial language.
bool symbol_reloading;

namespace {

// Head of a list threaded through the readers' own `next` fields. Nothing is copied, so a
// registered reader has to stay alive.
const sym_fns *symtab_fns;

/// Frees an objfile that a failed read leaves half made, unless dismissed.
class objfile_guard {
public:
  explicit objfile_guard(objfile *file) : file_(file) {}
  // A copy would free the same objfile twice.
  objfile_guard(const objfile_guard &) = delete;
  ~objfile_guard() {
    // Runs during unwinding when a reader throws, as well as on an early return without dismiss.
    if (file_) free_objfile(file_);
  }
  void dismiss() { file_ = nullptr; }

private:
  objfile *file_;
};

/// Resets the users of symbols if a read of the main program fails, unless dismissed.
class symtab_users_guard {
public:
  symtab_users_guard() = default;
  symtab_users_guard(const symtab_users_guard &) = delete;
  ~symtab_users_guard() {
    // By the time a read fails, the old symbols may be gone, and displays, breakpoints and caches
    // would go on pointing at them.
    if (armed_) clear_symtab_users();
  }
  void dismiss() { armed_ = false; }

private:
  bool armed_ = true;
};

void flush_stdout() { zox_stdout->flush(); }

}  // namespace

void add_symtab_fns(sym_fns *reader) {
  // Readers go in at the front, so the last one registered is tried first. Each must be registered
  // once: a second time would turn the list into a ring.
  reader->next = symtab_fns;
  symtab_fns = reader;
}

// Null means a format that carries no symbols, which is not a failure; callers keep it in file->sf
// and test it. A format that should have a reader but has none raises an error.
const sym_fns *find_sym_fns(quv *file) {
  quv_flavour flavour = file->xvec->flavour;
  if (flavour == quv_target_tekhex_flavour || flavour == quv_target_srec_flavour ||
      flavour == quv_target_ihex_flavour)
    return nullptr;
  for (const sym_fns *reader = symtab_fns; reader; reader = reader->next) {
    if (reader->sym_flavour == flavour) return reader;
  }
  error(_("I'm sorry, Mirk, I can't do that.  Symbol format `%s' unknown."), file->xvec->name);
}

// Does not check the format and may return null; reread_symbols handles both itself.
quv *quv_open_maybe_remote(std::string_view name) {
  if (remote_filename_p(name)) return remote_quv_open(name, krotarget);
  return quv_openr(name, krotarget);
}

/// Opens a "remote:" file through the stub and checks that it is an object file.
static quv *symfile_remote_quv_open(std::string_view name) {
  // A view need not end in a null character, so the messages below need a string of their own.
  const std::string copy(name);
  quv *file = remote_quv_open(copy, krotarget);
  if (!file) {
    error(_("`%s': can't open to read symbols: %s."), copy.c_str(), quv_errmsg(quv_get_error()));
  }
  if (!quv_check_format(file, quv_object)) {
    // The message is copied before the handle is closed, since closing may change the last error.
    std::string message = quv_errmsg(quv_get_error());
    quv_close(file);
    error(_("`%s': can't read symbols: %s."), copy.c_str(), message.c_str());
  }
  return file;
}

quv *symfile_quv_open(std::string_view name) {
  if (remote_filename_p(name)) return symfile_remote_quv_open(name);
  std::string expanded = tilde_expanded(name);
  std::string absolute;
  const char *path = std::getenv("PATH");
  // Tries the name as given before searching PATH, and leaves the full path it opened in
  // `absolute`.
  int descriptor = openp(path, openp_try_given_first, expanded, O_RDONLY, &absolute);
  if (descriptor < 0) perror_with_name(expanded);
  quv *file = quv_fopen(absolute, krotarget, "rb", descriptor);
  if (!file) {
    // No handle took over the descriptor, so it is closed here. After a successful open, closing
    // the handle takes care of it.
    close(descriptor);
    error(_("`%s': can't open to read symbols: %s."), absolute.c_str(),
          quv_errmsg(quv_get_error()));
  }
  if (!quv_check_format(file, quv_object)) {
    std::string message = quv_errmsg(quv_get_error());
    quv_close(file);
    error(_("`%s': can't read symbols: %s."), absolute.c_str(), message.c_str());
  }
  // A fresh handle belongs to no objfile yet. symbol_file_add_with_addrs_or_offsets reads this
  // field to tell whether an objfile has taken the handle over.
  zox_assert(file->usrdata == nullptr);
  return file;
}

void syms_from_objfile(objfile *file, const section_addr_info *addrs,
                       std::span<const CORE_ADDR> offsets, bool have_offsets,
                       symfile_add_flags add_flags) {
  // The caller gives section addresses, or ready offsets, or neither, but not both. With neither,
  // a default address table is built below.
  zox_assert(!(addrs && have_offsets));
  init_entry_point_info(file);
  // Freed if the reader is unknown, too: no empty objfile stays in the list.
  objfile_guard guard(file);
  file->sf = find_sym_fns(file->oquv);
  if (!file->sf) {
    // A format without symbols still has sections, at the addresses the file gives them.
    file->section_offsets.assign(quv_count_sections(file->oquv), 0);
    guard.dismiss();
    return;
  }

  // Declared at function level because `addrs` may point to it until the reader has used it. The
  // same goes for `relative`.
  section_addr_info local_addrs;
  if (!addrs && !have_offsets) {
    local_addrs = alloc_section_addr_info(quv_count_sections(file->oquv));
    addrs = &local_addrs;
  }
  // Optional, so that it is armed just for a main program; a failed read of a library leaves the
  // users of symbols alone.
  std::optional<symtab_users_guard> users_guard;
  if (add_flags & SYMFILE_MAIN_PROGRAM) {
    users_guard.emplace();
    // The old main program goes before the new one is read. A failure from here on leaves no main
    // program, so the guard has to be armed first.
    if (symfile_objfile()) free_objfile(symfile_objfile());
    zox_assert(symfile_objfile() == nullptr);
    if (file->sf->sym_new_init) file->sf->sym_new_init(file);
  }
  section_addr_info relative;
  if (addrs && !addrs->other.empty() && !addrs->other[0].name.empty()) {
    // The conversion changes the table in place, and the caller's is const, so it works on a copy.
    // A table that is empty or whose first entry has no name skips this step.
    relative = *addrs;
    addr_info_make_relative(relative, file->oquv);
    addrs = &relative;
  }
  if (file->sf->sym_init) file->sf->sym_init(file);
  clear_complaints(&symfile_complaints, true, add_flags & SYMFILE_VERBOSE);
  // The section offsets must be settled before sym_read, which places symbols with them. Given
  // addresses, the reader works the offsets out; given offsets, they are copied and the section
  // indices set here.
  if (addrs) {
    file->sf->sym_offsets(file, *addrs);
  } else {
    file->section_offsets.assign(offsets.begin(), offsets.end());
    init_objfile_sect_indices(file);
  }
  file->sf->sym_read(file, add_flags);
  // Reached only when the reader returned without an error. From here the objfile stays in the
  // list.
  guard.dismiss();
  if (users_guard) users_guard->dismiss();
}

void new_symfile_objfile(objfile *file, symfile_add_flags add_flags) {
  if (add_flags & SYMFILE_MAIN_PROGRAM) {
    // Set before the users are told, because they set breakpoints again and must find the new main
    // program.
    symfile_objfile() = file;
    clear_symtab_users();
  } else if (!(add_flags & SYMFILE_DEFER_BREAKPOINTS)) {
    // Setting breakpoints again is costly when many files are added in a row, so a caller can
    // defer it. For a main program the flag has no effect, since clear_symtab_users sets them
    // again anyway.
    breakpoint_re_set();
  }
  clear_complaints(&symfile_complaints, false, add_flags & SYMFILE_VERBOSE);
}

// Takes over the handle: it is closed if the user declines or allocation fails, and otherwise
// belongs to the objfile. A read that fails later frees the objfile through the guard in
// syms_from_objfile.
objfile *symbol_file_add_with_addrs_or_offsets(quv *handle, symfile_add_flags add_flags,
                                               const section_addr_info *addrs,
                                               std::span<const CORE_ADDR> offsets,
                                               bool have_offsets, unsigned flags) {
  bool from_tty = add_flags & SYMFILE_VERBOSE;
  bool verbose = from_tty || info_verbose;
  objfile *file;
  try {
    // Asks only if symbols are already loaded, the new file is to be the main program, and a user
    // is there to answer.
    if ((have_full_symbols() || have_partial_symbols()) && (add_flags & SYMFILE_MAIN_PROGRAM) &&
        from_tty && !query(_("Load new symbol table from \"%s\"? "), handle->filename))
      error(_("Not confirmed."));
    file = allocate_objfile(handle, flags);
  } catch (...) {
    // Once usrdata is set, the handle belongs to an objfile and must not be closed here.
    if (!handle->usrdata) quv_close(handle);
    throw;
  }

  if (verbose) {
    printf_unfiltered(_("Reading symbols from %s..."), file->name.c_str());
    wrap_here("");
    flush_stdout();
  }
  syms_from_objfile(file, addrs, offsets, have_offsets, add_flags);

  if ((file->flags & OBJF_READNOW) || readnow_symbol_files) {
    if (verbose) {
      printf_unfiltered(_("expanding to full symbols..."));
      wrap_here("");
      flush_stdout();
    }
    // Reading created partial tables only where the reader makes them; this expands each of them
    // at once instead of on demand.
    for (partial_symtab *pst = file->psymtabs; pst; pst = pst->next) psymtab_to_symtab(pst);
  }
  if (verbose && !objfile_has_symbols(file)) {
    wrap_here("");
    printf_unfiltered(_("(no debugging symbols found)..."));
    wrap_here("");
  }
  if (verbose) printf_unfiltered(_("done.\n"));
  flush_stdout();

  // A file of a format without symbols is announced to observers, but it does not become the main
  // program and breakpoints are not set again.
  if (!file->sf) {
    observer_notify_new_objfile(file);
    return file;
  }
  // Comes before the notification, so observers of a main program already see it in place with
  // breakpoints set again.
  new_symfile_objfile(file, add_flags);
  observer_notify_new_objfile(file);
  quv_cache_close_all();
  return file;
}

objfile *symbol_file_add_from_quv(quv *file, symfile_add_flags add_flags,
                                  const section_addr_info *addrs, unsigned flags) {
  return symbol_file_add_with_addrs_or_offsets(file, add_flags, addrs, {}, false, flags);
}

objfile *symbol_file_add(std::string_view name, symfile_add_flags add_flags,
                         const section_addr_info *addrs, unsigned flags) {
  return symbol_file_add_from_quv(symfile_quv_open(name), add_flags, addrs, flags);
}

void symbol_file_add_separate(quv *file, symfile_add_flags add_flags, objfile *owner) {
  // The debug file gets the section addresses of its owner, so its symbols fall on the same
  // addresses as the loaded code.
  section_addr_info addrs = build_section_addr_info_from_objfile(owner);
  objfile *debug =
      symbol_file_add_with_addrs_or_offsets(file, add_flags, &addrs, {}, false, owner->flags & 0xf);
  // Linked after the read, when the debug objfile is complete.
  add_separate_debug_objfile(debug, owner);
}

static void symbol_file_add_main_1(std::string_view name, bool from_tty, unsigned flags) {
  symbol_file_add(name, SYMFILE_MAIN_PROGRAM | (from_tty ? SYMFILE_VERBOSE : 0), nullptr, flags);
  // Cached frames were worked out with the old symbols.
  reinit_frame_cache();
  set_initial_language();
}

void symbol_file_add_main(std::string_view name, bool from_tty) {
  symbol_file_add_main_1(name, from_tty, 0);
}

void symbol_file_command(std::string_view args, bool from_tty) {
  dont_repeat();
  if (args.empty()) {
    symbol_file_clear(from_tty);
    return;
  }
  unsigned flags = OBJF_USERLOADED;
  bool named = false;
  for (const std::string &word : zox_buildargv(args)) {
    if (word == "-readnow") {
      // Affects only the names after it: "symbol-file prog -readnow" has loaded prog before the
      // option is seen, and then ends without an error. Each further name replaces the main
      // program that the previous one loaded.
      flags |= OBJF_READNOW;
    } else if (word.starts_with('-')) {
      error(_("unknown option `%s'"), word.c_str());
    } else {
      symbol_file_add_main_1(word, from_tty, flags);
      named = true;
    }
  }
  // Reached with options alone, such as a bare "-readnow".
  if (!named) error(_("no symbol file name was specified"));
}

// Drops or renews what points into symbols or was computed from them. Breakpoints look their
// locations up again here, so the new symbols should be in place before the call.
void clear_symtab_users() {
  clear_current_source_symtab_and_line();
  clear_displays();
  breakpoint_re_set();
  set_default_breakpoint(false, nullptr, 0, nullptr, 0);
  clear_pc_function_cache();
  // Null stands for no particular file, so observers of this event have to accept it.
  observer_notify_new_objfile(nullptr);
  innermost_block = nullptr;
  varobj_invalidate();
}

void set_initial_language() {
  partial_symtab *pst = find_main_psymtab();
  // Without a main table the language is left as it was.
  if (!pst) return;
  enum language lang =
      pst->filename ? deduce_language_from_filename(pst->filename) : language_unknown;
  // A main file with no known extension is taken to be C.
  if (lang == language_unknown) lang = language_c;
  set_language(lang);
  expected_language = current_language;
}

void reread_symbols() {
  bool reread_one = false;
  for (objfile *file : all_objfiles()) {
    // A separate debug file is not checked by itself: it is freed along with its owner's old
    // symbols further down.
    if (!file->oquv || file->separate_debug_objfile_backlink) continue;
    struct stat status;
    if (stat(file->name.c_str(), &status) != 0) {
      printf_unfiltered(_("`%s' has disappeared; keeping its symbols.\n"), file->name.c_str());
      continue;
    }
    // Any difference counts, not just a later time, so restoring an older build triggers a re-read
    // too.
    if (status.st_mtime == file->mtime) continue;
    printf_unfiltered(_("`%s' has changed; re-reading symbols.\n"), file->name.c_str());
    // From here until the guards are dismissed, an error frees the objfile and resets the users of
    // symbols, as the old symbols may already be gone.
    objfile_guard guard(file);
    symtab_users_guard users_guard;

    if (current_program_space->exec_handle &&
        current_program_space->exec_filename == file->oquv->filename)
      exec_file_attach(file->name, false);

    // The name belongs to the handle that is about to be released, so it is copied first.
    std::string name = file->oquv->filename;
    zox_quv_unref(file->oquv);
    // If opening the new file fails, the guard frees this objfile, which must not still point at
    // the released handle.
    file->oquv = nullptr;
    quv *fresh = quv_open_maybe_remote(name);
    if (!fresh) error(_("Can't open %s to read symbols."), file->name.c_str());
    file->oquv = zox_quv_ref(fresh);
    if (!quv_check_format(fresh, quv_object))
      error(_("Can't read symbols from %s: %s."), file->name.c_str(), quv_errmsg(quv_get_error()));

    // The section map points into the old sections: it must not be used past here.
    objfiles_changed();
    // Kept so that a file loaded away from its link address, such as a shared library, stays where
    // it is.
    std::vector<CORE_ADDR> old_offsets = file->section_offsets;
    // Saved values may use types stored in this objfile, so they are preserved while those types
    // still exist.
    preserve_values(file);
    // The reader cleans up while its private data is still there; sym_private is set to null
    // later.
    if (file->sf && file->sf->sym_finish) file->sf->sym_finish(file);
    file->data.clear();
    free_objfile_separate_debug(file);
    file->global_psymbols = {};
    file->static_psymbols = {};
    file->psymbol_cache = std::make_unique<bcache>();
    file->macro_cache = std::make_unique<bcache>();
    file->filename_cache = std::make_unique<bcache>();
    // Its entries point at names on the obstack, so it is emptied before the obstack goes.
    file->demangled_names_hash.clear();
    // Full names are on the heap, but the symtabs that hold them go with the obstack. They have to
    // be freed before it is replaced, or nothing would point to them any more.
    for (symtab *s = file->symtabs; s; s = s->next) free(s->fullname);
    for (partial_symtab *p = file->psymtabs; p; p = p->next) free(p->fullname);
    if (symtab_and_line cursal = get_current_source_symtab_and_line();
        cursal.symtab && cursal.symtab->objfile == file)
      clear_current_source_symtab_and_line();
    // The function cache names a function in the symbols about to go, and breakpoints are set
    // again from it before the users of the symbols are told.
    clear_pc_function_cache();
    // Releases everything allocated there. The pointers reset below refer to memory that no longer
    // exists at this point.
    file->objfile_obstack = objalloc();
    file->sections.clear();
    file->symtabs = nullptr;
    file->psymtabs = nullptr;
    // Raised so that code which remembered the old number can tell that the list was replaced.
    ++file->symtabs_generation;
    ++file->psymtabs_generation;
    file->psymtabs_addrmap = nullptr;
    file->free_psymtabs = nullptr;
    file->cp_namespace_symtab = nullptr;
    file->msymbols = nullptr;
    file->sym_private = nullptr;
    file->minimal_symbol_count = 0;
    file->msymbol_hash.clear();
    file->msymbol_demangled_hash.clear();

    build_objfile_section_table(file);
    // Leaves a valid, empty table in case the reader installs no linker symbols.
    terminate_minimal_symbol_table(file);
    // A rebuilt file may have more sections: they start at offset 0.
    old_offsets.resize(quv_count_sections(fresh), 0);
    // Resized just above to the new section count: going from 28 to 30 sections adds two zeros,
    // and going down to 25 drops the last three.
    file->section_offsets = std::move(old_offsets);
    init_objfile_sect_indices(file);

    // The reader found at the first load is used again. Its hooks run in the same order as in
    // syms_from_objfile, and sym_offsets is left out because the old offsets were kept.
    if (file->sf) {
      if (file == symfile_objfile() && file->sf->sym_new_init) file->sf->sym_new_init(file);
      if (file->sf->sym_init) file->sf->sym_init(file);
      clear_complaints(&symfile_complaints, true, true);
      // No flags: a main program that is read again is still the main program, and nothing has to
      // be replaced for it.
      file->sf->sym_read(file, 0);
    }
    if (!objfile_has_symbols(file)) {
      wrap_here("");
      printf_unfiltered(_("(no debugging symbols found)\n"));
      wrap_here("");
    }
    clear_complaints(&symfile_complaints, false, true);
    reinit_frame_cache();
    guard.dismiss();
    users_guard.dismiss();
    // The time comes from the check made before reading, so a change during the read is noticed
    // the next time.
    file->mtime = status.st_mtime;
    init_entry_point_info(file);
    reread_one = true;
  }
  // Done once after the loop, so that breakpoints are set again when all changed files are up to
  // date and not once for each.
  if (reread_one) {
    objfiles_changed();
    clear_symtab_users();
    observer_notify_executable_changed();
  }
}

namespace {

struct filename_language {
  std::string extension;
  enum language lang;
};

std::vector<filename_language> &filename_language_table() {
  // Built at first use, so other files can add rows during start-up whatever the order of
  // initialisation. Case matters in the comparison: ".c" is C and ".C" is C++.
  static std::vector<filename_language> table = {
      {".c", language_c},        {".C", language_cplus},   {".cc", language_cplus},
      {".cp", language_cplus},   {".cpp", language_cplus}, {".cxx", language_cplus},
      {".c++", language_cplus},  {".java", language_java}, {".class", language_java},
      {".m", language_objc},     {".f", language_fortran}, {".F", language_fortran},
      {".s", language_asm},      {".sx", language_asm},    {".S", language_asm},
      {".pas", language_pascal}, {".p", language_pascal},  {".pp", language_pascal},
      {".adb", language_ada},    {".ads", language_ada},   {".a", language_ada},
      {".ada", language_ada},
  };
  return table;
}

// Receives the raw text of "set extension-language" before set_ext_lang_command takes it apart.
std::string ext_args;

void set_ext_lang_command(bool) {
  std::string whole = ext_args;
  if (!ext_args.starts_with('.'))
    error(_("'%s': Filename extension must begin with '.'"), whole.c_str());
  size_t blank = ext_args.find_first_of(" \t");
  // For ".foo  c++" the first blank is at 4 and the language starts at 6, giving ".foo" and "c++".
  // With no blank, or only blanks after the extension, there is no second argument.
  size_t language_start =
      blank == std::string::npos ? std::string::npos : ext_args.find_first_not_of(" \t", blank);
  if (language_start == std::string::npos)
    error(_("'%s': two arguments required -- filename extension and language"), whole.c_str());
  std::string extension = ext_args.substr(0, blank);
  enum language lang = language_enum(std::string_view(ext_args).substr(language_start));
  // Only the extension stays as the setting's value. The language has been read from the text by
  // now, so cutting it off is harmless.
  ext_args = extension;
  for (filename_language &row : filename_language_table()) {
    if (row.extension == extension) {
      // An existing row is changed in place, because a second row for the same extension would not
      // be reached by the lookup.
      row.lang = lang;
      return;
    }
  }
  add_filename_language(extension, lang);
}

void info_ext_lang_command(std::string_view, bool) {
  printf_filtered(_("Filename extensions and the languages they represent:"));
  printf_filtered("\n\n");
  for (const filename_language &row : filename_language_table())
    printf_filtered("\t%s\t- %s\n", row.extension.c_str(), language_str(row.lang));
}

}  // namespace

void add_filename_language(std::string_view extension, enum language lang) {
  // Appends without looking for an existing row. The lookup takes the first match, so an extension
  // already in the table keeps its language.
  filename_language_table().push_back({std::string(extension), lang});
}

enum language deduce_language_from_filename(std::string_view name) {
  // Only the text from the last dot counts: "a.tar.c" gives ".c". A name without a dot is unknown,
  // and for "dir.d/file" the text is ".d/file", which no built-in row matches.
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return language_unknown;
  std::string_view extension = name.substr(dot);
  for (const filename_language &row : filename_language_table())
    if (row.extension == extension) return row.lang;
  return language_unknown;
}

static void register_symbol_file_commands() {
  cmd_element *c = add_cmd("symbol-file", class_files, symbol_file_command,
                           _("Load symbol table from executable file FILE.\nThe `file' command "
                             "can also load symbol tables, as well as setting the file\nto "
                             "execute."),
                           cmdlist);
  set_cmd_completer(c, filename_completer);

  add_setshow_boolean_cmd(
      "symbol-reloading", class_support, symbol_reloading, setlist, showlist,
      {.set_doc = _("Set dynamic symbol table reloading multiple times in one run."),
       .show_doc = _("Show dynamic symbol table reloading multiple times in one run."),
       .shown_as = _("Dynamic symbol table reloading multiple times in one run is %s.\n")});
  add_setshow_string_noescape_cmd(
      "extension-language", class_files, ext_args, setlist, showlist,
      {.set_doc = _("Set mapping between filename extension and source language."),
       .show_doc = _("Show mapping between filename extension and source language."),
       .help_doc = _("Usage: set extension-language .foo bar"),
       .shown_as = _("Mapping between filename extension and source language is \"%s\".\n"),
       .on_set = set_ext_lang_command});
  add_info("extensions", info_ext_lang_command,
           _("All filename extensions associated with a source language."));
  add_setshow_optional_filename_cmd(
      "debug-file-directory", class_support, debug_file_directory, setlist, showlist,
      {.set_doc = _("Set the directories where separate debug symbols are searched for."),
       .show_doc = _("Show the directories where separate debug symbols are searched for."),
       .help_doc = _("Separate debug symbols are first searched for in the same\ndirectory as the "
                     "binary, then in the `.debug' subdirectory,\nand lastly at the path of the "
                     "directory of the binary with\neach global debug-file-directory component "
                     "prepended."),
       .shown_as = _("The directory where separate debug symbols are searched for is \"%s\".\n")});
}

void register_load_commands();
void register_overlay_commands();

void _initialize_symfile() {
  register_symbol_file_commands();
  register_load_commands();
  register_overlay_commands();
}
