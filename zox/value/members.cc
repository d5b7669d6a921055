// Members of structures and classes: data members through anonymous members and base classes,
// static members, and methods.

#include "zox/value/members.h"

#include <cstring>

#include "pallum/demangle/demangle.h"
#include "pallum/objalloc.h"
#include "pallum/scope.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/scanning.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/function_of_pc.h"
#include "zox/frame/register_values.h"
#include "zox/lang/cp_abi.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/symtab/cp_names.h"
#include "zox/symtab/cp_namespace.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/value/operations.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

// Finds members of structures, unions, classes and namespaces by name, in an object or through a
// bare scope such as `Class::name`. The value_struct_elt pair strips pointers, then searches
// fields and methods, recursing into base classes with a running byte offset. value_aggregate_elt
// serves the scope form and can yield member pointers. Both ways share value_static_field and
// check_stub_method_group, which must complete a stub method before its parameters or physname are
// used. Method lookup may replace the caller's object, and resolved static addresses and completed
// stubs are written back into the type data.
bool overload_resolution = true;

namespace {

std::optional<CORE_ADDR> minimal_symbol_address_of(std::string_view name) {
  if (minimal_symbol *found = lookup_minimal_symbol(name, nullptr, nullptr))
    return msymbol_address(found);
  return std::nullopt;
}

bool names_match(const char *name, std::string_view wanted) {
  return name && strcmp_iw(name, wanted) == 0;
}

/// Where virtual base `index` of the part of `object` at `offset` begins, from that part.
LONGEST virtual_base_offset(value *object, LONGEST offset, type *aggregate, int index) {
  byte_span contents = value_contents_all(object);
  const LONGEST at = object->embedded_offset + offset;
  // An offset outside the fetched contents yields an empty span instead of an invalid subspan. An
  // offset equal to the size is still valid for subspan and also gives an empty one. The address
  // is passed as well, so the lookup does not depend on the bytes alone.
  auto base_offset = baseclass_offset(
      aggregate, index,
      at >= 0 && static_cast<size_t>(at) <= contents.size() ? contents.subspan(at) : byte_span(),
      value_address(object) + at);
  if (!base_offset) error(_("virtual baseclass botch"));
  return *base_offset;
}

/// A virtual base of the object, read from memory when its offset leads outside the object.
value *virtual_base_part(value *object, LONGEST offset, type *aggregate, int index) {
  type *base_type = aggregate->fields()[index].type;
  const LONGEST boffset = offset + virtual_base_offset(object, offset, aggregate, index);
  if (boffset < 0 || boffset >= static_cast<LONGEST>(check_typedef(aggregate)->length)) {
    const CORE_ADDR address = value_address(object) + boffset;
    value *base = allocate_value(base_type);
    if (target_read_memory(address, value_contents_raw(base)) != 0)
      error(_("virtual baseclass botch"));
    base->lval = lval_memory;
    base->address = address;
    return base;
  }
  return value_component(object, base_type, boffset);
}

// Returns null when nothing matches, which lets the recursion move on to the next candidate. The
// members of the class come before those of its bases, so a derived member hides an inherited one
// of the same name. Bases are tried in declaration order and the first hit ends the search. With
// looking_for_baseclass set, data members are skipped and only the names of bases are compared.
value *search_struct_field(std::string_view name, value *object, LONGEST offset, type *aggregate,
                           bool looking_for_baseclass) {
  type_nesting nesting;
  aggregate = check_typedef(aggregate);
  const int bases = aggregate->n_baseclasses();

  if (!looking_for_baseclass) {
    // Base classes occupy the first entries of the field table, so the loop stops before index
    // `bases`.
    for (int i = aggregate->nfields() - 1; i >= bases; --i) {
      const field &member = aggregate->fields()[i];
      if (names_match(member.name, name)) {
        // A static member has no place inside the object, so neither the object nor the offset is
        // used for it.
        if (field_is_static(member)) {
          value *found = value_static_field(aggregate, i);
          if (!found) error(_("field %s is nonexistent or has been optimised out"), c_str(name));
          return found;
        }
        return value_primitive_field(object, offset, i, aggregate);
      }
      // Members of an anonymous aggregate are found as if they belonged to the outer one. In a
      // union, a member named "else" is treated the same way.
      const bool anonymous =
          !member.name || !*member.name ||
          (aggregate->code() == TYPE_CODE_UNION && std::strcmp(member.name, "else") == 0);
      type *member_type = check_typedef(member.type);
      if (anonymous && member_type->is_struct_or_union()) {
        LONGEST new_offset = offset;
        // The positions of the inner fields may count from the inner aggregate or from the outer
        // one. An anonymous union at bit 64 whose first field is at bit 0 adds 8 bytes; if that
        // first field itself says bit 64, adding 8 again would count the distance twice.
        if (member_type->code() == TYPE_CODE_STRUCT ||
            (member_type->nfields() > 0 && member_type->fields()[0].bitpos == 0))
          new_offset += member.bitpos / 8;
        if (value *found = search_struct_field(name, object, new_offset, member_type, false))
          return found;
      }
    }
  }

  for (int i = 0; i < bases; ++i) {
    const field &base = aggregate->fields()[i];
    type *base_type = check_typedef(base.type);
    const bool matches =
        looking_for_baseclass && base_type->name() && strcmp_iw(base_type->name(), name) == 0;
    value *found = nullptr;
    if (base.virtual_base) {
      // A virtual base has no fixed distance from the derived part, so it is made into a value of
      // its own and the search restarts in it at offset 0.
      value *part = virtual_base_part(object, offset, aggregate, i);
      if (matches) return part;
      found = search_struct_field(name, part, 0, base_type, looking_for_baseclass);
    } else if (matches) {
      return value_primitive_field(object, offset, i, aggregate);
    } else {
      // An ordinary base stays within the same object and only the offset grows: a base at bit 128
      // is searched 16 bytes further on.
      found = search_struct_field(name, object, offset + base.bitpos / 8, base_type,
                                  looking_for_baseclass);
    }
    if (found) return found;
  }
  return nullptr;
}

/// The loose test of a method's parameter against an argument: a reference to the argument's
/// kind of type, the same kind once pointers, references (and of the argument, arrays) are
/// stripped, or the same kind as declared.
constexpr int max_pointer_chain = 64;  // damaged debugging information may make a ring

// This only sorts out candidates and does not prove a conversion. A `char **` parameter accepts a
// `char[8]` argument, because both strip down to char.
bool argument_fits(type *declared, type *given) {
  type *wanted = check_typedef(declared);
  type *actual = check_typedef(given);
  if (wanted->code() == TYPE_CODE_REF && wanted->target_type() &&
      check_typedef(wanted->target_type())->code() == actual->code())
    return true;
  for (int depth = 0; wanted->code() == TYPE_CODE_PTR || wanted->code() == TYPE_CODE_REF; ++depth) {
    // A missing target type or a chain of 64 links ends the stripping, and the kind reached so far
    // is compared.
    if (!wanted->target_type() || depth == max_pointer_chain) break;
    wanted = check_typedef(wanted->target_type());
  }
  for (int depth = 0; actual->code() == TYPE_CODE_ARRAY || actual->code() == TYPE_CODE_PTR ||
                      actual->code() == TYPE_CODE_REF;
       ++depth) {
    if (!actual->target_type() || depth == max_pointer_chain) break;
    actual = check_typedef(actual->target_type());
  }
  return wanted->code() == actual->code() || declared->code() == given->code();
}

/// The method that matches `name`, or null; `matched` says whether the name was seen at all.
value *search_struct_method(std::string_view name, value *&object, std::span<value *> arguments,
                            bool with_arguments, LONGEST offset, bool &is_static, type *aggregate,
                            bool &matched) {
  type_nesting nesting;
  aggregate = check_typedef(aggregate);
  auto groups = aggregate->fn_fieldlists();
  for (size_t g = groups.size(); g-- > 0;) {
    fn_fieldlist &group = groups[g];
    if (method_group_spelling(group) != name) continue;
    // The flag is set before any argument is checked, so a caller that gets null can tell wrong
    // arguments from an unknown name.
    matched = true;
    check_stub_method_group(aggregate, static_cast<int>(g));
    if (!with_arguments) {
      if (group.fn_fields.size() > 1)
        error(_("cannot resolve overloaded method `%s': no arguments supplied"), c_str(name));
      // A method whose code cannot be located gives null, and the search then goes on to the
      // remaining groups and the bases.
      if (value *function = value_fn_field(object, group.fn_fields[0], aggregate)) {
        is_static = group.fn_fields[0].is_static();
        return function;
      }
      continue;
    }
    for (size_t m = group.fn_fields.size(); m-- > 0;) {
      const fn_field &method = group.fn_fields[m];
      // The declared parameters of a method begin with its object pointer, as the arguments
      // begin with the object; a static method has no such parameter to meet it.
      bool fits = true;
      // For a static `f(int)` called with the object and 5, counting starts at 1, so 5 meets the
      // int and both arguments are used up.
      size_t used = method.is_static() ? 1 : 0;
      for (const field &parameter : method.type->fields()) {
        // A lone void parameter means an empty list and must not consume an argument.
        if (check_typedef(parameter.type)->code() == TYPE_CODE_VOID) break;
        if (used >= arguments.size()) {
          fits = false;
          break;
        }
        if (!argument_fits(parameter.type, arguments[used]->type)) fits = false;
        ++used;
      }
      // Too few arguments have already cleared `fits`; arguments left over are accepted only by a
      // method with a variable argument list.
      if (!fits || (used < arguments.size() && !method.type->has(TYPE_FLAG_VARARGS))) continue;
      // The function to call depends on the object's run-time class, so a virtual method is
      // resolved through the object and not by its own symbol.
      if (method.is_virtual()) return value_virtual_fn_field(object, method, aggregate);
      is_static = method.is_static();
      if (value *function = value_fn_field(object, method, aggregate)) return function;
    }
  }
  // Bases are also searched when this class had the name but no fitting method. They go from last
  // to first, the reverse of the order used for fields.
  for (int i = aggregate->n_baseclasses(); i-- > 0;) {
    const field &base = aggregate->fields()[i];
    const LONGEST base_offset =
        base.virtual_base ? virtual_base_offset(object, offset, aggregate, i) : base.bitpos / 8;
    if (value *found = search_struct_method(name, object, arguments, with_arguments,
                                            offset + base_offset, is_static, base.type, matched))
      return found;
  }
  return nullptr;
}

value *aggregate_of(value *object, const char *what) {
  object = coerce_array(object);
  while (true) {
    type *resolved = check_typedef(object->type);
    if (resolved->code() != TYPE_CODE_PTR && resolved->code() != TYPE_CODE_REF) break;
    object = value_ind(object);
    // A function is left as it is. If it were turned back into a pointer, this loop would
    // dereference it again without end.
    if (check_typedef(object->type)->code() != TYPE_CODE_FUNC) object = coerce_array(object);
  }
  if (!check_typedef(object->type)->is_struct_or_union())
    error(_("Attempt to extract a component of a value that is not a %s."), what);
  return object;
}

}  // namespace

