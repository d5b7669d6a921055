// The breakpoint numbers and ranges that commands take, and the commands that enable, disable
// and delete breakpoints by number or by place.

#include <algorithm>
#include <optional>
#include <utility>

#include "pallum/char_class.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/scanning.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/breakpoint/breakpoint_commands_internal.h"
#include "zox/cli/commands.h"
#include "zox/expr/evaluate.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/symtab/linespec.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/symtab.h"

namespace {

/// The range that `get_number_or_range` is walking, one value a call.
struct number_parser {
  // True while values of a range are still to be handed out; the caller's text then stays at the
  // dash, so it does not look empty.
  bool in_range = false;
  // The value handed out most recently; the next call returns one more.
  int last = 0;
  // The last value to walk, already cut down to the numbers given so far.
  int end = 0;
  // What follows the range in the caller's text. It is a view, so that text must stay alive until
  // the walk is over.
  std::string_view after_range;
  /// The part of the last range beyond every number given so far, which is not walked.
  std::optional<std::pair<int, int>> beyond;
};
// One state for all callers, so two lists cannot be walked at the same time. An error thrown in
// the middle of a range leaves it set, which is why each new list starts by clearing it.
number_parser range_state;

}  // namespace

// Takes one number or convenience variable off the front of `text`, along with the blanks after
// it. Zero stands for a malformed token, which is consumed as well so that a caller's loop moves
// on. `trailer` is the one non-blank character that may directly follow the digits.
int get_number_trailer(std::string_view &text, char trailer) {
  text = skip_blanks(text);
  if (text.starts_with('$')) {
    std::size_t end = 1;
    while (end < text.size() && is_identifier_char(text[end])) {
      ++end;
    }
    const std::string_view variable = text.substr(0, end);
    text = skip_blanks(text.substr(end));
    try {
      return static_cast<int>(parse_and_eval_long(variable));
    } catch (const zox_error &) {
      printf_filtered(_("Convenience variable must have integer value.\n"));
      return 0;
    }
  }
  std::size_t end = text.starts_with('-') ? 1 : 0;
  const std::size_t digits_at = end;
  while (end < text.size() && is_digit(text[end])) ++end;
  auto skip_token = [&] {
    while (!text.empty() && !is_blank(text.front())) text.remove_prefix(1);
    text = skip_blanks(text);
  };
  if (end == digits_at) {
    skip_token();
    return 0;
  }
  // Clamped: a number too large for an int names no breakpoint, and must not end the debugger.
  const int number = leading_int(text.substr(0, end));
  // Rejects digits that run into something else: "3x" is skipped whole and gives 0. In "5-7-9" the
  // second number allows no dash after it, so it gives 0 and the range fails as inverted.
  if (end < text.size() && !is_blank(text[end]) && text[end] != trailer) {
    skip_token();
    return 0;
  }
  text = skip_blanks(text.substr(end));
  return number;
}

// Returns one value a call. For "2-9" with 5 as the last number given, the calls return 2, 3, 4
// and 5, and 6 to 9 are kept in `beyond`. `text` moves past the range only with its final value.
int get_number_or_range(std::string_view &text) {
  if (range_state.in_range) {
    if (++range_state.last >= range_state.end) {
      range_state.in_range = false;
      text = range_state.after_range;
    }
    return range_state.last;
  }
  if (text.starts_with('-')) error(_("negative value"));
  const int first = get_number_trailer(text, '-');
  if (!text.starts_with('-')) return first;
  std::string_view rest = skip_blanks(text.substr(1));
  const int last = get_number_trailer(rest, '\0');
  if (last < first) error(_("inverted range"));
  // A convenience variable can start a range below the numbers given to the user's breakpoints,
  // among the debugger's own.
  if (first < 0) error(_("negative value"));
  // Numbers beyond the last one given name nothing, so a range costs what exists, whatever it
  // spans.
  const int end = std::max(first, std::min(last, breakpoint_count));
  // Assigning the whole struct also clears `beyond`, so the line that sets it has to come
  // afterwards.
  range_state = {.in_range = end != first, .last = first, .end = end, .after_range = rest};
  if (end < last) range_state.beyond = {end + 1, last};
  if (end == first) text = rest;
  return first;
}

