// Casts: the rules for every pair of kinds of type, class up- and down-casts, dynamic_cast and
// reinterpret_cast, and complex numbers.

#include <cstring>
#include <functional>

#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/lang/cp_abi.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/target/memory.h"
#include "zox/value/arithmetic.h"
#include "zox/value/decimal_float.h"
#include "zox/value/members.h"
#include "zox/value/operations.h"
#include "zox/value/target_float.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

// Converts a value to another type in the manner of C and C++. The central routine is value_cast:
// it strips references, turns arrays and functions into pointers, then tries one pair of type
// kinds after another, from number conversions down to reusing the same bytes. Class casts go
// through value_cast_structs, which finds one class inside the other, and value_cast_pointers
// applies that to pointers. The reinterpret and dynamic casts check their own rules first and then
// rely on value_cast for the conversion. Walks over base classes read the object's contents,
// because the place of a virtual base depends on the object.
bool is_scalar_code(type_code code) {
  return code == TYPE_CODE_INT || code == TYPE_CODE_FLT || code == TYPE_CODE_DECFLOAT ||
         code == TYPE_CODE_ENUM || code == TYPE_CODE_RANGE;
}

// Folds bool and char into int so that the later tests need only one code. The difference is lost
// here, so a caller that must treat bool specially has to note it beforehand.
type_code normalised(type_code code) {
  return code == TYPE_CODE_BOOL || code == TYPE_CODE_CHAR ? TYPE_CODE_INT : code;
}

// Shows the same bytes under another type. The work is done on a copy, so `from` keeps its type,
// and the enclosing type and the pointed-to offset are reset because they described the old type.
value *reinterpreted(type *to, value *from) {
  value *copy = value_copy(from);
  copy->type = to;
  value_change_enclosing_type(copy, to);
  copy->pointed_to_offset = 0;
  return copy;
}

// Gives an array type without an upper bound the bound that the object's size implies: 12 bytes
// seen as 4-byte elements from index 0 become the range 0 to 2. The element length must not be
// zero, which value_cast checks. `from` itself is retyped and returned, not a copy.
value *cast_open_array(type *to, value *from) {
  type *element = check_typedef(to->target_type());
  const unsigned element_length = element->length;
  const unsigned length = check_typedef(from->type)->length;
  const LONGEST low = get_discrete_bounds(to->index_type()).value_or(discrete_bounds{}).low;
  // A remainder only warns: 14 bytes of 4-byte elements give three elements, and the last two
  // bytes belong to none.
  if (length % element_length != 0)
    warning(_("array element type size does not divide object size in cast"));
  // The index type may itself be a range; the new range is then built over that range's underlying
  // type.
  type *range = create_range_type(
      nullptr, to->index_type()->target_type() ? to->index_type()->target_type() : to->index_type(),
      low, low + length / element_length - 1);
  from->type = create_array_type(nullptr, to->target_type(), range);
  return from;
}

// A complex source is split into two equal halves, the real part first. Each half keeps its own
// component type here, and value_literal_complex converts it, so the two complex types may differ
// in precision.
value *cast_to_complex(type *to, value *from) {
  type *component = check_typedef(to)->target_type();
  type *source = check_typedef(from->type);
  if (source->code() == TYPE_CODE_COMPLEX) {
    type *part = source->target_type();
    const unsigned half = check_typedef(part)->length;
    byte_span bytes = value_contents(from);
    value *real = value_from_contents(part, bytes.first(half));
    value *imaginary = value_from_contents(part, bytes.subspan(half, half));
    return value_literal_complex(real, imaginary, to);
  }
  // A plain number becomes the real part, with a zero of the component type as the imaginary one.
  if (from->type->code() == TYPE_CODE_FLT || from->type->code() == TYPE_CODE_INT)
    return value_literal_complex(from, value_zero(component, not_lval), to);
  error(_("cannot cast non-number to complex"));
}

// Writes the decimal number straight into the new value's contents. `source` is the already
// normalised code, and whatever is neither binary nor decimal floating is read as an integer, so
// the caller must let only scalar kinds through.
value *cast_to_decimal(type *to, value *from, type_code source) {
  value *made = allocate_value(to);
  decimal_result room = decimal_room_in(made);
  if (source == TYPE_CODE_FLT)
    decimal_from_floating(room, from);
  else if (source == TYPE_CODE_DECFLOAT)
    decimal_convert(room, decimal_image_of(from));
  else
    decimal_from_integral(room, from);
  return made;
}