value *value_struct_elt(value *&object, std::string_view name, const char *what) {
  // The caller's object is replaced by the aggregate itself, so after the call it no longer holds
  // the pointer that was passed in.
  object = aggregate_of(object, what);
  // Without arguments a data member is preferred, and methods are tried only when no field has the
  // name.
  if (value *member = search_struct_field(name, object, 0, object->type, false)) return member;
  bool matched = false, is_static = false;
  if (value *method =
          search_struct_method(name, object, {}, false, 0, is_static, object->type, matched))
    return method;
  if (matched) error(_("Cannot take address of method %s."), c_str(name));
  if (!check_typedef(object->type)->fn_fieldlists().empty())
    error(_("There is no member or method named %s."), c_str(name));
  error(_("There is no member named %s."), c_str(name));
}

member_value value_struct_elt(value *&object, std::span<value *> arguments, std::string_view name,
                              const char *what) {
  object = aggregate_of(object, what);
  bool matched = false, is_static = false;
  // With arguments the order is reversed: a fitting method comes before a field.
  if (value *method =
          search_struct_method(name, object, arguments, true, 0, is_static, object->type, matched))
    return {method, is_static};
  if (matched)
    error(_("One of the arguments you tried to pass to %s could not be converted to what the "
            "function wants."),
          c_str(name));
  // A field can still be called when it holds a pointer to a function. It is returned with the
  // same flag as a static method.
  if (value *member = search_struct_field(name, object, 0, object->type, false))
    return {member, true};
  error(_("Structure has no component named %s."), c_str(name));
}

