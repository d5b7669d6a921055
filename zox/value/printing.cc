// The print settings, the entry points of value printing, array elements, strings read from the
// program, the scalar printers that languages call back, and the radix settings.

#include "zox/value/printing.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>

#include "zox/arch/target_integers.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/expr/evaluate.h"
#include "zox/lang/language.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/target/memory.h"
#include "zox/value/convenience.h"
#include "zox/value/decimal_float.h"
#include "zox/value/target_float.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

// Turns typed bytes into text under a set of print options. `value_print` and `common_val_print`
// first test that the value can be shown, and prints pass through `print_whole_value`, which
// brackets the outermost one with the hooks. The scripts' pretty-printer gets the first say, then
// the language prints and calls back into the array, string and scalar printers here, which may
// re-enter `val_print` for an element. Settings live in the global `user_print_options`, which
// callers copy; the radix settings also keep staging variables that must agree with the radixes in
// force. `_initialize_valprint` registers the commands that change them.
value_print_options user_print_options;
unsigned input_radix = 10;
unsigned output_radix = 10;

// Both pointers start out null, so until something fills them in a print runs without hooks.
value_print_hooks printer_error_hooks;

namespace {

// The set commands write the user's number into these two variables, and the setters copy it to
// `input_radix` and `output_radix` after checking it. A refused number is overwritten with the
// radix in force, so that the show commands do not report a radix that was not accepted.
unsigned input_radix_1 = 10;
unsigned output_radix_1 = 10;

/// How many value prints are running within one another.
int value_print_depth = 0;

/// Runs `print` as the outermost value print between the hooks, or plainly when it is nested.
/// The end hook reports what it held, which can itself fail: on the normal path its failure
/// passes on; while an error unwinds, the error that was first wins.
template <typename print_fn>
int print_whole_value(ui_file *stream, print_fn &&print) {
  // The depth takes just the values 0 and 1: a nested print finds 1 and runs without touching it,
  // so the element prints of a large array cause no further hook calls.
  if (value_print_depth > 0) return print();
  // This runs before the `try` and before the depth is raised, so if `begin` throws, the depth is
  // still 0 and `end` is not called.
  if (printer_error_hooks.begin) printer_error_hooks.begin();
  int result;
  try {
    value_print_depth = 1;
    result = print();
  } catch (...) {
    // Without this reset, later prints would count as nested after an error and would skip the
    // hooks.
    value_print_depth = 0;
    try {
      if (printer_error_hooks.end) printer_error_hooks.end(stream, false);
    } catch (const exception_record &failure) {
      exception_print(zox_stderr, failure);
    }
    // Rethrows the error of the print itself; a failure record from the end hook has by then gone
    // to `zox_stderr`.
    throw;
  }
  // The depth drops before the end hook runs, so a failure thrown by the hook leaves the state
  // ready for the next print.
  value_print_depth = 0;
  if (printer_error_hooks.end) printer_error_hooks.end(stream, true);
  return result;
}

}  // namespace

// Answers a copy, so a caller can vary it for one command without changing the user's settings.
value_print_options get_user_print_options() { return user_print_options; }

// Only `pretty_mode` differs from the user's settings; the `raw` member keeps whatever value it
// has there.
value_print_options get_raw_print_options() {
  value_print_options options = user_print_options;
  options.pretty_mode = 0;
  return options;
}

// `format` is the letter from the command, held as an int, with 0 for none. It is separate from
// `output_format`, which follows the output radix.
value_print_options get_formatted_print_options(int format) {
  value_print_options options = user_print_options;
  options.format = format;
  return options;
}

// The range is tested while the number is still wide, because after the narrowing cast an overflow
// could no longer be seen. With a 32-bit int, 2147483647 passes and 2147483648 throws.
int longest_to_int(LONGEST number) {
  if (number < INT_MIN || number > INT_MAX) error(_("Value out of range."));
  return static_cast<int>(number);
}

