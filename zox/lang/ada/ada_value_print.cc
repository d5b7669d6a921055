// Ada values: aggregates with "=>", strings with bracketed character codes, floats that always
// show a point.  A printing error in one component is reported in its place, and the rest of
// the aggregate still prints.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "zox/arch/target_integers.h"
#include "zox/base/exceptions.h"
#include "zox/base/number_text.h"
#include "zox/lang/ada/ada_fixed_types.h"
#include "zox/lang/ada/ada_lang.h"
#include "zox/lang/ada/ada_types.h"
#include "zox/lang/c/value_print.h"
#include "zox/lang/language.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

namespace {

/// Wrappers and variant parts inside one another, as deep as damaged information may nest them.
constexpr int max_type_nesting = 64;

/// Characters are 1, 2 or 4 bytes wide; anything else is taken as 1.
unsigned character_width(type *char_type) {
  // A null type, or a width such as 3 or 8, falls back to 1. The callers divide by this width or
  // multiply an index by it, so it must not be 0.
  type *resolved = ada_check_typedef(char_type);
  unsigned width = resolved ? resolved->length : 1;
  return width == 2 || width == 4 ? width : 1;
}

// The index counts characters, not bytes: index 3 at width 2 reads bytes 6 and 7. Nothing is
// checked here, so callers keep the index below the number of whole characters in `bytes`.
ULONGEST char_at(byte_span bytes, size_t index, unsigned width, byte_order order) {
  return extract_unsigned_integer(bytes.subspan(index * width, width), order);
}

// Printable ASCII goes out as itself and other codes go out in brackets, with two hex digits for
// each byte of the width: 10 gives ["0a"] at width 1 and ["000a"] at width 2. A double quote is
// doubled only inside a string, which is when `quoter` is a double quote.
void emit_char(ULONGEST character, unsigned width, ui_file *stream, int quoter) {
  // Drops the bits above the character's width, so a negative code that was sign-extended prints
  // as its own bytes: -23 at width 1 becomes 0xe9, shown as ["e9"]. The guard keeps the shift
  // below 64 bits.
  if (width < 8) character &= (ULONGEST{1} << (8 * width)) - 1;
  if (character >= 0x20 && character < 0x7f) {
    if (character == '"' && quoter == '"') {
      fputs_filtered("\"\"", stream);
    } else {
      fprintf_filtered(stream, "%c", static_cast<int>(character));
    }
  } else {
    fprintf_filtered(stream, "[\"%0*llx\"]", static_cast<int>(2 * width),
                     static_cast<unsigned long long>(character));
  }
}

/// The standard float text with Ada's spellings: "Inf", "NaN" (never signed) and a point.
void print_ada_float(byte_span contents, type *floating, ui_file *stream) {
  mem_file text;
  print_floating(contents, floating, &text);
  std::string shown(text.contents());
  size_t at = std::string::npos;
  // Infinity is looked for first. The text from the match to the end is replaced, so a leading
  // minus survives: "-inf" becomes "-Inf".
  for (const char *inf : {"inf", "Inf", "INF"})
    if ((at = shown.find(inf)) != std::string::npos) break;
  if (at != std::string::npos) {
    shown.replace(at, std::string::npos, "Inf");
  } else {
    for (const char *nan : {"nan", "NaN", "Nan"})
      if ((at = shown.find(nan)) != std::string::npos) break;
    if (at != std::string::npos) {
      // The letters are changed before the sign is erased, because erasing moves the text and
      // would leave `at` one place too far. Text after the three letters stays.
      shown[at] = 'N';
      shown[at + 2] = 'N';
      if (shown.starts_with('-')) shown.erase(0, 1);
    } else if (shown.find('.') == std::string::npos) {
      size_t exponent = shown.find('e');
      shown.insert(exponent == std::string::npos ? shown.size() : exponent, ".0");
    }
  }
  fputs_filtered(shown, stream);
}

// Prints with an explicit format letter and tells the caller whether it did. The format given for
// this value wins over the general output format. With neither set nothing is written, and the
// caller goes on with its natural form.
bool print_with_format(type *of, byte_span contents, LONGEST offset,
                       const value_print_options &options, ui_file *stream) {
  int letter = options.format ? options.format : options.output_format;
  if (!letter) return false;
  print_formatted_as(of, contents, offset, options, letter, stream);
  return true;
}

// Declared early because the integer and described-array printers below call back into it with
// another type.
int val_print_1(type *printed, byte_span contents, LONGEST offset, CORE_ADDR address,
                ui_file *stream, int recurse, const value_print_options &options);

/// The first index, unless it is the natural one of the index type: 1, false, or the first
/// enumeration literal.
void print_optional_low_bound(type *array, ui_file *stream, const value_print_options &options) {
  // With array indexes switched on the elements show their own index, so a leading bound would
  // repeat the first one. Empty arrays and arrays without known bounds show none either.
  if (options.array_indexes) return;
  std::optional<discrete_bounds> bounds = get_array_bounds(array);
  if (!bounds || bounds->low > bounds->high) return;
  type *index = ada_check_typedef(array->index_type());
  // A range index is judged by the type it ranges over. For an array indexed by a subrange that
  // starts at the second literal of an enumeration, the first literal of the whole enumeration is
  // compared, so the bound is shown.
  if (index && index->code() == TYPE_CODE_RANGE) index = ada_check_typedef(base_type(index));
  type *printed_as = index;
  if (!index || index->code() == TYPE_CODE_UNDEF) {
    // An unknown index type has no natural first value, so the bound is shown even when it is 1.
    // The null type makes `ada_print_scalar` write it as a plain signed decimal.
    printed_as = nullptr;
  } else if (index->code() == TYPE_CODE_BOOL) {
    if (bounds->low == 0) return;
  } else if (index->code() == TYPE_CODE_ENUM) {
    // For an enumeration literal, `bitpos` holds the literal's value, not a position in a record.
    if (index->nfields() > 0 && bounds->low == index->fields()[0].bitpos) return;
  } else if (bounds->low == 1) {
    return;
  }
  ada_print_scalar(printed_as, bounds->low, stream);
  fputs_filtered(" => ", stream);
}

// Prints a string as quoted text and returns its character count; other arrays print as a
// parenthesised list and return 0. A format letter other than 's' sends a string down the list
// path, so that its characters are formatted one by one.
int print_array(type *array, byte_span contents, LONGEST offset, CORE_ADDR address, ui_file *stream,
                int recurse, const value_print_options &options) {
  type *element = ada_check_typedef(array->target_type());
  unsigned element_length = element ? element->length : 0;
  // Elements of unknown or zero size count as none, which also avoids dividing by zero.
  size_t count = element_length == 0 ? 0 : array->length / element_length;
  byte_span bytes = contents.subspan(offset, array->length);
  if (ada_is_string_type(array) && (options.format == 0 || options.format == 's')) {
    if (options.pretty_arrays) print_spaces_filtered(2 + 2 * recurse, stream);
    if (options.null_stop) {
      unsigned width = character_width(element);
      byte_order order = type_byte_order(element);
      // The search for the terminating null goes no further than the element limit. When no null
      // turns up, the count becomes the smaller of the array's length and that limit.
      size_t limit = std::min<size_t>(count, options.elements_limit);
      size_t end = 0;
      while (end < limit && char_at(bytes, end, width, order) != 0) ++end;
      count = end;
    }
    current_language->printstr(stream, array->target_type(), bytes, count, nullptr, false, options);
    return static_cast<int>(count);
  }
  fputs_filtered("(", stream);
  print_optional_low_bound(array, stream, options);
  // `bytes` already starts at the array, so the address is moved by the same offset to stay in
  // step with it.
  val_print_array_elements(array, bytes, address + offset, stream, recurse, options, 0);
  fputs_filtered(")", stream);
  return 0;
}

// Declared early because it and `print_variant_part` call each other: a branch is a record of its
// own, which may hold another variant part.
bool print_field_values(type *record, byte_span contents, LONGEST offset, CORE_ADDR address,
                        ui_file *stream, int recurse, const value_print_options &options,
                        bool comma_needed, type *outer, byte_span outer_contents, int depth);

bool print_variant_part(const field &part, byte_span contents, LONGEST offset, CORE_ADDR address,
                        ui_file *stream, int recurse, const value_print_options &options,
                        bool comma_needed, type *outer, byte_span outer_contents, int depth) {
  type *variant = ada_check_typedef(part.type);
  int branch = ada_which_variant_applies(variant, outer, outer_contents);
  // No branch applies to this discriminant, so nothing is printed, and the comma state goes back
  // unchanged for the next component.
  if (branch < 0) return comma_needed;
  const field &chosen = variant->fields()[branch];
  // The branch's position is relative to the variant part, and the part's to its record. With the
  // record at offset 0, a part at bit 64 and a branch at bit 32, the branch starts at byte 8 + 4 =
  // 12.
  LONGEST at = offset + part.bitpos / 8 + chosen.bitpos / 8;
  // `outer` is passed on unchanged, so a variant part nested in this branch still looks for its
  // discriminant in the enclosing record and not in the branch. The greater depth counts towards
  // the nesting limit.
  return print_field_values(ada_check_typedef(chosen.type), contents, at, address, stream, recurse,
                            options, comma_needed, outer, outer_contents, depth + 1);
}

void print_component_name(const field &member, type *member_type, ui_file *stream,
                          const value_print_options &options) {
  // Inspect mode writes the name twice inside its own quoted form, uncut and without the arrow.
  if (options.inspect) {
    bool pointer = member_type && member_type->code() == TYPE_CODE_PTR;
    fputs_filtered(pointer ? "\"( ptr \"" : "\"( nodef \"", stream);
    fprintf_filtered(stream, "%s\" \"%s\") \"", member.name, member.name);
    return;
  }
  annotate_field_begin(member.type);
  std::string_view name = member.name;
  // The compiler's encoding after "___" is dropped: "data___X" shows as "data". A name without it
  // is kept whole, since `substr` accepts the `npos` that `find` returns.
  fputs_filtered(name.substr(0, name.find("___")), stream);
  annotate_field(1);
  fputs_filtered(" => ", stream);
  annotate_field(2);
}

void print_packed_component(const field &member, byte_span contents, LONGEST offset,
                            ui_file *stream, int recurse, const value_print_options &options) {
  type *member_type = ada_check_typedef(member.type);
  if (member.ignored) {
    fputs_filtered(_("<optimized out or zero length>"), stream);
    return;
  }
  // The bit position counts from the start of the record, so the span starts there too and not at
  // the byte that holds the component.
  byte_span whole = contents.subspan(offset);
  LONGEST number = unpack_bits_as_long(member_type, whole, member.bitpos, member.bitsize);
  // Built with the declared type instead of the resolved one, so the printer still sees the names
  // on it, which Ada uses to encode meaning.
  value *component = value_from_longest(member.type, number);
  common_val_print(component, stream, recurse, options, current_language);
}

// Prints the components of one record level and returns whether the next component needs a comma.
// That state is threaded through wrappers and variant branches, so their components read as one
// flat list with those of the enclosing record, and a part that prints nothing leaves no stray
// comma.
bool print_field_values(type *record, byte_span contents, LONGEST offset, CORE_ADDR address,
                        ui_file *stream, int recurse, const value_print_options &options,
                        bool comma_needed, type *outer, byte_span outer_contents, int depth) {
  // Damaged type information can nest without end. The error leaves this recursion as a whole and
  // is caught by the nearest `ada_val_print` around it.
  if (depth > max_type_nesting) error(_("Type nesting is too deep."));
  value_print_options inner = options;
  // Only the value at the top has its references followed, as `ada_value_print` asks; components
  // get this copy. Wrappers and branches are given `options` itself, since the nested call makes
  // its own copy.
  inner.deref_references = false;
  for (int n = 0; n < record->nfields(); ++n) {
    const field &member = record->fields()[n];
    if (ada_is_ignored_field(record, n)) continue;
    if (ada_is_wrapper_field(record, n)) {
      // `recurse` is not raised, because the wrapped components belong at this record's
      // indentation. This record becomes `outer`, with contents from its own start, so a variant
      // part inside the wrapper finds its discriminant here.
      comma_needed = print_field_values(
          ada_check_typedef(member.type), contents, offset + member.bitpos / 8, address, stream,
          recurse, options, comma_needed, record, contents.subspan(offset), depth + 1);
      continue;
    }
    if (ada_is_variant_part(record, n)) {
      comma_needed = print_variant_part(member, contents, offset, address, stream, recurse, options,
                                        comma_needed, outer, outer_contents, depth);
      continue;
    }
    if (comma_needed) fputs_filtered(", ", stream);
    if (options.pretty_mode) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(2 + 2 * recurse, stream);
    } else {
      wrap_here(std::string(2 + 2 * recurse, ' '));
    }
    print_component_name(member, ada_check_typedef(member.type), stream, options);
    // A non-zero bit size means the component may not start or end on a byte boundary, so it has
    // to be unpacked before it can be printed.
    if (member.bitsize != 0) {
      print_packed_component(member, contents, offset, stream, recurse + 1, inner);
    } else {
      // Goes through `ada_val_print` and not `val_print_1`, because the former catches errors: a
      // component that fails is reported in its place and the loop carries on with the next one.
      ada_val_print(member.type, contents, offset + member.bitpos / 8, address + member.bitpos / 8,
                    stream, recurse + 1, inner);
    }
    annotate_field(3);
    comma_needed = true;
  }
  return comma_needed;
}

