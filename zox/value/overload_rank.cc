// How well an argument's type fits a parameter's, in badness numbers that add up along pointers
// and references, and the comparison of two candidates' vectors.

#include <cstring>

#include "zox/output/printing.h"
#include "zox/value/members.h"
#include "zox/value/types/type.h"

namespace {

bool has_word(const char *name, const char *word) { return name && std::strstr(name, word); }

}  // namespace

bool integer_types_same_name_p(const char *first, const char *second) {
  for (const char *word : {"short", "long", "char"}) {
    const bool in_first = has_word(first, word), in_second = has_word(second, word);
    if (in_first && in_second) return true;
    if (in_first != in_second) return false;
  }
  return true;
}

namespace {

int rank_integers(type *parm, type *arg) {
  if (arg->length != parm->length) return arg->length < parm->length ? 1 : 2;
  if (parm->has(TYPE_FLAG_NOSIGN)) return arg->has(TYPE_FLAG_NOSIGN) ? 0 : 2;
  if (parm->is_unsigned()) {
    if (!arg->is_unsigned()) return 2;
  } else if (arg->is_unsigned() || arg->has(TYPE_FLAG_NOSIGN)) {
    return 2;
  }
  if (integer_types_same_name_p(parm->name(), arg->name())) return 0;
  if (integer_types_same_name_p(arg->name(), "int") &&
      integer_types_same_name_p(parm->name(), "long"))
    return 1;
  return 2;
}

int rank_chars(type *parm, type *arg) {
  if (parm->has(TYPE_FLAG_NOSIGN)) return arg->has(TYPE_FLAG_NOSIGN) ? 0 : 2;
  if (parm->is_unsigned()) return arg->is_unsigned() ? 0 : 1;
  return arg->is_unsigned() || arg->has(TYPE_FLAG_NOSIGN) ? 2 : 0;
}

bool is_enum_like(type_code code) {
  return code == TYPE_CODE_ENUM || code == TYPE_CODE_FLAGS || code == TYPE_CODE_INT ||
         code == TYPE_CODE_RANGE || code == TYPE_CODE_CHAR || code == TYPE_CODE_BOOL;
}

bool same_class(type *first, type *second) {
  if (!first || !second) return false;
  first = check_typedef(first);
  second = check_typedef(second);
  return first == second ||
         (first->name() && second->name() && std::strcmp(first->name(), second->name()) == 0);
}

/// Whether two methods take and return the same types, the object pointer included.
bool same_method_type(type *first, type *second) {
  if (!first || !second || rank_one_type(first->target_type(), second->target_type()) != 0)
    return false;
  std::span<field> a = first->fields(), b = second->fields();
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (rank_one_type(a[i].type, b[i].type) != 0) return false;
  return true;
}

/// Two pointers to members of one class whose members have one type are the same type, however
/// many records describe it (the one the debugger makes for `&C::m`, the compiler's for a
/// parameter).
int rank_member_pointers(type *parm, type *arg) {
  if (arg->code() != parm->code() || !same_class(parm->domain(), arg->domain()))
    return INCOMPATIBLE_BADNESS;
  if (parm->code() == TYPE_CODE_METHODPTR)
    return same_method_type(parm->target_type(), arg->target_type()) ? EXACT_MATCH_BADNESS
                                                                     : INCOMPATIBLE_BADNESS;
  return rank_one_type(parm->target_type(), arg->target_type()) == 0 ? EXACT_MATCH_BADNESS
                                                                     : INCOMPATIBLE_BADNESS;
}

}  // namespace