// The tests run in a fixed order: the null test guards the later accesses, and the lazy fetch
// comes before `optimized_out` is read, since the fetch can settle that flag. When this answers
// false, an explanation has been printed and the caller prints nothing more.
bool value_check_printable(value *printed, ui_file *stream) {
  if (!printed) {
    fprintf_filtered(stream, _("<address of value unknown>"));
    return false;
  }
  // Only reading a register or a pieced location tells whether the value was kept.
  if (printed->lazy && (printed->lval == lval_register || printed->lval == lval_computed))
    value_fetch_lazy(printed);
  if (printed->optimized_out) {
    fprintf_filtered(stream, _("<value optimized out>"));
    return false;
  }
  if (check_typedef(printed->type)->code() == TYPE_CODE_INTERNAL_FUNCTION) {
    fprintf_filtered(stream, _("<internal function %s>"), value_internal_function_name(printed));
    return false;
  }
  return true;
}

namespace {

// Prints one value or member at `embedded_offset` within `contents`. The checks go from cheap
// refusals to the language's printer, and those that settle the matter return 0. The
// pretty-printer receives the caller's `options`, while the language receives `local`, in which
// `pretty_mode` 2 has been resolved to 0 or 1.
int val_print_nested(type *printed, byte_span contents, LONGEST embedded_offset, CORE_ADDR address,
                     ui_file *stream, int recurse, const value_print_options &options,
                     const language_defn *lang) {
  value_print_options local = options;
  if (local.pretty_mode == 2) local.pretty_mode = local.pretty_structs ? 1 : 0;
  poll_quit();

  // Type codes, flags and lengths are read from the resolved type, but the printers get `printed`
  // itself, so that they still see the typedef name.
  type *resolved = check_typedef(printed);
  if (resolved->has(TYPE_FLAG_STUB)) {
    fprintf_filtered(stream, _("<incomplete type>"));
    return 0;
  }
  // The scripts are asked before the summary and bounds checks, so a pretty-printer can show a
  // value that would otherwise come out as "..." or as a reading error. With `raw` set they are
  // not asked.
  if (!options.raw && apply_val_pretty_printer(printed, contents, embedded_offset, address, stream,
                                               recurse, options, lang))
    return 0;
  // In a summary, aggregates shrink to "..." and scalars go on to be printed. References are
  // stripped first, so a reference to a struct counts as a struct.
  if (options.summary) {
    type *stripped = resolved;
    while (stripped->code() == TYPE_CODE_REF) stripped = check_typedef(stripped->target_type());
    switch (stripped->code()) {
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
    case TYPE_CODE_SET:
    case TYPE_CODE_STRING:
    case TYPE_CODE_BITSTRING: fprintf_filtered(stream, "..."); return 0;
    default: break;
    }
  }
  // Damaged debugging information can place a member beyond the bytes of its object.
  if (embedded_offset < 0 || static_cast<ULONGEST>(embedded_offset) > contents.size() ||
      resolved->length > contents.size() - static_cast<ULONGEST>(embedded_offset)) {
    fprintf_filtered(stream, _("<error reading variable>"));
    return 0;
  }
  int result = 0;
  // A `zox_error` becomes text in place, so an enclosing struct or array can go on to its next
  // member. Exceptions of other kinds pass through to `print_whole_value`, which tells the end
  // hook that the print did not finish.
  try {
    result = lang->val_print(printed, contents, embedded_offset, address, stream, recurse, local);
  } catch (const zox_error &) {
    fprintf_filtered(stream, _("<error reading variable>"));
  }
  return result;
}

}  // namespace

// Also the way back in for nested values: a call from inside another print finds the depth at 1
// and adds no hook calls.
int val_print(type *printed, byte_span contents, LONGEST embedded_offset, CORE_ADDR address,
              ui_file *stream, int recurse, const value_print_options &options,
              const language_defn *lang) {
  return print_whole_value(stream, [&] {
    return val_print_nested(printed, contents, embedded_offset, address, stream, recurse, options,
                            lang);
  });
}