/// The number that a cast to an integer reads: a pointer's raw bits, as the compiler would.
LONGEST cast_number(value *from, type_code source) {
  // The bytes are read as unsigned, so a 4-byte pointer holding 0x80000000 gives 2147483648 and
  // not a negative number.
  if (source == TYPE_CODE_PTR) {
    type *resolved = check_typedef(from->type);
    return static_cast<LONGEST>(extract_unsigned_integer(
        value_contents(from).first(resolved->length), type_byte_order(resolved)));
  }
  return value_as_long(from);
}

}  // namespace

// Casts between classes related by inheritance, looking first for the target among the bases of
// `from` and then for the source among the bases of the target. Classes are matched by name. A
// null result is no failure: it tells the caller to go on with its other rules.
value *value_cast_structs(type *to, value *from) {
  zox_assert(to != nullptr && from != nullptr);
  type *target = check_typedef(to);
  type *source = check_typedef(from->type);
  zox_assert(target->is_struct_or_union());
  zox_assert(source->is_struct_or_union());

  if (target->name()) {
    // Equal names call for neither an up-cast nor a down-cast, so the caller is left to treat the
    // value as it stands.
    if (source->name() && std::strcmp(target->name(), source->name()) == 0) return nullptr;
    if (value *base = search_base_class(target->name(), from)) return base;
  }
  if (source->name()) {
    // For a down-cast, a zero object of the target class serves as a model: where the source class
    // lies in it is the distance to step back. With the base 16 bytes into the derived class, a
    // base object at 0x1010 belongs to a derived one at 0x1000.
    value *zero = value_zero(target, not_lval);
    if (value *base = search_base_class(source->name(), zero)) {
      const CORE_ADDR address = value_address(from) + from->embedded_offset -
                                (value_address(base) + base->embedded_offset);
      return value_at(to, address);
    }
  }
  return nullptr;
}

// Between pointers to classes the address may have to move to reach the right sub-object, so the
// object is cast and its address taken again. All other pointers keep their bits and change only
// their type.
value *value_cast_pointers(type *to, value *pointer) {
  type *target = check_typedef(check_typedef(to)->target_type());
  type *source = check_typedef(check_typedef(pointer->type)->target_type());
  // A null pointer must stay null, and there is no object behind it to examine, so it skips the
  // class cast.
  if (target->code() == TYPE_CODE_STRUCT && source->code() == TYPE_CODE_STRUCT &&
      !value_logical_not(pointer)) {
    value *object = check_typedef(pointer->type)->code() == TYPE_CODE_REF ? coerce_ref(pointer)
                                                                          : value_ind(pointer);
    if (value *cast = value_cast_structs(check_typedef(to)->target_type(), object)) {
      value *result = value_addr(cast);
      // value_addr makes its own pointer type; the caller gets exactly the one it asked for,
      // typedefs included.
      result->type = to;
      return result;
    }
  }
  return reinterpreted(to, pointer);
}

