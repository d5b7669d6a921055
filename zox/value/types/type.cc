// Questions about types, and the resolution of typedefs, opaque structures and stubs.

#include "zox/value/types/type.h"

#include <cstring>

#include "pallum/scope.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/hooks.h"
#include "zox/base/scanning.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/readers/complaints.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/symtab.h"
#include "zox/value/type_print.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type_factory.h"

// Answers questions about types and completes those that the debugging information left
// unfinished. Most functions begin with check_typedef, which follows typedefs, replaces opaque or
// stub structures by their full definition, and works out lengths that depend on a target. Results
// are written back into the types, so a query may change the type it is asked about. Damaged input
// can form circles, so recursive walks hold a type_nesting object, and loops count their steps
// against the same limit. Types are allocated in their owner's memory, and links between types of
// different owners are avoided for that reason.
bool opaque_type_resolution = true;
int overload_debug = 0;

namespace {

/// Far deeper than any honest type, shallow enough for the host's stack.
constexpr int type_nesting_limit = 1000;
// Counts the type_nesting objects now alive, across the different functions that use them, since
// these call one another.
int type_nesting_depth = 0;

}  // namespace

// The count is taken back before the error because a destructor does not run for an object whose
// constructor throws. The 1000th level passes; the 1001st raises the error and leaves the count at
// 1000.
type_nesting::type_nesting() {
  if (++type_nesting_depth > type_nesting_limit) {
    --type_nesting_depth;
    error(_("Type nesting is too deep; the debugging information may be damaged."));
  }
}

type_nesting::~type_nesting() { --type_nesting_depth; }

// Holds what belongs to types owned by an architecture. Nothing here frees it, so such types last
// as long as the debugger.
objalloc &arch_type_pool() {
  static objalloc pool;
  return pool;
}

zoxarch *get_type_arch(const type *of) {
  return of->main->owner_objfile() ? get_objfile_arch(of->main->owner_objfile())
                                   : of->main->owner_arch();
}

byte_order type_byte_order(const type *of) { return zoxarch_byte_order(get_type_arch(of)); }

// Anything attached to a type should come from this pool, so that it lives as long as the type
// does.
objalloc &type_pool(const type *of) {
  return of->main->owner_objfile() ? of->main->owner_objfile()->objfile_obstack : arch_type_pool();
}

// Finds structures that are declared but not defined. No fields and no methods is not proof, as
// struct e {} looks the same; where the reader supports stub marks and this type has none, it is
// taken to be really empty.
bool type_is_opaque(const type *of) {
  if (!of->is_struct_or_union() || of->nfields() != 0) return false;
  const cplus_struct_type *cplus = of->main->cplus_stuff();
  if (!cplus || !cplus->fn_fieldlists.empty()) return false;
  return !(of->has(TYPE_STUB_SUPPORTED) && !of->has(TYPE_FLAG_STUB));
}