// The printability check stands outside `print_whole_value`, so a message such as "<value
// optimized out>" involves no hooks. The pretty-printer is tried here because the language's
// `value_print` is entered directly rather than through `val_print`.
int value_print(value *printed, ui_file *stream, const value_print_options &options) {
  if (!value_check_printable(printed, stream)) return 0;
  return print_whole_value(stream, [&] {
    if (!options.raw && apply_val_pretty_printer(printed->type, value_contents_all(printed),
                                                 printed->embedded_offset, value_address(printed),
                                                 stream, 0, options, current_language))
      return 0;
    return current_language->value_print(printed, stream, options);
  });
}

// Unlike `value_print`, this goes through `val_print`, so it takes a nesting level and an explicit
// language, and the pretty-printer is tried in `val_print_nested`.
int common_val_print(value *printed, ui_file *stream, int recurse,
                     const value_print_options &options, const language_defn *lang) {
  if (!value_check_printable(printed, stream)) return 0;
  return val_print(printed->type, value_contents_all(printed), printed->embedded_offset,
                   value_address(printed), stream, recurse, options, lang);
}

// Answers no bounds when there is no index type, when the index is neither a range nor an
// enumeration with enumerators, or when the range is inverted. Callers must handle that case.
std::optional<discrete_bounds> get_array_bounds(type *array) {
  type *index = check_typedef(array)->index_type();
  if (!index) return std::nullopt;
  index = check_typedef(index);
  discrete_bounds bounds;
  if (index->code() == TYPE_CODE_RANGE) {
    bounds = {index->main->bounds->low, index->main->bounds->high};
  } else if (index->code() == TYPE_CODE_ENUM && index->nfields() > 0) {
    // For an enumeration, the `bitpos` of the first and last fields supplies the bounds.
    bounds = {index->fields().front().bitpos, index->fields().back().bitpos};
  } else {
    return std::nullopt;
  }
  // The one extra step admits an empty array: 0 to -1 passes and counts 0 elements, while 0 to -2
  // is refused.
  if (bounds.low > bounds.high + 1) return std::nullopt;
  return bounds;
}

// `index` is the index as the program sees it, with the low bound already added. It is turned into
// a value of the index type so that the language can choose how to write it.
void maybe_print_array_index(type *index_type, LONGEST index, ui_file *stream,
                             const value_print_options &options) {
  if (!options.array_indexes) return;
  value *index_value = value_from_longest(index_type, index);
  current_language->print_array_index(index_value, stream, options);
}

