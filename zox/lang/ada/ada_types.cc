/*
 * Recovers Ada meaning from type and field names: scales of fixed-point types, padding wrappers,
 * parallel types and variant choices. Most queries resolve typedefs with ada_check_typedef first
 * and treat a null type as "no". Fixed-point text becomes numbers, then one scaling factor that
 * the conversions share. For variants, the union's name gives the discriminant, its value is read
 * from the enclosing record's bytes, and the branch names are matched against it. The code keeps
 * no state between calls, but it reads trust_pad_over_xvs and looks types up by name.
 */
#include "zox/lang/ada/ada_types.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "zox/base/errors.h"
#include "zox/lang/ada/ada_lang.h"
#include "zox/lang/ada/ada_lookup.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

/// Damaged debugging information can make a range its own base or an aligner its own field.
constexpr int max_type_chain = 100;

// Compares the type's own name exactly and does not look through typedefs, so a caller that cares
// about both names has to ask twice.
bool named_any_of(type *of, std::initializer_list<std::string_view> names) {
  const char *name = of ? of->name() : nullptr;
  if (!name) return false;
  for (std::string_view candidate : names)
    if (candidate == name) return true;
  return false;
}

/// The text from the "_" after "___XF" in the name of the type or of the unnamed ranges it is
/// built on; null when there is none.
const char *fixed_type_info(type *of) {
  for (int steps = 0; of && steps < max_type_chain; ++steps) {
    type_code code = of->code();
    // The first named integer or range decides, with or without the suffix; the search goes on
    // only through unnamed ranges.
    if ((code == TYPE_CODE_INT || code == TYPE_CODE_RANGE) && of->name()) {
      const char *tail = std::strstr(of->name(), "___XF_");
      // Skipping the five characters of "___XF" leaves the underscore in front, which the scan
      // format in read_fixed_info expects: "t___XF_1_10" gives "_1_10".
      return tail ? tail + 5 : nullptr;
    }
    if (code != TYPE_CODE_RANGE || of->target_type() == of) return nullptr;
    of = of->target_type();
  }
  return nullptr;
}

struct fixed_info {
  int count = 0;
  long double numbers[4] = {};
};

fixed_info read_fixed_info(type *of) {
  fixed_info info;
  if (const char *text = fixed_type_info(of)) {
    // The numbers form two fractions, first the delta and then the optional small. `count` tells
    // the callers how many were read, and those not read stay 0.
    info.count = std::sscanf(text, "_%Lg_%Lg_%Lg_%Lg", &info.numbers[0], &info.numbers[1],
                             &info.numbers[2], &info.numbers[3]);
    // sscanf answers with a negative value when the text ends before the first number. That is
    // stored as 0, so the count can be compared plainly.
    if (info.count < 0) info.count = 0;
  }
  return info;
}

const char *field_name(type *record, int field) {
  // A non-null result therefore also proves that the record and the index are valid, which the
  // callers rely on before they index the fields themselves.
  if (!record || field < 0 || field >= record->nfields()) return nullptr;
  return record->fields()[field].name;
}

bool starts_with(const char *text, std::string_view prefix) {
  return text && std::string_view(text).starts_with(prefix);
}

/// Whether a branch's choices ("S5", "R1T4", "O", one after another) hold `value`.
bool choices_hold(std::string_view choices, LONGEST value) {
  size_t at = 0;
  // For "R1T4S9" and the value 9, the range 1 to 4 does not match, so the loop goes on to "S" and
  // finds 9. Text that breaks the pattern ends the search with false, even if a matching choice
  // stands further on.
  while (at < choices.size()) {
    char letter = choices[at++];
    if (letter == 'O') return true;
    if (letter != 'S' && letter != 'R') return false;
    std::optional<LONGEST> low = ada_scan_number(choices, at);
    if (!low) return false;
    if (letter == 'S') {
      if (*low == value) return true;
      continue;
    }
    if (at >= choices.size() || choices[at++] != 'T') return false;
    std::optional<LONGEST> high = ada_scan_number(choices, at);
    if (!high) return false;
    if (*low <= value && value <= *high) return true;
  }
  return false;
}

}  // namespace

type *ada_check_typedef(type *of) {
  if (!of) return nullptr;
  type *resolved = check_typedef(of);
  // An enumeration known only by declaration is completed by its name.
  if (resolved->code() == TYPE_CODE_ENUM && resolved->has(TYPE_FLAG_STUB) && resolved->tagname())
    if (type *complete = ada_find_any_type(resolved->tagname())) return check_typedef(complete);
  return resolved;
}