// Shows the name of the first named literal with the stored value. A value that matches no literal
// prints as a number, signed or unsigned as the type says.
void print_enum(type *resolved, byte_span contents, LONGEST offset,
                const value_print_options &options, ui_file *stream) {
  if (options.format) {
    print_formatted_as(resolved, contents, offset, options, options.format, stream);
    return;
  }
  LONGEST number = unpack_long(resolved, contents.subspan(offset));
  for (const field &literal : resolved->fields()) {
    poll_quit();
    if (literal.bitpos != number || !literal.name) continue;
    std::string name = ada_enum_name(literal.name);
    // A literal that is itself a character is shown after its number, as in 97 'a'.
    if (name.starts_with('\'')) {
      fprintf_filtered(stream, "%lld %s", static_cast<long long>(number), name.c_str());
    } else {
      fputs_filtered(name, stream);
    }
    return;
  }
  print_longest(stream, resolved->is_unsigned() ? 'u' : 'd', false, number);
}

void print_integer(type *printed, type *resolved, byte_span contents, LONGEST offset,
                   ui_file *stream, int recurse, const value_print_options &options) {
  byte_span bytes = contents.subspan(offset);
  // Tested before ranges: the small is encoded in the type's name, and going on to the base type
  // would lose that name. A stored 150 with a small of 0.01 prints as 1.5. Types under 4 bytes
  // show up to 11 significant digits, others up to 17.
  if (ada_is_fixed_point_type(resolved)) {
    long double real = ada_fixed_to_float(resolved, unpack_long(resolved, bytes));
    fprintf_filtered(stream, resolved->length < 4 ? "%.11Lg" : "%.17Lg", real);
    return;
  }
  if (resolved->code() == TYPE_CODE_RANGE) {
    type *base = ada_check_typedef(base_type(resolved));
    // The comparison with `resolved` stops endless recursion when a range type leads back to
    // itself.
    if (base && base != resolved) {
      // With equal sizes the same bytes can be read as the base type. Otherwise, say a 1-byte
      // range over a 4-byte integer, reading them so would take in neighbouring bytes, so the
      // value is converted first and printed from its own contents at offset 0.
      if (base->length == resolved->length) {
        val_print_1(base, contents, offset, 0, stream, recurse, options);
      } else {
        value *widened = value_cast(base, value_from_contents(resolved, bytes));
        val_print_1(base, value_contents(widened), 0, 0, stream, recurse + 1, options);
      }
      return;
    }
  }
  // Reached only once ranges have been followed to their base, so a format letter applies to the
  // base type at its size.
  if (print_with_format(resolved, contents, offset, options, stream)) return;
  // Both types are tested because the name that marks an address may sit on the typedef or on the
  // type behind it.
  if (ada_is_system_address_type(printed) || ada_is_system_address_type(resolved)) {
    fputs_filtered("(", stream);
    type_print(printed, "", stream, -1);
    fputs_filtered(") ", stream);
    zoxarch *arch = get_type_arch(resolved);
    fputs_filtered(paddress(arch, extract_unsigned_integer(bytes.first(resolved->length),
                                                           type_byte_order(resolved))),
                   stream);
    return;
  }
  val_print_type_code_int(resolved, bytes, stream);
  // Characters show their number first and then the quoted form, as in 65 'A'.
  if (ada_is_character_type(printed)) {
    fputs_filtered(" ", stream);
    ada_printchar(static_cast<int>(unpack_long(resolved, bytes)), printed, stream);
  }
}