// Works on positions counted from 0 and adds the low bound just for display. `contents` and
// `address` must both refer to element 0 even when `first` is greater, because offsets are
// computed from the start of the array.
void val_print_array_elements(type *array, byte_span contents, CORE_ADDR address, ui_file *stream,
                              int recurse, const value_print_options &options, unsigned first) {
  type *resolved = check_typedef(array);
  type *element = resolved->target_type();
  const unsigned element_length = check_typedef(element)->length;
  type *index_type = resolved->index_type();
  unsigned count;
  // The byte length gives the count when elements have a size: 40 bytes of 4-byte elements make
  // 10. Elements of size 0 would divide by zero, so their count comes from the bounds: 0 to 4
  // makes 5.
  if (element_length > 0) {
    count = resolved->length / element_length;
  } else if (auto bounds = get_array_bounds(resolved)) {
    count = static_cast<unsigned>(bounds->high - bounds->low + 1);
  } else {
    warning(_("unable to get bounds of array, assuming null array"));
    count = 0;
  }
  // An empty array still emits a matched pair of annotations, and returning here avoids a second
  // warning when the bounds are unknown.
  if (count == 0) {
    annotate_array_section_begin(static_cast<int>(first), element);
    annotate_array_section_end();
    return;
  }
  LONGEST low = 0;
  if (auto bounds = get_array_bounds(resolved))
    low = bounds->low;
  else
    warning(_("unable to get low bound of array, using zero as default"));
  annotate_array_section_begin(static_cast<int>(first), element);

  // Each run of equal elements is measured once, from its first element.
  unsigned printed = 0, index = first, run_end = first;
  // `index` moves through the array while `printed` counts against the limit. They part at a
  // collapsed run, so a long run can be passed without using up the limit.
  for (; index < count && printed < options.elements_limit;) {
    // The test is on the position, not on whether something was printed, so starting at `first` =
    // 1 begins with a separator. That suits a caller that has already written something in place
    // of element 0.
    if (index != 0) {
      if (options.pretty_arrays) {
        fprintf_filtered(stream, ",\n");
        print_spaces_filtered(2 + 2 * recurse, stream);
      } else {
        fprintf_filtered(stream, ", ");
      }
    }
    wrap_here(n_spaces(2 + 2 * recurse));
    maybe_print_array_index(index_type, low + index, stream, options);

    const size_t at = static_cast<size_t>(index) * element_length;
    byte_span this_element = checked_part(contents, at, element_length);
    // Remeasuring at each element of a run would make long runs quadratic. For three equal
    // elements from index 5, `run_end` becomes 8 and is kept while `index` passes 6 and 7.
    if (run_end <= index) {
      run_end = index + 1;
      // The size test comes before the comparison, so that `std::equal` does not read beyond
      // `contents` when the type claims more elements than there are bytes.
      while (run_end < count &&
             (static_cast<size_t>(run_end) + 1) * element_length <= contents.size() &&
             std::equal(this_element.begin(), this_element.end(),
                        contents.begin() + static_cast<size_t>(run_end) * element_length))
        ++run_end;
    }
    // Within a short run this falls by one at each step, 3, 2, 1, so a run that was at or below
    // the threshold at its start is not collapsed later.
    const unsigned reps = run_end - index;

    val_print(element, checked_rest(contents, at), 0, address + at, stream, recurse + 1, options,
              current_language);
    // The element has been printed once by now, and the rest of a long run is replaced by a count.
    // With a threshold of 10, twelve equal elements advance `index` by 12 but `printed` by 10. A
    // run of exactly 10 is written out in full.
    if (reps > options.repeat_threshold) {
      annotate_elt_rep(reps);
      fprintf_filtered(stream, " <repeats %u times>", reps);
      annotate_elt_rep_end();
      index += reps;
      printed += options.repeat_threshold;
    } else {
      annotate_elt();
      ++index;
      ++printed;
    }
  }
  annotate_array_section_end();
  // Elements remain just when the limit stopped the loop; a collapsed run that reached the end
  // leaves none.
  if (index < count) fprintf_filtered(stream, "...");
}

namespace {

/// Reads what it can: the whole block, or else byte by byte up to the first failure.
size_t partial_memory_read(CORE_ADDR address, mutable_byte_span into, int &failure) {
  // The single read is the fast path. In the byte loop `failure` is overwritten at each step, so
  // on return it belongs to the byte that stopped the loop, or is 0 if the bytes could be read
  // singly.
  failure = target_read_memory(address, into);
  if (failure == 0) return into.size();
  size_t done = 0;
  for (; done < into.size(); ++done) {
    failure = target_read_memory(address + done, into.subspan(done, 1));
    if (failure != 0) break;
  }
  return done;
}

}  // namespace