void start_number_list() { range_state = {}; }

std::optional<std::pair<int, int>> take_numbers_beyond_range() {
  // Held back until the walk is over, so the missing numbers are reported after the existing ones
  // were handled; the exchange then empties it, and they are reported once.
  if (range_state.in_range) return std::nullopt;
  return std::exchange(range_state.beyond, std::nullopt);
}

namespace {

template <typename Operation>
void map_breakpoint_numbers(std::string_view args, Operation operation) {
  if (args.empty()) error_no_arg("one or more breakpoint numbers");
  range_state = {};
  std::string_view text = args;
  for (;;) {
    poll_quit();
    // Checked before the test for empty text, because a range at the end of the list leaves
    // nothing to read and its missing part would go unreported.
    if (const std::optional<std::pair<int, int>> beyond = take_numbers_beyond_range()) {
      const auto [first, last] = *beyond;
      if (first == last) {
        printf_unfiltered(_("No breakpoint number %d.\n"), first);
      } else {
        printf_unfiltered(_("No breakpoint numbers %d to %d.\n"), first, last);
      }
      continue;
    }
    if ((text = skip_blanks(text)).empty()) break;
    const std::string_view at = text;
    const int number = get_number_or_range(text);
    if (number == 0) {
      warning(_("bad breakpoint number at or near '%s'"), c_str(at));
      continue;
    }
    breakpoint *b = get_breakpoint(number);
    if (!b) {
      // The last number walked, when missing, is told with the part of the range beyond it.
      if (!range_state.in_range && range_state.beyond && range_state.beyond->first == number + 1) {
        // With 5 as the last number, "7-9" walks only 7 and leaves 8 to 9; widening that part
        // gives a single message for 7 to 9.
        range_state.beyond->first = number;
      } else {
        printf_unfiltered(_("No breakpoint number %d.\n"), number);
      }
      continue;
    }
    // The operation may delete the partner along with `b`, so it is found again by number.
    const std::optional<int> related_number =
        b->related_breakpoint ? std::optional<int>(b->related_breakpoint->number) : std::nullopt;
    operation(b);
    if (related_number) {
      if (breakpoint *related = get_breakpoint(*related_number)) operation(related);
    }
  }
}

// Finds the location for text such as "3.2", the second location of breakpoint 3, counting from 1.
// The text must contain a dot, which the caller has checked. The number texts are copied for the
// messages because parsing consumes the views.
bp_location *find_location_by_number(std::string_view text) {
  const std::size_t dot = text.find('.');
  std::string_view number_text = text.substr(0, dot);
  std::string_view location_text = text.substr(dot + 1);
  range_state = {};
  const std::string shown_number(number_text);
  const int number = get_number_or_range(number_text);
  breakpoint *b = number ? get_breakpoint(number) : nullptr;
  if (!b) error(_("Bad breakpoint number '%s'"), shown_number.c_str());
  const std::string shown_location(location_text);
  const int which = get_number_or_range(location_text);
  bp_location *loc = b->loc;
  for (int i = 1; loc && i < which; ++i) loc = loc->next;
  if (which == 0 || !loc) error(_("Bad breakpoint location number '%s'"), shown_location.c_str());
  return loc;
}

/// Breakpoints that "delete" and "clear" may take: the user's, never the debugger's own.
bool deletable_by_user(const breakpoint *b) { return b->number > 0 && user_breakpoint_p(b); }

// Without arguments it covers all user breakpoints, with a dot a single location, and otherwise
// the listed numbers.
void enable_or_disable(std::string_view args, bool enable) {
  if (args.empty()) {
    for (breakpoint *b = breakpoint_chain; b; b = b->next) {
      if (b->type == bp_none) {
        warning(enable ? _("attempted to enable apparently deleted breakpoint #%d?")
                       : _("attempted to disable apparently deleted breakpoint #%d?"),
                b->number);
        continue;
      }
      if (!user_breakpoint_p(b)) continue;
      if (enable) {
        enable_breakpoint(b);
      } else {
        disable_breakpoint(b);
      }
    }
    return;
  }
  if (args.find('.') != std::string_view::npos) {
    bp_location *loc = find_location_by_number(args);
    // Changes the flag of this location alone, not the state of its breakpoint; the location
    // update that follows acts on the change.
    loc->enabled = enable;
    if (enable) {
      update_breakpoint_locations();
    } else {
      update_breakpoint_locations_quietly();
    }
    return;
  }
  map_breakpoint_numbers(args, [&](breakpoint *b) {
    if (enable) {
      enable_breakpoint(b);
    } else {
      disable_breakpoint(b);
    }
  });
}

}  // namespace