std::optional<LONGEST> ada_scan_number(std::string_view text, size_t &at) {
  if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return std::nullopt;
  // The digits are gathered in unsigned arithmetic, where an overlong number wraps instead of
  // overflowing. A trailing "m" negates: "12m" gives -12 and leaves `at` behind the "m". Without a
  // leading digit `at` does not move.
  ULONGEST number = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
    number = number * 10 + static_cast<ULONGEST>(text[at++] - '0');
  LONGEST value = static_cast<LONGEST>(number);
  if (at < text.size() && text[at] == 'm') {
    value = -value;
    ++at;
  }
  return value;
}

const char *ada_type_name(type *of) {
  if (!of) return nullptr;
  return of->name() ? of->name() : of->tagname();
}

type *base_type(type *of) {
  for (int steps = 0; of && steps < max_type_chain; ++steps) {
    // Stops at the first type that is not a range, or at a range with no further base. Typedefs
    // between the steps are not resolved, so a typedef ends the walk too.
    if (of->code() != TYPE_CODE_RANGE || !of->target_type() || of->target_type() == of) break;
    of = of->target_type();
  }
  return of;
}

bool ada_is_character_type(type *of) {
  type *resolved = ada_check_typedef(of);
  if (!resolved) return false;
  if (resolved->code() == TYPE_CODE_CHAR) return true;
  // Integers and ranges can stand for characters too, but just their names can tell; with any
  // other code the names are not consulted.
  if (resolved->code() != TYPE_CODE_INT && resolved->code() != TYPE_CODE_RANGE) return false;
  // A typedef spells the Ada name where the resolved type has the C one.
  std::initializer_list<std::string_view> names = {"character", "wide_character",
                                                   "wide_wide_character", "unsigned char"};
  return named_any_of(of, names) || named_any_of(resolved, names);
}

bool ada_is_system_address_type(type *of) { return named_any_of(of, {"system__address"}); }

bool ada_is_string_type(type *of) {
  type *resolved = ada_check_typedef(of);
  if (!resolved || resolved->code() != TYPE_CODE_ARRAY) return false;
  type *element = resolved->target_type();
  // An array of arrays is a table and not a string, even if its innermost elements are characters.
  if (ada_check_typedef(element) && ada_check_typedef(element)->code() == TYPE_CODE_ARRAY)
    return false;
  return ada_is_character_type(element);
}

bool ada_is_fixed_point_type(type *of) { return fixed_type_info(of) != nullptr; }

long double ada_delta(type *of) {
  fixed_info info = read_fixed_info(of);
  // Delta needs both halves of the first fraction; -1 tells the caller that it is unknown.
  return info.count >= 2 ? info.numbers[0] / info.numbers[1] : -1.0L;
}

long double scaling_factor(type *of) {
  fixed_info info = read_fixed_info(of);
  // The second fraction, when complete, is the true step between stored values and overrides the
  // delta: "_1_10_1_16" scales by 0.0625 and not by 0.1. Without any numbers the factor is 1, so
  // values pass unchanged.
  if (info.count == 4) return info.numbers[2] / info.numbers[3];
  if (info.count >= 2) return info.numbers[0] / info.numbers[1];
  return 1.0L;
}

long double ada_fixed_to_float(type *of, LONGEST stored) {
  // With a factor of 0.0625, a stored 40 stands for 2.5.
  return static_cast<long double>(stored) * scaling_factor(of);
}

LONGEST ada_float_to_fixed(type *of, long double real) {
  // Rounded to nearest on both sides of zero: truncating after adding one half would store
  // negative values a step too high.
  long double steps = std::round(real / scaling_factor(of));
  constexpr long double limit = static_cast<long double>(std::numeric_limits<LONGEST>::max());
  // Values beyond the range are clamped, because converting them to an integer would be undefined.
  // The test is negated so that a NaN, for which every comparison is false, is caught here as well
  // and gives the maximum.
  if (!(steps < limit)) return std::numeric_limits<LONGEST>::max();
  if (!(steps > -limit)) return std::numeric_limits<LONGEST>::min();
  return static_cast<LONGEST>(steps);
}

type *ada_find_parallel_type(type *of, std::string_view suffix) {
  const char *name = ada_type_name(of);
  return name ? ada_find_parallel_type_with_name(of, std::string(name) + std::string(suffix))
              : nullptr;
}

