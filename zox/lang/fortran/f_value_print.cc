// Printing Fortran values: arrays as nested parentheses, logicals as .TRUE. and .FALSE.,
// derived types as ( a, b ) and complex numbers as (re,im).

#include <vector>

#include "zox/arch/target_integers.h"
#include "zox/lang/fortran/f_lang.h"
#include "zox/output/printing.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"

namespace {

// Prints a value from bytes already read, choosing the form by the code of its resolved type.
// f_val_print calls itself for the members of a record; for an array, dimensions_of first measures
// the dimensions, then print_dimension recurses over them and hands the elements to val_print. The
// position is carried by offset within contents, while address is passed on unchanged. One
// counter, shared by all dimensions of an array, holds its output to options.elements_limit.
constexpr int max_fortran_dims = 7;

/// The stride and the element count of each dimension of the array being printed; each array
/// has its own, as its elements may be records holding arrays of other shapes.
struct dimension {
  LONGEST stride = 0;
  LONGEST count = 0;
};

std::vector<dimension> dimensions_of(type *array) {
  int depth = 0;
  std::vector<type *> levels;
  for (type *level = check_typedef(array); level->code() == TYPE_CODE_ARRAY;
       level = check_typedef(level->target_type())) {
    if (++depth > max_fortran_dims)
      error(_("Type node corrupt! F77 arrays cannot have %d subscripts (%d Max)"), depth,
            max_fortran_dims);
    levels.push_back(level);
    if (!level->target_type()) break;
  }
  std::vector<dimension> dims(levels.size());
  for (size_t k = 0; k < levels.size(); ++k) {
    // Both bounds are inclusive: 1 to 4 gives 4 - 1 + 1 = 4. Bounds that cross, such as 1 to -3,
    // would give -3 and are taken as no elements.
    LONGEST count = f77_get_upperbound(levels[k]) - f77_get_lowerbound(levels[k]) + 1;
    dims[k].count = count < 0 ? 0 : count;
  }
  type *element = check_typedef(levels.back()->target_type());
  dims.back().stride = element->length;
  // Works from the inside out, since each stride needs the one below it. For integer (4,3) with
  // 4-byte elements the inner stride is 4 and the outer one 4 * 4 = 16; a single dimension skips
  // the loop.
  for (size_t k = dims.size() - 1; k-- > 0;)
    dims[k].stride = dims[k + 1].stride * dims[k + 1].count;
  return dims;
}

// Prints dimension k and, by recursion, those inside it. With the outer parentheses from
// f_val_print, an integer (2,2) holding 1 to 4 comes out as "(( 1, 2) ( 3, 4) )".
void print_dimension(const std::vector<dimension> &dims, size_t k, type *level, byte_span contents,
                     LONGEST offset, CORE_ADDR address, ui_file *stream, int recurse,
                     const value_print_options &options, unsigned &printed) {
  const dimension &dim = dims[k];
  type *inner = level->target_type();
  bool room = [&] {
    // Every element must lie inside the bytes that were read.
    return offset >= 0 && static_cast<size_t>(offset + dim.stride * dim.count) <= contents.size();
  }();
  if (!room) {
    fputs_filtered("<error value>", stream);
    return;
  }
  if (k + 1 < dims.size()) {
    LONGEST i = 0;
    for (; i < dim.count && printed < options.elements_limit; ++i) {
      fputs_filtered("( ", stream);
      print_dimension(dims, k + 1, check_typedef(inner), contents, offset + i * dim.stride, address,
                      stream, recurse, options, printed);
      fputs_filtered(") ", stream);
    }
    // The inner calls raise printed, so the limit can end this loop between rows, with i already
    // at the next one. At a limit of 4, rows of 4 elements give one full row and "..."; nothing is
    // added when the last row was reached.
    if (printed >= options.elements_limit && i < dim.count) fputs_filtered("...", stream);
    return;
  }
  for (LONGEST i = 0; i < dim.count && printed < options.elements_limit; ++i) {
    val_print(inner, contents, offset + i * dim.stride, address, stream, recurse, options,
              current_language);
    if (i != dim.count - 1) fputs_filtered(", ", stream);
    // Tested before the count is raised, so it catches the last element allowed: with a limit of
    // 2, a row of 4 gives "1, 2, ...".
    if (printed == options.elements_limit - 1 && i != dim.count - 1) fputs_filtered("...", stream);
    ++printed;
  }
}

void print_integer(type *resolved, byte_span contents, LONGEST offset, ui_file *stream) {
  val_print_type_code_int(resolved, contents.subspan(offset), stream);
  // A one-byte integer may stand for a character, so 65 is followed by a space and the letter A as
  // the current language writes it.
  if (resolved->length == 1) {
    fputs_filtered(" ", stream);
    current_language->printchar(static_cast<int>(unpack_long(resolved, contents.subspan(offset))),
                                resolved, stream);
  }
}

}  // namespace

