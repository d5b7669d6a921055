// Building the fixed type of one Ada object.
//
// Positions in a template are relative: each field starts at the end of the one before, moved to
// its alignment and by its own position in the template.  Damaged debugging information can make
// a type contain itself, so every walk down a type holds a `type_nesting`.

#include "zox/lang/ada/ada_fixed_types.h"

#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "pallum/objalloc.h"
#include "pallum/text.h"
#include "zox/base/exceptions.h"
#include "zox/lang/ada/ada_lang.h"
#include "zox/lang/ada/ada_lookup.h"
#include "zox/lang/ada/ada_types.h"
#include "zox/symtab/objfiles.h"
#include "zox/target/memory.h"
#include "zox/value/operations.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

/// Beyond this many bytes a dynamic size is taken to come from garbage.
constexpr LONGEST varsize_limit = 65536;

/// Only this many warnings about bad encodings are shown for one expression.
constexpr int max_limited_warnings = 2;
// Counts the calls of `lim_warning`, including those that print nothing, until
// `ada_reset_limited_warnings` sets it back to zero.
int warnings_issued = 0;

// A null name matches no suffix, so callers can pass a field's or type's name unchecked.
bool name_ends_with(const char *name, std::string_view suffix) {
  return name && std::string_view(name).ends_with(suffix);
}

bool name_contains(const char *name, std::string_view part) {
  return name && std::string_view(name).find(part) != std::string_view::npos;
}

// `error` does not return, so code after this call can rely on a length of at most 65536 bytes.
void check_size(type *of) {
  if (of->length > varsize_limit) error(_("object size is larger than varsize-limit"));
}

// Rounds up by masking off the low bits, which works only when `alignment` is a power of two: 13
// aligned to 8 gives 20 & ~7 = 16. An alignment of 0 would turn any value into 0.
LONGEST align_value(LONGEST value, LONGEST alignment) {
  return (value + alignment - 1) & ~(alignment - 1);
}

// Both the marker in the name and the pointer type are required. The pointer stands in for the
// field: its target is the real type, so callers take `target_type()` once this returns true.
bool is_dynamic_field(type *record, int n) {
  const field &member = record->fields()[n];
  type *of = member.type ? check_typedef(member.type) : nullptr;
  return name_contains(member.name, "___XVL") && of && of->code() == TYPE_CODE_PTR;
}

/// In bits: "___XV", one letter and the alignment in bytes end the field's name.
LONGEST field_alignment(type *record, int n) {
  // For "x___XVA4" the scan stops at the digit 4, "___XV" is found six characters before it, and
  // the result is 8 * 4 = 32 bits. At most two digits are taken from the end.
  std::string_view name = record->fields()[n].name ? record->fields()[n].name : "";
  size_t digits = name.size();
  while (digits > 0 && name.size() - digits < 2 &&
         std::isdigit(static_cast<unsigned char>(name[digits - 1])))
    --digits;
  // No digits at the end means no constraint: aligning to 1 bit leaves the offset as it is.
  if (digits == name.size()) return 1;
  // Digits without the marker, as in "part2", belong to the plain name, and the field is aligned
  // to a byte.
  if (digits >= 6 && name.substr(digits - 6, 5) == "___XV")
    return 8 * std::atol(std::string(name.substr(digits)).c_str());
  return 8;
}

// Index of the first variant part, or -1 when there is none or the type is null or not a record.
// The type is not resolved here, so callers pass one already stripped of typedefs.
int variant_field_index(type *record) {
  if (!record || record->code() != TYPE_CODE_STRUCT) return -1;
  for (int i = 0; i < record->nfields(); ++i)
    if (ada_is_variant_part(record, i)) return i;
  return -1;
}

/// A new record of `count` zeroed fields, named like `like` and marked fixed.
type *new_fixed_record(type *like, int count) {
  // Callers set the length themselves, since it depends on which fields they fill in.
  type *made = alloc_type_copy(like);
  made->main->code = TYPE_CODE_STRUCT;
  made->main->name = like->name();
  made->main->tagname = nullptr;
  allocate_fields(made, count);
  made->set(TYPE_FIXED_INSTANCE);
  return made;
}

/// The template that describes a record's layout, or null.
type *dynamic_template_type(type *record) {
  record = ada_check_typedef(record);
  if (!record || record->code() != TYPE_CODE_STRUCT) return nullptr;
  const char *name = ada_type_name(record);
  // "___XVE" is six characters long, so the length test demands a real name before the suffix.
  // Such a record is its own template and needs no search for a parallel type.
  if (name && std::strlen(name) > 6 && name_ends_with(name, "___XVE")) return record;
  type *parallel = ada_check_typedef(ada_find_parallel_type(record, "___XVE"));
  return parallel && parallel->code() == TYPE_CODE_STRUCT ? parallel : nullptr;
}