// A positive `length` reads that many characters, -1 reads up to a null character or
// `fetch_limit`, and 0 reads nothing and reports no error. The bytes answered are a whole number
// of characters, and a terminator that was found is kept as the last one.
string_read read_string(CORE_ADDR address, int length, int width, unsigned fetch_limit,
                        byte_order order) {
  string_read result;
  if (length > 0) {
    result.bytes.resize(static_cast<size_t>(length) * width);
    const size_t got = partial_memory_read(address, result.bytes, result.error);
    // Drops a character that was read in part: 7 bytes at width 4 leave 4.
    result.bytes.resize(got - got % width);
  } else if (length == -1) {
    // Small blocks, so that an unterminated string costs few reads past its end.
    const unsigned chunk_characters = std::min(8u, fetch_limit);
    unsigned characters = 0;
    bool found_null = false;
    while (!found_null && characters < fetch_limit && result.error == 0) {
      poll_quit();
      // The last block is cut to what the limit leaves: a limit of 20 reads 8, 8 and 4 characters.
      const unsigned wanted = std::min(chunk_characters, fetch_limit - characters);
      const size_t start = result.bytes.size();
      result.bytes.resize(start + static_cast<size_t>(wanted) * width);
      const size_t got = partial_memory_read(
          address + start, mutable_byte_span(result.bytes).subspan(start), result.error);
      // Only complete characters are examined for the null: at width 2, 7 bytes read give 6 to
      // look at.
      const size_t whole = got - got % width;
      size_t kept = whole;
      for (size_t offset = 0; offset < whole; offset += width) {
        ++characters;
        if (extract_unsigned_integer(byte_span(result.bytes).subspan(start + offset, width),
                                     order) == 0) {
          // The null itself is kept, because `val_print_string` recognises a terminated string by
          // its last character.
          kept = offset + width;
          found_null = true;
          break;
        }
      }
      // Removes both the unread tail of the block and whatever followed the null.
      result.bytes.resize(start + kept);
      // A block that runs off the end of memory is no fault when the string ended inside it.
      if (found_null) result.error = 0;
      if (whole < static_cast<size_t>(wanted) * width) break;
    }
  }
  poll_quit();
  return result;
}

int val_print_string(type *element, CORE_ADDR address, int length, ui_file *stream,
                     const value_print_options &options) {
  type *resolved = check_typedef(element);
  // At least 1, because the width is a divisor here and in `read_string`, and a type may have
  // length 0.
  const int width = static_cast<int>(std::max(1u, resolved->length));
  const byte_order order = type_byte_order(resolved);
  const unsigned fetch_limit =
      length == -1 ? options.elements_limit
                   : std::min(static_cast<unsigned>(length), options.elements_limit);
  string_read read = read_string(address, length, width, fetch_limit, order);
  const size_t characters = read.bytes.size() / width;
  const bool found_null =
      characters > 0 &&
      extract_unsigned_integer(byte_span(read.bytes).subspan((characters - 1) * width, width),
                               order) == 0;

  bool force_ellipsis = false;
  // A string that stopped at the limit may happen to be complete. One more character is read to
  // find out: with a limit of 200 and a null as character 201, no ellipsis is added. If that read
  // fails, none is added either.
  if (length == -1 && !found_null && read.error == 0) {
    byte_vector peek(width);
    if (target_read_memory(address + read.bytes.size(), peek) == 0 &&
        extract_unsigned_integer(peek, order) != 0)
      force_ellipsis = true;
  } else if (length >= 0 && (read.error != 0 || static_cast<size_t>(length) > characters)) {
    force_ellipsis = read.error != 0 || static_cast<size_t>(length) > characters;
  }

  // An empty string read without error still goes to the language, so that it appears as an empty
  // string; after an error with nothing read, just the message follows.
  if (read.error == 0 || characters > 0) {
    if (options.address_print) fputs_filtered(" ", stream);
    current_language->printstr(stream, element, read.bytes, characters, nullptr, force_ellipsis,
                               options);
  }
  if (read.error != 0) {
    // The kept bytes end on a character boundary, so this is the start of the first character that
    // could not be read whole. At width 4, 6 readable bytes give `address` + 4.
    const CORE_ADDR past = address + read.bytes.size();
    if (read.error == EIO)
      fprintf_filtered(stream, " <Address %s out of bounds>",
                       paddress(get_type_arch(resolved), past));
    else
      fprintf_filtered(stream, " <Error reading address %s: %s>",
                       paddress(get_type_arch(resolved), past), safe_strerror(read.error));
  }
  // The count includes the null when one was read: "ab" with its terminator answers 3.
  return static_cast<int>(characters);
}