void print_reference(type *resolved, byte_span contents, LONGEST offset, ui_file *stream,
                     int recurse, const value_print_options &options) {
  type *target = resolved->target_type();
  if (!target || ada_check_typedef(target)->code() == TYPE_CODE_UNDEF) {
    fputs_filtered("???", stream);
    return;
  }
  CORE_ADDR address = extract_typed_address(contents.subspan(offset), resolved);
  if (address == 0) {
    fputs_filtered("(null)", stream);
    return;
  }
  value *referenced = value_at(target, address);
  val_print(value_type(referenced), value_contents_all(referenced), referenced->embedded_offset,
            value_address(referenced), stream, recurse + 1, options, current_language);
}

/// The array behind a fat pointer, with the bounds the pointer holds.
void print_described_array(type *descriptor, byte_span contents, LONGEST offset, ui_file *stream,
                           int recurse, const value_print_options &options) {
  scoped_value_mark mark;
  type *resolved = ada_check_typedef(descriptor);
  // A pointer or reference to a fat pointer has one more step: the record must be read from memory
  // before its data and bounds pointers can be used. A thin pointer is left alone, because it
  // points at the data itself, with the bounds stored just before.
  if ((resolved->code() == TYPE_CODE_PTR || resolved->code() == TYPE_CODE_REF) &&
      !ada_is_thin_pointer_type(descriptor)) {
    CORE_ADDR fat = extract_typed_address(contents.subspan(offset), resolved);
    if (fat == 0) {
      fputs_filtered("(null)", stream);
      return;
    }
    value *record = value_at(resolved->target_type(), fat);
    // From here `contents` is the record that was read, so the old offset no longer applies.
    contents = value_contents_all(record);
    offset = 0;
  }
  type *array = nullptr;
  std::optional<CORE_ADDR> data = ada_descriptor_array(descriptor, contents.subspan(offset), array);
  if (!data) {
    fputs_filtered("(null)", stream);
    return;
  }
  value *elements = value_at(array, *data);
  // The array now has real bounds and its contents start at its first element, so it prints like
  // an ordinary array or string.
  val_print_1(array, value_contents_all(elements), 0, *data, stream, recurse, options);
}