// Declared early because the two are mutually recursive: a record resolves its variant part to a
// branch, and that branch may be a record with a variant part of its own.
type *to_fixed_record_type(type *of, byte_span contents, CORE_ADDR address, value *record_value);

/// Bytes `offset` into `contents`, or none when there are none.
byte_span contents_at(byte_span contents, LONGEST offset) {
  // An offset equal to the size is allowed and also gives an empty span. Callees read an empty
  // span as "no bytes at hand" and fall back on the address.
  if (contents.empty() || offset < 0 || static_cast<size_t>(offset) > contents.size()) return {};
  return contents.subspan(offset);
}
// Address 0 means that no address is known. It must stay 0 when an offset is added, or a nested
// field would seem to lie at a small but real address.
CORE_ADDR address_at(CORE_ADDR address, LONGEST offset) { return address ? address + offset : 0; }

// Prefers the bytes at hand and turns to memory only when they are fewer than the type's length.
// With neither enough bytes nor an address the result is null, which callers take to mean that no
// discriminant can be read.
value *record_value_of(type *of, byte_span contents, CORE_ADDR address) {
  if (contents.size() < of->length) {
    if (!address) return nullptr;
    return value_at_lazy(of, address);
  }
  return value_from_contents_and_address(of, contents.first(of->length), address);
}

// Chooses the branch of a variant part from the discriminant in `record_value`, the enclosing
// record. The part may be given as a pointer to its union, and a parallel "___XVU" type replaces
// that union when there is one.
type *to_fixed_variant_branch_type(type *variant, byte_span contents, CORE_ADDR address,
                                   value *record_value) {
  type *resolved = ada_check_typedef(variant);
  if (resolved && resolved->code() == TYPE_CODE_PTR)
    resolved = ada_check_typedef(resolved->target_type());
  if (type *templ = ada_check_typedef(ada_find_parallel_type(resolved, "___XVU"))) resolved = templ;
  // Without a record, or when the record lacks the discriminant, no branch can be chosen and the
  // variant part is handed back unresolved.
  if (!resolved || !record_value) return variant;
  std::string discriminant = ada_variant_discrim_name(resolved);
  if (!ada_search_struct_field(discriminant, record_value)) return variant;
  type *outer = value_type(record_value);
  const int which = ada_which_variant_applies(resolved, outer, value_contents(record_value));
  // No branch applies to this discriminant value. An empty record of length 0 stands in, so the
  // variant part adds nothing to the size of the outer record.
  if (which < 0) {
    type *empty = new_fixed_record(resolved, 0);
    empty->main->name = "<empty>";
    empty->length = 0;
    return empty;
  }
  type *branch = resolved->fields()[which].type;
  // A dynamic branch is a pointer to its real type, which is fixed with the outer record still
  // supplying the discriminants.
  if (is_dynamic_field(resolved, which))
    return ada_to_fixed_type(check_typedef(branch)->target_type(), contents, address, record_value,
                             false);
  // A branch with a variant part of its own has to be resolved in turn; any other branch is
  // already usable as declared.
  if (variant_field_index(ada_check_typedef(branch)) >= 0)
    return to_fixed_record_type(branch, contents, address, record_value);
  return branch;
}

