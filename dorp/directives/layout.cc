/*
 * Reserves, fills, aligns and skips space in the current section, and copies in the contents of
 * files. Directives parse their operands and then create a frag: a fill frag if the size is known
 * at once, or one that depends on a symbol if it can only be computed later. The absolute section
 * and MRI common blocks hold no frags, so there only a counter moves, and sizes must be known at
 * once. Explicit relocations create no frag at all but are queued in reloc_list.
 */
#include "dorp/directives/layout.h"

#include <algorithm>
#include <bit>

#include "dorp/directives/control.h"
#include "dorp/directives/data.h"
#include "dorp/emit/fix.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/operators.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/cursor.h"
#include "dorp/input/dependencies.h"
#include "dorp/input/source.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "pallum/files.h"
#include "pallum/text.h"
#include "quv/core/quv.h"

namespace {

constexpr int largest_fill_size = 8;
/// Of a larger element of .fill, only this many bytes take the value.
constexpr int fill_value_size = 4;

bool is_constant(const as_expression &value) { return value.X_op == as_operator::constant; }

/// A symbol for `count` elements of `size` bytes.
as_symbol *byte_count_symbol(const as_expression &count, int size) {
  // The count is not known yet, so the multiplication by the element size is itself wrapped in a
  // symbol that is evaluated later.
  as_symbol *elements = make_expr_symbol(count);
  if (size == 1) return elements;
  return make_expr_symbol({elements, expr_build_uconstant(size), 0, as_operator::multiply});
}

// The three ways of reserving space each return the number of bytes, as far as it is known.

int64_t store_each_element(as_expression count, const as_expression &fill, int element_size) {
  // Each element is emitted one by one, so the count has to be known now, unlike in reserve_space.
  if (!resolve_expression(count) || !is_constant(count)) {
    as_bad(_("unsupported variable size or fill value"));
    return 0;
  }
  for (int64_t i = 0; i < count.X_add_number; ++i) emit_expr(fill, element_size);
  // A negative count stores nothing and must report zero bytes, since the caller tests the size
  // for oddness.
  return std::max<int64_t>(count.X_add_number, 0) * element_size;
}

int64_t reserve_known_space(int64_t size, uint8_t fill) {
  if (size <= 0) {
    // MRI mode accepts a count of zero silently.
    if (!flag_mri) {
      as_warn(_(".space repeat count is zero, ignored"));
    } else if (size < 0) {
      as_warn(_(".space repeat count is negative, ignored"));
    }
    return 0;
  }
  if (now_seg == absolute_section) {
    abs_section_offset += size;
  } else if (mri_common_symbol) {
    // The value of the common symbol is the size of its block so far.
    S_SET_VALUE(mri_common_symbol, S_GET_VALUE(mri_common_symbol) + size);
  } else {
    *frag_var(FT_FILL, 1, 1, 0, nullptr, size, nullptr) = fill;
  }
  return size;
}

int64_t reserve_space(as_expression count, uint8_t fill, int element_size) {
  // In these two places an unresolved count cannot be left to a frag, so it is resolved now if
  // possible.
  if (now_seg == absolute_section || mri_common_symbol) resolve_expression(count);
  if (is_constant(count)) {
    return reserve_known_space(
        apply_binary_operator(as_operator::multiply, count.X_add_number, element_size), fill);
  }
  if (now_seg == absolute_section) {
    as_bad(_("space allocation too complex in absolute section"));
    // Leaves the absolute section after the error, because the frag created below needs a section
    // that can hold it.
    subseg_set(text_section, 0);
  } else if (mri_common_symbol) {
    as_bad(_("space allocation too complex in common section"));
    mri_common_symbol = nullptr;
  }
  *frag_var(FT_SPACE, 1, 1, 0, byte_count_symbol(count, element_size), 0, nullptr) = fill;
  // The size is still unknown; zero keeps s_space from drawing conclusions about its parity.
  return 0;
}

// Returns the exponent, so 8 bytes give 3. With no operand the result is 0, meaning no alignment.
// A byte count that is no power of two is an error, but still gives a usable exponent: 12 yields
// 2, from its lowest set bit.
int read_alignment_power(bool in_bytes) {
  uint64_t alignment = is_it_end_of_statement() ? 0 : get_absolute_expression();
  // Zero is left out because it has no set bit: it would count as 64 trailing zeros and be cut
  // down to the limit instead of meaning no alignment.
  if (in_bytes && alignment != 0) {
    if (!std::has_single_bit(alignment)) as_bad(_("alignment not a power of 2"));
    alignment = std::countr_zero(alignment);
  }
  // The largest exponent is one less than the address width, 31 for 32-bit addresses. A negative
  // operand has become a huge unsigned number and is limited here too.
  const unsigned limit = quv_arch_bits_per_address(stdoutput) - 1;
  if (alignment <= limit) return static_cast<int>(alignment);
  as_warn(_("alignment too large: %u assumed"), limit);
  return limit;
}

void align_directive(int argument, bool in_bytes) {
  const int power = read_alignment_power(in_bytes);

  uint8_t pattern[sizeof(uint32_t)];
  size_t pattern_size = 0;
  int max_skip = 0;
  if (accept_comma()) {
    // Two commas in a row leave the pattern empty but still allow a maximum skip, as in "4,,15";
    // do_align then chooses the padding itself.
    if (*input_line_pointer != ',') {
      // An argument of -2 asks for a two-byte pattern. It must not go below -4, the size of the
      // buffer.
      pattern_size = argument < 0 ? -argument : 1;
      md_number_to_chars(pattern, get_absolute_expression(), pattern_size);
    }
    if (accept_comma()) max_skip = get_absolute_expression();
  }
  if (pattern_size == 0 && argument < 0) as_warn(_("expected fill pattern missing"));
  do_align(power, {pattern, pattern_size}, max_skip);
  demand_empty_rest_of_line();
}

struct opened_file {
  unique_stream stream;
  std::string path;
};

// Tries the name as given and then each include directory in order, stopping at the first that
// opens. The path returned is the one last tried, and a null stream means that none opened.
opened_file open_binary(const std::string &name) {
  opened_file file{open_stream(name, "rb"), name};
  for (const std::string &directory : include_dirs) {
    if (file.stream) break;
    file.path = concat(directory, "/", name);
    file.stream = open_stream(file.path, "rb");
  }
  return file;
}

void include_bytes(const opened_file &file, long skip, std::optional<long> wanted) {
  std::FILE *stream = file.stream.get();
  const char *path = file.path.c_str();
  // A directory can be opened and may claim any size, but not even one byte can be read from it.
  const bool unreadable = std::getc(stream) == EOF && std::ferror(stream);
  if (unreadable || std::fseek(stream, 0, SEEK_END) != 0) {
    return as_bad(_("seek to end of .incbin file failed `%s'"), path);
  }
  const long size = std::ftell(stream);
  // Without a count, everything after the skipped part is wanted. Skipping 120 bytes of a 100-byte
  // file gives -20, which the next test rejects.
  const long count = wanted.value_or(wrapping_subtract(size, skip));
  if (skip < 0 || count < 0 || size < 0 || !range_fits(skip, count, size)) {
    return as_bad(_("skip (%ld) or count (%ld) invalid for file size (%ld)"), skip, count, size);
  }
  if (std::fseek(stream, skip, SEEK_SET) != 0) {
    return as_bad(_("could not skip to %ld in file `%s'"), skip, path);
  }
  // The space is reserved before reading, so after a short read the section has still grown by the
  // full count.
  const long read = std::fread(frag_more(count), 1, count, stream);
  if (read < count) as_warn(_("truncated file `%s', %ld of %ld bytes read"), path, read, count);
}

bool is_unusable_in_reloc(const as_expression &value) {
  return value.X_op == as_operator::illegal || value.X_op == as_operator::reg ||
         value.X_op == as_operator::big;
}

/// Reads the operands of .reloc into `request`. Returns what is wrong with them, or null.
const char *parse_explicit_reloc(explicit_reloc &request) {
  as_expression place;
  expression(place);
  if (place.X_op == as_operator::absent || is_unusable_in_reloc(place)) {
    return _("missing or bad offset expression");
  }
  // A plain number is an offset from the start of the current section, so 8 becomes the section
  // symbol plus 8.
  if (is_constant(place)) place = symbol_expression(section_symbol(now_seg), place.X_add_number);
  request.place = make_expr_symbol(place);

  if (!accept_comma()) return _("missing reloc type");
  request.howto = quv_reloc_name_lookup(stdoutput, read_name());
  if (!request.howto) return _("unrecognized reloc type");
  // The target is optional; without it, symbol and addend keep their initial values.
  if (!accept_comma()) return nullptr;

  as_expression target;
  expression(target);
  if (is_unusable_in_reloc(target)) return _("bad reloc expression");
  // Relies on the order of as_operator: what sorts up to symbol can be expressed as a symbol and
  // an addend. Anything more complex is wrapped in a symbol of its own.
  if (target.X_op <= as_operator::symbol) {
    request.symbol = target.X_add_symbol;
    request.addend = target.X_add_number;
  } else {
    request.symbol = make_expr_symbol(target);
  }
  return nullptr;
}

}  // namespace

