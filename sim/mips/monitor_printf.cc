// The monitor's printf. No part of the program's format ever reaches the host's.

#include <algorithm>
#include <bit>

#include "sim/mips/monitor.h"

namespace mips_sim {
namespace {

// A scan stops at the first of these letters, so `l` ends it as well and the letters behind it are
// left for convert().
constexpr std::string_view conversion_characters = "dobxXulscefg%";

/// Bounds a width or precision, and so what one conversion can make the host allocate.
constexpr int max_field_size = 4096;

class formatter {
public:
  explicit formatter(sim_cpu &cpu) : cpu_(cpu), sd_(cpu.sd), format_(sd_, cpu.registers[reg_a0]) {}

  // The cursor stays on the terminator, so a format that ends inside a conversion ends this loop
  // too.
  void run() {
    while (const char c = format_.next()) {
      if (c == '%') {
        convert(read_conversion());
      } else {
        sim_io_printf(sd_, "%c", c);
      }
    }
  }

private:
  struct conversion {
    char letter = 0;  ///< NUL when the format ends first.
    int width = 0;
    int precision = 0;
  };

  // Arguments come from consecutive registers and not from the stack. Once the registers run out
  // the result is 0, so a late `%s` prints "(null)".
  unsigned_word next_argument() {
    return next_register_ < nr_gprs ? cpu_.registers[next_register_++] : 0;
  }

  /// Flags, and anything else that is not understood, are skipped.
  conversion read_conversion() {
    conversion spec;
    // Digits go to the width until a '.' redirects them: "%8.3f" gives width 8 and precision 3. A
    // leading 0 falls outside '1' to '9' and is skipped, so "%08x" still gives 8.
    int *number = &spec.width;
    char c = format_.next();
    while (c != '\0' && !contains(conversion_characters, c)) {
      if (c >= '1' && c <= '9') {
        // Clamping at each digit keeps the number from overflowing, as it never exceeds 4096 * 10
        // + 9 before the clamp. The loop leaves `c` on the first character after the digits, so
        // the outer loop must test it without reading another.
        for (*number = 0; is_digit(c); c = format_.next()) {
          *number = std::min(*number * 10 + (c - '0'), max_field_size);
        }
        continue;
      }
      if (c == '.') number = &spec.precision;
      if (c == '*')
        *number = std::clamp(static_cast<int>(next_argument()), -max_field_size, max_field_size);
      c = format_.next();
    }
    spec.letter = c;
    return spec;
  }

  void convert(const conversion &spec) {
    switch (spec.letter) {
    case '%': return sim_io_printf(sd_, "%%");
    case 'c': return sim_io_printf(sd_, "%c", static_cast<int>(next_argument()));
    case 's': return print_string(low32(next_argument()));
    case 'e': return print_double("%*.*e", spec);
    case 'f': return print_double("%*.*f", spec);
    case 'g': return print_double("%*.*g", spec);
    // One `l` still means 32 bits, as none does; only `ll` prints the whole register.
    case 'l': {
      const char letter = format_.next();
      return letter == 'l' ? print_integer(format_.next(), true) : print_integer(letter, false);
    }
    default: return print_integer(spec.letter, false);
    }
  }

  void print_string(std::uint32_t address) {
    if (address == 0) return sim_io_printf(sd_, "(null)");
    text_cursor text(sd_, address);
    while (const char c = text.next()) sim_io_printf(sd_, "%c", c);
  }

  // The register holds the bits of the double, so they are reinterpreted, not converted.
  void print_double(const char *host_format, const conversion &spec) {
    sim_io_printf(sd_, host_format, spec.width, spec.precision,
                  std::bit_cast<double>(next_argument()));
  }

  /// Width and precision are not applied. An unknown letter prints nothing and takes no argument.
  void print_integer(char letter, bool is_long_long) {
    if (!contains("dobxXu", letter)) return;
    // The argument is taken before the letter is looked at, so that `b`, which prints only a
    // notice, still uses up its register and later conversions stay in step.
    const unsigned_word argument = next_argument();
    const unsigned_word value = is_long_long ? argument : low32(argument);
    switch (letter) {
    case 'd': return sim_io_printf(sd_, "%ld", is_long_long ? value : word_result(value));
    case 'u': return sim_io_printf(sd_, "%lu", value);
    case 'o': return sim_io_printf(sd_, "%lo", value);
    case 'x': return sim_io_printf(sd_, "%lx", value);
    case 'X': return sim_io_printf(sd_, "%lX", value);
    default: return sim_io_printf(sd_, "<binary not supported>");
    }
  }

  sim_cpu &cpu_;
  sim_state &sd_;
  text_cursor format_;
  // Starts at a1 because a0 holds the format.
  unsigned next_register_ = reg_a1;
};

}  // namespace

void monitor_printf(sim_cpu &cpu) { formatter(cpu).run(); }

}  // namespace mips_sim