namespace {

/// Makes `given` a variant of the complete type `found`, if they have one owner.
type *adopt_definition(type *given, type *found, unsigned cv_flags) {
  // Variants are linked in a ring, and the types of an object file live in that file's memory.
  // Joining two owners would leave dangling links once one of them is freed, so the definition is
  // returned as it is.
  if (given->main->owner_objfile() != found->main->owner_objfile()) return found;
  // Keeps the other instance flags of the definition but takes const and volatile from the type
  // being replaced, so a const stub resolves to a const definition.
  const unsigned flags =
      (found->instance_flags & ~(TYPE_FLAG_CONST | TYPE_FLAG_VOLATILE)) | cv_flags;
  // Walks the ring from `found` until it returns there, and reuses a variant that already has the
  // wanted flags.
  for (type *variant = found;;) {
    if (variant->instance_flags == flags) return variant;
    variant = variant->type_chain;
    if (variant == found) break;
  }
  if (given == found) return found;
  return make_cv_type(cv_flags & TYPE_FLAG_CONST, cv_flags & TYPE_FLAG_VOLATILE, found, given);
}

/// A type to be completed by name that has none: damaged debugging information.
void stub_noname_complaint() { complaint(&symfile_complaints, _("stub type has NULL name")); }

type *struct_type_named(const char *name) {
  symbol *found = lookup_symbol(name, nullptr, STRUCT_DOMAIN, nullptr);
  return found ? symbol_type(found) : nullptr;
}

// Computes the length of an array or range whose target was incomplete when it was read. If the
// target is still incomplete the flag stays set, and a later check_typedef tries again.
void complete_target_stub(type *of) {
  type *target = check_typedef(of->target_type());
  if (target->has(TYPE_FLAG_STUB) || target->has(TYPE_FLAG_TARGET_STUB)) return;
  if (of->code() == TYPE_CODE_ARRAY && of->nfields() == 1 &&
      of->fields()[0].type->code() == TYPE_CODE_RANGE) {
    const range_bounds &bounds = *of->fields()[0].type->main->bounds;
    unsigned length = 0;
    // Bounds 0 to 9 with 4-byte elements give (9 - 0 + 1) * 4 = 40. Reversed bounds mean an empty
    // array of length 0. The product is formed in 128 bits because extreme bounds would wrap in
    // 64, and one that exceeds 32 bits leaves the length at 0.
    if (bounds.low <= bounds.high && target->length != 0) {
      const unsigned __int128 product =
          (static_cast<unsigned __int128>(bounds.high) - bounds.low + 1) * target->length;
      if (product <= UINT32_MAX) length = static_cast<unsigned>(product);
    }
    // Variants have lengths of their own, so the const and volatile forms must be updated together
    // with this one.
    set_length_of_variants(of, length);
    of->set(TYPE_FLAG_TARGET_STUB, false);
  } else if (of->code() == TYPE_CODE_RANGE) {
    set_length_of_variants(of, target->length);
    of->set(TYPE_FLAG_TARGET_STUB, false);
  }
}

}  // namespace

// Returns the type behind the typedefs, completed where possible and never null. It can still be a
// typedef, a stub or opaque if symbols are being read or no definition is found, so callers must
// be ready for that.
type *check_typedef(type *given) {
  zox_assert(given);
  // complete_target_stub calls back into this function for the target, so the depth is bounded
  // here as well as the steps below.
  type_nesting nesting;
  type *resolved = given;

  // A chain of typedefs that leads back to itself comes only from damaged debugging
  // information; it resolves to the error type.
  size_t steps = 0;
  while (resolved->code() == TYPE_CODE_TYPEDEF) {
    if (!resolved->target_type()) {
      // No lookup is made while a symbol table is being read, since it could start reading symbols
      // again; the typedef is returned unresolved.
      if (currently_reading_symtab) return resolved;
      const char *name = type_name_no_tag(resolved);
      if (!name) {
        stub_noname_complaint();
        return resolved;
      }
      // The outcome is stored in the typedef, so the lookup happens once. If no structure has the
      // name, an empty new type takes its place and ends the chain.
      type *target = struct_type_named(name);
      if (!target) target = alloc_type_arch(get_type_arch(resolved));
      resolved->main->target_type = target;
    }
    resolved = resolved->target_type();
    if (++steps > type_nesting_limit) {
      warning(_("The typedef %s leads back to itself."),
              given->name() ? given->name() : "<unnamed>");
      resolved = arch_error_type(get_type_arch(given));
      // Points the typedef at the error type, which breaks the circle: the next call ends after
      // one step and does not warn again.
      if (given->code() == TYPE_CODE_TYPEDEF) given->main->target_type = resolved;
      break;
    }
  }

  const unsigned cv_flags = resolved->instance_flags & (TYPE_FLAG_CONST | TYPE_FLAG_VOLATILE);
  if (type_is_opaque(resolved) && opaque_type_resolution && !currently_reading_symtab) {
    const char *name = type_name_no_tag(resolved);
    if (!name) {
      stub_noname_complaint();
      return resolved;
    }
    if (type *found = current_language->lookup_transparent_type(name))
      resolved = adopt_definition(resolved, found, cv_flags);
  } else if (resolved->has(TYPE_FLAG_STUB) && !currently_reading_symtab) {
    const char *name = type_name_no_tag(resolved);
    if (!name) {
      stub_noname_complaint();
      return resolved;
    }
    // A stub may find itself under its own name, in which case there is nothing to adopt.
    if (type *found = struct_type_named(name); found && found != resolved)
      resolved = adopt_definition(resolved, found, cv_flags);
  }

  if (resolved->has(TYPE_FLAG_TARGET_STUB) && resolved->target_type())
    complete_target_stub(resolved);

  // Copies the length back so that code holding the unresolved type can read its size. Some
  // callers depend on this effect, and the early returns above skip it.
  given->length = resolved->length;
  return resolved;
}