// Lays out the fields of `templ` one after the other, tracking offsets in bits, and picks the
// variant branch last. The template itself is only read; positions and types go into a new record.
type *template_to_fixed_record_type(type *templ, byte_span contents, CORE_ADDR address,
                                    value *record_value, bool keep_dynamic_fields) {
  type_nesting nesting;
  int count = templ->nfields();
  // Without dynamic fields the layout ends before the first dynamic or variant one, since no later
  // offset can be known: if field 2 is dynamic, only fields 0 and 1 are kept.
  if (!keep_dynamic_fields)
    for (int i = 0; i < templ->nfields(); ++i)
      if (ada_is_variant_part(templ, i) || is_dynamic_field(templ, i)) {
        count = i;
        break;
      }
  type *fixed = new_fixed_record(templ, count);
  fixed->length = 0;
  // `off` is where the next field may start, while `bit_length` is the furthest end reached so
  // far.
  LONGEST off = 0, bit_length = 0;
  int variant = -1;
  // A record passed in by the caller is used throughout. Otherwise a value is built from the part
  // of `fixed` laid out so far, each time a field needs it.
  value *discriminants = record_value;
  for (int i = 0; i < count; ++i) {
    field &member = fixed->fields()[i];
    const field &described = templ->fields()[i];
    member.name = described.name;
    // After a one-byte field `off` is 8; a field named "x___XVA4" with template position 0 then
    // starts at (8 + 31) & ~31 = 32 bits.
    off = align_value(off, field_alignment(templ, i)) + described.bitpos;
    member.bitpos = static_cast<int>(off);
    member.bitsize = 0;
    LONGEST length;
    if (ada_is_variant_part(templ, i)) {
      // The branch is chosen after the loop, when the fields holding the discriminants have their
      // places. Until then the part counts as length 0.
      variant = i;
      member.type = described.type;
      length = 0;
    } else if (is_dynamic_field(templ, i)) {
      // The size of this field may hang on discriminants placed before it, so the record laid out
      // so far is given its current length and made readable as a value. Fields not reached yet
      // have null names, which `ada_search_struct_field` skips. The size is checked first, so that
      // a garbage length is never read.
      if (!record_value) {
        fixed->length = static_cast<unsigned>((bit_length + 7) / 8);
        check_size(fixed);
        discriminants = record_value_of(fixed, contents, address);
      }
      type *real = check_typedef(described.type)->target_type();
      byte_span at = contents_at(contents, off / 8);
      CORE_ADDR where = address_at(address, off / 8);
      // An aligner type wraps the real data in a field that may start some bytes in. Bytes and
      // address must both move by that amount, or the inner type would be fixed from padding.
      if (ada_is_aligner_type(real)) {
        const LONGEST skip = ada_check_typedef(real)->fields()[0].bitpos / 8;
        at = contents_at(at, skip);
        where = address_at(where, skip);
        real = ada_aligned_type(real);
      }
      // The tag check is off, so the component keeps its declared type and is not replaced by the
      // one a tag names.
      member.type = ada_to_fixed_type(real, at, where, discriminants, false);
      length = static_cast<LONGEST>(check_typedef(member.type)->length) * 8;
    } else {
      member.type = described.type;
      if (described.bitsize != 0) {
        length = described.bitsize;
        member.bitsize = described.bitsize;
      } else {
        length = static_cast<LONGEST>(check_typedef(described.type)->length) * 8;
      }
    }
    bit_length = std::max(bit_length, off + length);
    off += length;
    // Kept up to date after each field because `record_value_of` uses it to decide how many bytes
    // to take. Part bytes round up: 33 bits give (33 + 7) / 8 = 5 bytes.
    fixed->length = static_cast<unsigned>((bit_length + 7) / 8);
  }
  if (variant >= 0) {
    // Reached with null when no record was passed and no dynamic field produced a value; the
    // record is then read with the layout just finished.
    if (!discriminants) discriminants = record_value_of(fixed, contents, address);
    field &member = fixed->fields()[variant];
    type *branch =
        to_fixed_variant_branch_type(member.type, contents_at(contents, member.bitpos / 8),
                                     address_at(address, member.bitpos / 8), discriminants);
    if (branch) {
      member.type = branch;
      member.name = "S";
      // The branch begins at the variant part's own position, so the record grows only if the
      // branch ends beyond everything laid out before.
      bit_length =
          std::max<LONGEST>(bit_length, member.bitpos + static_cast<LONGEST>(branch->length) * 8);
    } else {
      // With no branch type the variant part is removed: the fields after it move down one place
      // and the span is cut by one.
      std::span<field> fields = fixed->fields();
      std::copy(fields.begin() + variant + 1, fields.end(), fields.begin() + variant);
      fixed->main->set_fields(fields.first(fields.size() - 1));
    }
  }
  LONGEST length = (bit_length + 7) / 8;
  // The template's length serves as the alignment of the whole record: 13 bytes with a template
  // length of 8 become 16. A length of 0 has to bypass `align_value`, which would reduce the size
  // to 0, so the computed size is kept and a warning is given.
  if (templ->length == 0) {
    const char *name = fixed->name();
    if (name)
      warning(_("Invalid type size for `%s' detected: %d."), name, static_cast<int>(length));
    else
      warning(_("Invalid type size for <unnamed> detected: %d."), static_cast<int>(length));
  } else {
    length = align_value(length, templ->length);
  }
  // Checked on the wide value, before the cast to `unsigned` can cut it down to something that
  // looks reasonable.
  if (length > varsize_limit)
    error(_("record type with dynamic size is larger than varsize-limit"));
  fixed->length = static_cast<unsigned>(length);
  return fixed;
}

