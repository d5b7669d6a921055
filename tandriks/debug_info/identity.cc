// Structural identity of model types, and the class ids that a write pass hands out by it.

#include <cstring>

#include "tandriks/debug_info/model.h"

/// One pair under comparison; a pair met again while it is compared counts as equal, which is
/// what lets self-referential structures end.
struct debug_type_compare_list {
  // Links to the pair of the comparison that encloses this one. Each entry lives on the stack of a
  // debug_type_samep call, so it must be off the list before that call returns.
  debug_type_compare_list *next;
  debug_type first;
  debug_type second;
};

namespace {

// Two null names are equal, and a null name differs from any string, the empty one included, so
// callers can pass optional names without testing them first.
bool same_names(const char *a, const char *b) {
  if (a == nullptr || b == nullptr) return a == b;
  return std::strcmp(a, b) == 0;
}

// Declared early because the two functions are mutually recursive: compare_by_kind calls this for
// classes, and this gets back to compare_by_kind through the types of members.
bool class_samep(debug_handle &info, debug_type first, debug_type second);

// Walks two null-terminated lists in step. A null list differs from an empty one. Lists of
// different length fail on the last line, where one pointer has reached its terminator and the
// other has not.
bool type_lists_samep(debug_handle &info, debug_type *a, debug_type *b) {
  if ((a == nullptr) != (b == nullptr)) return false;
  if (a == nullptr) return true;
  for (; *a != nullptr && *b != nullptr; ++a, ++b) {
    if (!debug_type_samep(info, *a, *b)) return false;
  }
  return *a == nullptr && *b == nullptr;
}

// Compares the parts that belong to one kind. debug_type_samep calls it after it has matched kind
// and size and put the pair on compare_list, so the fields of that kind can be read from both
// arguments.
bool compare_by_kind(debug_handle &info, debug_type first, debug_type second) {
  switch (first->kind) {
  case DEBUG_KIND_STRUCT:
  case DEBUG_KIND_UNION:
  case DEBUG_KIND_CLASS:
  case DEBUG_KIND_UNION_CLASS:
    if (first->kclass == nullptr || second->kclass == nullptr) {
      return first->kclass == second->kclass;
    }
    // debug_set_class_id gives equal classes one id, so a shared id from this pass settles the
    // question without a walk over the members. Ids at or below base_id prove nothing: with
    // base_id 10, two classes with id 12 match at once, while two with id 7 are compared in full.
    if (first->kclass->id > info.base_id && first->kclass->id == second->kclass->id) return true;
    return class_samep(info, first, second);
  case DEBUG_KIND_ENUM: {
    if (first->enum_names == nullptr || second->enum_names == nullptr) {
      return first->enum_names == second->enum_names;
    }
    const char **a = first->enum_names;
    const char **b = second->enum_names;
    const int64_t *va = first->enum_values;
    const int64_t *vb = second->enum_values;
    // Order counts: the same enumerators listed in another order make a different type. Comparing
    // the first characters rejects most unequal names before strcmp runs.
    for (; *a != nullptr && *b != nullptr; ++a, ++b, ++va, ++vb) {
      if (**a != **b || *va != *vb || std::strcmp(*a, *b) != 0) return false;
    }
    return *a == nullptr && *b == nullptr;
  }
  case DEBUG_KIND_POINTER:
  case DEBUG_KIND_REFERENCE:
  case DEBUG_KIND_CONST:
  case DEBUG_KIND_VOLATILE: return debug_type_samep(info, first->target, second->target);
  case DEBUG_KIND_FUNCTION:
  case DEBUG_KIND_METHOD:
    if (first->varargs != second->varargs) return false;
    if (!debug_type_samep(info, first->target, second->target)) return false;
    if (first->kind == DEBUG_KIND_METHOD &&
        !debug_type_samep(info, first->domain, second->domain)) {
      return false;
    }
    return type_lists_samep(info, first->arg_types, second->arg_types);
  case DEBUG_KIND_RANGE:
    return first->lower == second->lower && first->upper == second->upper &&
           debug_type_samep(info, first->element, second->element);
  case DEBUG_KIND_ARRAY:
    return first->lower == second->lower && first->upper == second->upper &&
           first->flag == second->flag && debug_type_samep(info, first->element, second->element);
  case DEBUG_KIND_SET:
    return first->flag == second->flag && debug_type_samep(info, first->element, second->element);
  case DEBUG_KIND_OFFSET:
    return debug_type_samep(info, first->domain, second->domain) &&
           debug_type_samep(info, first->target, second->target);
  // Both types are of the same kind here, and then the names must agree as well as what lies under
  // them.
  case DEBUG_KIND_NAMED:
  case DEBUG_KIND_TAGGED:
    return std::strcmp(first->name->name, second->name->name) == 0 &&
           debug_type_samep(info, first->underlying, second->underlying);
  default: return false;
  }
}

// Compares members in declaration order, with the cheap tests ahead of the recursive ones. Both
// kclass pointers must be non-null, which compare_by_kind checks.
bool class_samep(debug_handle &info, debug_type first, debug_type second) {
  const debug_class_type &a = *first->kclass;
  const debug_class_type &b = *second->kclass;
  if ((a.fields == nullptr) != (b.fields == nullptr) ||
      (a.baseclasses == nullptr) != (b.baseclasses == nullptr) ||
      (a.methods == nullptr) != (b.methods == nullptr) ||
      (a.vptrbase == nullptr) != (b.vptrbase == nullptr)) {
    return false;
  }
  if (a.fields != nullptr) {
    debug_field *fa = a.fields;
    debug_field *fb = b.fields;
    for (; *fa != nullptr && *fb != nullptr; ++fa, ++fb) {
      const debug_field_s &x = **fa;
      const debug_field_s &y = **fb;
      if ((x.name == nullptr) != (y.name == nullptr)) return false;
      if (x.name != nullptr && x.name[0] != y.name[0]) return false;
      if (x.visibility != y.visibility || x.static_member != y.static_member) return false;
      // A static member has no place inside the object, so its physname identifies it instead of a
      // bit position and size.
      if (x.static_member) {
        if (!same_names(x.physname, y.physname)) return false;
      } else if (x.bitpos != y.bitpos || x.bitsize != y.bitsize) {
        return false;
      }
      if (!same_names(x.name, y.name)) return false;
      // Typedef names on field types are looked through.
      if (!debug_type_samep(info, debug_get_real_type(info, x.type),
                            debug_get_real_type(info, y.type))) {
        return false;
      }
    }
    // One list has ended while the other still has an entry, so the field counts differ.
    if (*fa != nullptr || *fb != nullptr) return false;
  }
  if (a.vptrbase != nullptr && !debug_type_samep(info, a.vptrbase, b.vptrbase)) return false;
  if (a.baseclasses != nullptr) {
    debug_baseclass *ba = a.baseclasses;
    debug_baseclass *bb = b.baseclasses;
    for (; *ba != nullptr && *bb != nullptr; ++ba, ++bb) {
      if ((*ba)->bitpos != (*bb)->bitpos || (*ba)->is_virtual != (*bb)->is_virtual ||
          (*ba)->visibility != (*bb)->visibility ||
          !debug_type_samep(info, (*ba)->type, (*bb)->type)) {
        return false;
      }
    }
    if (*ba != nullptr || *bb != nullptr) return false;
  }
  if (a.methods != nullptr) {
    debug_method *ma = a.methods;
    debug_method *mb = b.methods;
    for (; *ma != nullptr && *mb != nullptr; ++ma, ++mb) {
      if (!same_names((*ma)->name, (*mb)->name)) return false;
      debug_method_variant *va = (*ma)->variants;
      debug_method_variant *vb = (*mb)->variants;
      if ((va == nullptr) != (vb == nullptr)) return false;
      // Two methods without variant lists are equal by name alone.
      if (va == nullptr) continue;
      for (; *va != nullptr && *vb != nullptr; ++va, ++vb) {
        const debug_method_variant_s &x = **va;
        const debug_method_variant_s &y = **vb;
        if (x.physname[0] != y.physname[0] || x.visibility != y.visibility ||
            x.constp != y.constp || x.volatilep != y.volatilep || x.voffset != y.voffset ||
            (x.context == nullptr) != (y.context == nullptr) ||
            std::strcmp(x.physname, y.physname) != 0 || !debug_type_samep(info, x.type, y.type)) {
          return false;
        }
        if (x.context != nullptr && !debug_type_samep(info, x.context, y.context)) return false;
      }
      if (*va != nullptr || *vb != nullptr) return false;
    }
    if (*ma != nullptr || *mb != nullptr) return false;
  }
  return true;
}

/// Follows filled INDIRECT slots; none for an empty one, or for a cycle of slots.
debug_type through_slots(debug_type type) {
  // A cycle of slots alone cannot be longer than the types it passes; bound the walk.
  for (int steps = 0; type != nullptr && type->kind == DEBUG_KIND_INDIRECT; ++steps) {
    // The null result makes debug_type_samep answer false, even when both sides are such cycles.
    if (steps > 10000) return nullptr;
    type = *type->slot;
  }
  return type;
}

}  // namespace

