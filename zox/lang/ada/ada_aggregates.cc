// Assigning Ada aggregates component by component.
//
// The indexes (or, for a record, the component positions) that the associations have given are
// kept as sorted, disjoint intervals between two sentinels just outside the bounds, so that
// "others" can fill the gaps between them.

#include <algorithm>
#include <optional>
#include <vector>

#include "zox/base/errors.h"
#include "zox/expr/evaluate.h"
#include "zox/lang/ada/ada_aggregates.h"
#include "zox/lang/ada/ada_lang.h"
#include "zox/lang/ada/ada_types.h"
#include "zox/symtab/symtab.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

value *placeholder_result(const expression &exp) {
  return value_from_longest(builtin_type(exp.arch)->bt_int, 1);
}

void skip_subexp(const expression &exp, int &pos) { evaluate_subexp(nullptr, exp, pos, EVAL_SKIP); }

bool bits_big_endian(type *of) { return type_byte_order(of) == byte_order::big; }

// A record's components, as an aggregate counts them: its parent parts' components are its own.

int count_components(type *record) {
  record = check_typedef(record);
  int count = 0;
  for (int i = 0; i < record->nfields(); ++i) {
    if (!record->fields()[i].name) continue;
    if (ada_is_wrapper_field(record, i))
      count += count_components(record->fields()[i].type);
    else if (!ada_is_variant_part(record, i))
      ++count;
  }
  return count;
}

/// The ordinal position of the component `name`, counting from `*seen`; -1 when absent.
int component_position(type *record, std::string_view name, int &seen) {
  record = check_typedef(record);
  for (int i = 0; i < record->nfields(); ++i) {
    const char *field = record->fields()[i].name;
    if (!field) continue;
    if (ada_is_wrapper_field(record, i)) {
      int found = component_position(record->fields()[i].type, name, seen);
      if (found >= 0) return found;
    } else if (!ada_is_variant_part(record, i)) {
      if (field_name_match(field, name)) return seen;
      ++seen;
    }
  }
  return -1;
}

/// The component at ordinal position `index` (counting down), or null when not in `whole`.
value *component_at(value *whole, LONGEST &index) {
  type *record = check_typedef(value_type(whole));
  for (int i = 0; i < record->nfields(); ++i) {
    if (!record->fields()[i].name) continue;
    if (ada_is_variant_part(record, i)) error(_("Cannot assign this kind of variant record"));
    if (ada_is_wrapper_field(record, i)) {
      if (value *found = component_at(value_field(whole, i), index)) return found;
    } else if (index-- == 0) {
      return value_field(whole, i);
    }
  }
  return nullptr;
}

struct interval {
  LONGEST low, high;
};

/// The indexes given so far.
class given_indexes {
public:
  given_indexes(LONGEST low, LONGEST high, size_t specified)
      : capacity_(4 * specified + 4), intervals_{{low - 1, low - 1}, {high + 1, high + 1}} {}

  void add(LONGEST low, LONGEST high) {
    size_t i = 0;
    while (i < intervals_.size() && !(intervals_[i].high >= low && intervals_[i].low <= high)) ++i;
    if (i < intervals_.size()) {
      interval &merged = intervals_[i];
      merged.low = std::min(merged.low, low);
      merged.high = std::max(merged.high, high);
      size_t j = i + 1;
      while (j < intervals_.size() && intervals_[j].low <= merged.high) {
        merged.high = std::max(merged.high, intervals_[j].high);
        ++j;
      }
      intervals_.erase(intervals_.begin() + i + 1, intervals_.begin() + j);
      return;
    }
    if (intervals_.size() >= capacity_)
      error(_("Internal error: miscounted aggregate components."));
    size_t at = 0;
    while (at < intervals_.size() && intervals_[at].low <= high) ++at;
    intervals_.insert(intervals_.begin() + at, {low, high});
  }

  const std::vector<interval> &intervals() const { return intervals_; }

private:
  size_t capacity_;
  std::vector<interval> intervals_;
};

value *assign_aggregate(value *container, value *target, const expression &exp, int &pos,
                        eval_mode noside);