void print_separator(ui_file *stream, int recurse, const value_print_options &options) {
  if (options.pretty_arrays) {
    fputs_filtered(",\n", stream);
    print_spaces_filtered(2 + 2 * recurse, stream);
  } else {
    fputs_filtered(", ", stream);
  }
}

/// The elements of a packed array, `bits` apart from the start of `bytes`, as runs of equal
/// elements.
void print_packed_elements(type *shape, long bits, byte_span bytes, ui_file *stream, int recurse,
                           const value_print_options &options) {
  type *element = shape->target_type();
  type *index = shape->index_type();
  std::optional<discrete_bounds> bounds = get_discrete_bounds(index);
  // An empty range such as 1 .. 0 gives 0 elements, and 5 .. 3 would give -1, which is raised to
  // 0. When the bounds cannot be found, one element is assumed, with index 0.
  LONGEST count = bounds ? std::max<LONGEST>(bounds->high - bounds->low + 1, 0) : 1;
  LONGEST low = bounds ? bounds->low : 0;
  value_print_options inner = options;
  inner.deref_references = false;
  annotate_array_section_begin(0, element);
  // Splits the element's bit position into a byte and a bit within it. With 3-bit elements,
  // element 5 starts at bit 15, which is byte 1, bit 7.
  auto unpacked = [&](LONGEST i) {
    const LONGEST bit = i * bits;
    return ada_value_primitive_packed_val(nullptr, bytes, bit / 8, static_cast<int>(bit % 8),
                                          static_cast<int>(bits), element);
  };
  auto same = [](value *a, value *b) {
    byte_span x = value_contents(a), y = value_contents(b);
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
  };
  LONGEST printed_count = 0;
  LONGEST i = 0;
  // `printed_count` measures output, not elements passed. With a repeat threshold of 10, a run of
  // 25 equal elements prints once and adds 10 to it, while `i` moves on by 25.
  for (; i < count && printed_count < options.elements_limit; ++i) {
    if (i != 0) print_separator(stream, recurse, options);
    wrap_here(std::string(2 + 2 * recurse, ' '));
    // `i` counts from 0, so the low bound is added to show the index as the program knows it.
    maybe_print_array_index(index, i + low, stream, options);
    value *shown = unpacked(i);
    LONGEST run = 1;
    while (i + run < count && same(unpacked(i + run), shown)) ++run;
    if (run > options.repeat_threshold) {
      common_val_print(shown, stream, recurse + 1, inner, current_language);
      annotate_elt_rep(static_cast<unsigned>(run));
      fprintf_filtered(stream, _(" <repeats %u times>"), static_cast<unsigned>(run));
      annotate_elt_rep_end();
      // One less than the run, because the loop's own increment adds the last step.
      i += run - 1;
      printed_count += options.repeat_threshold;
      continue;
    }
    common_val_print(shown, stream, recurse + 1, inner, current_language);
    annotate_elt();
    // A run that does not exceed the threshold is written out in full, reusing the value already
    // unpacked. The limit is checked only between runs, so the last run may go past it.
    for (LONGEST member = 1; member < run; ++member) {
      print_separator(stream, recurse, options);
      wrap_here(std::string(2 + 2 * recurse, ' '));
      maybe_print_array_index(index, i + member + low, stream, options);
      common_val_print(shown, stream, recurse + 1, inner, current_language);
      annotate_elt();
    }
    i += run - 1;
    printed_count += run;
  }
  annotate_array_section_end();
  // Elements remain only when the limit ended the loop.
  if (i < count) fputs_filtered("...", stream);
}

