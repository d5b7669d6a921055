// Braced lists evaluated as values of a structure, array or set type that the context expects.

#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/output/printing.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

const char *get_label(const expression &exp, int &pos) {
  if (exp.op(pos) != OP_LABELED) return nullptr;
  const char *label = exp.elts[pos + 2].string;
  pos += 4 + bytes_to_elements(exp.elts[pos + 1].longconst + 1);
  return label;
}

value *evaluate_as(type *wanted, const expression &exp, int &pos, eval_mode noside) {
  value *element = evaluate_subexp(wanted, exp, pos, noside);
  if (element->type != wanted) element = value_cast(wanted, element);
  return element;
}

void store_bytes(value *whole, value *part, LONGEST byte_offset) {
  byte_span bytes = value_contents(part);
  auto room = checked_part(value_contents_raw(whole), byte_offset, bytes.size());
  std::copy(bytes.begin(), bytes.end(), room.begin());
}

struct field_cursor {
  int field = -1;
  int variant = -1;
  int subfield = -1;
};

value *struct_literal(type *expect_type, const expression &exp, int &pos, eval_mode noside,
                      int count) {
  value *result = allocate_value(expect_type);
  type *aggregate = check_typedef(result->type);
  field_cursor at;
  for (int i = 0; i < count; ++i) {
    std::vector<const char *> labels;
    while (const char *label = get_label(exp, pos)) labels.push_back(label);
    if (labels.empty()) labels.push_back(nullptr);
    value *element = nullptr;
    const int element_start = pos;
    int element_end = pos;
    for (const char *label : labels) {
      if (label) {
        at = {};
        for (int f = 0; f < aggregate->nfields(); ++f)
          if (aggregate->fields()[f].name && std::strcmp(aggregate->fields()[f].name, label) == 0) {
            at.field = f;
            break;
          }
        for (int f = 0; at.field < 0 && f < aggregate->nfields(); ++f) {
          const field &member = aggregate->fields()[f];
          type *member_type = check_typedef(member.type);
          if ((member.name && *member.name) || member_type->code() != TYPE_CODE_UNION) continue;
          for (int v = 0; v < member_type->nfields() && at.field < 0; ++v) {
            type *variant = check_typedef(member_type->fields()[v].type);
            if (variant->code() != TYPE_CODE_STRUCT) continue;
            for (int s = 0; s < variant->nfields(); ++s)
              if (variant->fields()[s].name && std::strcmp(variant->fields()[s].name, label) == 0) {
                at = {f, v, s};
                break;
              }
          }
        }
        if (at.field < 0) error(_("there is no field named %s"), label);
      } else {
        if (at.variant >= 0) {
          type *variant = check_typedef(
              check_typedef(aggregate->fields()[at.field].type)->fields()[at.variant].type);
          if (++at.subfield >= variant->nfields()) at.variant = at.subfield = -1;
        }
        if (at.variant < 0) {
          do {
            ++at.field;
            if (at.field >= aggregate->nfields()) error(_("too many initializers"));
          } while (field_is_static(aggregate->fields()[at.field]));
          const field &member = aggregate->fields()[at.field];
          if (check_typedef(member.type)->code() == TYPE_CODE_UNION && member.name &&
              member.name[0] == '0')
            error(_("don't know which variant you want to set"));
        }
      }
      const field &member = aggregate->fields()[at.field];
      int bitpos = member.bitpos;
      const field *target = &member;
      if (at.variant >= 0) {
        type *variant = check_typedef(check_typedef(member.type)->fields()[at.variant].type);
        target = &variant->fields()[at.subfield];
        bitpos += target->bitpos;
      }
      if (!element) {
        pos = element_start;
        element = evaluate_as(target->type, exp, pos, noside);
        element_end = pos;
      }
      if (target->bitsize)
        modify_field(aggregate, checked_rest(value_contents_raw(result), bitpos / 8),
                     value_as_long(element), bitpos % 8, static_cast<int>(target->bitsize));
      else
        store_bytes(result, element, bitpos / 8);
    }
    pos = element_end;
  }
  return result;
}