bool is_integral_type(type *of) {
  switch (check_typedef(of)->code()) {
  case TYPE_CODE_INT:
  case TYPE_CODE_CHAR:
  case TYPE_CODE_ENUM:
  case TYPE_CODE_FLAGS:
  case TYPE_CODE_BOOL:
  case TYPE_CODE_RANGE: return true;
  default: return false;
  }
}

bool can_dereference(type *of) {
  if (!of) return false;
  type *resolved = check_typedef(of);
  return resolved->code() == TYPE_CODE_PTR && resolved->target_type() &&
         resolved->target_type()->code() != TYPE_CODE_VOID;
}

std::optional<discrete_bounds> get_discrete_bounds(type *of) {
  if (!of) return std::nullopt;
  of = check_typedef(of);
  switch (of->code()) {
  case TYPE_CODE_RANGE: return discrete_bounds{of->main->bounds->low, of->main->bounds->high};
  case TYPE_CODE_ENUM: {
    // An enumeration without enumerators gets a low bound above the high one, which denotes an
    // empty range.
    if (of->nfields() == 0) return discrete_bounds{0, -1};
    discrete_bounds bounds{of->fields()[0].bitpos, of->fields()[0].bitpos};
    // An unsigned enumeration's values above the largest signed one are ordered as unsigned.
    const bool by_unsigned = of->is_unsigned();
    // With unsigned values 1 and 2^64 - 1, the second is stored as -1. Compared as unsigned, 1 is
    // the low bound and the stored -1 the high one; a signed comparison would swap them.
    auto below = [by_unsigned](LONGEST a, LONGEST b) {
      return by_unsigned ? static_cast<ULONGEST>(a) < static_cast<ULONGEST>(b) : a < b;
    };
    for (const field &enumerator : of->fields()) {
      if (below(enumerator.bitpos, bounds.low)) bounds.low = enumerator.bitpos;
      if (below(bounds.high, enumerator.bitpos)) bounds.high = enumerator.bitpos;
    }
    // Changes the type as a side effect: once no enumerator is negative it counts as unsigned, and
    // print_type_scalar then prints unnamed values that way.
    if (bounds.low >= 0) of->set(TYPE_FLAG_UNSIGNED);
    return bounds;
  }
  case TYPE_CODE_BOOL: return discrete_bounds{0, 1};
  case TYPE_CODE_INT:
    if (of->length > 8) return std::nullopt;
    if (of->is_unsigned())
      return discrete_bounds{0, static_cast<LONGEST>(low_bits_mask(of->length * 8))};
    // Without this case the bit count below would be 0 * 8 - 1, which is no valid width.
    if (of->length == 0) return discrete_bounds{0, 0};
    // One byte gives a mask of 7 bits, 127, and so -127 - 1 = -128 up to 127. Negating first and
    // then subtracting 1 keeps the 8-byte case from overflowing.
    return discrete_bounds{-static_cast<LONGEST>(low_bits_mask(of->length * 8 - 1)) - 1,
                           static_cast<LONGEST>(low_bits_mask(of->length * 8 - 1))};
  case TYPE_CODE_CHAR:
    return discrete_bounds{0, static_cast<LONGEST>(low_bits_mask(of->length * 8))};
  default: return std::nullopt;
  }
}

