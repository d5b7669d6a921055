// Yes-or-no questions.

#include <cerrno>
#include <cstdio>

#include <sys/select.h>
#include <unistd.h>

#include "zox/base/event_loop.h"
#include "zox/base/exceptions.h"
#include "zox/base/hooks.h"
#include "zox/base/options.h"
#include "zox/output/annotations.h"
#include "zox/output/pager.h"
#include "zox/output/printing.h"

namespace {

struct query_style {
  const char *yes_label;
  const char *no_label;
  bool assumed_answer;
  bool accepts_empty_reply;

  char assumed_letter() const { return assumed_answer ? 'Y' : 'N'; }
};

constexpr query_style without_default{"y", "n", true, false};
constexpr query_style default_yes{"[y]", "n", true, true};
constexpr query_style default_no{"y", "[n]", false, true};

/// Waits for the reply to begin. An interrupt that comes after the question has been shown but
/// before the read has begun would otherwise leave the read blocked with the quit unnoticed; the
/// wait lets signals in atomically and quits for one that has come.
void await_reply() {
  immediate_quit_scope at_once;
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(STDIN_FILENO, &readable);
  zox_select(STDIN_FILENO + 1, &readable, nullptr, nullptr, nullptr);
}

/// Reads past the line editor, riding out signals and a terminal left in non-blocking mode.
int read_character() {
  constexpr int retry_microseconds = 10'000;
  for (;;) {
    await_reply();
    const int c = std::fgetc(stdin);
    const bool failed = std::ferror(stdin);
    std::clearerr(stdin);
    if (c != EOF || !failed || (errno != EAGAIN && errno != EINTR)) return c;
    if (errno == EAGAIN) zox_usleep(retry_microseconds);
    poll_quit();
  }
}

bool ends_reply(int c) { return c == '\n' || c == '\r' || c == EOF; }

/// The first character of the next line.
int read_reply() {
  const int first = read_character();
  if (first != '\n' && first != EOF) {
    while (!ends_reply(read_character())) continue;
  }
  return first;
}

void flush_output() {
  wrap_here("");
  zox_flush(zox_stdout);
}

bool ask_until_answered(const std::string &question, const query_style &style) {
  for (;;) {
    flush_output();
    annotate_input("pre-", "query");
    puts_filtered(question);
    printf_filtered(_("(%s or %s) "), style.yes_label, style.no_label);
    wrap_here("");
    annotate_input("", "query");
    flush_output();

    int reply;
    try {
      reply = read_reply();
    } catch (const zox_quit &) {
      // An interrupt cuts the answer short; what it prints goes on a line of its own.
      puts_unfiltered("\n");
      zox_flush(zox_stdout);
      throw;
    }
    if (reply == EOF) {
      printf_filtered(_("EOF [assumed %c]\n"), style.assumed_letter());
      return style.assumed_answer;
    }
    reinitialize_more_filter();
    if (to_upper(reply) == 'Y') return true;
    if (to_upper(reply) == 'N') return false;
    if (style.accepts_empty_reply && ends_reply(reply)) return style.assumed_answer;
    printf_filtered(_("Please answer %s or %s.\n"), style.yes_label, style.no_label);
  }
}

bool defaulted_query(const std::string &question, const query_style &style) {
  if (!caution || server_command) return style.assumed_answer;
  if (!core.input_from_terminal()) {
    wrap_here("");
    puts_filtered(question);
    printf_filtered(_("(%s or %s) [answered %c; input not from terminal]\n"), style.yes_label,
                    style.no_label, style.assumed_letter());
    zox_flush(zox_stdout);
    return style.assumed_answer;
  }
  if (deprecated_query_hook) return deprecated_query_hook(question);

  const bool answer = ask_until_answered(question, style);
  annotate_input("post-", "query");
  return answer;
}

}  // namespace

bool query(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string question = string_vprintf(format, args);
  va_end(args);
  return defaulted_query(question, without_default);
}

bool yquery(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string question = string_vprintf(format, args);
  va_end(args);
  return defaulted_query(question, default_yes);
}

bool nquery(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string question = string_vprintf(format, args);
  va_end(args);
  return defaulted_query(question, default_no);
}