// Only the bases are compared, not the object's own class, and null means that no base has the
// name.
value *search_base_class(std::string_view name, value *object) {
  return search_struct_field(name, object, 0, object->type, true);
}

value *value_static_field(type *aggregate, int fieldno) {
  // The field is taken by reference from the shared main type, because the address found below is
  // stored in it.
  field &member = check_typedef(aggregate)->main->fields()[fieldno];
  value *found = nullptr;
  if (member.loc_kind == FIELD_LOC_KIND_PHYSADDR) {
    found = value_at(member.type, member.physaddr);
  } else {
    symbol *sym = lookup_symbol(member.physname, nullptr, VAR_DOMAIN, nullptr);
    // The constant that the class gives a member yields to the member's storage, where the
    // program defines one: that is the object whose address can be taken.
    std::optional<CORE_ADDR> stored;
    if (sym && sym->aclass == LOC_CONST) stored = minimal_symbol_address_of(member.physname);
    if (stored) {
      found = value_at(member.type, *stored);
    } else if (sym) {
      // The read goes ahead with a null frame after the warning, since a static member should not
      // belong to any frame.
      if (symbol_read_needs_frame(sym))
        warning(_("static field's value depends on the current frame - bad debug info?"));
      found = read_var_value(sym, nullptr);
    } else if (auto address = minimal_symbol_address_of(member.physname)) {
      found = value_at(member.type, *address);
    } else {
      return nullptr;
    }
  }
  // Only a value in memory has an address worth keeping. After that, later calls take the first
  // branch and skip the symbol lookup; a constant is looked up again on each call.
  if (found && found->lval == lval_memory) {
    member.loc_kind = FIELD_LOC_KIND_PHYSADDR;
    member.physaddr = value_address(found);
  }
  return found;
}