// Variants share their main record; copies of a class read from different object files do not, and
// are matched by name. Unnamed classes match through the record alone.
bool class_types_same_p(const type *first, const type *second) {
  return first->main == second->main ||
         (first->name() && second->name() && std::strcmp(first->name(), second->name()) == 0);
}

namespace {

// Searches depth first through the base classes, and counts a class as its own ancestor. With
// public_only a path ends at the first base that is not public, but another path may still
// succeed.
bool ancestor_search(type *base, type *derived, bool public_only) {
  type_nesting nesting;
  base = check_typedef(base);
  derived = check_typedef(derived);
  if (class_types_same_p(base, derived)) return true;
  for (const field &parent : derived->base_classes()) {
    if (public_only && parent.access != member_access::is_public) continue;
    if (ancestor_search(base, parent.type, public_only)) return true;
  }
  return false;
}

}  // namespace

bool is_ancestor(type *base, type *derived) { return ancestor_search(base, derived, false); }
bool is_public_ancestor(type *base, type *derived) { return ancestor_search(base, derived, true); }

std::optional<vptr_field> get_vptr_fieldno(type *of) {
  type_nesting nesting;
  of = check_typedef(of);
  if (of->main->vptr_fieldno >= 0)
    return vptr_field{of->main->vptr_fieldno, of->main->vptr_basetype};
  for (const field &parent : of->base_classes()) {
    if (auto found = get_vptr_fieldno(parent.type)) {
      // Remembers the answer in the derived class just when the holder has the same owner;
      // otherwise the stored pointer could outlive the other object file. The answer is returned
      // in either case.
      if (found->holder && found->holder->main->owner_objfile() == of->main->owner_objfile()) {
        of->main->vptr_fieldno = found->fieldno;
        of->main->vptr_basetype = found->holder;
      }
      return found;
    }
  }
  return std::nullopt;
}

type *lookup_typename(const language_defn *lang, zoxarch *arch, std::string_view name,
                      const block *scope, if_missing missing) {
  // A typedef symbol of the program takes precedence over the language's primitive type. A
  // variable or function of that name is passed over, so the primitive can still be found.
  if (symbol *found = lookup_symbol(name, scope, VAR_DOMAIN, nullptr);
      found && found->aclass == LOC_TYPEDEF)
    return symbol_type(found);
  if (type *primitive = language_lookup_primitive_type_by_name(lang, arch, name)) return primitive;
  if (missing == if_missing::return_null) return nullptr;
  error(_("No type named %s."), c_str(name));
}

type *lookup_unsigned_typename(const language_defn *lang, zoxarch *arch, std::string_view name) {
  return lookup_typename(lang, arch, "unsigned " + std::string(name), nullptr);
}

type *lookup_signed_typename(const language_defn *lang, zoxarch *arch, std::string_view name) {
  // Asking for "char" finds "signed char", which matters where plain char is unsigned. A name
  // without such a form falls back to itself, and just that second lookup can raise the error.
  if (type *found = lookup_typename(lang, arch, "signed " + std::string(name), nullptr,
                                    if_missing::return_null))
    return found;
  return lookup_typename(lang, arch, name, nullptr);
}