// Used for a record that has no template. Field positions are copied as declared, and only the
// variant part is replaced or dropped.
type *to_record_with_fixed_variant_part(type *of, byte_span contents, CORE_ADDR address,
                                        value *record_value, int variant) {
  type *fixed = new_fixed_record(of, of->nfields());
  std::copy(of->fields().begin(), of->fields().end(), fixed->fields().begin());
  fixed->length = of->length;
  // The discriminants are read through the original type `of`, whose layout is complete, and not
  // through the copy still being changed.
  if (!record_value) record_value = record_value_of(of, contents, address);
  field &member = fixed->fields()[variant];
  type *variant_type = member.type;
  type *branch =
      to_fixed_variant_branch_type(variant_type, contents_at(contents, member.bitpos / 8),
                                   address_at(address, member.bitpos / 8), record_value);
  if (branch) {
    member.type = branch;
    member.name = "S";
    member.bitsize = 0;
    fixed->length += branch->length;
  } else {
    std::span<field> fields = fixed->fields();
    std::copy(fields.begin() + variant + 1, fields.end(), fields.begin() + variant);
    fixed->main->set_fields(fields.first(fields.size() - 1));
  }
  const unsigned part = check_typedef(variant_type)->length;
  // The declared length already includes the whole variant part, so that is taken off after the
  // branch is added: 16 bytes with an 8-byte part and a 4-byte branch give 16 + 4 - 8 = 12. The
  // comparison keeps the unsigned subtraction from wrapping.
  fixed->length = fixed->length > part ? fixed->length - part : 0;
  return fixed;
}

// A template wins over the declared layout, and a variant part is looked for only when there is no
// template.
type *to_fixed_record_type(type *of, byte_span contents, CORE_ADDR address, value *record_value) {
  if (of->has(TYPE_FIXED_INSTANCE)) return of;
  if (type *templ = dynamic_template_type(of))
    return template_to_fixed_record_type(templ, contents, address, record_value, true);
  const int variant = variant_field_index(of);
  if (variant < 0) {
    // Nothing here depends on the object, so the shared type itself is marked and later calls
    // return at once.
    of->set(TYPE_FIXED_INSTANCE);
    return of;
  }
  // With no bytes, address or record there is no discriminant to read. The type is returned
  // unmarked, so a later call that has an object can still fix it.
  if (contents.empty() && address == 0 && !record_value) return of;
  return to_record_with_fixed_variant_part(of, contents, address, record_value, variant);
}

/// The "___XA" type that names an array's index subtypes, by the array's own name or by the
/// name of the typedef it was reached through.
type *index_parallel_type(type *given, type *array) {
  // The name of the typedef is tried first, then that of the array itself.
  for (type *named : {given, array}) {
    type *parallel = ada_check_typedef(ada_find_parallel_type(named, "___XA"));
    if (parallel && parallel->code() == TYPE_CODE_STRUCT) return parallel;
  }
  return nullptr;
}

// Fixes the element type and, when a "___XA" type exists, rebuilds the bounds of each dimension.
// `given` may be a typedef of `array`; its name is what the packed size and the index types are
// looked up by.
type *to_fixed_array_type(type *given, type *array, value *record_value, bool ignore_too_big) {
  if (array->has(TYPE_FIXED_INSTANCE)) return array;
  type_nesting nesting;
  const long packed_bits = decode_packed_array_bitsize(given);
  if (type *shape = decode_constrained_packed_array_type(given)) array = shape;
  type *indexes = index_parallel_type(given, array);
  type *result;
  if (!indexes) {
    type *element = array->target_type();
    // Elements are fixed without bytes, address or record, so the one result has to hold for the
    // whole array. If that changes nothing and the array is not packed, the original type is
    // returned.
    type *fixed_element = ada_to_fixed_type(element, {}, 0, nullptr, true);
    if (fixed_element == element && packed_bits == 0) return array;
    result = create_array_type(alloc_type_copy(array), fixed_element, array->index_type());
  } else {
    const int dimensions = indexes->nfields();
    // Collects the nested arrays from the outside in, and stops early if there are fewer of them
    // than the index type has fields.
    std::vector<type *> levels{array};
    for (int i = 1; i < dimensions; ++i) {
      type *inner = ada_check_typedef(levels.back()->target_type());
      if (!inner || inner->code() != TYPE_CODE_ARRAY) break;
      levels.push_back(inner);
    }
    result = ada_to_fixed_type(levels.back()->target_type(), {}, 0, nullptr, true);
    // Runs from the innermost dimension outwards, since each array takes the one just built as its
    // element. The names of the index fields, not their types, say which range to use.
    for (int i = static_cast<int>(levels.size()) - 1; i >= 0; --i) {
      const char *name = indexes->fields()[i].name;
      type *range = to_fixed_range_type(name ? name : "", record_value, levels[i]->index_type());
      result = create_array_type(alloc_type_copy(levels[i]), result, range);
      // Skipped when the caller passes `ignore_too_big`, as `ada_to_fixed_type` does.
      if (!ignore_too_big && result->length > varsize_limit)
        error(_("array type with dynamic size is larger than varsize-limit"));
    }
  }
  // The length so far assumes unpacked elements. Ten 4-byte elements packed in 3 bits each go from
  // 40 bytes to (40 / 4 * 3 + 7) / 8 = 4.
  if (packed_bits > 0) {
    unsigned element_length = check_typedef(result->target_type())->length;
    result->fields()[0].bitsize = static_cast<unsigned>(packed_bits);
    // Elements of no size make an array of none.
    result->length =
        element_length > 0
            ? static_cast<unsigned>(((result->length / element_length) * packed_bits + 7) / 8)
            : 0;
  }
  result->set(TYPE_FIXED_INSTANCE);
  return result;
}

