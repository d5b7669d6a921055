// Complaints: the small faults of debugging information that a reader works around.
//
// A reader never stops on a malformed record; it complains and goes on with a stated default.
// Complaints are counted per call site (the identity of the format text, not its contents) and
// printed only while the count is within the "complaints" setting, which is 0 at start, so they
// are silent unless asked for.  Around a read the symbol-file loader opens a series, in which the
// complaints run on one line.

#pragma once

#include <cstdarg>

#include "pallum/intl.h"
#include "pallum/text.h"

/// How the next complaint of a book is worded.
enum complaint_series : int {
  ISOLATED_MESSAGE,     ///< "During symbol reading, %s." on a line of its own.
  FIRST_MESSAGE,        ///< Opens a running line with "During symbol reading...".
  SHORT_FIRST_MESSAGE,  ///< Opens a running line without an introduction.
  SUBSEQUENT_MESSAGE,   ///< Adds to the running line.
};

struct complaint_record;
struct complaint_explanation;

/// A set of counted complaints with one message style.
struct complaint_book {
  complaint_record *first = nullptr;  ///< The newest; null or the shared sentinel ends the list.
  complaint_series style = ISOLATED_MESSAGE;
  /// Indexed by `complaint_series`; without one, complaints print as plain warnings.
  const complaint_explanation *explanations = nullptr;
};

/// The book of symbol reading.  Books are passed by the address of their pointer, so that one can
/// be made on first use.
extern complaint_book *symfile_complaints;

/// The limit of the "complaints" setting.
extern int stop_whining;

/// Reports a fault of debugging information.  Never throws.
PRINTF_LIKE(2, 3) void complaint(complaint_book **book, const char *format, ...);

/// The same about the debugger itself; printed as an internal warning.
PRINTF_LIKE(4, 5)
void internal_complaint(complaint_book **book, const char *file, int line, const char *format, ...);

/// The worker of both; `file` is null for an ordinary complaint.
PRINTF_LIKE(4, 0)
void vcomplaint(complaint_book **book, const char *file, int line, const char *format,
                va_list args);

/// Resets the counts, ends a running line, and chooses the style of the next series: with
/// `start_series` a running line (without its introduction when `verbose`), else isolated lines.
void clear_complaints(complaint_book **book, bool start_series, bool verbose);

/// The book, made if the pointer is null.
complaint_book *get_complaints(complaint_book **book);

/// How many times a complaint of that format has been issued since the last clear; for tests.
int complaint_count(complaint_book **book, const char *format);