namespace {

// `none` and `other` are message formats, and each must hold one %s for the name.
type *lookup_tagged(std::string_view name, const block *scope, type_code code, const char *none,
                    const char *other) {
  symbol *found = lookup_symbol(name, scope, STRUCT_DOMAIN, nullptr);
  if (!found) error(none, c_str(name));
  type *tagged = symbol_type(found);
  // A C++ union may be recorded with the code of a structure and its declared kind beside it, so
  // lookup_union accepts that form too.
  const bool declared_union = tagged->code() == TYPE_CODE_STRUCT && tagged->main->cplus_stuff() &&
                              tagged->main->cplus_stuff()->declared_kind == DECLARED_UNION;
  if (tagged->code() != code && !(code == TYPE_CODE_UNION && declared_union))
    error(other, c_str(name));
  return tagged;
}

}  // namespace

type *lookup_struct(std::string_view name, const block *scope) {
  return lookup_tagged(name, scope, TYPE_CODE_STRUCT, _("No struct type named %s."),
                       _("This context has class, union or enum %s, not a struct."));
}

type *lookup_union(std::string_view name, const block *scope) {
  return lookup_tagged(name, scope, TYPE_CODE_UNION, _("No union type named %s."),
                       _("This context has class, struct or enum %s, not a union."));
}

type *lookup_enum(std::string_view name, const block *scope) {
  return lookup_tagged(name, scope, TYPE_CODE_ENUM, _("No enum type named %s."),
                       _("This context has class, struct or union %s, not an enum."));
}

type *lookup_template_type(std::string_view name, type *argument, const block *scope) {
  // For "vec" and int the name looked up is "vec<int >", with a blank before the closing bracket.
  // An unnamed argument adds nothing between the brackets.
  std::string full = std::string(name) + "<" + (argument->name() ? argument->name() : "") + " >";
  symbol *found = lookup_symbol(full, scope, VAR_DOMAIN, nullptr);
  if (!found) error(_("No template type named %s."), c_str(name));
  if (symbol_type(found)->code() != TYPE_CODE_STRUCT)
    error(_("This context has class, union or enum %s, not a struct."), c_str(name));
  return symbol_type(found);
}

// Prints the type itself and lets error finish the sentence with `tail`. Standard output is
// flushed first so that earlier output appears before the message.
[[noreturn]] void type_error_with(type *of, std::string_view tail) {
  core.terminal_ours();
  zox_flush(zox_stdout);
  fputs_filtered("Type ", zox_stderr);
  type_print(of, "", zox_stderr, -1);
  // Passed through "%s" because the tail can contain a member name typed by the user, in which a
  // percent sign must not act as a format.
  error("%s", c_str(tail));
}

type *lookup_struct_elt_type(type *aggregate, std::string_view name, if_missing missing) {
  type_nesting nesting;
  aggregate = check_typedef(aggregate);
  // A damaged pointer type may point to itself.
  for (int steps = 0; aggregate->code() == TYPE_CODE_PTR || aggregate->code() == TYPE_CODE_REF;
       ++steps) {
    // The nesting guard does not see this loop, as check_typedef gives its level back on each
    // return, so the steps are counted separately.
    if (steps == type_nesting_limit)
      error(_("Type nesting is too deep; the debugging information may be damaged."));
    aggregate = check_typedef(aggregate->target_type());
  }
  if (!aggregate->is_struct_or_union())
    type_error_with(aggregate, _(" is not a structure or union type."));

  // Searched from the last member to the first, so of two members with one name the later wins.
  // Unnamed members are skipped.
  auto members = aggregate->data_members();
  for (auto member = members.rbegin(); member != members.rend(); ++member)
    if (member->name && strcmp_iw(member->name, name) == 0) return member->type;
  // Bases come after the class's own members, so a member hides one of the same name in a base.
  // They are searched with return_null so that a failed search reports the class that was asked
  // about and not one of its bases.
  auto bases = aggregate->base_classes();
  for (auto base = bases.rbegin(); base != bases.rend(); ++base)
    if (type *found = lookup_struct_elt_type(base->type, name, if_missing::return_null))
      return found;
  if (missing == if_missing::return_null) return nullptr;
  type_error_with(aggregate, std::string(" has no component named ") + std::string(name) + ".");
}