/// Reads a bound that names a discriminant of the record: up to the next "__".
std::optional<LONGEST> scan_discrim_bound(std::string_view text, size_t &at, value *record) {
  // `at` moves only on success and then stops at the "__", which the caller skips. With "n__10"
  // and `at` 0, the discriminant looked up is "n" and `at` becomes 1.
  if (!record || at >= text.size()) return std::nullopt;
  size_t end = text.find("__", at);
  if (end == std::string_view::npos) end = text.size();
  value *discriminant = ada_search_struct_field(text.substr(at, end - at), record);
  if (!discriminant) return std::nullopt;
  at = end;
  return value_as_long(discriminant);
}

// A literal number is tried first. `at` is put back before the text is read again as a
// discriminant's name.
std::optional<LONGEST> scan_bound(std::string_view text, size_t &at, value *record) {
  size_t start = at;
  if (std::optional<LONGEST> number = ada_scan_number(text, at)) return number;
  at = start;
  return scan_discrim_bound(text, at, record);
}

/// The expanded name a type-specific data record points to, in lower case.
std::optional<std::string> read_expanded_name(value *specific_data) {
  // A missing field or a null address gives no name, which callers treat as an unknown tag.
  value *name = ada_search_struct_field("expanded_name", specific_data);
  if (!name) return std::nullopt;
  const CORE_ADDR address = value_as_address(name);
  if (!address) return std::nullopt;
  target_string read = target_read_string(address, 1023);
  std::string text = read.text.substr(0, read.text.find('\0'));
  // A failed read still counts if some characters came through before the error.
  if (read.error && text.empty()) return std::nullopt;
  // The cast to `unsigned char` is needed because `std::tolower` is undefined for negative values
  // other than EOF.
  for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

/// The static versions made of an object file's templates.
struct static_versions {
  // Keyed by the template's address. A template that needed no change is entered as its own static
  // version, so that outcome is remembered too.
  std::unordered_map<const type *, type *> of_template;
};

type *static_version(type *templ) {
  // A type that belongs to no object file has nowhere to keep its cache, and its static version is
  // worked out on every call.
  objfile *owner = templ->main->owner_objfile();
  static_versions *cache = owner ? &owner->data.obtain<static_versions>() : nullptr;
  if (cache)
    if (auto found = cache->of_template.find(templ); found != cache->of_template.end())
      return found->second;
  type_nesting nesting;
  type *made = nullptr;
  for (int i = 0; i < templ->nfields(); ++i) {
    type *declared = templ->fields()[i].type;
    type *shown = is_dynamic_field(templ, i)
                      ? to_static_fixed_type(check_typedef(declared)->target_type())
                      : to_static_fixed_type(ada_aligned_type(declared));
    // Nothing is allocated until a field's type differs. The copy then takes over all fields at
    // once, so those passed over earlier are already right.
    if (!made && shown == declared) continue;
    if (!made) {
      made = alloc_type_copy(templ);
      made->main->code = templ->code();
      made->main->name = ada_type_name(templ);
      made->main->tagname = nullptr;
      std::span<field> fields = allocate_fields(made, templ->nfields());
      std::copy(templ->fields().begin(), templ->fields().end(), fields.begin());
      made->set(TYPE_FIXED_INSTANCE);
      // The size depends on the object, which is not known here, so the static version carries
      // length 0.
      made->length = 0;
    }
    made->fields()[i].type = shown;
  }
  type *result = made ? made : templ;
  if (cache) cache->of_template.emplace(templ, result);
  return result;
}

}  // namespace