void print_floating(byte_span contents, type *floating, ui_file *stream) {
  type *resolved = check_typedef(floating);
  if (resolved->code() == TYPE_CODE_FLT) {
    const floatformat &format = floatformat_from_type(resolved);
    const float_kind kind = floatformat_classify(format, contents);
    // NaNs and infinities are recognised from the target's own bits and spelled here, because the
    // host's printf may write them differently and would not show the mantissa.
    if (kind == float_nan) {
      if (floatformat_is_negative(format, contents)) fputs_filtered("-", stream);
      fprintf_filtered(stream, "nan(0x%s)",
                       floatformat_mantissa(format, contents).value_or("").c_str());
      return;
    }
    if (kind == float_infinite) {
      fputs_filtered(floatformat_is_negative(format, contents) ? "-inf" : "inf", stream);
      return;
    }
  }
  // A quad is formatted straight from its bytes, since the host's long double may hold fewer
  // digits.
  if (resolved->code() == TYPE_CODE_FLT && type_is_ieee_quad(resolved)) {
    fputs_filtered(ieee_quad_to_string(floatformat_from_type(resolved), contents, 35), stream);
    return;
  }
  auto number = unpack_double(resolved, contents);
  if (!number) {
    fprintf_filtered(stream, "<invalid float value>");
    return;
  }
  // 9 and 17 significant digits are enough to read an IEEE single or double back unchanged. A
  // single 0.1 therefore prints as 0.100000001.
  if (resolved->length < 8)
    fprintf_filtered(stream, "%.9g", static_cast<double>(*number));
  else if (resolved->length == 8)
    fprintf_filtered(stream, "%.17g", static_cast<double>(*number));
  else
    fprintf_filtered(stream, "%.35Lg", *number);
}

void print_decimal_floating(byte_span contents, type *decimal, ui_file *stream) {
  type *resolved = check_typedef(decimal);
  // `contents` may run on past the number, so it is cut to the type's length; it must hold at
  // least that many bytes.
  fputs_filtered(decimal_to_string({contents.first(resolved->length), type_byte_order(resolved)}),
                 stream);
}

void val_print_type_code_int(type *integer, byte_span contents, ui_file *stream) {
  type *resolved = check_typedef(integer);
  // Integers wider than 8 bytes do not fit `unpack_long`. An unsigned one whose value fits 64 bits
  // prints in decimal, so a 16-byte 5 prints as 5; larger ones, and signed ones of this width,
  // print in hex.
  if (resolved->length > 8) {
    auto fits =
        extract_long_unsigned_integer(contents.first(resolved->length), type_byte_order(resolved));
    if (resolved->is_unsigned() && fits)
      print_longest(stream, 'u', false, static_cast<LONGEST>(*fits));
    else
      print_hex_chars(stream, contents.first(resolved->length), type_byte_order(resolved));
    return;
  }
  print_longest(stream, resolved->is_unsigned() ? 'u' : 'd', false,
                unpack_long(resolved, contents));
}

void val_print_type_code_flags(type *flags, byte_span contents, ui_file *stream) {
  type *resolved = check_typedef(flags);
  const ULONGEST bits = static_cast<ULONGEST>(unpack_long(resolved, contents));
  fputs_filtered("[ ", stream);
  // The position of a field in the list is its bit number, and a `bitpos` of -1 marks one to skip.
  // The test against 64 keeps the shift defined. With bits 0 and 2 set, field 0 named A and field
  // 2 unnamed, the output is "[ A #2 ]".
  for (int bit = 0; bit < resolved->nfields(); ++bit) {
    const field &named = resolved->fields()[bit];
    if (named.bitpos == -1 || bit >= 64) continue;
    if (bits & (ULONGEST{1} << bit)) {
      if (named.name)
        fprintf_filtered(stream, "%s ", named.name);
      else
        fprintf_filtered(stream, "#%d ", bit);
    }
  }
  fputs_filtered("]", stream);
}