// Tries the rules in a fixed order, and the order carries meaning: references go first, and number
// conversions come before the rule for equal sizes, which reuses bytes. A cast to the identical
// type returns `from` itself, not a copy.
value *value_cast(type *to, value *from) {
  if (from->type == to) return from;
  type *target = check_typedef(to);
  if (target->code() == TYPE_CODE_REF)
    return value_ref(value_cast(check_typedef(target->target_type()), from));
  if (check_typedef(from->type)->code() == TYPE_CODE_REF) return value_cast(to, coerce_ref(from));

  from = coerce_ref(from);
  type *source = check_typedef(from->type);
  type_code code1 = target->code();
  // Adding or dropping const and volatile changes no bytes, and an object stays one: so an
  // argument can bind to a `const T &` parameter.
  if (target->main == source->main) return reinterpreted(to, from);

  // This must precede the turning of arrays into pointers below, because the new bound is worked
  // out from the whole array's size.
  if (code1 == TYPE_CODE_ARRAY) {
    type *element = check_typedef(target->target_type());
    type *range = target->index_type();
    if (element->length > 0 && range && range->main->bounds && range->main->bounds->high_undefined)
      return cast_open_array(to, from);
  }

  if (current_language->c_style_arrays && source->code() == TYPE_CODE_ARRAY)
    from = value_coerce_array(from);
  else if (source->code() == TYPE_CODE_FUNC)
    from = value_coerce_function(from);
  // The steps above may have replaced the array or function with a pointer, so its type is looked
  // up again.
  source = check_typedef(from->type);
  type_code code2 = source->code();

  if (code1 == TYPE_CODE_COMPLEX) return cast_to_complex(to, from);

  // Noted before normalising hides it. Without it, casting 256 to a one-byte bool would keep only
  // the low byte, which is 0, instead of giving 1.
  const bool to_boolean = code1 == TYPE_CODE_BOOL;
  code1 = normalised(code1);
  code2 = normalised(code2);
  const bool scalar = is_scalar_code(code2);

  // Unrelated classes fall through to the rules on size and memory further down.
  if (target->is_struct_or_union() && source->is_struct_or_union() && target->name())
    if (value *cast = value_cast_structs(to, from)) return cast;

  if (code1 == TYPE_CODE_FLT && code2 == TYPE_CODE_FLT &&
      (type_is_ieee_quad(target) || type_is_ieee_quad(source))) {
    // The host's long double would round a binary128 number, or round twice on the way.
    value *cast = allocate_value(to);
    convert_typed_floating(value_contents(from), source, value_contents_raw(cast), target);
    return cast;
  }
  if (code1 == TYPE_CODE_FLT && scalar) return value_from_double(to, value_as_double(from));
  if (code1 == TYPE_CODE_DECFLOAT && scalar) return cast_to_decimal(to, from, code2);
  // Pointers and member pointers are accepted here besides the scalars; cast_number reads a
  // pointer's bytes directly.
  if ((code1 == TYPE_CODE_INT || code1 == TYPE_CODE_ENUM || code1 == TYPE_CODE_RANGE) &&
      (scalar || code2 == TYPE_CODE_PTR || code2 == TYPE_CODE_MEMBERPTR)) {
    LONGEST number = cast_number(from, code2);
    if (to_boolean) number = number != 0;
    return value_from_longest(to, number);
  }
  if (code1 == TYPE_CODE_PTR &&
      (code2 == TYPE_CODE_INT || code2 == TYPE_CODE_ENUM || code2 == TYPE_CODE_RANGE)) {
    const LONGEST number = value_as_long(from);
    const int bits = zoxarch_addr_bit(get_type_arch(source));
    // With 32-bit addresses, 0x100000000 draws the warning while -1 does not, as small negative
    // numbers are a usual way to write high addresses. The cast goes ahead either way. Shifting by
    // 64 would be undefined, hence the test on the width.
    if (bits < 64) {
      const LONGEST limit = LONGEST{1} << bits;
      if (number >= limit || number <= -limit) warning(_("value truncated"));
    }
    return value_from_longest(to, number);
  }
  // Only an integer zero turns into a null method pointer; other integers go on to the rules
  // below.
  if (code1 == TYPE_CODE_METHODPTR && code2 == TYPE_CODE_INT && value_as_long(from) == 0) {
    value *null_pointer = allocate_value(to);
    cplus_make_method_ptr(to, value_contents_raw(null_pointer), 0, false);
    return null_pointer;
  }
  // A null pointer to a data member is stored as -1, since 0 is the valid offset of a first
  // member.
  if (code1 == TYPE_CODE_MEMBERPTR && code2 == TYPE_CODE_INT && value_as_long(from) == 0)
    return value_from_longest(to, -1);
  // Equal sizes let the bytes be reused. An int and a float of 4 bytes each never get here, as
  // they must be converted by value above.
  if (target->length == source->length) {
    if (code1 == TYPE_CODE_PTR && code2 == TYPE_CODE_PTR) return value_cast_pointers(to, from);
    return reinterpreted(to, from);
  }
  // With sizes that differ, an object in memory is read afresh at its address as the target type,
  // so the result may cover more or fewer bytes than `from` did.
  if (from->lval == lval_memory) return value_at_lazy(to, value_address(from));
  if (code1 == TYPE_CODE_VOID) return value_zero(to, not_lval);
  error(_("Invalid cast."));
}

// A cast to a reference is carried out on pointers: the operand's address is cast to a pointer to
// the referred type, and the result is dereferenced and made a reference again.
value *value_reinterpret_cast(type *to, value *from) {
  from = coerce_array(from);
  type *working = to;
  const bool to_reference = check_typedef(to)->code() == TYPE_CODE_REF;
  if (to_reference) {
    from = value_addr(from);
    working = lookup_pointer_type(check_typedef(to)->target_type());
  }
  const type_code target = check_typedef(working)->code();
  const type_code source = from->type->code();
  const auto pointer_like = [](type_code code) {
    return code == TYPE_CODE_PTR || code == TYPE_CODE_METHODPTR || code == TYPE_CODE_MEMBERPTR;
  };
  // Permitted are an integer to one of the three pointer kinds, the way back, and a cast within
  // one kind. A data pointer to a member pointer, for instance, is refused.
  const bool allowed = (pointer_like(target) && source == TYPE_CODE_INT) ||
                       (target == TYPE_CODE_INT && pointer_like(source)) ||
                       (target == source && pointer_like(target));
  if (!allowed) error(_("Invalid reinterpret_cast"));
  value *result = value_cast(working, from);
  if (to_reference) result = value_cast(to, value_ref(value_ind(result)));
  return result;
}