/// The value at `pos`, converted to the component's type and written into the container's
/// contents where the component lies.
void assign_component(value *container, value *target, LONGEST index, const expression &exp,
                      int &pos) {
  type *target_type = check_typedef(value_type(target));
  value *component;
  if (target_type->code() == TYPE_CODE_ARRAY) {
    component = value_subscript(target, index);
  } else {
    LONGEST remaining = index;
    component = component_at(target, remaining);
    if (!component) error(_("Internal error: bad aggregate clause"));
  }
  if (exp.op(pos) == OP_AGGREGATE) {
    assign_aggregate(container, component, exp, pos, EVAL_NORMAL);
    return;
  }
  type *component_type = value_type(component);
  value *source = evaluate_subexp(component_type, exp, pos, EVAL_NORMAL);
  if (ada_is_fixed_point_type(component_type))
    source = cast_to_fixed(component_type, source);
  else
    source = value_cast(component_type, source);
  const LONGEST byte_offset = static_cast<LONGEST>(value_address(component)) -
                              static_cast<LONGEST>(value_address(container));
  mutable_byte_span contents = value_contents_writeable(container);
  byte_span bytes = value_contents(source);
  const size_t bits =
      component->bitsize ? component->bitsize : check_typedef(component_type)->length * 8;
  const size_t target_bit = static_cast<size_t>(byte_offset) * 8 + container->bitpos +
                            (component->bitpos - container->bitpos);
  if (target_bit / 8 + (bits + 7) / 8 > contents.size())
    error(_("Index in component association out of bounds."));
  const bool big = bits_big_endian(component_type);
  const size_t source_bit = big ? bytes.size() * 8 - bits : 0;
  move_bits(contents, target_bit, bytes, source_bit, bits, big);
}

LONGEST choice_bound(const expression &exp, int &pos) {
  return value_as_long(evaluate_subexp(nullptr, exp, pos, EVAL_NORMAL));
}

void assign_choices(value *container, value *target, const expression &exp, int &pos,
                    given_indexes &given, LONGEST low, LONGEST high) {
  const int choices = static_cast<int>(exp.elts[pos + 1].longconst);
  pos += 3;
  int choice_pos = pos;
  for (int i = 0; i < choices; ++i) skip_subexp(exp, pos);
  const int value_pos = pos;
  skip_subexp(exp, pos);
  const bool record = check_typedef(value_type(target))->code() != TYPE_CODE_ARRAY;
  for (int i = 0; i < choices; ++i) {
    LONGEST first, last;
    if (exp.op(choice_pos) == OP_DISCRETE_RANGE) {
      ++choice_pos;
      first = choice_bound(exp, choice_pos);
      last = choice_bound(exp, choice_pos);
    } else if (!record) {
      first = last = choice_bound(exp, choice_pos);
    } else {
      std::string name;
      if (exp.op(choice_pos) == OP_NAME)
        name = exp.string_at(choice_pos + 2, exp.elts[choice_pos + 1].longconst);
      else if (exp.op(choice_pos) == OP_VAR_VALUE)
        name = symbol_natural_name(exp.elts[choice_pos + 2].sym);
      else
        error(_("Invalid record component association."));
      skip_subexp(exp, choice_pos);
      int seen = 0;
      first = last = component_position(value_type(target), name, seen);
      if (first < 0) error(_("Unknown component name: %s."), name.c_str());
    }
    if (first <= last && (first < low || last > high))
      error(_("Index in component association out of bounds."));
    given.add(first, last);
    for (LONGEST index = first; index <= last; ++index) {
      int at = value_pos;
      assign_component(container, target, index, exp, at);
    }
  }
}

value *assign_aggregate(value *container, value *target, const expression &exp, int &pos,
                        eval_mode noside) {
  const int associations = static_cast<int>(exp.elts[pos + 1].longconst);
  pos += 3;
  if (noside != EVAL_NORMAL) {
    for (int i = 0; i < associations; ++i) evaluate_subexp(nullptr, exp, pos, noside);
    return container;
  }
  container = coerce_ref(container);
  target = coerce_ref(target);
  if (!target->modifiable || !value_is_lvalue(target))
    error(_("Left operand of assignment is not a modifiable lvalue."));
  type *target_type = check_typedef(value_type(target));
  LONGEST low, high;
  if (target_type->code() == TYPE_CODE_ARRAY) {
    std::optional<discrete_bounds> bounds = get_array_bounds(target_type);
    if (!bounds) error(_("Left-hand side must be array or record."));
    low = bounds->low;
    high = bounds->high;
  } else if (target_type->code() == TYPE_CODE_STRUCT) {
    low = 0;
    high = count_components(target_type) - 1;
  } else {
    error(_("Left-hand side must be array or record."));
  }

  size_t specified = 0;
  for (int i = 0, at = pos; i < associations; ++i) {
    specified += exp.op(at) == OP_CHOICES ? exp.elts[at + 1].longconst : 1;
    skip_subexp(exp, at);
  }
  given_indexes given(low, high, specified);
  bool warned_extra = false;
  for (int i = 0; i < associations; ++i) {
    switch (exp.op(pos)) {
    case OP_POSITIONAL: {
      const LONGEST index = exp.elts[pos + 1].longconst + low;
      pos += 3;
      if (index == high + 1 && !warned_extra) {
        warning(_("Extra components in aggregate ignored."));
        warned_extra = true;
      }
      if (index <= high) {
        given.add(index, index);
        assign_component(container, target, index, exp, pos);
      } else {
        skip_subexp(exp, pos);
      }
      break;
    }
    case OP_CHOICES: assign_choices(container, target, exp, pos, given, low, high); break;
    case OP_OTHERS: {
      if (i != associations - 1) error(_("Misplaced 'others' clause"));
      ++pos;
      const int value_pos = pos;
      const std::vector<interval> gaps = given.intervals();
      for (size_t k = 0; k + 1 < gaps.size(); ++k)
        for (LONGEST index = gaps[k].high + 1; index < gaps[k + 1].low; ++index) {
          int at = value_pos;
          assign_component(container, target, index, exp, at);
        }
      skip_subexp(exp, pos);
      break;
    }
    default: error(_("Internal error: bad aggregate clause"));
    }
  }
  return container;
}

}  // namespace

