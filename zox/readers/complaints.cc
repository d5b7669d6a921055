// Counting and printing complaints.

#include "zox/readers/complaints.h"

#include "zox/base/errors.h"
#include "zox/base/hooks.h"
#include "zox/base/options.h"
#include "zox/cli/registration.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"

// Counts complaints in linked lists, one for each book, and prints those whose count is still
// within `stop_whining`. Both `complaint` and `internal_complaint` hand their arguments to
// `vcomplaint`, which finds or adds the record, counts it, chooses a way to print and sets the
// book's style for the next message. A list ends in null or in one sentinel shared between books,
// so each walk tests for both. `clear_complaints` zeroes the counts but keeps the records, and it
// closes a line that running messages left open.
struct complaint_record {
  const char *file = nullptr;  ///< Of an internal complaint.
  int line = 0;
  const char *format = nullptr;
  int count = 0;
  complaint_record *next = nullptr;
};

struct complaint_explanation {
  const char *before;
  const char *after;
};

namespace {

/// Ends the list of every book; never printed.
complaint_record complaint_sentinel;

// The rows must stay in the order of `complaint_series`, whose value is the subscript. With
// ISOLATED_MESSAGE the text "bad type" prints as "During symbol reading, bad type.".
const complaint_explanation symfile_explanations[] = {
    {"During symbol reading, ", "."},
    {"During symbol reading...", "..."},
    {"", "..."},
    {"", "..."},
    {nullptr, nullptr},
};

complaint_book symfile_complaint_book = {
    .first = &complaint_sentinel,
    .style = ISOLATED_MESSAGE,
    .explanations = symfile_explanations,
};

complaint_record *find_complaint(complaint_book &book, const char *file, int line,
                                 const char *format) {
  for (complaint_record *record = book.first; record && record != &complaint_sentinel;
       record = record->next) {
    // Both strings are compared and stored as pointers, so they must outlive the record.
    if (record->format == format && record->file == file && record->line == line) return record;
  }
  // Records live as long as the process, like the call sites they stand for.
  auto *record = new complaint_record{.file = file, .line = line, .format = format};
  // New records go in front, so the shared sentinel is never written to.
  record->next = book.first;
  book.first = record;
  return record;
}

void print_in_style(complaint_book &book, complaint_series style, const char *format,
                    va_list args) {
  std::string message = string_vprintf(format, args);
  const complaint_explanation &explanation = book.explanations[style];
  wrap_here("");
  if (style != SUBSEQUENT_MESSAGE) begin_line();
  fprintf_filtered(zox_stderr, "%s%s%s", explanation.before, message.c_str(), explanation.after);
  // A running message leaves its line open for the next one; `clear_complaints` ends it.
  if (style == ISOLATED_MESSAGE) {
    fputs_filtered("\n", zox_stderr);
  } else {
    wrap_here("");
  }
}

}  // namespace

complaint_book *symfile_complaints = &symfile_complaint_book;
int stop_whining = 0;

complaint_book *get_complaints(complaint_book **book) {
  if (!*book) *book = new complaint_book{.first = &complaint_sentinel};
  return *book;
}

void vcomplaint(complaint_book **book_pointer, const char *file, int line, const char *format,
                va_list args) {
  complaint_book &book = *get_complaints(book_pointer);
  complaint_record *record = find_complaint(book, file, line, format);
  // The count rises even when nothing is printed, so `complaint_count` works with a limit of 0.
  // With a limit of 2, the first two are printed and the third stops here, leaving the book's
  // style as it was.
  if (++record->count > stop_whining) return;

  complaint_series style = info_verbose ? SUBSEQUENT_MESSAGE : book.style;
  if (record->file) {
    internal_vwarning(record->file, record->line, format, args);
  } else if (deprecated_warning_hook) {
    deprecated_warning_hook(format, args);
  } else if (!book.explanations) {
    vwarning(format, args);
  } else {
    print_in_style(book, style, format, args);
  }
  // An isolated book stays isolated. After the first message of a series the style moves on, so
  // the introduction appears once.
  if (style != ISOLATED_MESSAGE) book.style = SUBSEQUENT_MESSAGE;
  zox_flush(zox_stderr);
}

void complaint(complaint_book **book, const char *format, ...) {
  va_list args;
  va_start(args, format);
  vcomplaint(book, nullptr, 0, format, args);
  va_end(args);
}

void internal_complaint(complaint_book **book, const char *file, int line, const char *format,
                        ...) {
  va_list args;
  va_start(args, format);
  vcomplaint(book, file, line, format, args);
  va_end(args);
}

void clear_complaints(complaint_book **book_pointer, bool start_series, bool verbose) {
  complaint_book &book = *get_complaints(book_pointer);
  for (complaint_record *record = book.first; record && record != &complaint_sentinel;
       record = record->next) {
    record->count = 0;
  }
  switch (book.style) {
  // In these styles no running message has been printed since the last clear, so there is no line
  // to end.
  case ISOLATED_MESSAGE:
  case FIRST_MESSAGE:
  case SHORT_FIRST_MESSAGE: break;
  case SUBSEQUENT_MESSAGE:
    // A running line is open.
    fputs_unfiltered("\n", zox_stderr);
    break;
  default: internal_error(__FILE__, __LINE__, "bad switch");
  }
  if (!start_series) {
    book.style = ISOLATED_MESSAGE;
  } else {
    book.style = verbose ? SHORT_FIRST_MESSAGE : FIRST_MESSAGE;
  }
}

int complaint_count(complaint_book **book_pointer, const char *format) {
  complaint_book &book = *get_complaints(book_pointer);
  for (complaint_record *record = book.first; record && record != &complaint_sentinel;
       record = record->next) {
    // The address of the format is compared, so a caller must pass the very pointer the complaint
    // used. A format without a record counts as 0.
    if (record->format == format && !record->file) return record->count;
  }
  return 0;
}

void _initialize_complaints() {
  add_setshow_zinteger_cmd(
      "complaints", class_support, stop_whining, setlist, showlist,
      {.set_doc = _("Set max number of complaints about incorrect symbols."),
       .show_doc = _("Show max number of complaints about incorrect symbols."),
       .shown_as = _("Max number of complaints about incorrect symbols is %s.\n")});
}