void enable_command(std::string_view args, bool) { enable_or_disable(args, true); }
void disable_command(std::string_view args, bool) { enable_or_disable(args, false); }
void enable_once_command(std::string_view args, bool) {
  map_breakpoint_numbers(args, [](breakpoint *b) { enable_breakpoint_disp(b, disp_disable); });
}
void enable_delete_command(std::string_view args, bool) {
  map_breakpoint_numbers(args, [](breakpoint *b) { enable_breakpoint_disp(b, disp_del); });
}

void delete_command(std::string_view args, bool from_tty) {
  dont_repeat();
  if (!args.empty()) {
    map_breakpoint_numbers(args, delete_breakpoint);
    return;
  }
  bool any = false;
  // Looks for something to delete first, so that the user is not asked about an empty set.
  for (breakpoint *b = breakpoint_chain; b; b = b->next) any |= deletable_by_user(b);
  if (!any) return;
  if (from_tty && !query(_("Delete all breakpoints? "))) return;
  delete_breakpoints_if([](breakpoint *b) { return deletable_by_user(b); });
}

void clear_command(std::string_view args, bool from_tty) {
  std::vector<symtab_and_line> sals;
  const bool default_mode = args.empty();
  if (!default_mode) {
    std::string_view text = args;
    sals = decode_location_at_default(text);
    if (sals.empty()) error(_("No breakpoint at %s."), c_str(args));
  } else {
    sals.push_back(default_place());
    if (!sals.front().symtab) error(_("No source file specified."));
  }
  // Matches are collected before any is deleted, because deleting while walking the chain would
  // free the node whose `next` is read.
  std::vector<breakpoint *> found;
  for (const symtab_and_line &sal : sals) {
    for (breakpoint *b = breakpoint_chain; b; b = b->next) {
      if (!deletable_by_user(b) || is_watchpoint(b)) continue;
      // Several decoded places can match one breakpoint; listed twice, it would be deleted a
      // second time through a dangling pointer.
      if (std::find(found.begin(), found.end(), b) != found.end()) continue;
      for (bp_location *loc = b->loc; loc; loc = loc->next) {
        // Overlays share their run addresses: an address names the mapped one's breakpoints.
        const bool pc_match = sal.pc && (!sal.pspace || loc->pspace == sal.pspace) &&
                              loc->address == sal.pc &&
                              (!section_is_overlay(loc->section) || loc->section == sal.section);
        const bool line_match = (default_mode || !sal.pc) && b->source_file && sal.symtab &&
                                *b->source_file == sal.symtab->filename &&
                                b->line_number == sal.line;
        if (pc_match || line_match) {
          found.push_back(b);
          break;
        }
      }
    }
  }
  if (found.empty()) {
    if (default_mode) error(_("No breakpoint at this line."));
    error(_("No breakpoint at %s."), c_str(args));
  }
  // Clearing more than one breakpoint is reported even when the command did not come from the
  // terminal.
  if (found.size() > 1) from_tty = true;
  if (from_tty) {
    printf_unfiltered(found.size() == 1 ? _("Deleted breakpoint ") : _("Deleted breakpoints "));
  }
  breakpoints_changed();
  for (breakpoint *b : found) {
    // The number is printed before the deletion, since `b` must not be read after it.
    if (from_tty) printf_unfiltered("%d ", b->number);
    delete_breakpoint(b);
  }
  if (from_tty) putchar_unfiltered('\n');
}

// Gives other files the number walk, whose template is local to this one, with the same messages
// and handling of partners.
void map_breakpoint_numbers_to(std::string_view args, function_ref<void(breakpoint *)> operation) {
  map_breakpoint_numbers(args, operation);
}