LONGEST init_array_element(value *array, value *element, const expression &exp, int &pos,
                           eval_mode noside, LONGEST low, LONGEST high) {
  const LONGEST length = check_typedef(element->type)->length;
  auto place = [&](LONGEST index) { store_bytes(array, element, (index - low) * length); };
  if (exp.op(pos) == BINOP_COMMA) {
    ++pos;
    init_array_element(array, element, exp, pos, noside, low, high);
    return init_array_element(array, element, exp, pos, noside, low, high);
  }
  if (exp.op(pos) == BINOP_RANGE) {
    ++pos;
    const LONGEST first = value_as_long(evaluate_subexp(nullptr, exp, pos, noside));
    const LONGEST last = value_as_long(evaluate_subexp(nullptr, exp, pos, noside));
    if (first < low || last > high) error(_("tuple range index out of range"));
    for (LONGEST index = first; index <= last; ++index) place(index);
    return last;
  }
  const LONGEST index = value_as_long(evaluate_subexp(nullptr, exp, pos, noside));
  if (index < low || index > high) error(_("tuple index out of range"));
  place(index);
  return index;
}

value *array_literal(type *expect_type, const expression &exp, int &pos, eval_mode noside,
                     int count) {
  value *result = allocate_value(expect_type);
  type *array = check_typedef(result->type);
  type *element_type = array->target_type();
  const LONGEST element_length = std::max(1u, check_typedef(element_type)->length);
  discrete_bounds bounds =
      get_discrete_bounds(array->index_type())
          .value_or(discrete_bounds{0, static_cast<LONGEST>(array->length / element_length) - 1});
  LONGEST index = bounds.low;
  for (int i = 0; i < count; ++i) {
    int index_part = -1;
    if (exp.op(pos) == BINOP_RANGE) {
      ++pos;
      index_part = pos;
      evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
    }
    value *element = evaluate_as(element_type, exp, pos, noside);
    if (index_part >= 0) {
      const int after = pos;
      pos = index_part;
      index = init_array_element(result, element, exp, pos, noside, bounds.low, bounds.high);
      pos = after;
    } else {
      if (index > bounds.high) error(_("Too many array elements"));
      store_bytes(result, element, (index - bounds.low) * element_length);
    }
    ++index;
  }
  return result;
}

value *set_literal(type *expect_type, const expression &exp, int &pos, eval_mode noside,
                   int count) {
  value *result = allocate_value(expect_type);
  type *set = check_typedef(result->type);
  type *element_type = set->index_type();
  type *check_type = element_type;
  while (check_type->code() == TYPE_CODE_RANGE || check_type->code() == TYPE_CODE_TYPEDEF)
    check_type = check_type->target_type();
  auto bounds = get_discrete_bounds(element_type);
  if (!bounds) error(_("(power)set type with unknown size"));
  mutable_byte_span bits = value_contents_raw(result);
  std::fill(bits.begin(), bits.end(), 0);
  const bool big = zoxarch_bits_big_endian(get_type_arch(set));
  for (int i = 0; i < count; ++i) {
    value *first, *last;
    if (exp.op(pos) == BINOP_RANGE) {
      ++pos;
      first = evaluate_subexp(element_type, exp, pos, noside);
      last = evaluate_subexp(element_type, exp, pos, noside);
    } else {
      first = last = evaluate_subexp(element_type, exp, pos, noside);
    }
    type *t1 = check_typedef(first->type), *t2 = check_typedef(last->type);
    if (t1->code() == TYPE_CODE_RANGE) t1 = t1->target_type();
    if (t2->code() == TYPE_CODE_RANGE) t2 = t2->target_type();
    if (t1->code() != t2->code() || (t1->code() == TYPE_CODE_ENUM && t1 != t2))
      error(_("POWERSET tuple elements of different mode"));
    if (t1->code() != check_type->code() || (t1->code() == TYPE_CODE_ENUM && t1 != check_type))
      error(_("incompatible POWERSET tuple elements"));
    const LONGEST low = value_as_long(first), high = value_as_long(last);
    if (low > high) {
      warning(_("empty POWERSET tuple range"));
      continue;
    }
    if (low < bounds->low || high > bounds->high) error(_("POWERSET tuple element out of range"));
    for (LONGEST member = low; member <= high; ++member) {
      const LONGEST k = member - bounds->low;
      const int bit = static_cast<int>(k % 8);
      bits[k / 8] |= big ? 0x80 >> bit : 1 << bit;
    }
  }
  return result;
}

}  // namespace

value *evaluate_typed_aggregate(type *expect_type, const expression &exp, int &pos,
                                eval_mode noside, int count) {
  switch (check_typedef(expect_type)->code()) {
  case TYPE_CODE_STRUCT: return struct_literal(expect_type, exp, pos, noside, count);
  case TYPE_CODE_ARRAY: return array_literal(expect_type, exp, pos, noside, count);
  default: return set_literal(expect_type, exp, pos, noside, count);
  }
}
