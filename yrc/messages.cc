/*
 * Prints the driver's messages and deletes the files that must not outlive a run. Queued temporary
 * files, queued outputs and the temporaries made here are kept apart, because they go at different
 * moments. The fatal functions end in `give_up`, which deletes the temporaries before exiting; a
 * normal exit does the same through an exit hook, and a signal handler walks both queues. The hook
 * and the handler work only once `install_signal_handlers` has run.
 */
#include "yrc/messages.h"

#include "pallum/files.h"
#include "pallum/process.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <forward_list>
#include <langinfo.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

std::string programname;
std::string open_quote = "'";
std::string close_quote = "'";
std::string locale_encoding;
bool locale_utf8 = false;

// `nl_langinfo` reports the codeset of the current locale, so the locale must be set by the time
// this looks it up.
void yrc_init_libintl() {
  bind_message_domain("yrc");
  open_quote = _("`");
  close_quote = _("'");
  locale_encoding = nl_langinfo(CODESET);
  locale_utf8 = strcasecmp(locale_encoding.c_str(), "utf-8") == 0 ||
                strcasecmp(locale_encoding.c_str(), "utf8") == 0;
  // Only a pair that is wholly untranslated is replaced. A name x then appears as 'x', or between
  // curly quotes in a UTF-8 locale.
  if (open_quote == "`" && close_quote == "'") {
    // Untranslated: a grave accent would pair badly with the apostrophe.
    open_quote = "'";
    if (locale_utf8) {
      open_quote = "\u2018";
      close_quote = "\u2019";
    }
  }
}
bool verbose_flag = false;
bool pass_exit_codes = false;

namespace {

constexpr int internal_error_status = 4;

/// A signal handler may walk it at any moment, so entries are published whole and never freed.
class deletion_queue {
public:
  void add(const std::string &name) {
    // A second entry for the same name would only make the walk try a deleted file again.
    if (!names_.insert(name).second) return;
    // The new entry takes the old head as its successor before the atomic store makes it the head,
    // so a handler sees the old list or the whole new one. List nodes do not move, which keeps the
    // raw pointers valid.
    head_ = &storage_.emplace_front(entry{name, head_});
  }

  void clear() {
    // `storage_` is left alone, since a handler may interrupt a walk over the old entries.
    // Clearing the names lets a file be queued again later.
    head_ = nullptr;
    names_.clear();
  }

  void delete_files(bool report_failures) const {
    for (const entry *file = head_; file; file = file->next) {
      struct stat status;
      // Sparing what is not a regular file keeps an output such as /dev/null from being removed.
      bool ordinary = stat(file->name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
      if (ordinary && unlink(file->name.c_str()) != 0 && report_failures)
        perror_with_name(file->name);
    }
  }

private:
  struct entry {
    std::string name;
    const entry *next;
  };

  std::atomic<const entry *> head_ = nullptr;
  std::forward_list<entry> storage_;
  string_set names_;
};

deletion_queue always_delete_queue, failure_delete_queue;

/// The temporary files that the driver itself makes. Each is registered before it exists, so
/// that no signal and no shortage of memory leaves one behind; they go with the queue above.
std::vector<std::unique_ptr<unfinished_file>> &made_temporaries =
    *new std::vector<std::unique_ptr<unfinished_file>>;

void fatal_error(int signal_number) {
  // With the default action restored, the signal sent again at the end kills the process, and the
  // parent sees which signal ended it.
  std::signal(signal_number, SIG_DFL);
  failure_delete_queue.delete_files(false);
  always_delete_queue.delete_files(false);
  remove_unfinished_files_in_handler();
  kill(getpid(), signal_number);
}

PRINTF_LIKE(1, 0) void print_error(const char *format, va_list arguments) {
  std::fprintf(stderr, "%s: %s\n", programname.c_str(), string_vprintf(format, arguments).c_str());
}

[[noreturn]] void give_up(int status) {
  delete_temp_files();
  xexit(status);
}

}  // namespace

void notice(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
}

void error(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  print_error(format, arguments);
  va_end(arguments);
}

// `errno` must still be that of the failed call, so nothing that can change it may come between.
void perror_with_name(const std::string &name) { error("%s: %s", name.c_str(), xstrerror(errno)); }

void fatal(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  print_error(format, arguments);
  va_end(arguments);
  give_up(1);
}

void fatal_ice(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  print_error(format, arguments);
  va_end(arguments);
  // With `pass_exit_codes` set, status 4 tells an internal error from an ordinary failure, which
  // gives 1.
  give_up(pass_exit_codes ? internal_error_status : 1);
}

void pfatal_with_name(const std::string &name) {
  perror_with_name(name);
  give_up(1);
}

void fancy_abort(const char *file, int line, const char *function) {
  fatal_ice(_("internal yrc abort in %s, at %s:%d"), function, file, line);
}

void xputenv(const char *name, const std::string &value) {
  if (verbose_flag) notice("%s=%s\n", name, value.c_str());
  setenv(name, value.c_str(), 1);
}

void delete_always(const std::string &name) { always_delete_queue.add(name); }
void delete_on_failure(const std::string &name) { failure_delete_queue.add(name); }

std::string make_temporary(std::string_view suffix) {
  std::unique_ptr<unfinished_file> file = make_unfinished_temp_file(suffix);
  if (!file) {
    std::fprintf(stderr, "Cannot create temporary file in %s: %s\n", choose_tmpdir().c_str(),
                 xstrerror(errno));
    give_up(1);
  }
  return made_temporaries.emplace_back(std::move(file))->path();
}

void delete_temp_files() {
  always_delete_queue.delete_files(verbose_flag);
  always_delete_queue.clear();
  for (const std::unique_ptr<unfinished_file> &file : made_temporaries) {
    // A file that is already gone or cannot be removed does not stop the loop; `keep` is called on
    // it all the same before the list is destroyed.
    if (unlink_if_ordinary(file->path()) < 0 && verbose_flag) perror_with_name(file->path());
    file->keep();
  }
  made_temporaries.clear();
}

// The queue stays filled: a second walk skips the missing files, and forgetting them takes
// `clear_failure_queue`, which is also how the outputs of a successful input are spared.
void delete_failure_queue() { failure_delete_queue.delete_files(verbose_flag); }
void clear_failure_queue() { failure_delete_queue.clear(); }

void install_signal_handlers() {
  // A signal that was ignored at the start, as under nohup, stays ignored; the first call both
  // ignores it and reports the previous action.
  for (int signal_number : {SIGINT, SIGHUP, SIGTERM, SIGPIPE})
    if (std::signal(signal_number, SIG_IGN) != SIG_IGN) std::signal(signal_number, fatal_error);
  // An inherited SIG_IGN would have children reaped automatically, and waiting for them would then
  // lose their status.
  std::signal(SIGCHLD, SIG_DFL);
  xatexit(delete_temp_files);
}