namespace {

void set_input_radix_1(bool from_tty, unsigned radix) {
  if (radix < 2) {
    // Undoes what the set command stored. `radix` is a copy, so the message can still name the
    // refused number.
    input_radix_1 = input_radix;
    error(_("Nonsense input radix ``decimal %u''; input radix unchanged."), radix);
  }
  input_radix_1 = input_radix = radix;
  if (from_tty)
    printf_filtered(_("Input radix now set to decimal %u, hex %x, octal %o.\n"), radix, radix,
                    radix);
}

void set_output_radix_1(bool from_tty, unsigned radix) {
  // The letter stored here is what scalar printers fall back on when a command gives no format
  // letter; decimal is stored as 0, meaning no letter. The refusing case leaves through `error`,
  // so the assignments after the switch run just for 8, 10 and 16.
  switch (radix) {
  case 16: user_print_options.output_format = 'x'; break;
  case 10: user_print_options.output_format = 0; break;
  case 8: user_print_options.output_format = 'o'; break;
  default:
    output_radix_1 = output_radix;
    error(_("Unsupported output radix ``decimal %u''; output radix unchanged."), radix);
  }
  output_radix_1 = output_radix = radix;
  if (from_tty)
    printf_filtered(_("Output radix now set to decimal %u, hex %x, octal %o.\n"), radix, radix,
                    radix);
}

void set_radix(std::string_view args, bool from_tty) {
  const unsigned radix = args.empty() ? 10 : static_cast<unsigned>(parse_and_eval_long(args));
  // The output radix goes first because it is the stricter of the two. A refusal throws before the
  // input radix changes, and whatever it accepts is at least 2, so the second call cannot refuse
  // it. Both get false for `from_tty`, so that one joint message replaces two.
  set_output_radix_1(false, radix);
  set_input_radix_1(false, radix);
  if (from_tty)
    printf_filtered(_("Input and output radices now set to decimal %u, hex %x, octal %o.\n"), radix,
                    radix, radix);
}

void show_radix(std::string_view, bool from_tty) {
  if (!from_tty) return;
  if (input_radix == output_radix) {
    printf_filtered(_("Input and output radices set to decimal %u, hex %x, octal %o.\n"),
                    input_radix, input_radix, input_radix);
  } else {
    printf_filtered(_("Input radix set to decimal %u, hex %x, octal %o.\n"), input_radix,
                    input_radix, input_radix);
    printf_filtered(_("Output radix set to decimal %u, hex %x, octal %o.\n"), output_radix,
                    output_radix, output_radix);
  }
}

// `flag` is taken by reference because the setting acts on the variable itself; it must outlive
// the command, as the members of the global `user_print_options` do.
void add_print_flag(const char *name, command_class cmd_class, bool &flag, const char *set_doc,
                    const char *show_doc, const char *shown_as) {
  add_setshow_boolean_cmd(name, cmd_class, flag, setprintlist, showprintlist,
                          {.set_doc = set_doc, .show_doc = show_doc, .shown_as = shown_as});
}

}  // namespace