// Replaces dynamic fields by the types they point to without looking at any object. Records use
// their "___XVE" template and unions their "___XVU" one, or their own layout if there is none;
// other types come back as given, typedef included.
type *to_static_fixed_type(type *of) {
  if (!of || of->has(TYPE_FIXED_INSTANCE)) return of;
  type *resolved = ada_check_typedef(of);
  if (resolved->has(TYPE_FIXED_INSTANCE)) return of;
  if (resolved->code() == TYPE_CODE_STRUCT) {
    type *templ = dynamic_template_type(resolved);
    return static_version(templ ? templ : resolved);
  }
  if (resolved->code() == TYPE_CODE_UNION) {
    type *templ = ada_check_typedef(ada_find_parallel_type(resolved, "___XVU"));
    return static_version(templ ? templ : resolved);
  }
  return of;
}

void lim_warning(const char *format, ...) {
  // The first two calls count to 1 and 2 and print; from the third on the call is silent.
  if (++warnings_issued > max_limited_warnings) return;
  va_list args;
  va_start(args, format);
  vwarning(format, args);
  va_end(args);
}

void ada_reset_limited_warnings() { warnings_issued = 0; }

// Finds a component's declared type without an object. The record's own fields are searched before
// its template's, and the first match wins.
type *ada_static_component_type(type *record, std::string_view name) {
  record = ada_check_typedef(record);
  if (!record || !record->is_struct_or_union()) return nullptr;
  type_nesting nesting;
  for (type *layout : {record, dynamic_template_type(record)}) {
    if (!layout) continue;
    for (int i = 0; i < layout->nfields(); ++i) {
      const char *field = layout->fields()[i].name;
      if (!field) continue;
      if (field_name_match(field, name))
        return is_dynamic_field(layout, i) ? check_typedef(layout->fields()[i].type)->target_type()
                                           : layout->fields()[i].type;
      // Components inside a wrapper field count as the record's own, so the search goes down into
      // it.
      if (ada_is_wrapper_field(layout, i))
        if (type *found = ada_static_component_type(layout->fields()[i].type, name)) return found;
      if (ada_is_variant_part(layout, i)) {
        // Any branch may hold the component; the object will tell which one it has.
        type *variant = ada_check_typedef(layout->fields()[i].type);
        if (variant->code() == TYPE_CODE_PTR) variant = ada_check_typedef(variant->target_type());
        if (type *templ = ada_check_typedef(ada_find_parallel_type(variant, "___XVU")))
          variant = templ;
        // Branches are tried from last to first, so a name found in several of them gives the type
        // from the last.
        for (int branch = variant->nfields(); branch-- > 0;) {
          const struct field &member = variant->fields()[branch];
          if (member.name && field_name_match(member.name, name)) return member.type;
          if (type *found = ada_static_component_type(member.type, name)) return found;
        }
      }
    }
  }
  return nullptr;
}

// `no_error` turns a missing component or a wrong kind of type into a null result. A pointer chain
// that is too long still raises an error.
type *ada_lookup_struct_elt_type(type *of, std::string_view name, bool follow_references,
                                 bool no_error) {
  if (follow_references) {
    // A damaged pointer type may point to itself.
    constexpr int pointer_chain_limit = 1000;
    for (int steps = 0; of; ++steps) {
      type *resolved = ada_check_typedef(of);
      if (!resolved || (resolved->code() != TYPE_CODE_PTR && resolved->code() != TYPE_CODE_REF))
        break;
      if (steps == pointer_chain_limit)
        error(_("Type nesting is too deep; the debugging information may be damaged."));
      of = resolved->target_type();
    }
  }
  type *record = of ? ada_check_typedef(of) : nullptr;
  if (!record) {
    if (no_error) return nullptr;
    error(_("Type (null) is not a structure or union type"));
  }
  if (!record->is_struct_or_union()) {
    if (no_error) return nullptr;
    type_error_with(of, _(" is not a structure or union type"));
  }
  // The search reads the record's template too, which is what its static version is made of.
  if (type *found = ada_static_component_type(record, name)) return found;
  if (no_error) return nullptr;
  type_error_with(of, string_printf(_(" has no component named %s"), c_str(name)));
}

// Unlike `ada_static_component_type` this needs an object and reads only the type the value
// already has, not its template. Fields are tried in order, going down into wrappers; null means
// not found.
value *ada_search_struct_field(std::string_view name, value *record) {
  if (!record || name.empty()) return nullptr;
  type_nesting nesting;
  type *of = ada_check_typedef(value_type(record));
  if (!of || !of->is_struct_or_union()) return nullptr;
  for (int i = 0; i < of->nfields(); ++i) {
    const char *field = of->fields()[i].name;
    if (!field) continue;
    if (field_name_match(field, name)) return value_field(record, i);
    if (ada_is_wrapper_field(of, i))
      if (value *found = ada_search_struct_field(name, value_field(record, i))) return found;
  }
  return nullptr;
}