value *value_fn_field(value *&object, const fn_field &method, type *owner) {
  CORE_ADDR address;
  // The full symbol is tried first and the minimal symbol serves where there is none. Null means
  // that neither table knows the method, for instance because no code was emitted for it.
  if (symbol *sym = lookup_symbol(method.physname, nullptr, VAR_DOMAIN, nullptr)) {
    value *function = value_of_variable(sym, nullptr);
    address = value_address(function);
  } else if (auto found = minimal_symbol_address_of(method.physname)) {
    address = *found;
  } else {
    return nullptr;
  }
  value *function = value_at_lazy(method.type, address);
  // The method expects its own class as the object. When an inherited method is found, the
  // caller's object is converted to the base part through a pointer cast, which moves the address
  // if needed. value_addr raises an error if that object is not in memory. A null object is left
  // alone.
  if (object && object->type != owner)
    object = value_ind(value_cast(lookup_pointer_type(owner), value_addr(object)));
  return function;
}

value *value_method(value *&object, const fn_field &method, type *owner) {
  if (method.is_virtual()) return value_virtual_fn_field(object, method, owner);
  return value_fn_field(object, method, owner);
}

namespace {

/// The last component of a class's name, without template arguments: "Box" for "ns::Box<ns::T>".
std::string_view class_own_name(type *aggregate) {
  const char *full = type_name_no_tag(aggregate);
  std::string_view name = full ? full : "";
  size_t start = 0;
  int depth = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    if (name[i] == '>') --depth;
    // In "ns::Box<ns::T>" the first "::" moves start to 4. The second one is inside the brackets
    // at depth 1 and is ignored, so "Box<ns::T>" remains and is then cut at '<'.
    if (depth == 0 && name.substr(i).starts_with("::")) start = i + 2;
  }
  name.remove_prefix(start);
  return name.substr(0, name.find('<'));
}

}  // namespace