void print_packed_array(type *packed, type *shape, byte_span contents, LONGEST offset,
                        ui_file *stream, int recurse, const value_print_options &options) {
  scoped_value_mark mark;
  // The element size comes from the packed type, whose name carries it; the bounds and the element
  // type come from the unpacked shape.
  long bits = decode_packed_array_bitsize(packed);
  fputs_filtered("(", stream);
  print_optional_low_bound(shape, stream, options);
  if (options.elements_limit > 0)
    print_packed_elements(shape, bits, contents.subspan(offset), stream, recurse, options);
  fputs_filtered(")", stream);
}

// Chooses the printer for a type. The order matters: packed arrays and descriptors are recognised
// on the type as given, before aligners are removed and typedefs resolved. Errors are not caught
// here but pass up to the enclosing `ada_val_print`. The result is a character count for strings
// and otherwise 0 or what the C printer returns.
int val_print_1(type *printed, byte_span contents, LONGEST offset, CORE_ADDR address,
                ui_file *stream, int recurse, const value_print_options &options) {
  if (type *shape = decode_constrained_packed_array_type(printed)) {
    print_packed_array(printed, shape, contents, offset, stream, recurse, options);
    return 0;
  }
  if (ada_is_array_descriptor_type(printed)) {
    print_described_array(printed, contents, offset, stream, recurse, options);
    return 0;
  }
  // Offset and address are moved while `printed` is still the wrapper; once it has been replaced
  // by the inner type, the distance to the real object could no longer be worked out from it.
  offset += ada_aligned_offset(printed);
  address += ada_aligned_offset(printed);
  printed = ada_aligned_type(printed);
  type *resolved = ada_check_typedef(printed);
  int result = 0;
  switch (resolved->code()) {
  case TYPE_CODE_INT:
  case TYPE_CODE_RANGE:
    print_integer(printed, resolved, contents, offset, stream, recurse, options);
    break;
  case TYPE_CODE_ENUM: print_enum(resolved, contents, offset, options, stream); break;
  case TYPE_CODE_FLAGS:
    if (!options.format) {
      val_print_type_code_flags(resolved, contents.subspan(offset), stream);
    } else {
      print_formatted_as(resolved, contents, offset, options, options.format, stream);
    }
    break;
  case TYPE_CODE_FLT:
    // A format letter is left to the C printer; Ada's spelling applies to the natural form only.
    if (options.format)
      return c_val_print(printed, contents, offset, address, stream, recurse, options);
    print_ada_float(contents.subspan(offset), resolved, stream);
    break;
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION: {
    // Must come before the fields are printed: the record looks like a descriptor but is no valid
    // one, so its fields are not shown as components.
    if (ada_is_bogus_array_descriptor(resolved)) {
      fputs_filtered("(...?)", stream);
      return 0;
    }
    fputs_filtered("(", stream);
    // At the top level the record is its own `outer`: its variant parts look for their
    // discriminants in these bytes, which begin at the record's start.
    byte_span whole = contents.subspan(offset);
    bool printed_any = print_field_values(resolved, contents, offset, address, stream, recurse,
                                          options, false, resolved, whole, 0);
    // The closing parenthesis gets its own line only if a component was printed, so an empty
    // record stays "()".
    if (options.pretty_mode && printed_any) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(2 * recurse, stream);
    }
    fputs_filtered(")", stream);
    return 0;
  }
  case TYPE_CODE_ARRAY:
    // An array laid out for one object records its packed element size in its index field.
    if (resolved->nfields() > 0 && resolved->fields()[0].bitsize > 0) {
      scoped_value_mark mark;
      fputs_filtered("(", stream);
      print_optional_low_bound(resolved, stream, options);
      if (options.elements_limit > 0)
        print_packed_elements(resolved, resolved->fields()[0].bitsize, contents.subspan(offset),
                              stream, recurse, options);
      fputs_filtered(")", stream);
      return 0;
    }
    return print_array(resolved, contents, offset, address, stream, recurse, options);
  case TYPE_CODE_REF: print_reference(resolved, contents, offset, stream, recurse, options); break;
  case TYPE_CODE_PTR: {
    c_val_print(printed, contents, offset, address, stream, recurse, options);
    // A tag is printed as a pointer first, and the name of its type is added when one can be
    // found.
    if (ada_is_tag_type(resolved)) {
      value *tag = value_from_contents(printed, contents.subspan(offset, resolved->length));
      if (std::optional<std::string> name = ada_tag_name(tag))
        fprintf_filtered(stream, " (%s)", name->c_str());
    }
    return 0;
  }
  default: return c_val_print(printed, contents, offset, address, stream, recurse, options);
  }
  return result;
}

}  // namespace