// Builds a range from a name such as "t___XDLU_1__10": after the marker come the letters "LU",
// which say that both bounds are in the name, then "1__10". The result is a range from 1 to 10.
type *to_fixed_range_type(std::string_view name, value *record_value, type *given) {
  type *raw = ada_find_any_type(name);
  if (!raw) raw = given;
  if (!raw) return nullptr;
  type *resolved = ada_check_typedef(raw);
  // For a range the new one is based on its target type rather than on the range itself.
  type *base = resolved->code() == TYPE_CODE_RANGE && resolved->target_type()
                   ? resolved->target_type()
                   : raw;
  size_t marker = name.find("___XD");
  if (marker == std::string_view::npos) {
    std::optional<discrete_bounds> bounds = get_discrete_bounds(resolved);
    // Bounds that are unknown or do not fit in 32 bits leave the type as it was found.
    if (!bounds || bounds->low < -2147483648LL || bounds->high > 2147483647LL) return raw;
    return create_range_type(alloc_type_copy(given ? given : raw), raw, bounds->low, bounds->high);
  }
  std::string prefix(name.substr(0, marker));
  std::string_view letters = name.substr(marker + 5);
  size_t underscore = letters.find('_');
  std::string_view bounds =
      underscore == std::string_view::npos ? std::string_view() : letters.substr(underscore + 1);
  size_t at = 0;
  LONGEST low, high;
  size_t letter = 0;
  // "L" means the lower bound is written in the name. Without it the bound is looked up as a
  // variable named after the prefix, ending in "___L".
  if (letter < letters.size() && letters[letter] == 'L') {
    std::optional<LONGEST> bound = scan_bound(bounds, at, record_value);
    // The bound may name a discriminant while no record was passed. The unfixed range is then
    // returned rather than one with an invented bound.
    if (!bound) return raw;
    low = *bound;
    // Steps over the separator so that the upper bound is read from its first character.
    if (bounds.substr(at, 2) == "__")
      at += 2;
    else if (at < bounds.size() && bounds[at] == '.')
      ++at;
    ++letter;
  } else if (std::optional<LONGEST> variable = get_int_var_value(prefix + "___L")) {
    low = *variable;
  } else {
    lim_warning(_("Unknown lower bound, using 1."));
    low = 1;
  }
  if (letter < letters.size() && letters[letter] == 'U') {
    std::optional<LONGEST> bound = scan_bound(bounds, at, record_value);
    if (!bound) return raw;
    high = *bound;
  } else if (std::optional<LONGEST> variable = get_int_var_value(prefix + "___U")) {
    high = *variable;
  } else {
    lim_warning(_("Unknown upper bound, using %ld."), static_cast<long>(low));
    // An upper bound equal to the lower one gives a range of a single value.
    high = low;
  }
  type *made = create_range_type(alloc_type_copy(given ? given : raw), base, low, high);
  // `name` is only a view of the caller's text, so the type gets a copy from its own pool that
  // lives as long as it does.
  made->main->name = type_pool(made).copy_string(name);
  return made;
}

// Dispatches on the kind of type. Pass bytes, an address or both; an empty span and 0 mean that
// they are unknown. A null type gives null.
type *ada_to_fixed_type(type *of, byte_span contents, CORE_ADDR address, value *record_value,
                        bool check_tag) {
  if (!of) return nullptr;
  type_nesting nesting;
  type *resolved = ada_check_typedef(of);
  type *result = resolved;
  switch (resolved->code()) {
  case TYPE_CODE_STRUCT: {
    type *fixed = to_fixed_record_type(resolved, contents, address, record_value);
    result = fixed;
    // The tag names the object's actual type, which may be larger than the declared one, so it is
    // fixed from the address alone. The inner call has the tag check off, since the same tag would
    // only be read again.
    if (check_tag && address != 0 && ada_is_tagged_type(fixed, false)) {
      value *object = value_at_lazy(fixed, address);
      if (value *tag = ada_search_struct_field("_tag", object))
        if (type *real = type_from_tag(tag); real && ada_check_typedef(real) != resolved)
          return ada_to_fixed_type(real, {}, address, nullptr, false);
    }
    if (const char *name = ada_type_name(fixed)) {
      // A variable named after the type with "___XVZ" added holds its size. If that differs from
      // the computed length, the size goes into a copy, because the fixed type may be shared.
      std::optional<LONGEST> size = get_int_var_value(std::string(name) + "___XVZ");
      if (size && *size >= 0 && *size != fixed->length) {
        type *sized = alloc_type_copy(fixed);
        *sized->main = *fixed->main;
        sized->length = static_cast<unsigned>(*size);
        sized->set(TYPE_FLAG_STUB, false);
        sized->set(TYPE_FIXED_INSTANCE);
        result = sized;
      }
    }
    break;
  }
  case TYPE_CODE_ARRAY: result = to_fixed_array_type(of, resolved, record_value, true); break;
  case TYPE_CODE_UNION:
    if (record_value)
      result = to_fixed_variant_branch_type(resolved, contents, address, record_value);
    break;
  default: break;
  }
  // If fixing changed nothing, the typedef is returned instead of its target, which keeps the name
  // the user declared.
  if (of->code() == TYPE_CODE_TYPEDEF && check_typedef(of) == result) return of;
  return result;
}