// The class comes before its bases, depth first. A visitor that returns true stops the whole walk
// and makes the result true; one that returns false sees every matching group in turn.
bool for_each_method_group(type *aggregate, std::string_view name,
                           function_ref<bool(type *owner, const fn_fieldlist &group)> visit) {
  type_nesting nesting;
  aggregate = check_typedef(aggregate);
  auto groups = aggregate->fn_fieldlists();
  for (size_t g = 0; g < groups.size(); ++g)
    if (method_group_spelling(groups[g]) == name) {
      // The stubs are completed before the visit, so the visitor sees real parameter types.
      check_stub_method_group(aggregate, static_cast<int>(g));
      if (visit(aggregate, groups[g])) return true;
    }
  for (const field &base : aggregate->base_classes())
    if (for_each_method_group(base.type, name, visit)) return true;
  return false;
}

bool check_field(type *aggregate, std::string_view name) {
  type_nesting nesting;
  aggregate = check_typedef(aggregate);
  for (const field &member : aggregate->data_members())
    if (names_match(member.name, name)) return true;
  // The constructors bear the class's own name, which stays the name of a type.
  const std::string_view own_name = class_own_name(aggregate);
  // For a class Box, the group named "Box" is passed over, so asking for "Box" does not report a
  // member.
  for (const fn_fieldlist &group : aggregate->fn_fieldlists())
    if (group.name && strcmp_iw(group.name, name) == 0 && group.name != own_name) return true;
  auto bases = aggregate->base_classes();
  for (auto base = bases.rbegin(); base != bases.rend(); ++base)
    if (check_field(base->type, name)) return true;
  return false;
}

// False means that the name has no leading '~'. A name that has one but does not fit the class
// raises an error instead. Template arguments are not part of the comparison, so "~Box" fits
// "Box<int>".
bool destructor_name_p(std::string_view name, type *owner) {
  if (!name.starts_with('~')) return false;
  std::string_view class_name = type_name_no_tag(owner) ? type_name_no_tag(owner) : "";
  if (auto bracket = class_name.find('<'); bracket != std::string_view::npos)
    class_name = class_name.substr(0, bracket);
  if (name.substr(1) != class_name) error(_("name of destructor must equal name of class"));
  return true;
}