// The entry that contains errors. Whatever was written before the error stays in the stream, and 0
// is returned, so an aggregate that prints its components through here can go on with the rest.
int ada_val_print(type *printed, byte_span contents, LONGEST embedded_offset, CORE_ADDR address,
                  ui_file *stream, int recurse, const value_print_options &options) {
  int result = 0;
  bool done = catch_errors([&] {
    result = val_print_1(printed, contents, embedded_offset, address, stream, recurse, options);
  });
  return done ? result : 0;
}

int ada_value_print(value *printed, ui_file *stream, const value_print_options &options) {
  // A record's own layout, variant and (through its tag) type; arrays are laid out when their
  // elements are printed.
  type *static_type = ada_check_typedef(value_type(printed));
  if (static_type && static_type->code() == TYPE_CODE_STRUCT) {
    // Zero stands for "not in memory", and the choice below between reading memory and reusing the
    // bytes at hand depends on it.
    const CORE_ADDR address = printed->lval == lval_memory ? value_address(printed) : 0;
    type *fixed =
        ada_to_fixed_type(value_type(printed), value_contents(printed), address, nullptr, true);
    // The fixed type may be longer than the static one, so an object in memory is read again at
    // its full size. Without an address the bytes already held are reused if there are enough of
    // them; if not, the value keeps its static type.
    if (fixed && fixed != value_type(printed)) {
      if (address)
        printed = value_at(fixed, address);
      else if (value_contents(printed).size() >= fixed->length)
        printed = value_from_contents(fixed, value_contents(printed).first(fixed->length));
    }
  }

  // Taken after the step above, which may have replaced `printed` and with it the type.
  type *declared = value_type(printed);
  type *resolved = ada_check_typedef(declared);
  // Descriptors and pointers get their type in parentheses in front. For a descriptor that is no
  // valid one, the type and a placeholder are the whole output.
  if (ada_is_array_descriptor_type(declared) || ada_is_bogus_array_descriptor(declared)) {
    fputs_filtered("(", stream);
    type_print(declared, "", stream, -1);
    fputs_filtered(") ", stream);
    if (ada_is_bogus_array_descriptor(declared)) {
      fputs_filtered("(...?)", stream);
      return 0;
    }
  } else if (resolved->code() == TYPE_CODE_PTR) {
    type *target = ada_check_typedef(resolved->target_type());
    // Pointers to signed one-byte integers are taken for C strings and go without the type prefix.
    bool c_character =
        target && target->code() == TYPE_CODE_INT && target->length == 1 && !target->is_unsigned();
    if (!c_character) {
      fputs_filtered("(", stream);
      type_print(declared, "", stream, -1);
      fputs_filtered(") ", stream);
    }
  }
  value_print_options shown = options;
  // Set for the outermost value only; the record and packed-array printers clear it again for what
  // lies inside.
  shown.deref_references = true;
  return val_print(declared, value_contents_all(printed), printed->embedded_offset,
                   value_address(printed), stream, 0, shown, current_language);
}