type *ada_find_parallel_type_with_name(type *of, std::string_view name) {
  auto has_ada_part = [](type *t) {
    return t && t->main->specific_kind == type_specific_kind::brult_stuff;
  };
  // A type without the Ada part has no chain to follow, so the search by name is the only means.
  if (!has_ada_part(of)) return ada_find_any_type(name);
  // The reader chains the types that describe this one; the chain is all there is.
  type *described = of->main->descriptive_type();
  for (int steps = 0; described && steps < max_type_chain; ++steps) {
    // An unnamed link ends the whole search with a warning, even if further links follow.
    if (!described->name()) {
      warning(_("unexpected null name on descriptive type"));
      return nullptr;
    }
    if (std::string_view(described->name()) == name) return described;
    described = has_ada_part(described) ? described->main->descriptive_type() : nullptr;
  }
  // Packed arrays are the exception: when their chain lacks the type, it may still be found by
  // name.
  return ada_is_constrained_packed_array_type(of) ? ada_find_any_type(name) : nullptr;
}

bool ada_is_aligner_type(type *of) {
  type *resolved = ada_check_typedef(of);
  if (!resolved || resolved->code() != TYPE_CODE_STRUCT || resolved->nfields() != 1) return false;
  const char *name = resolved->fields()[0].name;
  if (!name || std::strcmp(name, "F") != 0) return false;
  // Unless trusted, a wrapper that has a parallel "___XVS" type is that type's stand-in.
  return trust_pad_over_xvs || !ada_find_parallel_type(resolved, "___XVS");
}

type *ada_aligned_type(type *of) {
  // Wrappers can be nested, so they are peeled until the type is no longer an aligner.
  // ada_get_base_type then replaces what is left if a parallel type describes its real form.
  for (int steps = 0; ada_is_aligner_type(of) && steps < max_type_chain; ++steps)
    of = ada_check_typedef(of)->fields()[0].type;
  return ada_get_base_type(of);
}

type *ada_get_base_type(type *of) {
  type *resolved = ada_check_typedef(of);
  // Aligners are returned untouched, as peeling them is the task of ada_aligned_type. Whenever a
  // later step finds nothing usable, the type given is the answer too.
  if (!resolved || resolved->code() != TYPE_CODE_STRUCT || ada_is_aligner_type(resolved)) return of;
  type *parallel = ada_check_typedef(ada_find_parallel_type(resolved, "___XVS"));
  if (!parallel || parallel->code() != TYPE_CODE_STRUCT || parallel->nfields() != 1) return of;
  const field &real = parallel->fields()[0];
  type *named = ada_check_typedef(real.type);
  // The single field points to the real type in one of two ways: a reference leads to it directly,
  // otherwise the field's name is the name to look up.
  if (named && named->code() == TYPE_CODE_REF) return named->target_type();
  if (!real.name) return of;
  type *found = ada_find_any_type(real.name);
  return found ? found : of;
}

LONGEST ada_aligned_offset(type *of) {
  LONGEST offset = 0;
  for (int steps = 0; ada_is_aligner_type(of) && steps < max_type_chain; ++steps) {
    const field &inner = ada_check_typedef(of)->fields()[0];
    // Bit positions add up as bytes over the same wrappers that ada_aligned_type peels: fields at
    // bits 64 and 32 give an offset of 12.
    offset += inner.bitpos / 8;
    of = inner.type;
  }
  return offset;
}

bool ada_is_parent_field(type *record, int field) {
  const char *name = field_name(record, field);
  return starts_with(name, "PARENT") || starts_with(name, "_parent");
}

bool ada_is_wrapper_field(type *record, int field) {
  const char *name = field_name(record, field);
  if (!name) return false;
  // Only a record can wrap components; a plain component may well be called "S".
  type *inner = ada_check_typedef(record->fields()[field].type);
  if (!inner || inner->code() != TYPE_CODE_STRUCT) return false;
  // Besides the parent and "REP", the leading letters are those of variant choices: "S" for a
  // single value, "R" for a range and "O" for others.
  return ada_is_parent_field(record, field) || std::strcmp(name, "REP") == 0 || name[0] == 'S' ||
         name[0] == 'R' || name[0] == 'O';
}