namespace {

/// Whether a method's parameters, past its artificial ones, are those of the instance type.
bool compare_parameters(type *method, type *instance, bool skip_artificial) {
  auto parameters = method->fields();
  size_t start = 0;
  if (!parameters.empty() && parameters[0].artificial) {
    start = 1;
    if (skip_artificial)
      while (start < parameters.size() && parameters[start].artificial) ++start;
  }
  auto wanted = instance->fields();
  // A method that takes nothing has no parameters left after its object pointer, while an instance
  // type written as `(void)` has one field of type void.
  if (start == parameters.size())
    return wanted.size() == 1 && check_typedef(wanted[0].type)->code() == TYPE_CODE_VOID;
  if (parameters.size() - start != wanted.size()) return false;
  for (size_t i = 0; i < wanted.size(); ++i)
    if (rank_one_type(parameters[start + i].type, wanted[i].type) != EXACT_MATCH_BADNESS)
      return false;
  return true;
}

value *method_pointer(type *method, CORE_ADDR address_or_offset, bool is_virtual) {
  type *pointer = lookup_methodptr_type(method);
  value *made = allocate_value(pointer);
  cplus_make_method_ptr(pointer, value_contents_raw(made), address_or_offset, is_virtual);
  return made;
}

/// `Class::method` or `&Class::method`; null if the class has no method of that name.
value *method_reference(type *aggregate, std::string_view name, type *instance, bool want_address,
                        eval_mode noside) {
  // The instance type may have been given as a pointer to a function, so pointers are removed to
  // reach the parameter list.
  while (instance && check_typedef(instance)->code() == TYPE_CODE_PTR)
    instance = check_typedef(instance)->target_type();
  auto groups = aggregate->fn_fieldlists();
  for (size_t g = groups.size(); g-- > 0;) {
    if (method_group_spelling(groups[g]) != name) continue;
    check_stub_method_group(aggregate, static_cast<int>(g));
    const auto &methods = groups[g].fn_fields;
    size_t chosen = methods.size();
    if (instance) {
      // The first pass skips at most the leading artificial parameter, the second skips the whole
      // leading run of them. A match that counts the further hidden parameters is therefore
      // preferred.
      for (bool skip : {false, true})
        for (size_t j = 0; j < methods.size() && chosen == methods.size(); ++j)
          if (compare_parameters(methods[j].type, instance, skip)) chosen = j;
      if (chosen == methods.size()) error(_("no member function matches that type instantiation"));
    } else {
      size_t candidates = 0;
      // Artificial methods are not counted, so one written constructor is still unique beside
      // generated ones. `chosen` keeps the last candidate, which is the right one once the count
      // is known to be 1.
      for (size_t j = 0; j < methods.size(); ++j)
        if (!methods[j].is_artificial) {
          chosen = j;
          ++candidates;
        }
      if (candidates != 1)
        error(_("non-unique member `%s' requires type instantiation"), c_str(name));
    }
    const fn_field &method = methods[chosen];
    if (method.is_virtual()) {
      if (want_address) {
        // The ABI reads the table offset in units of the size of ptrdiff_t.
        const CORE_ADDR offset = static_cast<CORE_ADDR>(method.vtable_index()) *
                                 (zoxarch_ptr_bit(get_type_arch(aggregate)) / 8);
        // With 64-bit pointers, table index 3 becomes offset 24.
        return method_pointer(method.type, offset, true);
      }
      // When nothing is to be evaluated, a value of the right type is enough, though no object is
      // at hand to pick the overriding function.
      if (noside == EVAL_NO_SIDE_EFFECTS) return allocate_value(method.type);
      error(_("Cannot reference virtual member function \"%s\""), c_str(name));
    }
    symbol *sym =
        lookup_symbol(method.physname ? method.physname : "", nullptr, VAR_DOMAIN, nullptr);
    // Null instead of an error lets value_aggregate_elt go on to the bases and the nested
    // namespace.
    if (!sym) return nullptr;
    value *function = value_of_variable(sym, nullptr);
    if (!want_address) return function;
    // A static method takes no object, so its address is a plain function pointer and not a
    // pointer to member.
    if (method.is_static()) return value_addr(function);
    return method_pointer(method.type, value_address(function), false);
  }
  return nullptr;
}

}  // namespace