// Writes a bare number as a value of a discrete type, for places such as array bounds where there
// is no value object. A null type gives a signed decimal, and an enumeration value without a named
// literal falls back to its number.
void ada_print_scalar(type *of, LONGEST number, ui_file *stream) {
  type *resolved = ada_check_typedef(of);
  if (!resolved) {
    print_longest(stream, 'd', false, number);
    return;
  }
  switch (resolved->code()) {
  case TYPE_CODE_ENUM:
    for (const field &literal : resolved->fields()) {
      if (literal.bitpos == number && literal.name) {
        fputs_filtered(ada_enum_name(literal.name), stream);
        return;
      }
    }
    print_longest(stream, resolved->is_unsigned() ? 'u' : 'd', false, number);
    break;
  case TYPE_CODE_INT:
    print_longest(stream, resolved->is_unsigned() ? 'u' : 'd', false, number);
    break;
  case TYPE_CODE_CHAR:
    current_language->printchar(static_cast<int>(number & 0xff), resolved, stream);
    break;
  case TYPE_CODE_BOOL: fputs_filtered(number ? "true" : "false", stream); break;
  // `base_type` sees through the ranges, so the nested call gets the type they range over.
  case TYPE_CODE_RANGE: ada_print_scalar(base_type(resolved), number, stream); break;
  case TYPE_CODE_FLAGS:
  case TYPE_CODE_BITSTRING: error(_("Invalid type code in symbol table."));
  default:
    // Codes above the boolean one end in an error, which abandons the printing. Other unhandled
    // codes only warn, and no text is written for the number.
    if (resolved->code() > TYPE_CODE_BOOL) error(_("Invalid type code in symbol table."));
    warning(_("internal error: unhandled type in ada_print_scalar"));
    break;
  }
}