// The "print" prefixes are registered ahead of the aliases that refer to them by name and of the
// settings placed in their lists.
void _initialize_valprint() {
  add_prefix_cmd("print", class_none,
                 list_subcommands("\"set print\" must be followed by the name of a print "
                                  "subcommand.\n",
                                  setprintlist, "set print "),
                 _("Generic command for setting how things print."), setprintlist, "set print ",
                 unknown_words::refuse, setlist);
  add_alias_cmd("p", "print", class_none, alias_kind::abbreviation, setlist);
  add_alias_cmd("pr", "print", class_none, alias_kind::abbreviation, setlist);
  add_prefix_cmd("print", class_none, show_all_settings(showprintlist),
                 _("Generic command for showing print settings."), showprintlist, "show print ",
                 unknown_words::refuse, showlist);
  add_alias_cmd("p", "print", class_none, alias_kind::abbreviation, showlist);
  add_alias_cmd("pr", "print", class_none, alias_kind::abbreviation, showlist);

  // The printing loops compare with the stored number and have no special case for 0, which would
  // print no elements. The user's 0 therefore has to be held as UINT_MAX.
  add_setshow_uinteger_cmd(
      "elements", class_none, user_print_options.elements_limit, setprintlist, showprintlist,
      {.set_doc = _("Set limit on string chars or array elements to print."),
       .show_doc = _("Show limit on string chars or array elements to print."),
       .help_doc = _("\"set print elements 0\" causes there to be no limit."),
       .shown_as = _("Limit on string chars or array elements to print is %s.\n")});
  add_setshow_boolean_cmd(
      "null-stop", class_none, user_print_options.null_stop, setprintlist, showprintlist,
      {.set_doc = _("Set printing of char arrays to stop at first null char."),
       .show_doc = _("Show printing of char arrays to stop at first null char."),
       .shown_as = _("Printing of char arrays to stop at first null char is %s.\n")});
  // Here too "no limit" must be held as a huge number: a stored 0 would mark even a single element
  // as repeated 1 times.
  add_setshow_uinteger_cmd(
      "repeats", class_none, user_print_options.repeat_threshold, setprintlist, showprintlist,
      {.set_doc = _("Set threshold for repeated print elements."),
       .show_doc = _("Show threshold for repeated print elements."),
       .help_doc = _("\"set print repeats 0\" causes all elements to be individually printed."),
       .shown_as = _("Threshold for repeated print elements is %s.\n")});
  add_print_flag("pretty", class_support, user_print_options.pretty_structs,
                 _("Set prettyprinting of structures."), _("Show prettyprinting of structures."),
                 _("Prettyprinting of structures is %s.\n"));
  add_print_flag("union", class_support, user_print_options.union_print,
                 _("Set printing of unions interior to structures."),
                 _("Show printing of unions interior to structures."),
                 _("Printing of unions interior to structures is %s.\n"));
  add_print_flag("array", class_support, user_print_options.pretty_arrays,
                 _("Set prettyprinting of arrays."), _("Show prettyprinting of arrays."),
                 _("Prettyprinting of arrays is %s.\n"));
  add_print_flag("address", class_support, user_print_options.address_print,
                 _("Set printing of addresses."), _("Show printing of addresses."),
                 _("Printing of addresses is %s.\n"));
  add_print_flag("array-indexes", class_support, user_print_options.array_indexes,
                 _("Set printing of array indexes."), _("Show printing of array indexes"),
                 _("Printing of array indexes is %s.\n"));

  // The command is bound to the staging variable, not to `input_radix`, so an unchecked number
  // does not take effect before `on_set` has passed it through the setter.
  add_setshow_zuinteger_cmd(
      "input-radix", class_support, input_radix_1, setlist, showlist,
      {.set_doc = _("Set default input radix for entering numbers."),
       .show_doc = _("Show default input radix for entering numbers."),
       .shown_as = _("Default input radix for entering numbers is %s.\n"),
       .on_set = [](bool from_tty) { set_input_radix_1(from_tty, input_radix_1); }});
  add_setshow_zuinteger_cmd(
      "output-radix", class_support, output_radix_1, setlist, showlist,
      {.set_doc = _("Set default output radix for printing of values."),
       .show_doc = _("Show default output radix for printing of values."),
       .shown_as = _("Default output radix for printing of values is %s.\n"),
       .on_set = [](bool from_tty) { set_output_radix_1(from_tty, output_radix_1); }});
  // A plain command rather than a setting, because it changes two variables at once and accepts an
  // empty argument.
  add_cmd("radix", class_support, set_radix,
          _("Set default input and output number radices.\n"
            "Use 'set input-radix' or 'set output-radix' to independently set each.\n"
            "Without an argument, sets both radices back to the default value of 10."),
          setlist);
  add_cmd("radix", class_support, show_radix,
          _("Show the default input and output number radices.\n"
            "Use 'show input-radix' or 'show output-radix' to independently show each."),
          showlist);
}

void _initialize_valarith() {}