bool ada_is_variant_part(type *record, int field) {
  if (!record || field < 0 || field >= record->nfields()) return false;
  const struct field &part = record->fields()[field];
  type *inner = ada_check_typedef(part.type);
  if (!inner) return false;
  if (inner->code() == TYPE_CODE_UNION) return true;
  // A variant part of dynamic size is a pointer whose field name contains "___XVL". The name is
  // required, since an ordinary component may also point to a union.
  bool dynamic = part.name && std::strstr(part.name, "___XVL") && inner->code() == TYPE_CODE_PTR;
  return dynamic && ada_check_typedef(inner->target_type()) &&
         ada_check_typedef(inner->target_type())->code() == TYPE_CODE_UNION;
}

bool ada_is_ignored_field(type *record, int field) {
  const char *name = field_name(record, field);
  if (!name) return true;
  // A leading underscore marks compiler-made fields, which are hidden. "_parent" is spared because
  // ada_is_parent_field has to be the one to recognize it.
  if (name[0] == '_' && !starts_with(name, "_parent")) return true;
  type *field_type = ada_check_typedef(record->fields()[field].type);
  if (field_type && field_type->code() == TYPE_CODE_PTR) {
    const char *target = ada_type_name(field_type->target_type());
    if (target && std::strcmp(target, "ada__tags__dispatch_table") == 0) return true;
  }
  return false;
}

std::string ada_variant_discrim_name(type *variant) {
  if (variant && variant->code() == TYPE_CODE_PTR) variant = variant->target_type();
  const char *raw = ada_type_name(variant);
  if (!raw) return {};
  std::string_view name = raw;
  // Takes the last "___XVN" in the name. For "pkg__rec___kind___XVN" the loop below walks back
  // from there to the "___" after "rec", which leaves "kind".
  size_t end = name.size() >= 6 ? name.rfind("___XVN", name.size() - 6) : std::string_view::npos;
  if (end == std::string_view::npos || end == 0) return {};
  // The name starts after the closest "___" or "." before it, else at the fourth character.
  size_t start = end;
  for (; start != 3; --start) {
    if (start == 1) return {};
    if ((start > 3 && name.compare(start - 3, 3, "___") == 0) || name[start - 1] == '.') break;
  }
  return std::string(name.substr(start, end - start));
}

int ada_which_variant_applies(type *variant, type *outer, byte_span outer_contents) {
  std::string discriminant = ada_variant_discrim_name(variant);
  type *record = ada_check_typedef(outer);
  if (discriminant.empty() || !record || !record->is_struct_or_union()) return -1;
  const field *found = nullptr;
  for (const field &member : record->fields())
    if (member.name && discriminant == member.name) found = &member;
  // A discriminant that is missing or stored as a bit field cannot be read here, and the answer is
  // -1.
  if (!found || found->bitsize != 0) return -1;
  type *discriminant_type = ada_check_typedef(found->type);
  size_t offset = static_cast<size_t>(found->bitpos / 8);
  // The contents may be shorter than the record, so the discriminant's full extent is checked
  // before it is read.
  if (!discriminant_type || offset + discriminant_type->length > outer_contents.size()) return -1;
  LONGEST value = unpack_long(discriminant_type, outer_contents.subspan(offset));
  type *branches = ada_check_typedef(variant);
  int others = -1;
  for (int branch = 0; branch < branches->nfields(); ++branch) {
    const char *choices = branches->fields()[branch].name;
    if (!choices) continue;
    // "Others" is just remembered, because a later branch may name the value. With the branches
    // "O" and "S3" and the value 3, the answer is 1; with the value 4 it is 0.
    if (choices[0] == 'O') {
      others = branch;
    } else if (choices_hold(choices, value)) {
      return branch;
    }
  }
  return others;
}

bool numeric_type_p(type *of) {
  if (!of) return false;
  switch (of->code()) {
  case TYPE_CODE_INT:
  case TYPE_CODE_FLT: return true;
  case TYPE_CODE_RANGE: return of == of->target_type() || numeric_type_p(base_type(of));
  default: return false;
  }
}

bool integer_type_p(type *of) {
  if (!of) return false;
  switch (of->code()) {
  case TYPE_CODE_INT: return true;
  case TYPE_CODE_RANGE: return of == of->target_type() || integer_type_p(base_type(of));
  default: return false;
  }
}

// Typedefs are not resolved in these four predicates, so a typedef gives false unless the caller
// resolves it first. This one leaves out booleans, which discrete_type_p accepts.
bool scalar_type_p(type *of) {
  if (!of) return false;
  switch (of->code()) {
  case TYPE_CODE_INT:
  case TYPE_CODE_RANGE:
  case TYPE_CODE_ENUM:
  case TYPE_CODE_FLT: return true;
  default: return false;
  }
}

