// The driver's messages, and the files that it must not leave behind.
//
// There are two queues of files to delete: temporary files, which always go, and the outputs of the
// input at hand, which go if it fails.  A signal empties both.

#pragma once

#include "pallum/intl.h"
#include "pallum/text.h"

extern std::string programname;

/// The quotation marks for messages, chosen from the locale by `yrc_init_libintl`; the driver's
/// own texts do not use them, but translated ones may.
extern std::string open_quote;
extern std::string close_quote;
extern std::string locale_encoding;
extern bool locale_utf8;

/// Binds the driver's message domain and chooses the quotation marks.
void yrc_init_libintl();
extern bool verbose_flag;
extern bool pass_exit_codes;

/// Without and with the program's name and a newline.  Neither counts as a failure.
PRINTF_LIKE(1, 2) void notice(const char *format, ...);
PRINTF_LIKE(1, 2) void error(const char *format, ...);
void perror_with_name(const std::string &name);

/// These delete the temporary files and exit.  The second is for a fault in the tool chain itself.
[[noreturn]] PRINTF_LIKE(1, 2) void fatal(const char *format, ...);
[[noreturn]] PRINTF_LIKE(1, 2) void fatal_ice(const char *format, ...);
[[noreturn]] void pfatal_with_name(const std::string &name);
[[noreturn]] void fancy_abort(const char *file, int line, const char *function);

#define driver_assert(condition)                                                                   \
  ((condition) ? void() : fancy_abort(__FILE_NAME__, __LINE__, __func__))

/// Sets a variable for the programs that are run, saying so if verbose.
void xputenv(const char *name, const std::string &value);

void delete_always(const std::string &name);
void delete_on_failure(const std::string &name);

/// An empty temporary file in the temporary directory, deleted with the temporary files.  Failure
/// to make one ends the driver.
std::string make_temporary(std::string_view suffix = "");

void delete_temp_files();
void delete_failure_queue();
void clear_failure_queue();

/// Has the signals that end the driver delete the files first.
void install_signal_handlers();