// A value in memory is described by its address and read again lazily under the new type. Other
// values have only their bytes, and if these are too few for the fixed type the value stays as it
// was.
value *ada_to_fixed_value(value *of) {
  const bool in_memory = of->lval == lval_memory;
  type *fixed = ada_to_fixed_type(value_type(of), in_memory ? byte_span() : value_contents(of),
                                  in_memory ? value_address(of) : 0, nullptr, true);
  if (fixed == value_type(of)) return of;
  if (in_memory) return value_at_lazy(fixed, value_address(of));
  byte_span contents = value_contents(of);
  if (contents.size() < fixed->length) return of;
  return value_from_contents(fixed, contents.first(fixed->length));
}

// Peels off aligner wrappers one by one through field 0. After that, a value whose type has
// another base type or a template is read again from memory; one not in memory is returned as it
// is.
value *unwrap_value(value *of) {
  type_nesting nesting;
  type *resolved = ada_check_typedef(value_type(of));
  if (ada_is_aligner_type(resolved)) {
    value *inner = value_field(of, 0);
    return unwrap_value(inner);
  }
  type *real = ada_get_base_type(resolved);
  if (real != resolved || dynamic_template_type(resolved))
    if (of->lval == lval_memory)
      return value_at_lazy(ada_to_fixed_type(real, {}, value_address(of), nullptr, true),
                           value_address(of));
  return of;
}

// The wrapper has to come off first, so that the type being fixed is the object's own.
value *ada_value_ind(value *pointer) {
  value *object = value_ind(pointer);
  return ada_to_fixed_value(unwrap_value(object));
}

bool ada_is_tag_type(type *of) {
  of = ada_check_typedef(of);
  if (!of || of->code() != TYPE_CODE_PTR) return false;
  const char *name = ada_type_name(of->target_type());
  return name && std::strcmp(name, "ada__tags__dispatch_table") == 0;
}

// Pointers and references are followed only on request. Wrapper fields are searched too, so a tag
// held in a nested part counts.
bool ada_is_tagged_type(type *of, bool follow_references) {
  of = ada_check_typedef(of);
  while (follow_references && of && (of->code() == TYPE_CODE_PTR || of->code() == TYPE_CODE_REF))
    of = ada_check_typedef(of->target_type());
  if (!of || of->code() != TYPE_CODE_STRUCT) return false;
  type_nesting nesting;
  for (int i = 0; i < of->nfields(); ++i) {
    const char *field = of->fields()[i].name;
    if (!field) continue;
    if (field_name_match(field, "_tag")) return true;
    if (ada_is_wrapper_field(of, i) && ada_is_tagged_type(of->fields()[i].type, false)) return true;
  }
  return false;
}

value *ada_value_tag(value *object) {
  value *tag = ada_search_struct_field("_tag", coerce_ref(object));
  if (!tag) error(_("There is no member named %s."), "_tag");
  return tag;
}

// Gives no name when the type is not a tag's or when reading the tables raises an error;
// `catch_errors` stops such an error here, so a bad tag does not end the caller's work.
std::optional<std::string> ada_tag_name(value *tag) {
  if (!ada_is_tag_type(value_type(tag))) return std::nullopt;
  std::optional<std::string> name;
  catch_errors([&] {
    value *table = value_ind(tag);
    if (value *specific = ada_search_struct_field("tsd", table)) {
      name = read_expanded_name(value_ind(specific));
      return;
    }
    // The older run time keeps the record just before the table.
    type *data = ada_find_any_type("ada__tags__type_specific_data");
    if (!data) return;
    type *pointer = lookup_pointer_type(data);
    // The slot lies one pointer below the table: with 8-byte pointers and a tag of 0x1000 it is at
    // 0xff8.
    const CORE_ADDR slot = value_as_address(tag) - pointer->length;
    value *specific = value_at(pointer, slot);
    name = read_expanded_name(value_ind(specific));
  });
  return name;
}

// Null means that the tag could not be read or that no such type is known; `ada_to_fixed_type`
// then stays with the declared type.
type *type_from_tag(value *tag) {
  std::optional<std::string> name = ada_tag_name(tag);
  return name ? ada_find_any_type(ada_encode(*name)) : nullptr;
}