void do_align(int power, std::span<const uint8_t> fill, int max_skip) {
  if (now_seg == absolute_section && std::ranges::any_of(fill, std::identity())) {
    as_warn(_("ignoring fill value in absolute section"));
  }
  mips_emit_delays();
  // Comes after the warning and the pending delays, which are due even when nothing is aligned.
  if (power == 0) return;
  if (!fill.empty()) {
    frag_align_pattern(power, fill, max_skip);
  } else if (subseg_text_p(now_seg)) {
    frag_align_code(power, max_skip);
  } else {
    frag_align(power, 0, max_skip);
  }
  // Padding only aligns relative to the start of the section, so the section itself must be
  // aligned at least as strictly.
  record_alignment(now_seg, power);
}

void do_org(quv_section *section, as_expression target, int fill) {
  if (section != now_seg && section != absolute_section) {
    // An absolute target is allowed in any section, as a plain offset.
    as_bad(_("invalid segment \"%s\""), section->name);
  }
  if (now_seg == absolute_section) {
    if (fill != 0) as_warn(_("ignoring fill value in absolute section"));
    if (!is_constant(target)) as_bad(_("only constant offsets supported in absolute section"));
    abs_section_offset = is_constant(target) ? target.X_add_number : 0;
    return;
  }
  if (!is_constant(target) && target.X_op != as_operator::symbol) {
    // The frag has room for one symbol and an offset only, so a compound expression becomes a
    // symbol.
    target = symbol_expression(make_expr_symbol(target));
  }
  *frag_var(FT_ORG, 1, 1, 0, target.X_add_symbol, target.X_add_number, nullptr) = fill;
}