namespace {

/// The sub-objects of one class met while walking a class's bases; two are enough to know that
/// the answer is ambiguous.
struct base_search {
  int count = 0;
  value *found = nullptr;
};

/// Where base `index` of the object of class `owner` at `address` begins.
CORE_ADDR base_address(type *owner, int index, CORE_ADDR address) {
  // The whole object is read from memory because the offset of a virtual base has to be found
  // through the object's own contents. A missing offset and -1 are both treated as failure.
  std::vector<zox_byte> contents(owner->length);
  read_memory(address, contents);
  const std::optional<LONGEST> offset = baseclass_offset(owner, index, contents, address);
  if (!offset || *offset == -1) error(_("virtual baseclass botch"));
  return address + *offset;
}

// Only the first match is kept, so `found` is the answer only while the count is exactly one,
// which callers must test.
void note_match(type *base, CORE_ADDR address, base_search &search) {
  if (++search.count == 1) search.found = value_at_lazy(base, address);
}

/// Bases of class `wanted` inside `owner` (at `address`) that contain the `length` bytes at
/// `inner`.
void find_containing_bases(type *wanted, type *owner, CORE_ADDR address, CORE_ADDR inner,
                           unsigned length, base_search &search) {
  type_nesting nesting;
  for (int i = 0; i < owner->n_baseclasses() && search.count < 2; ++i) {
    type *base = check_typedef(owner->fields()[static_cast<size_t>(i)].type);
    const CORE_ADDR at = base_address(owner, i, address);
    if (class_types_same_p(wanted, base)) {
      // The candidate must cover the inner object completely. A base at 0x1010 of 32 bytes covers
      // 8 bytes at 0x1018, since 0x1020 does not pass 0x1030.
      if (at <= inner && inner + length <= at + base->length) note_match(base, at, search);
    } else {
      find_containing_bases(wanted, base, at, inner, length, search);
    }
  }
}

/// Public bases of class `wanted` inside `owner` (at `address`), through public bases only.
void find_public_bases(type *wanted, type *owner, CORE_ADDR address, base_search &search) {
  type_nesting nesting;
  for (int i = 0; i < owner->n_baseclasses() && search.count < 2; ++i) {
    const field &base_field = owner->fields()[static_cast<size_t>(i)];
    // A base that is not public is skipped together with everything below it, as no public path
    // can lead through it.
    if (base_field.access != member_access::is_public) continue;
    type *base = check_typedef(base_field.type);
    const CORE_ADDR at = base_address(owner, i, address);
    if (class_types_same_p(wanted, base))
      note_match(base, at, search);
    else
      find_public_bases(wanted, base, at, search);
  }
}

}  // namespace