value *value_maybe_namespace_elt(type *scope_type, std::string_view name, bool want_address,
                                 eval_mode noside) {
  const char *namespace_name = scope_type->tagname() ? scope_type->tagname() : "";
  symbol *sym = cp_lookup_symbol_namespace(namespace_name, name, nullptr,
                                           get_selected_block(nullptr), VAR_DOMAIN, true);
  if (!sym) return nullptr;
  // A type has no contents to read, so in this mode a zero value carries the type itself.
  if (noside == EVAL_NO_SIDE_EFFECTS && sym->aclass == LOC_TYPEDEF)
    return value_zero(sym->type, not_lval);
  value *found = value_of_variable(sym, get_selected_block(nullptr));
  return want_address ? value_addr(found) : found;
}

value *value_aggregate_elt(type *aggregate, std::string_view name, type *intype, bool want_address,
                           eval_mode noside) {
  type *resolved = check_typedef(aggregate);
  if (!resolved->is_struct_or_union()) {
    if (resolved->code() == TYPE_CODE_NAMESPACE) {
      if (value *found = value_maybe_namespace_elt(resolved, name, want_address, noside))
        return found;
      error(_("No symbol \"%s\" in namespace \"%s\"."), c_str(name),
            resolved->tagname() ? resolved->tagname() : "");
    }
    internal_error(__FILE__, __LINE__, "%s", "non-aggregate type in value_aggregate_elt");
  }
  type_nesting nesting;
  auto members = resolved->data_members();
  for (int i = resolved->nfields() - 1; i >= resolved->n_baseclasses(); --i) {
    const field &member = resolved->fields()[i];
    if (!member.name || name != member.name) continue;
    if (field_is_static(member)) {
      value *found = value_static_field(resolved, i);
      if (!found) error(_("static field %s has been optimized out"), c_str(name));
      return want_address ? value_addr(found) : found;
    }
    // A member pointer counts whole bytes and could not express where a bit-field starts.
    if (member.bitsize) error(_("pointers to bitfield members not allowed"));
    // The pointer to member is the byte offset within the class: a field at bit 96 gives 12.
    if (want_address)
      return value_from_longest(lookup_memberptr_type(member.type, resolved), member.bitpos / 8);
    if (noside == EVAL_NO_SIDE_EFFECTS) return allocate_value(member.type);
    error(_("Cannot reference non-static field \"%s\""), c_str(name));
  }
  (void)members;
  if (value *method = method_reference(resolved, name, intype, want_address, noside)) return method;
  // The first base that reports the name is final, since its result is returned without trying the
  // next one. That is why check_field is asked before the call.
  for (const field &base : resolved->base_classes())
    if (check_field(base.type, name))
      return value_aggregate_elt(base.type, name, intype, want_address, noside);
  // Types and statics nested in a class are found as members of its namespace.
  return value_maybe_namespace_elt(resolved, name, want_address, noside);
}

std::string method_group_spelling(const fn_fieldlist &group) {
  std::string_view name = group.name ? group.name : "";
  // An operator or a conversion in the older mangling is compared in its demangled form.
  if (name.starts_with("__") || name.starts_with("op") || name.starts_with("type")) {
    // For example "__pl" is spelled "operator+". An ordinary name that merely starts with "op",
    // such as "open", does not demangle and is returned unchanged.
    if (auto spelled = cplus_demangle_opname(name, DMO_ANSI)) return *spelled;
    if (auto spelled = cplus_demangle_opname(name, 0)) return *spelled;
  }
  return std::string(name);
}

