// Types of program data.
//
// A `type` is one variant (plain, const, volatile...) of a `main_type`, which the variants share.
// What the readers give is often incomplete: a typedef, or a structure defined in another unit.
// So every user first calls `check_typedef` and works on what that returns.
//
// A type belongs to an object file and dies with it, or to an architecture and lives for ever.  All
// its parts come from `type_pool`.

#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pallum/bytes.h"
#include "zox/base/defs.h"

class objalloc;
struct floatformat;

/// The numbers are visible to scripts.
enum type_code : uint8_t {
#define TYPE_CODE(name) name,
#include "zox/value/types/type_codes.def"
#undef TYPE_CODE
};

/// What tells the variants of one type apart.
enum type_instance_flag : unsigned {
  TYPE_FLAG_CONST = 0x01,
  TYPE_FLAG_VOLATILE = 0x02,
  TYPE_FLAG_CODE_SPACE = 0x04,
  TYPE_FLAG_DATA_SPACE = 0x08,
  TYPE_FLAG_ADDRESS_CLASS_1 = 0x10,
  TYPE_FLAG_ADDRESS_CLASS_2 = 0x20,
  TYPE_INSTANCE_FLAG_ADDRESS_CLASS_ALL = 0x30,
  TYPE_INSTANCE_FLAG_ADDRESS_SPACE_ALL = 0x3c,
  TYPE_INSTANCE_FLAG_NOTTEXT = 0x20000,  ///< An element of a vector of small numbers.
};

/// What all the variants have in common.
enum type_flag : unsigned {
  TYPE_FLAG_UNSIGNED = 0x40,
  TYPE_FLAG_NOSIGN = 0x80,        ///< Plain char.
  TYPE_FLAG_STUB = 0x100,         ///< Only declared; the definition is found by name.
  TYPE_FLAG_TARGET_STUB = 0x200,  ///< The length awaits a complete target type.
  TYPE_FLAG_STATIC = 0x400,
  TYPE_FLAG_PROTOTYPED = 0x800,
  TYPE_FLAG_INCOMPLETE = 0x1000,
  TYPE_FLAG_VARARGS = 0x2000,
  TYPE_FLAG_VECTOR = 0x4000,
  TYPE_FIXED_INSTANCE = 0x8000,   ///< A fixed instance of a dynamic Ada type.
  TYPE_STUB_SUPPORTED = 0x10000,  ///< Its reader marks stubs, so one not marked is complete.
  TYPE_NOTTEXT = 0x20000,         ///< Of character size, but holding numbers.
};

enum field_loc_kind : uint8_t {
  FIELD_LOC_KIND_BITPOS,
  FIELD_LOC_KIND_PHYSADDR,
  FIELD_LOC_KIND_PHYSNAME,
  FIELD_LOC_KIND_DWARF_BLOCK,
};

enum class member_access : uint8_t { is_public, is_protected, is_private };

/// A member, base class, enumerator, parameter, index type or named bit.
struct field {
  const char *name = nullptr;
  struct type *type = nullptr;
  LONGEST bitpos = 0;    ///< From the start of the object; an enumerator's value.
  unsigned bitsize = 0;  ///< 0 unless it is a bit-field.
  field_loc_kind loc_kind = FIELD_LOC_KIND_BITPOS;
  member_access access = member_access::is_public;
  bool artificial : 1 = false;
  bool virtual_base : 1 = false;
  bool ignored : 1 = false;  ///< Optimised out.
  /// A static member's place, as `loc_kind` says: the name to look up, or the address once
  /// found.
  union {
    const char *physname;
    CORE_ADDR physaddr = 0;
  };
};

inline bool field_is_static(const field &member) {
  return member.loc_kind == FIELD_LOC_KIND_PHYSADDR || member.loc_kind == FIELD_LOC_KIND_PHYSNAME;
}

struct range_bounds {
  LONGEST low = 0;
  LONGEST high = 0;
  bool low_undefined = false;
  bool high_undefined = false;
};

/// A method.
struct fn_field {
  static constexpr unsigned static_voffset = 1;
  static constexpr unsigned first_virtual_voffset = 2;

  const char *physname = nullptr;
  struct type *type = nullptr;
  struct type *fcontext = nullptr;  ///< The class whose virtual table holds it.
  unsigned voffset = 0;             ///< 0 for an ordinary method.
  member_access access = member_access::is_public;
  bool is_const = false;
  bool is_volatile = false;
  bool is_artificial = false;
  bool is_stub = false;  ///< Its parameters must still be worked out from its mangled name.

  bool is_static() const { return voffset == static_voffset; }
  bool is_virtual() const { return voffset >= first_virtual_voffset; }
  int vtable_index() const { return static_cast<int>(voffset - first_virtual_voffset); }
};

