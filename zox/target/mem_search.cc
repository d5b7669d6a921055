// The "find" command: searches target memory for a pattern built from expressions and prints
// every match, overlapping ones included, up to a count.
//
// Each search after a match starts one byte further on, so the target stack's own search (which
// a remote stub may run on the target) is asked once per match.

#include <cstdlib>
#include <cstring>

#include "zox/arch/zoxarch.h"
#include "zox/cli/commands.h"
#include "zox/expr/evaluate.h"
#include "zox/output/printing.h"
#include "zox/target/mem_search.h"
#include "zox/target/memory.h"
#include "zox/value/convenience.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

void put_bits(ULONGEST value, std::span<zox_byte> buffer, int bits, bool big_endian) {
  zox_assert(bits % 8 == 0);
  const int bytes = bits / 8;
  for (int i = 0; i < bytes; ++i) {
    const int at = big_endian ? bytes - 1 - i : i;
    buffer[at] = static_cast<zox_byte>(value & 0xff);
    value >>= 8;
  }
}

namespace {

struct search_request {
  CORE_ADDR start = 0;
  ULONGEST length = 0;
  std::vector<zox_byte> pattern;
  int max_count = -1;  ///< -1 is no limit.
  bool empty_range = false;
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

void skip_blanks(const char *&s) {
  while (is_blank(*s)) ++s;
}

void skip_comma(const char *&s) {
  if (*s == ',') ++s;
  skip_blanks(s);
}

/// Reads "/size" and "/count" groups; the last of each kind wins.
void parse_options(const char *&s, int &size, int &max_count) {
  while (*s == '/') {
    ++s;
    while (*s != '\0' && *s != '/' && !is_blank(*s)) {
      if (*s >= '0' && *s <= '9') {
        max_count = std::atoi(s);
        while (*s >= '0' && *s <= '9') ++s;
        continue;
      }
      switch (*s) {
      case 'b': size = 1; break;
      case 'h': size = 2; break;
      case 'w': size = 4; break;
      case 'g': size = 8; break;
      default: error(_("Invalid size granularity."));
      }
      ++s;
    }
    skip_blanks(s);
  }
}

/// Appends one expression's bytes: the integer in `size` bytes, or its raw contents.
void append_value(std::vector<zox_byte> &pattern, value *element, int size, zoxarch *arch) {
  const std::size_t at = pattern.size();
  if (size > 0) {
    pattern.resize(at + size);
    put_bits(static_cast<ULONGEST>(value_as_long(element)),
             std::span<zox_byte>(pattern).subspan(at), size * 8,
             zoxarch_byte_order(arch) == byte_order::big);
    return;
  }
  const byte_span contents = value_contents(element);
  const std::size_t length = check_typedef(value_type(element))->length;
  pattern.resize(at + length);
  std::memcpy(pattern.data() + at, contents.data(), std::min(length, contents.size()));
}

search_request parse_find_args(std::string_view argument, zoxarch *arch) {
  if (argument.empty()) error(_("Missing search parameters."));
  const std::string text(argument);
  const char *s = text.c_str();
  search_request request;
  int size = 0;
  parse_options(s, size, request.max_count);

  request.start = value_as_address(parse_to_comma_and_eval(s));
  skip_comma(s);

  if (*s == '+') {
    ++s;
    const LONGEST length = value_as_long(parse_to_comma_and_eval(s));
    if (length == 0) {
      request.empty_range = true;
      return request;
    }
    if (length < 0) error(_("Invalid length."));
    const CORE_ADDR last = request.start + static_cast<ULONGEST>(length) - 1;
    if (last < request.start) error(_("Search space too large."));
    request.length = static_cast<ULONGEST>(length);
  } else {
    const CORE_ADDR end = value_as_address(parse_to_comma_and_eval(s));
    if (request.start > end) error(_("Invalid search space, end preceeds start."));
    request.length = end - request.start + 1;
    if (request.length == 0) {
      error(_("Overflow in address range computation, choose smaller range."));
    }
  }
  skip_comma(s);

  while (*s != '\0') {
    skip_blanks(s);
    if (*s == '\0') break;
    append_value(request.pattern, parse_to_comma_and_eval(s), size, arch);
    skip_comma(s);
  }
  if (request.pattern.empty()) error(_("Missing search pattern."));
  if (request.length < request.pattern.size()) {
    error(_("Search space too small to contain pattern."));
  }
  return request;
}

void report_not_found() {
  set_internalvar_integer(lookup_internalvar("numfound"), 0);
  printf_filtered(_("Pattern not found.\n"));
}

void find_command(std::string_view argument, bool) {
  zoxarch *arch = get_current_arch();
  const search_request request = parse_find_args(argument, arch);
  if (request.empty_range) {
    printf_filtered(_("Empty search range.\n"));
    report_not_found();
    return;
  }
  if (request.max_count == 0) {
    report_not_found();
    return;
  }

  int found_count = 0;
  CORE_ADDR last_found = 0;
  auto report = [&](CORE_ADDR found) {
    print_address(arch, found, zox_stdout);
    printf_filtered("\n");
    ++found_count;
    last_found = found;
    return request.max_count < 0 || found_count < request.max_count;
  };
  if (!target_searches_memory()) {
    // Searching here, each chunk is read once for all the matches in it.
    simple_search_memory_all(target_stack, request.start, request.length, request.pattern, report);
  } else {
    CORE_ADDR start = request.start;
    ULONGEST remaining = request.length;
    while (remaining >= request.pattern.size()) {
      CORE_ADDR found = 0;
      if (target_search_memory(start, remaining, request.pattern, &found) <= 0) break;
      const bool more = report(found);
      const ULONGEST consumed = found - start + 1;
      remaining = remaining > consumed ? remaining - consumed : 0;
      start = found + 1;
      if (!more) break;
    }
  }

  set_internalvar_integer(lookup_internalvar("numfound"), found_count);
  if (found_count == 0) {
    printf_filtered(_("Pattern not found.\n"));
    return;
  }
  set_internalvar(lookup_internalvar("_"),
                  value_from_pointer(builtin_type(arch)->bt_data_pointer, last_found));
  printf_filtered(_("%d pattern%s found.\n"), found_count, found_count > 1 ? "s" : "");
}

}  // namespace

void _initialize_mem_search() {
  add_com("find", class_data, find_command,
          _("Search memory for a sequence of bytes.\n"
            "Usage:\n"
            "find [/size-char] [/max-count] start-address, end-address, expr1 [, expr2 ...]\n"
            "find [/size-char] [/max-count] start-address, +length, expr1 [, expr2 ...]\n"
            "size-char is one of b,h,w,g for 8,16,32,64 bit values respectively,\n"
            "and if not specified the size is taken from the type of the expression\n"
            "in the current language.\n"
            "Note that this means for example that in the case of C-like languages\n"
            "a search for an untyped 0x42 will search for \"(int) 0x42\"\n"
            "which is typically four bytes.\n"
            "\n"
            "The address of the last match is stored as the value of \"$_\".\n"
            "Convenience variable \"$numfound\" is set to the number of matches."));
}