value *ada_evaluate_assign(const expression &exp, int &pos, eval_mode noside) {
  ++pos;
  value *left = evaluate_subexp(nullptr, exp, pos, noside);
  if (exp.op(pos) == OP_AGGREGATE) {
    value *assigned = assign_aggregate(left, left, exp, pos, noside);
    if (noside != EVAL_NORMAL) return assigned;
    return value_assign(left, left);
  }
  type *expected = left->lval == lval_internalvar ? nullptr : value_type(left);
  value *right = evaluate_subexp(expected, exp, pos, noside);
  if (noside != EVAL_NORMAL) return left;
  type *left_type = value_type(left);
  if (ada_is_fixed_point_type(left_type)) {
    right = cast_to_fixed(left_type, right);
  } else if (ada_is_fixed_point_type(value_type(right))) {
    error(_("Fixed-point values must be assigned to fixed-point variables"));
  } else if (check_typedef(left_type) != check_typedef(value_type(right))) {
    type *to = check_typedef(left_type);
    if (to->code() == TYPE_CODE_ARRAY && check_typedef(value_type(right))->code() == TYPE_CODE_PTR)
      right = value_ind(right);
    type *from = check_typedef(value_type(right));
    if (to->code() == TYPE_CODE_ARRAY && from->code() == TYPE_CODE_ARRAY) {
      if (to->length != from->length) error(_("Incompatible types in assignment"));
      right = value_from_contents(left_type, value_contents(right));
    }
  }
  return value_assign(left, right);
}

value *ada_evaluate_aggregate_part(const expression &exp, int &pos, eval_mode noside) {
  const exp_opcode op = exp.op(pos);
  if (noside == EVAL_NORMAL) {
    switch (op) {
    case OP_NAME:
      error(_("Undefined name, ambiguous name, or renaming used in component association: %s."),
            std::string(exp.string_at(pos + 2, exp.elts[pos + 1].longconst)).c_str());
    case OP_AGGREGATE: error(_("Aggregates only allowed on the right of an assignment"));
    default: internal_error(__FILE__, __LINE__, _("aggregate apparently mangled"));
    }
  }
  int operands = 0;
  switch (op) {
  case OP_NAME: pos += 4 + bytes_to_elements(exp.elts[pos + 1].longconst + 1); break;
  case OP_AGGREGATE:
    operands = static_cast<int>(exp.elts[pos + 1].longconst);
    pos += 3;
    break;
  case OP_CHOICES:
    operands = static_cast<int>(exp.elts[pos + 1].longconst) + 1;
    pos += 3;
    break;
  case OP_POSITIONAL:
    operands = 1;
    pos += 3;
    break;
  case OP_OTHERS:
    operands = 1;
    ++pos;
    break;
  default:
    operands = 2;
    ++pos;
    break;
  }
  for (int i = 0; i < operands; ++i) evaluate_subexp(nullptr, exp, pos, noside);
  return placeholder_result(exp);
}

void move_bits(mutable_byte_span target, size_t target_bit, byte_span source, size_t source_bit,
               size_t count, bool big_endian_bits) {
  for (size_t i = 0; i < count; ++i) {
    const size_t from = source_bit + i, to = target_bit + i;
    const int from_shift = big_endian_bits ? 7 - from % 8 : from % 8;
    const int to_shift = big_endian_bits ? 7 - to % 8 : to % 8;
    const bool bit = (source[from / 8] >> from_shift) & 1;
    target[to / 8] = static_cast<uint8_t>((target[to / 8] & ~(1u << to_shift)) | (bit << to_shift));
  }
}