int rank_one_type(type *parm, type *arg) {
  type_nesting nesting;
  if (parm == arg) return EXACT_MATCH_BADNESS;
  parm = check_typedef(parm);
  arg = check_typedef(arg);
  if (parm == arg || (parm->name() && arg->name() && std::strcmp(parm->name(), arg->name()) == 0))
    return EXACT_MATCH_BADNESS;
  if (arg->code() == TYPE_CODE_REF)
    return CONVERSION_BADNESS + rank_one_type(parm, arg->target_type());
  if (parm->code() == TYPE_CODE_REF)
    return CONVERSION_BADNESS + rank_one_type(parm->target_type(), arg);
  if (overload_debug)
    fprintf_filtered(zox_stderr, "------ Arg is %s [%d], parm is %s [%d]\n",
                     arg->name() ? arg->name() : "", static_cast<int>(arg->code()),
                     parm->name() ? parm->name() : "", static_cast<int>(parm->code()));

  const type_code a = arg->code();
  switch (parm->code()) {
  case TYPE_CODE_PTR:
    if (a == TYPE_CODE_PTR) {
      if (parm->target_type()->code() == TYPE_CODE_VOID) {
        if (arg->target_type()->code() != TYPE_CODE_VOID) return CONVERSION_BADNESS;
      }
      return rank_one_type(parm->target_type(), arg->target_type());
    }
    if (a == TYPE_CODE_ARRAY) return rank_one_type(parm->target_type(), arg->target_type());
    if (a == TYPE_CODE_FUNC) return rank_one_type(parm->target_type(), arg);
    if (is_enum_like(a)) return CONVERSION_BADNESS;
    return INCOMPATIBLE_BADNESS;
  case TYPE_CODE_ARRAY:
    if (a == TYPE_CODE_PTR || a == TYPE_CODE_ARRAY)
      return rank_one_type(parm->target_type(), arg->target_type());
    return INCOMPATIBLE_BADNESS;
  case TYPE_CODE_FUNC:
    if (a == TYPE_CODE_PTR) return rank_one_type(parm, arg->target_type());
    return INCOMPATIBLE_BADNESS;
  case TYPE_CODE_INT:
    if (a == TYPE_CODE_INT) return rank_integers(parm, arg);
    if (a == TYPE_CODE_ENUM || a == TYPE_CODE_FLAGS || a == TYPE_CODE_RANGE ||
        a == TYPE_CODE_CHAR || a == TYPE_CODE_BOOL)
      return PROMOTION_BADNESS;
    if (a == TYPE_CODE_FLT) return CONVERSION_BADNESS;
    if (a == TYPE_CODE_PTR) return NON_STANDARD_BADNESS;
    return INCOMPATIBLE_BADNESS;
  case TYPE_CODE_CHAR:
    if (a == TYPE_CODE_INT) {
      if (arg->length != parm->length)
        return arg->length > parm->length ? CONVERSION_BADNESS : PROMOTION_BADNESS;
      return rank_chars(parm, arg);
    }
    if (a == TYPE_CODE_CHAR) return rank_chars(parm, arg);
    if (a == TYPE_CODE_ENUM || a == TYPE_CODE_FLT || a == TYPE_CODE_RANGE || a == TYPE_CODE_BOOL)
      return CONVERSION_BADNESS;
    return INCOMPATIBLE_BADNESS;
  case TYPE_CODE_ENUM:
  case TYPE_CODE_RANGE:
    if (a == TYPE_CODE_INT || a == TYPE_CODE_CHAR || a == TYPE_CODE_RANGE || a == TYPE_CODE_BOOL ||
        a == TYPE_CODE_ENUM || a == TYPE_CODE_FLT)
      return CONVERSION_BADNESS;
    return INCOMPATIBLE_BADNESS;
  case TYPE_CODE_BOOL:
    if (a == TYPE_CODE_BOOL) return EXACT_MATCH_BADNESS;
    if (a == TYPE_CODE_PTR || a == TYPE_CODE_ENUM || a == TYPE_CODE_INT || a == TYPE_CODE_FLT ||
        a == TYPE_CODE_RANGE || a == TYPE_CODE_CHAR)
      return CONVERSION_BADNESS;
    return INCOMPATIBLE_BADNESS;
  case TYPE_CODE_FLT:
    if (a == TYPE_CODE_FLT) {
      if (arg->length < parm->length) return PROMOTION_BADNESS;
      return arg->length == parm->length ? EXACT_MATCH_BADNESS : CONVERSION_BADNESS;
    }
    if (a == TYPE_CODE_ENUM || a == TYPE_CODE_INT || a == TYPE_CODE_RANGE || a == TYPE_CODE_CHAR ||
        a == TYPE_CODE_BOOL)
      return CONVERSION_BADNESS;
    return INCOMPATIBLE_BADNESS;
  case TYPE_CODE_COMPLEX:
    if (a == TYPE_CODE_FLT) return PROMOTION_BADNESS;
    if (a == TYPE_CODE_COMPLEX) return EXACT_MATCH_BADNESS;
    return INCOMPATIBLE_BADNESS;
  case TYPE_CODE_STRUCT:
    if (a == TYPE_CODE_STRUCT && is_ancestor(parm, arg)) return CONVERSION_BADNESS;
    return INCOMPATIBLE_BADNESS;
  case TYPE_CODE_SET:
    if (a == TYPE_CODE_SET) return rank_one_type(parm->fields()[0].type, arg->fields()[0].type);
    return INCOMPATIBLE_BADNESS;
  case TYPE_CODE_MEMBERPTR:
  case TYPE_CODE_METHODPTR: return rank_member_pointers(parm, arg);
  default: return INCOMPATIBLE_BADNESS;
  }
}

rank_vector rank_function(std::span<const field> parameters, std::span<type *const> arguments) {
  rank_vector ranks(arguments.size() + 1, INCOMPATIBLE_BADNESS);
  ranks[0] = parameters.size() == arguments.size() ? 0 : INCOMPATIBLE_BADNESS;
  for (size_t i = 0; i < std::min(parameters.size(), arguments.size()); ++i)
    ranks[i + 1] = rank_one_type(parameters[i].type, arguments[i]);
  return ranks;
}

badness_order compare_badness(const rank_vector &first, const rank_vector &second) {
  if (first.size() != second.size()) return badness_order::incomparable;
  bool some_better = false, some_worse = false;
  for (size_t i = 0; i < first.size(); ++i) {
    if (first[i] < second[i]) some_better = true;
    if (first[i] > second[i]) some_worse = true;
  }
  if (some_better && some_worse) return badness_order::incomparable;
  if (some_better) return badness_order::better;
  if (some_worse) return badness_order::worse;
  return badness_order::equal;
}