int f_val_print(type *printed, byte_span contents, LONGEST offset, CORE_ADDR address,
                ui_file *stream, int recurse, const value_print_options &options) {
  type_nesting nesting;
  type *resolved = check_typedef(printed);
  int result = 0;
  switch (resolved->code()) {
  case TYPE_CODE_STRING: {
    f77_get_dynamic_length_of_aggregate(resolved);
    // Takes no more than the bytes at hand: a length of 20 with 8 bytes left after offset prints 8
    // characters.
    size_t length = std::min<size_t>(resolved->length, contents.size() - offset);
    current_language->printstr(stream, builtin_type(get_type_arch(resolved))->bt_char,
                               contents.subspan(offset, length), length, nullptr, false, options);
    break;
  }
  case TYPE_CODE_ARRAY: {
    fputs_filtered("(", stream);
    std::vector<dimension> dims = dimensions_of(resolved);
    unsigned count = 0;
    print_dimension(dims, 0, resolved, contents, offset, address, stream, recurse, options, count);
    fputs_filtered(")", stream);
    break;
  }
  case TYPE_CODE_PTR: {
    // The letter 's' is let through, because further down it means the string without its address;
    // other format letters are settled here.
    if (options.format && options.format != 's') {
      print_formatted_as(resolved, contents, offset, options, options.format, stream);
      break;
    }
    zoxarch *arch = get_type_arch(resolved);
    CORE_ADDR target_address = unpack_pointer(resolved, contents.subspan(offset));
    type *target = check_typedef(resolved->target_type());
    if (target->code() == TYPE_CODE_FUNC) {
      print_address_demangle(arch, target_address, stream, demangle);
      break;
    }
    if (options.address_print && options.format != 's')
      fputs_filtered(paddress(arch, target_address), stream);
    // A pointer to one-byte integers is taken for a string, unless it is null. This is the one
    // place where the result can differ from 0.
    if (target->length == 1 && target->code() == TYPE_CODE_INT && target_address != 0)
      result = val_print_string(resolved->target_type(), target_address, -1, stream, options);
    break;
  }
  case TYPE_CODE_FUNC:
    print_function_value(printed, resolved, contents, offset, address, stream, options);
    break;
  case TYPE_CODE_INT:
    if (!print_by_format_letter(resolved, contents, offset, options, true, stream))
      print_integer(resolved, contents, offset, stream);
    break;
  case TYPE_CODE_FLAGS:
    if (!print_by_format_letter(resolved, contents, offset, options, false, stream))
      val_print_type_code_flags(resolved, contents.subspan(offset), stream);
    break;
  case TYPE_CODE_FLT:
    if (!print_by_format_letter(resolved, contents, offset, options, false, stream))
      print_floating(contents.subspan(offset), resolved, stream);
    break;
  case TYPE_CODE_VOID: fputs_filtered("VOID", stream); break;
  case TYPE_CODE_ERROR: fputs_filtered("<error type>", stream); break;
  case TYPE_CODE_RANGE: fputs_filtered("<range type>", stream); break;
  case TYPE_CODE_REF:
    print_reference_target(resolved, contents, offset, stream, recurse, options);
    break;
  case TYPE_CODE_BOOL: {
    if (print_by_format_letter(resolved, contents, offset, options, true, stream)) break;
    ULONGEST truth = extract_unsigned_integer(contents.subspan(offset, resolved->length),
                                              type_byte_order(resolved));
    // Only 0 and 1 have a Fortran word; another value, such as 2, is printed as an integer, so it
    // is not mistaken for .TRUE.
    if (truth == 0)
      fputs_filtered(".FALSE.", stream);
    else if (truth == 1)
      fputs_filtered(".TRUE.", stream);
    else
      print_integer(resolved, contents, offset, stream);
    break;
  }
  case TYPE_CODE_UNDEF: fputs_filtered("<incomplete type>", stream); break;
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION: {
    fputs_filtered("( ", stream);
    std::span<field> fields = resolved->fields();
    for (size_t i = 0; i < fields.size(); ++i) {
      // bitpos counts bits, so a member at bit 64 is read at byte 8; the division drops any
      // remainder, so members are expected to start on a byte boundary. A union has all its
      // members printed in the same way.
      f_val_print(fields[i].type, contents, offset + fields[i].bitpos / 8, address, stream, recurse,
                  options);
      if (i + 1 < fields.size()) fputs_filtered(", ", stream);
    }
    fputs_filtered(" )", stream);
    break;
  }
  case TYPE_CODE_COMPLEX: {
    type *part = resolved->target_type();
    fputs_filtered("(", stream);
    print_floating(contents.subspan(offset, part->length), part, stream);
    fputs_filtered(",", stream);
    // The imaginary part follows the real part directly: with 4-byte parts they lie at offset and
    // offset + 4.
    print_floating(contents.subspan(offset + part->length, part->length), part, stream);
    fputs_filtered(")", stream);
    break;
  }
  default:
    error(_("Invalid F77 type code %d in symbol table."), static_cast<int>(resolved->code()));
  }
  return result;
}