bool debug_type_samep(debug_handle &info, debug_type first, debug_type second) {
  if (first == nullptr) return second == nullptr;
  if (second == nullptr) return false;
  first = through_slots(first);
  second = through_slots(second);
  if (first == nullptr || second == nullptr) return false;
  if (first == second) return true;
  // A typedef may match a tag: the typedef is unwrapped and what it names is compared with the
  // tagged type. This has to precede the kind test, which would reject the pair.
  if (first->kind == DEBUG_KIND_NAMED && second->kind == DEBUG_KIND_TAGGED) {
    return debug_type_samep(info, first->underlying, second);
  }
  if (first->kind == DEBUG_KIND_TAGGED && second->kind == DEBUG_KIND_NAMED) {
    return debug_type_samep(info, first, second->underlying);
  }
  if (first->kind != second->kind || first->size != second->size) return false;
  switch (first->kind) {
  case DEBUG_KIND_VOID:
  case DEBUG_KIND_FLOAT:
  case DEBUG_KIND_COMPLEX:
  case DEBUG_KIND_BOOL: return true;
  case DEBUG_KIND_INT: return first->is_unsigned == second->is_unsigned;
  default: break;
  }
  // Take a struct whose one field points to the struct itself, compared with a twin. The struct
  // pair is pushed, its field leads to the pointer pair, and the target leads back to the struct
  // pair, which is found here and ends the recursion.
  for (const debug_type_compare_list *pair = info.compare_list; pair != nullptr;
       pair = pair->next) {
    if (pair->first == first && pair->second == second) return true;
  }
  // The entry is pushed before the recursion and popped after it whatever the result is, so the
  // list does not keep a pointer to this stack frame.
  debug_type_compare_list top{info.compare_list, first, second};
  info.compare_list = &top;
  const bool result = compare_by_kind(info, first, second);
  info.compare_list = top.next;
  return result;
}

// Gives the type the id of an equal class with the same kind and tag, or the next new id. The type
// must have a non-null kclass.
bool debug_set_class_id(debug_handle &info, const char *tag, debug_type type) {
  debug_class_type *kclass = type->kclass;
  if (kclass->id > info.base_id) return true;
  for (auto entry = info.id_list.rbegin(); entry != info.id_list.rend(); ++entry) {
    if (entry->type->kind != type->kind || !same_names(entry->tag, tag)) continue;
    if (debug_type_samep(info, entry->type, type)) {
      kclass->id = entry->type->kclass->id;
      return true;
    }
  }
  // Just the classes that get a new id are appended, so id_list holds one representative for each
  // id handed out here, and later classes are compared with that one.
  kclass->id = ++info.class_id;
  info.id_list.push_back({type, tag});
  return true;
}