/// The overloads of one method name.
struct fn_fieldlist {
  const char *name = nullptr;
  std::span<fn_field> fn_fields;
};

enum declared_kind : uint8_t { DECLARED_CLASS, DECLARED_UNION, DECLARED_STRUCT, DECLARED_TEMPLATE };

struct template_arg {
  const char *name;
  struct type *type;
};

struct local_type_position {
  const char *file;
  int line;
};

/// What a class has beyond a C structure.  Having one at all makes a structure print as a class.
struct cplus_struct_type {
  int n_baseclasses = 0;  ///< The first fields are the base classes.
  std::span<fn_fieldlist> fn_fieldlists;
  enum declared_kind declared_kind = DECLARED_CLASS;
  std::span<template_arg> template_arg_list;
  std::optional<local_type_position> local_type_info;
};

/// Indexed by `byte_order`.
using floatformat_pair = std::array<const floatformat *, 2>;

/// Which of the last members of `main_type` means something.
enum class type_specific_kind : uint8_t {
  none,
  cplus_stuff,
  brult_stuff,
  floatformat,
  calling_convention
};

struct main_type {
  type_code code = TYPE_CODE_UNDEF;
  type_specific_kind specific_kind = type_specific_kind::none;
  /// Whether objects have a virtual table: unknown until asked, then `dynamic` or `not_dynamic`.
  enum class dynamic_kind : uint8_t { unknown, dynamic, not_dynamic } dynamic_state{};
  bool objfile_owned = false;  ///< Which of the two `owner` holds.
  unsigned flags = 0;
  const char *name = nullptr;
  const char *tagname = nullptr;
  /// A type lives as long as its object file, or, made by an architecture, as long as the run.
  union {
    objfile *file;
    zoxarch *arch;
  } owner{nullptr};
  /// What is pointed to, returned, named or ranged over; an array's element.
  type *target_type = nullptr;
  /// The fields, as their first and their number: a program has types by the hundred thousand,
  /// and the number shares a word with `vptr_fieldno`.
  field *field_array = nullptr;
  uint32_t field_count = 0;
  int vptr_fieldno = -1;
  range_bounds *bounds = nullptr;  ///< Of a range.
  /// The class whose field `vptr_fieldno` is the virtual-table pointer; the class of a method or
  /// of a pointer to member.
  type *vptr_basetype = nullptr;

  std::span<field> fields() const { return {field_array, field_count}; }
  void set_fields(std::span<field> list) {
    field_array = list.data();
    field_count = static_cast<uint32_t>(list.size());
  }

  /// What only one family of types has, read as `specific_kind` says; the accessors below give
  /// null or 0 for a type of another kind.
  union {
    cplus_struct_type *cplus_stuff;  ///< Null for a plain structure.
    type *brult_stuff;               ///< The type that describes an Ada type's layout.
    const floatformat_pair *floatformat;
    int calling_convention;  ///< Of a function, as DWARF codes it.
  } type_specific{nullptr};

  /// The owning object file, or null for a type of an architecture.
  objfile *owner_objfile() const { return objfile_owned ? owner.file : nullptr; }
  /// The owning architecture, or null for a type of an object file.
  zoxarch *owner_arch() const { return objfile_owned ? nullptr : owner.arch; }
  void set_owner(objfile *file) {
    objfile_owned = true;
    owner.file = file;
  }
  void set_owner(zoxarch *arch) {
    objfile_owned = false;
    owner.arch = arch;
  }

  cplus_struct_type *cplus_stuff() const {
    return specific_kind == type_specific_kind::cplus_stuff ? type_specific.cplus_stuff : nullptr;
  }
  type *descriptive_type() const {
    return specific_kind == type_specific_kind::brult_stuff ? type_specific.brult_stuff : nullptr;
  }
  const floatformat_pair *floatformats() const {
    return specific_kind == type_specific_kind::floatformat ? type_specific.floatformat : nullptr;
  }
  int calling_convention() const {
    return specific_kind == type_specific_kind::calling_convention
               ? type_specific.calling_convention
               : 0;
  }
  void set_floatformats(const floatformat_pair *formats) {
    specific_kind = type_specific_kind::floatformat;
    type_specific.floatformat = formats;
  }
  void set_calling_convention(int convention) {
    specific_kind = type_specific_kind::calling_convention;
    type_specific.calling_convention = convention;
  }
};

struct type {
  main_type *main = nullptr;
  unsigned instance_flags = 0;
  unsigned length = 0;           ///< In bytes; of a typedef, right only after `check_typedef`.
  type *type_chain = nullptr;    ///< The next on the ring of variants.
  type *pointer_type = nullptr;  ///< Both are made on demand.
  type *reference_type = nullptr;