void s_space(int element_size) {
  element_size = std::max(element_size, 1);
  mips_emit_delays();
  as_expression count;
  expression(count);
  as_expression fill = constant_expression(0);
  if (accept_comma()) expression(fill);
  // Said once for the block, not for each element stored.
  make_storable(fill);

  // One repeated byte will do if it is the whole element, or if it is zero. Two-byte elements of
  // value 1 have to be stored singly, as does a one-byte 300, which emit_expr then reports as
  // truncated.
  const bool fills_bytes = is_constant(fill) && fill.X_add_number >= INT8_MIN &&
                           fill.X_add_number <= UINT8_MAX &&
                           (element_size == 1 || fill.X_add_number == 0);
  const int64_t size = fills_bytes ? reserve_space(count, fill.X_add_number, element_size)
                                   : store_each_element(count, fill, element_size);
  if (flag_mri && size % 2 != 0) mri_pending_align = true;
  demand_empty_rest_of_line();
}

void s_float_space(int type) {
  mips_emit_delays();
  const int64_t count = get_absolute_expression();
  if (!accept_comma()) {
    as_bad(_("missing value"));
    return ignore_rest_of_line();
  }
  const std::optional<float_image> image = parse_float_operand(static_cast<char>(type));
  if (!image) return;
  for (int64_t i = 0; i < count; ++i) frag_append(byte_span(image->bytes).first(image->size));
  demand_empty_rest_of_line();
}

void s_fill(int) {
  mips_emit_delays();
  as_expression count;
  get_known_segmented_expression(count);
  int64_t size = accept_comma() ? get_absolute_expression() : 1;
  const int64_t value = accept_comma() ? get_absolute_expression() : 0;

  if (size > largest_fill_size) {
    as_warn(_(".fill size clamped to %d"), largest_fill_size);
    size = largest_fill_size;
  }
  if (size < 0) {
    as_warn(_("size negative; .fill ignored"));
  } else if (is_constant(count) && count.X_add_number <= 0) {
    // A count of zero is accepted silently; a negative one is reported. Neither reserves anything.
    if (count.X_add_number < 0) as_warn(_("repeat < 0; .fill ignored"));
  } else if (size != 0) {
    uint8_t *pattern =
        is_constant(count)
            ? frag_var(FT_FILL, size, size, 0, nullptr, count.X_add_number, nullptr)
            : frag_var(FT_SPACE, size, size, 0, byte_count_symbol(count, size), 0, nullptr);
    md_number_to_chars(pattern, value, std::min<int>(size, fill_value_size));
  }
  demand_empty_rest_of_line();
}

void s_align_bytes(int argument) { align_directive(argument, true); }

void s_align_ptwo(int argument) { align_directive(argument, false); }

void s_org(int) {
  mips_emit_delays();
  as_expression target;
  quv_section *section = get_known_segmented_expression(target);
  do_org(section, target, accept_comma() ? get_absolute_expression() : 0);
  demand_empty_rest_of_line();
}

void s_incbin(int) {
  mips_emit_delays();
  const std::optional<std::string> name = demand_copy_string();
  if (!name) return;
  const long skip = accept_comma() ? get_absolute_expression() : 0;
  std::optional<long> count;
  if (accept_comma()) count = get_absolute_expression();
  // An explicit zero differs from a missing count, which leaves the optional empty and means the
  // rest of the file.
  if (count == 0) as_warn(_(".incbin count zero, ignoring `%s'"), name->c_str());
  demand_empty_rest_of_line();
  if (count == 0) return;

  const opened_file file = open_binary(*name);
  if (!file.stream) return as_bad(_("file not found: %s"), name->c_str());
  // Records the path that was actually opened, which may lie in an include directory.
  register_dependency(file.path);
  include_bytes(file, skip, count);
}

void s_reloc(int) {
  // The source position is kept in the request, which outlives this statement.
  explicit_reloc request{.origin = as_where()};
  if (const char *problem = parse_explicit_reloc(request)) {
    as_bad("%s", problem);
    return ignore_rest_of_line();
  }
  reloc_list.push_back(request);
  demand_empty_rest_of_line();
}