void ada_emit_char(int character, type *char_type, ui_file *stream, int quoter) {
  emit_char(static_cast<unsigned>(character), character_width(char_type), stream, quoter);
}

void ada_print_array_index(value *index, ui_file *stream, const value_print_options &options) {
  current_language->value_print(index, stream, options);
  fputs_filtered(" => ", stream);
}

// The single quote passed as `quoter` keeps a double quote from being doubled. An apostrophe is
// not escaped either, which gives ''' as Ada writes it.
void ada_printchar(int character, type *char_type, ui_file *stream) {
  fputs_filtered("'", stream);
  ada_emit_char(character, char_type, stream, '\'');
  fputs_filtered("'", stream);
}

// Writes the characters as quoted pieces and long runs as repeats, joined by commas. With a
// threshold of 10, a, b, twelve x and c give "ab", 'x' <repeats 12 times>, "c", and count as 2 +
// 10 + 1 = 13 towards the element limit.
void ada_printstr(ui_file *stream, type *char_type, byte_span bytes, std::optional<size_t> length,
                  const char *, bool force_ellipses, const value_print_options &options) {
  unsigned width = character_width(char_type);
  byte_order order = type_byte_order(ada_check_typedef(char_type));
  // Counted in characters, not bytes. A length larger than the bytes can hold is cut down, which
  // keeps the reads by `char_at` inside the span.
  size_t count = std::min(length.value_or(bytes.size() / width), bytes.size() / width);
  // Returns before the ellipsis test at the end, so an empty string shows as "" even when
  // `force_ellipses` is set.
  if (count == 0) {
    fputs_filtered("\"\"", stream);
    return;
  }
  // Inspect mode puts the text inside a quoted string of its own, so the quotes written here are
  // escaped with a backslash.
  const char *quote = options.inspect ? "\\\"" : "\"";
  bool in_quote = false;
  bool comma_next = false;
  unsigned things = 0;
  size_t at = 0;
  while (at < count && things < options.elements_limit) {
    poll_quit();
    ULONGEST character = char_at(bytes, at, width, order);
    size_t run = 1;
    while (at + run < count && char_at(bytes, at + run, width, order) == character) ++run;
    if (run > options.repeat_threshold) {
      // A repeat stands outside the quotes, so an open piece is closed first. `comma_next` covers
      // the other case, a repeat that directly follows another repeat.
      if (in_quote) {
        fputs_filtered(quote, stream);
        fputs_filtered(", ", stream);
        in_quote = false;
      } else if (comma_next) {
        fputs_filtered(", ", stream);
      }
      fputs_filtered("'", stream);
      emit_char(character, width, stream, '\'');
      fputs_filtered("'", stream);
      fprintf_filtered(stream, _(" <repeats %u times>"), static_cast<unsigned>(run));
      at += run;
      things += options.repeat_threshold;
      comma_next = true;
      continue;
    }
    if (!in_quote) {
      if (comma_next) fputs_filtered(", ", stream);
      fputs_filtered(quote, stream);
      in_quote = true;
    }
    // The whole run is printed now: measuring it again from each of its characters would make
    // a long string with a large repeat threshold quadratic.
    const size_t shown = std::min<size_t>(run, options.elements_limit - things);
    for (size_t i = 0; i < shown; ++i) emit_char(character, width, stream, '"');
    // Moves on only by what was shown. If the limit cut the run short, `at` stays below `count`,
    // and that brings out the ellipsis at the end.
    at += shown;
    things += static_cast<unsigned>(shown);
  }
  if (in_quote) fputs_filtered(quote, stream);
  if (force_ellipses || at < count) fputs_filtered("...", stream);
}