  type_code code() const { return main->code; }
  const char *name() const { return main->name; }
  const char *tagname() const { return main->tagname; }
  type *target_type() const { return main->target_type; }
  type *domain() const { return main->vptr_basetype; }
  std::span<field> fields() const { return main->fields(); }
  int nfields() const { return static_cast<int>(main->fields().size()); }
  /// Of an array, string or set; null if it has none.
  type *index_type() const { return main->fields().empty() ? nullptr : main->fields()[0].type; }

  bool has(type_flag flag) const { return main->flags & flag; }
  bool has(type_instance_flag flag) const { return instance_flags & flag; }
  void set(type_flag flag, bool on = true) {
    main->flags = on ? main->flags | flag : main->flags & ~flag;
  }
  bool is_unsigned() const { return has(TYPE_FLAG_UNSIGNED); }
  bool is_not_text() const { return has(TYPE_NOTTEXT) || has(TYPE_INSTANCE_FLAG_NOTTEXT); }
  bool is_struct_or_union() const {
    return code() == TYPE_CODE_STRUCT || code() == TYPE_CODE_UNION;
  }

  int n_baseclasses() const {
    const cplus_struct_type *cplus = main->cplus_stuff();
    int count = cplus ? cplus->n_baseclasses : 0;
    return count < nfields() ? count : nfields();
  }
  std::span<field> base_classes() const { return fields().first(n_baseclasses()); }
  std::span<field> data_members() const { return fields().subspan(n_baseclasses()); }
  std::span<fn_fieldlist> fn_fieldlists() const {
    const cplus_struct_type *cplus = main->cplus_stuff();
    return cplus ? cplus->fn_fieldlists : std::span<fn_fieldlist>();
  }
};

/// Damaged debugging information can make a class its own member or base, so every walk down a
/// type holds one of these, which throws when it goes too deep.
class [[nodiscard]] type_nesting {
public:
  type_nesting();
  type_nesting(const type_nesting &) = delete;
  ~type_nesting();
};

/// The type behind typedefs, completed as far as the loaded symbols allow.  Gives `given` its
/// length.
type *check_typedef(type *given);

/// Whether it is a class that was declared but not defined, though not marked as a stub.
bool type_is_opaque(const type *of);

/// Works out the parameter types of the stub methods in one group of a class.
void check_stub_method_group(type *owner, int group_index);

/// The name of a group of methods, with an operator's older mangling undone.
std::string method_group_spelling(const fn_fieldlist &group);

zoxarch *get_type_arch(const type *of);
byte_order type_byte_order(const type *of);
objalloc &type_pool(const type *of);

/// The tag, or else the name; null for an anonymous type.
inline const char *type_name_no_tag(const type *of) {
  return of->tagname() ? of->tagname() : of->name();
}

inline bool pointer_type(const type *of) {
  return of->code() == TYPE_CODE_PTR || of->code() == TYPE_CODE_REF;
}

bool is_integral_type(type *of);
bool can_dereference(type *of);

struct discrete_bounds {
  LONGEST low = 0;
  LONGEST high = 0;
};

/// The least and greatest values; nothing if the type is null or not discrete.
std::optional<discrete_bounds> get_discrete_bounds(type *of);

bool class_types_same_p(const type *first, const type *second);

/// A class counts as its own ancestor.
bool is_ancestor(type *base, type *derived);
bool is_public_ancestor(type *base, type *derived);

struct vptr_field {
  int fieldno;
  type *holder;  ///< The class, perhaps a base, of which it is a field.
};
std::optional<vptr_field> get_vptr_fieldno(type *of);

/// Prints the raw records, for maintainers, indented; types with members are printed once.
void recursive_dump_type(type *of, int indent);

/// Whether a lookup that finds nothing throws or answers null.
enum class if_missing : bool { complain, return_null };

// Finding types by name, as seen from a block, which may be null.
type *lookup_typename(const language_defn *lang, zoxarch *arch, std::string_view name,
                      const block *scope, if_missing missing = if_missing::complain);
type *lookup_unsigned_typename(const language_defn *lang, zoxarch *arch, std::string_view name);
type *lookup_signed_typename(const language_defn *lang, zoxarch *arch, std::string_view name);
type *lookup_struct(std::string_view name, const block *scope);
type *lookup_union(std::string_view name, const block *scope);
type *lookup_enum(std::string_view name, const block *scope);
type *lookup_template_type(std::string_view name, type *argument, const block *scope);

/// The type of a member, looking through pointers and into base classes.
type *lookup_struct_elt_type(type *aggregate, std::string_view name, if_missing missing);
/// Prints "Type " and the type on the error stream, then fails with `tail`.
[[noreturn]] void type_error_with(type *of, std::string_view tail);

/// The settings "opaque-type-resolution" and "debug overload".
extern bool opaque_type_resolution;
extern int overload_debug;