bool discrete_type_p(type *of) {
  if (!of) return false;
  switch (of->code()) {
  case TYPE_CODE_INT:
  case TYPE_CODE_RANGE:
  case TYPE_CODE_ENUM:
  case TYPE_CODE_BOOL: return true;
  default: return false;
  }
}

bool ada_is_constrained_packed_array_type(type *of) {
  // Descriptors are ruled out because a packed element size alone does not tell whether the bounds
  // are fixed in the type.
  return decode_packed_array_bitsize(of) > 0 && !ada_is_array_descriptor_type(of);
}

int ada_get_field_index(type *record, std::string_view name, bool may_be_missing) {
  type *resolved = check_typedef(record);
  for (int i = 0; i < resolved->nfields(); ++i) {
    const char *field = resolved->fields()[i].name;
    // The first matching field wins. With `may_be_missing` a failed search gives -1; otherwise it
    // raises an error that names the record.
    if (field && field_name_match(field, name)) return i;
  }
  if (may_be_missing) return -1;
  const char *record_name = ada_type_name(resolved);
  error(_("Unable to find field %.*s in struct %s.  Aborting"), static_cast<int>(name.size()),
        name.data(), record_name ? record_name : "(anon)");
}

LONGEST ada_discrete_type_low_bound(type *of) {
  of = ada_check_typedef(of);
  switch (of ? of->code() : TYPE_CODE_UNDEF) {
  case TYPE_CODE_RANGE: return of->main->bounds ? of->main->bounds->low : 0;
  // Literals are taken to be in ascending order, so the first holds the lowest value and the last,
  // in the function below, the highest.
  case TYPE_CODE_ENUM: return of->nfields() > 0 ? of->fields()[0].bitpos : 0;
  case TYPE_CODE_BOOL: return 0;
  case TYPE_CODE_CHAR:
  case TYPE_CODE_INT:
    if (of->is_unsigned() || of->length == 0) return 0;
    // An 8-byte type is treated apart, since its formula would shift into the sign bit. One byte
    // gives -(1 << 7), which is -128.
    return of->length >= 8 ? std::numeric_limits<LONGEST>::min()
                           : -(LONGEST(1) << (8 * of->length - 1));
  default: error(_("Unexpected type in ada_discrete_type_low_bound."));
  }
}

LONGEST ada_discrete_type_high_bound(type *of) {
  of = ada_check_typedef(of);
  switch (of ? of->code() : TYPE_CODE_UNDEF) {
  case TYPE_CODE_RANGE: return of->main->bounds ? of->main->bounds->high : 0;
  // An enumeration without literals gets -1 here and 0 as its low bound, which together make an
  // empty range.
  case TYPE_CODE_ENUM: return of->nfields() > 0 ? of->fields()[of->nfields() - 1].bitpos : -1;
  case TYPE_CODE_BOOL: return 1;
  case TYPE_CODE_CHAR:
  case TYPE_CODE_INT:
    // An 8-byte unsigned maximum has all bits set and so reads as -1 in the signed result; a
    // caller has to take it as unsigned. One byte gives 255.
    if (of->is_unsigned())
      return of->length >= 8 ? static_cast<LONGEST>(~ULONGEST(0))
                             : static_cast<LONGEST>((ULONGEST(1) << (8 * of->length)) - 1);
    return of->length >= 8 ? std::numeric_limits<LONGEST>::max()
                           : (LONGEST(1) << (8 * of->length - 1)) - 1;
  default: error(_("Unexpected type in ada_discrete_type_high_bound."));
  }
}

value *cast_to_fixed(type *to, value *from) {
  if (value_type(from) == to) return from;
  type *source = value_type(from);
  // The value goes through its real number, as the two types may differ in scale. A stored 8 at a
  // scale of 0.25 is 2.0, which is stored as 4 at a scale of 0.5. A source that is not fixed-point
  // is read as an ordinary number.
  const long double real = ada_is_fixed_point_type(source)
                               ? ada_fixed_to_float(source, value_as_long(from))
                               : value_as_double(from);
  return value_from_longest(to, ada_float_to_fixed(to, real));
}

value *cast_from_fixed(type *to, value *from) {
  // The scale comes from the source's type, so `from` must still carry its fixed-point type;
  // without one the factor is 1 and the raw stored number would come out.
  return value_from_double(to, ada_fixed_to_float(value_type(from), value_as_long(from)));
}