namespace {

/// The parameter texts of a demangled "Class::name(a, b<c, d>)", split at the commas of depth 0.
std::vector<std::string_view> parameter_texts(std::string_view demangled) {
  std::vector<std::string_view> pieces;
  // The caller must have made sure that a '(' is present.
  const size_t open = demangled.find('(');
  int depth = 0;
  size_t start = open + 1;
  for (size_t i = open + 1; i < demangled.size(); ++i) {
    const char c = demangled[i];
    // The comma inside `b<c, d>` is at depth 1 and does not split. The pieces are "a" and " b<c,
    // d>", with the leading space that complete_stub removes. An empty list "()" yields one empty
    // piece.
    if (depth == 0 && (c == ',' || c == ')')) {
      pieces.push_back(demangled.substr(start, i - start));
      start = i + 1;
      if (c == ')') break;
    }
    if (c == '(' || c == '<') ++depth;
    if (c == ')' || c == '>') --depth;
  }
  return pieces;
}

void complete_stub(type *owner, int group_index, int method_index) {
  fn_field &method = owner->main->cplus_stuff()->fn_fieldlists[group_index].fn_fields[method_index];
  const std::string mangled = zox_mangle_name(owner, group_index, method_index);
  auto demangled = cplus_demangle(mangled, DMO_PARAMS | DMO_ANSI);
  // This check comes before the method is changed, so a name that cannot be demangled leaves the
  // stub as it was.
  if (!demangled || demangled->find('(') == std::string::npos)
    error(_("Internal: Cannot demangle mangled name `%s'."), mangled.c_str());

  std::vector<field> parameters;
  // The object pointer comes first to meet the object that search_struct_method expects as the
  // first argument.
  if (!method.is_static()) parameters.push_back(field{.type = lookup_pointer_type(owner)});
  for (std::string_view piece : parameter_texts(*demangled)) {
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    // Both "()" and "(void)" add nothing here, and the ellipsis is recorded below as a flag, not
    // as a parameter.
    if (piece.empty() || piece == "..." || piece == "void") continue;
    type *parsed = nullptr;
    mem_file scratch;
    // The scratch stream is declared before the guard, so the guard restores zox_stderr before the
    // stream is destroyed. Error text from a failed parse goes into the scratch stream.
    scoped_restore quiet_errors(zox_stderr, static_cast<ui_file *>(&scratch));
    try {
      parsed = parse_and_eval_type(piece);
    } catch (const zox_error &) {
      // A type that cannot be parsed does not stop the work: void takes its place in the list and
      // the other parameters keep their positions.
      parsed = builtin_type(get_type_arch(owner))->bt_void;
    }
    parameters.push_back(field{.type = parsed});
  }
  // The name and the parameter array are locals here, so they are copied into the owner's type
  // pool, from which the type can go on using them.
  objalloc &pool = type_pool(owner);
  method.physname = pool.copy_string(mangled);
  method.type->main->vptr_basetype = owner;
  method.type->main->set_fields(pool.copy_array(parameters));
  method.type->set(TYPE_FLAG_STUB, false);
  if (demangled->ends_with("...)")) method.type->set(TYPE_FLAG_VARARGS);
  // The mark is cleared last. An error raised earlier leaves it set, and the next
  // check_stub_method_group call tries again.
  method.is_stub = false;
}

}  // namespace

// Repeated calls are cheap: a group without stubs is scanned once and left unchanged. The index
// must refer to the method groups of the type behind the typedef.
void check_stub_method_group(type *owner, int group_index) {
  owner = check_typedef(owner);
  fn_fieldlist &group = owner->main->cplus_stuff()->fn_fieldlists[group_index];
  bool completed = false;
  for (size_t j = 0; j < group.fn_fields.size(); ++j)
    if (group.fn_fields[j].is_stub) {
      complete_stub(owner, group_index, static_cast<int>(j));
      completed = true;
    }
  // A physname that starts with "_Z" belongs to the newer mangling and its group keeps its name.
  // For the older one, an operator group such as "__pl" is renamed to "operator+" in the type
  // itself.
  if (completed && group.fn_fields[0].physname &&
      !std::string_view(group.fn_fields[0].physname).starts_with("_Z")) {
    std::optional<std::string> spelled =
        cplus_demangle_opname(group.name ? group.name : "", DMO_ANSI);
    if (!spelled) spelled = cplus_demangle_opname(group.name ? group.name : "", 0);
    if (spelled) group.name = type_pool(owner).copy_string(*spelled);
  }
}