// An up-cast is settled from the declared types alone. Anything else needs the run-time type of
// the whole object: first a down-cast to the class around the operand is tried, then a cross-cast
// to a sibling base. If neither gives exactly one object, a pointer cast yields null and a
// reference cast is an error.
value *value_dynamic_cast(type *to, value *from) {
  type *resolved = check_typedef(to);
  if (resolved->code() != TYPE_CODE_PTR && resolved->code() != TYPE_CODE_REF)
    error(_("Argument to dynamic_cast must be a pointer or reference type"));
  const type_code target_code = resolved->target_type()->code();
  if (target_code != TYPE_CODE_VOID && target_code != TYPE_CODE_STRUCT)
    error(_("Argument to dynamic_cast must be pointer to class or `void *'"));
  type *wanted = check_typedef(resolved->target_type());

  // A reference stands for its object.
  if (check_typedef(from->type)->code() == TYPE_CODE_REF) from = coerce_ref(from);
  value *original = from;
  type *from_type = check_typedef(from->type);
  value *object;
  if (resolved->code() == TYPE_CODE_PTR) {
    // An integer zero is accepted as a null pointer.
    if (from_type->code() != TYPE_CODE_PTR &&
        !(from_type->code() == TYPE_CODE_INT && value_as_long(from) == 0))
      error(_("Argument to dynamic_cast does not have pointer type"));
    if (from_type->code() == TYPE_CODE_PTR) {
      if (check_typedef(from_type->target_type())->code() != TYPE_CODE_STRUCT)
        error(_("Argument to dynamic_cast does not have pointer to class type"));
    }
    // Null gives null at once, before anything is dereferenced.
    if (value_as_long(from) == 0) return value_zero(to, not_lval);
    object = value_ind(from);
  } else {
    if (from_type->code() != TYPE_CODE_STRUCT)
      error(_("Argument to dynamic_cast does not have class type"));
    object = from;
  }
  type *declared = check_typedef(object->type);

  // The operand's own class or one of its bases needs no run-time type, but a base that occurs
  // more than once has no single answer.
  if (wanted->code() != TYPE_CODE_VOID) {
    if (class_types_same_p(wanted, declared)) return value_cast(to, original);
    if (is_ancestor(wanted, declared)) {
      if (is_unique_ancestor(wanted, object)) return value_cast(to, original);
      error(_("Ambiguous dynamic_cast"));
    }
  }

  auto known = value_rtti_type(object);
  if (!known) error(_("Couldn't determine value's most derived type for dynamic_cast"));
  // The most-derived object begins `top` bytes before the part we have, or is already the
  // enclosing object of the value.
  const CORE_ADDR address = known->full              ? value_address(object)
                            : known->using_enclosing ? value_address(object) - known->top
                                                     : value_object_address(object) - known->top;
  // A cast to `void *` yields the start of the most-derived object.
  if (wanted->code() == TYPE_CODE_VOID) return value_from_pointer(to, address);

  value *whole = value_at_lazy(known->type, address);
  auto result_of = [&](value *found) {
    return resolved->code() == TYPE_CODE_PTR ? value_cast(to, value_addr(found))
                                             : value_cast(to, value_ref(found));
  };
  // Down-cast: the operand's class must be a public base of the wanted one. If the search below
  // finds none or several, the cross-cast still gets its turn.
  if (is_public_ancestor(declared, wanted)) {
    if (class_types_same_p(check_typedef(known->type), wanted)) return result_of(whole);
    // The one sub-object of the wanted class that holds the object we were given.
    base_search search;
    find_containing_bases(wanted, check_typedef(known->type), address, value_object_address(object),
                          declared->length, search);
    if (search.count == 1) return result_of(search.found);
  }
  // Cross-cast: the operand must be a public base of the whole object, and the wanted class must
  // be reachable in it publicly exactly once.
  if (is_public_ancestor(declared, check_typedef(known->type))) {
    base_search search;
    find_public_bases(wanted, check_typedef(known->type), address, search);
    if (search.count == 1) return result_of(search.found);
  }
  if (resolved->code() == TYPE_CODE_PTR) return value_zero(to, not_lval);
  error(_("dynamic_cast failed"));
}

// Both parts are first cast to the component type, so each fills exactly half of the result: with
// 8-byte components the real part takes bytes 0 to 7 and the imaginary part bytes 8 to 15.
value *value_literal_complex(value *real, value *imaginary, type *complex) {
  type *component = check_typedef(complex)->target_type();
  const unsigned half = check_typedef(component)->length;
  value *made = allocate_value(complex);
  mutable_byte_span room = value_contents_raw(made);
  byte_span re = value_contents(value_cast(component, real));
  byte_span im = value_contents(value_cast(component, imaginary));
  std::copy_n(re.begin(), half, room.begin());
  std::copy_n(im.begin(), half, room.begin() + half);
  return made;
}

// Tells whether `base` occurs at just one address within the object. The walk goes through all
// levels of bases and stops at the second distinct place.
bool is_unique_ancestor(type *base, value *object) {
  int count = 0;
  std::optional<CORE_ADDR> recorded;  // where the first one found lies; virtual bases repeat
  std::function<void(type *, byte_span, CORE_ADDR)> walk = [&](type *of, byte_span contents,
                                                               CORE_ADDR address) {
    type_nesting nesting;
    of = check_typedef(of);
    for (int i = 0; i < of->n_baseclasses() && count < 2; ++i) {
      auto offset = baseclass_offset(of, i, contents, address);
      if (!offset) error(_("virtual baseclass botch"));
      type *parent = check_typedef(of->fields()[i].type);
      if (class_types_same_p(base, parent)) {
        const CORE_ADDR at = address + *offset;
        // A virtual base reached along two paths has the same address and counts once, while two
        // separate copies, say at offsets 0 and 16, count as two.
        if (!recorded || at != *recorded) ++count;
        if (!recorded) recorded = at;
      } else if (static_cast<size_t>(*offset) <= contents.size()) {
        walk(parent, contents.subspan(*offset), address + *offset);
      }
    }
  };
  walk(object->type, value_contents(object), value_object_address(object));
  return count == 1;
}
