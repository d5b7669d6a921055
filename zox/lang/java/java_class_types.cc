// Types built from the class objects of the program's Java run time.
//
// Compiled Java often carries no debugging information for its classes, so a class is read
// field by field from its run-time class object when a value's class is first needed.  Each
// class made that way is a symbol of a symbol table "<java-classes>" of an objfile that exists
// only in the debugger, so that lookups and listings find it like any other type; a class is
// registered before it is completed, so one that refers to itself finds its incomplete type
// instead of recursing.  A class type belongs where java.lang.Object's type does (the program's
// objfile, or the architecture), so it may outlive the debugger's objfile in the value history;
// its names, fields and methods are kept in a pool of this module.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "pallum/objalloc.h"
#include "pallum/scope.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/lang/java/java_lang.h"
#include "zox/symtab/block.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/value/members.h"
#include "zox/value/operations.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

// The access flags of a run-time field record.
constexpr LONGEST acc_private = 0x0002;
constexpr LONGEST acc_protected = 0x0004;
constexpr LONGEST acc_static = 0x0008;
constexpr LONGEST field_unresolved = 0x8000;
/// A primitive class has these bits set in its "vtable" slot.
constexpr LONGEST primitive_vtable_bits = 0x7fffffff;
/// An array class is as long as java.lang.Object and the length word after it.
constexpr unsigned array_length_bytes = 4;
/// The class file format counts members and name bytes in 16 bits; more is a damaged heap.
constexpr LONGEST most_members = 0xffff;
/// Superclasses and element classes are read by recursion; a damaged heap may chain them on.
constexpr int deepest_class_chain = 200;

struct java_class_registry {
  objalloc pool;          ///< Names, fields and methods of the classes made here.
  int reading_depth = 0;  ///< Classes being read, each within the one before.
  /// Made on first use; both go when the debugger frees the objfile with the others.
  objfile *dynamics_objfile = nullptr;
  symtab *class_symtab = nullptr;
  type *java_object_type = nullptr;  ///< java.lang.Object, or the pointer type it was known by.
  /// Each class made here: where its class object lies, and that object's type.
  std::map<const type *, std::pair<CORE_ADDR, type *>> class_objects;
};

java_class_registry &registry() {
  static java_class_registry classes;
  return classes;
}

/// Frees the dictionary of the classes with their symtab.  The objfile goes at the same time,
/// and so may the program's objfile that java.lang.Object came from: both are forgotten.
void free_class_block(symtab *s) {
  dict_free(s->blockvector->blocks[GLOBAL_BLOCK]->dict);
  registry().dynamics_objfile = nullptr;
  registry().class_symtab = nullptr;
  registry().java_object_type = nullptr;
  registry().class_objects.clear();
}

symtab *get_class_symtab() {
  java_class_registry &classes = registry();
  if (!classes.class_symtab) {
    objfile *file = allocate_objfile(nullptr, 0);
    objalloc &pool = file->objfile_obstack;
    symtab *s = allocate_symtab("<java-classes>", file);
    s->language = language_java;
    auto *bv = pool.make<blockvector>();
    auto **blocks = static_cast<block **>(pool.allocate(sizeof(block *) * 2));
    for (int i = 0; i < 2; ++i) blocks[i] = allocate_block(pool);
    blocks[GLOBAL_BLOCK]->dict = dict_create_hashed_expandable();
    blocks[STATIC_BLOCK]->dict = dict_create_linear(pool, nullptr);
    blocks[STATIC_BLOCK]->superblock = blocks[GLOBAL_BLOCK];
    bv->blocks = std::span<block *>(blocks, 2);
    s->blockvector = bv;
    s->primary = true;
    s->free_func = free_class_block;
    classes.dynamics_objfile = file;
    classes.class_symtab = s;
  }
  return classes.class_symtab;
}

/// Forgets every class read so far, and java.lang.Object: the classes refer to its type.
void forget_classes() {
  java_class_registry &classes = registry();
  classes.java_object_type = nullptr;
  if (symtab *s = classes.class_symtab) {
    block *global = s->blockvector->blocks[GLOBAL_BLOCK];
    dict_free(global->dict);
    global->dict = dict_create_hashed_expandable();
    ++classes.dynamics_objfile->symtabs_generation;
  }
}

/// Kept with the objfile that owns the type of java.lang.Object, which takes the classes built
/// on that type with it when it goes.
struct object_type_user {
  object_type_user() = default;
  object_type_user(const object_type_user &) = delete;
  ~object_type_user() { forget_classes(); }
};

void remember_object_type(type *object) {
  registry().java_object_type = object;
  for (type *part : {object, object->target_type()})
    if (objfile *owner = part ? part->main->owner_objfile() : nullptr)
      objfile_data(owner).obtain<object_type_user>();
}

/// Every class is built on java.lang.Object.  When that type comes from the program's symbols,
/// the class belongs to the same objfile, so that a value of the class keeps a copy of both
/// when the objfile goes; otherwise it belongs to the architecture.
type *alloc_class_type(zoxarch *arch) {
  if (type *object = registry().java_object_type) {
    for (type *part : {object, object->target_type()})
      if (objfile *owner = part ? part->main->owner_objfile() : nullptr) return alloc_type(owner);
  }
  return alloc_type_arch(arch);
}

/// Makes the class known by its name, its value the address of its class object.
void add_class_symbol(type *made, CORE_ADDR class_object) {
  symtab *s = get_class_symtab();
  objfile *file = registry().dynamics_objfile;
  symbol *sym = file->objfile_obstack.make<symbol>();
  sym->ginfo.language = language_java;
  symbol_set_names(sym->ginfo, std::string_view(made->tagname()), true, file);
  sym->aclass = LOC_TYPEDEF;
  sym->domain = STRUCT_DOMAIN;
  sym->type = made;
  sym->symtab = s;
  sym->ginfo.value.address = class_object;
  dict_add_symbol(s->blockvector->blocks[GLOBAL_BLOCK]->dict, sym);
  ++file->symtabs_generation;
}

const char *pool_copy(std::string_view text) {
  char *copy = static_cast<char *>(registry().pool.allocate(text.size() + 1));
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

value *member(value *object, const char *name) {
  return value_struct_elt(object, name, "structure");
}

type *object_structure() {
  type *object = check_typedef(get_java_object_type());
  return object->code() == TYPE_CODE_PTR ? check_typedef(object->target_type()) : object;
}

/// The text of a UTF-8 constant: a "length" member right followed by its bytes.
std::string get_java_utf8_name(value *name) {
  value *length = member(name, "length");
  const LONGEST count = value_as_long(length);
  if (count < 0 || count > most_members)
    error(_("Invalid Java name length %ld"), static_cast<long>(count));
  std::string text(static_cast<size_t>(count), '\0');
  read_memory(value_address(length) + check_typedef(value_type(length))->length,
              std::span(reinterpret_cast<zox_byte *>(text.data()), text.size()));
  return text;
}

LONGEST member_count(value *klass, const char *name) {
  const LONGEST count = value_as_long(member(klass, name));
  if (count < 0 || count > most_members)
    error(_("Invalid Java %s %ld"), name, static_cast<long>(count));
  return count;
}

/// Calls `each` with the `count` records of the array that `first` points to.
template <typename Each>
void for_each_record(value *first, LONGEST count, Each each) {
  type *record = check_typedef(value_type(first))->target_type();
  if (count == 0) return;
  if (!record) error(_("Java class records are not pointers"));
  CORE_ADDR at = value_as_address(first);
  for (LONGEST i = 0; i < count; ++i) {
    each(value_at(record, at));
    at += check_typedef(record)->length;
  }
}

void link_fields(zoxarch *arch, value *klass, std::span<field> fields) {
  int index = 0;
  for_each_record(member(klass, "fields"), member_count(klass, "field_count"), [&](value *record) {
    field &f = fields[static_cast<size_t>(index++)];
    f.name = pool_copy(get_java_utf8_name(member(record, "name")));
    const LONGEST flags = value_as_long(member(record, "accflags"));
    if (flags & acc_private) f.access = member_access::is_private;
    if (flags & acc_protected) f.access = member_access::is_protected;
    value *offset = member(member(record, "info"), "boffset");
    if (flags & acc_static) {
      f.loc_kind = FIELD_LOC_KIND_PHYSADDR;
      f.physaddr = value_as_address(offset);
    } else {
      f.bitpos = static_cast<int>(8 * value_as_long(offset));
    }
    if (flags & field_unresolved) {
      f.type = get_java_object_type();
    } else {
      f.type = type_from_class(arch, member(record, "type"));
      if (f.type && check_typedef(f.type)->code() == TYPE_CODE_STRUCT)
        f.type = lookup_pointer_type(f.type);
    }
  });
}

/// Methods grouped by name into overload lists, in the order in which names first appear.
void link_methods(zoxarch *arch, type *made, value *klass, std::string_view unqualified) {
  std::vector<std::string> names;
  std::vector<std::vector<fn_field>> groups;
  std::map<std::string, size_t, std::less<>> group_of;
  type *returned = builtin_java_type(arch)->builtin_void;
  for_each_record(
      member(klass, "methods"), member_count(klass, "method_count"), [&](value *record) {
        std::string name = get_java_utf8_name(member(record, "name"));
        if (name == "<init>") name = unqualified;
        auto [at, added] = group_of.try_emplace(name, groups.size());
        if (added) {
          names.push_back(name);
          groups.emplace_back();
        }
        type *method = alloc_type_arch(arch);
        method->main->code = TYPE_CODE_METHOD;
        method->main->target_type = returned;
        method->length = 1;
        groups[at->second].push_back(fn_field{.physname = "", .type = method, .is_stub = true});
      });
  std::vector<fn_fieldlist> lists;
  for (size_t i = 0; i < groups.size(); ++i)
    lists.push_back(
        {.name = pool_copy(names[i]), .fn_fields = registry().pool.copy_array(groups[i])});
  made->main->cplus_stuff()->fn_fieldlists = registry().pool.copy_array(lists);
}

/// Whether the chain of superclasses from `base` comes back to `made`, as only a damaged heap
/// makes it: the class would then contain itself.
bool superclasses_reach(type *base, const type *made) {
  for (int depth = 0; base && depth <= deepest_class_chain; ++depth) {
    if (base == made) return true;
    base = base->n_baseclasses() > 0 ? check_typedef(base->fields()[0].type) : nullptr;
  }
  return false;
}

}  // namespace

bool is_object_type(type *of) {
  type *pointer = check_typedef(of);
  if (pointer->code() != TYPE_CODE_PTR || !pointer->target_type()) return false;
  type *root = check_typedef(pointer->target_type());
  if (root->code() != TYPE_CODE_STRUCT) return false;
  for (int depth = 0; root->n_baseclasses() > 0 && depth < 1000; ++depth)
    root = check_typedef(root->fields()[0].type);
  const char *tag = root->tagname();
  const bool object = (tag && std::strcmp(tag, "java.lang.Object") == 0) ||
                      (root->nfields() > 0 && root->fields()[0].name &&
                       std::strcmp(root->fields()[0].name, "vtable") == 0);
  if (object && !registry().java_object_type) remember_object_type(pointer);
  return object;
}

namespace {

/// java.lang.Object as known or as the program names it; null when it is neither.
type *find_java_object_type() {
  if (!registry().java_object_type) {
    symbol *object = lookup_symbol("java.lang.Object", nullptr, STRUCT_DOMAIN, nullptr);
    if (!object) return nullptr;
    remember_object_type(object->type);
  }
  return registry().java_object_type;
}

}  // namespace

type *get_java_object_type() {
  type *object = find_java_object_type();
  if (!object) error(_("cannot find java.lang.Object"));
  return object;
}

unsigned get_java_object_header_size(zoxarch *) { return object_structure()->length; }

unsigned java_array_header_size(type *array) {
  if (find_java_object_type()) return object_structure()->length;
  array = check_typedef(array);
  if (array->length < array_length_bytes) error(_("cannot find java.lang.Object"));
  return array->length - array_length_bytes;
}

value *java_class_from_object(value *object) {
  type *of = check_typedef(value_type(object));
  if (of->code() == TYPE_CODE_PTR && check_typedef(of->target_type())->length == 0)
    object = value_at(object_structure(), value_as_address(object));
  return member(member(object, "vtable"), "class");
}

value *java_class_object(const type *klass) {
  const auto found = registry().class_objects.find(klass);
  if (found == registry().class_objects.end()) return nullptr;
  return value_at(found->second.second, found->second.first);
}

void java_set_object_class(CORE_ADDR object, value *klass) {
  // The debugger knows an object's class by the "class" member of the table its "vtable" member
  // points to; a table of the program's size is made for the new object, naming the class.
  value *vtable = member(value_at(object_structure(), object), "vtable");
  type *table_type = check_typedef(check_typedef(value_type(vtable))->target_type());
  const CORE_ADDR table = value_as_address(value_allocate_space_in_inferior(table_type->length));
  write_memory(table, std::vector<zox_byte>(static_cast<size_t>(table_type->length)));
  value *class_member = member(value_at(table_type, table), "class");
  value_assign(class_member, value_from_pointer(value_type(class_member), value_address(klass)));
  value_assign(vtable, value_from_pointer(value_type(vtable), table));
}

type *java_lookup_class_named(std::string_view name) {
  symbol *sym = lookup_symbol(std::string(name), nullptr, STRUCT_DOMAIN, nullptr);
  return sym ? sym->type : nullptr;
}

type *type_from_class(zoxarch *arch, value *klass) {
  depth_guard nesting(registry().reading_depth, deepest_class_chain);
  if (nesting.exceeded()) error(_("Java classes chained too deeply"));
  if (check_typedef(value_type(klass))->code() == TYPE_CODE_PTR) {
    if (value_as_address(klass) == 0) return nullptr;
    klass = value_ind(klass);
  }
  if ((value_as_long(member(klass, "vtable")) & primitive_vtable_bits) == primitive_vtable_bits)
    return java_primitive_type(arch,
                               static_cast<char>(value_as_long(member(klass, "method_count"))));
  std::string name = get_java_utf8_name(member(klass, "name"));
  for (char &c : name)
    if (c == '/') c = '.';
  const bool array = name.starts_with('[');
  if (array) name = java_demangle_type_signature(name);
  if (type *known = java_lookup_class_named(name)) return known;

  type *made = alloc_class_type(arch);
  made->main->code = TYPE_CODE_STRUCT;
  allocate_cplus_struct_type(made);
  made->main->tagname = pool_copy(name);
  add_class_symbol(made, value_address(klass));
  registry().class_objects[made] = {value_address(klass), value_type(klass)};
  if (array) {
    value *element = value_from_pointer(lookup_pointer_type(value_type(klass)),
                                        value_as_address(member(klass, "methods")));
    made->main->target_type = type_from_class(arch, element);
  }
  return java_link_class_type(arch, made, klass);
}

type *java_link_class_type(zoxarch *arch, type *made, value *klass) {
  const char *tag = made->tagname();
  if (!tag) internal_error(__FILE__, __LINE__, _("Java class type without a name"));
  const std::string_view name(tag);
  const std::string_view unqualified = name.substr(name.rfind('.') + 1);
  const bool is_object = name == "java.lang.Object";
  type *base = nullptr;
  if (is_object) {
    base = object_structure();
    if (!registry().java_object_type) remember_object_type(made);
  } else {
    base = type_from_class(arch, member(klass, "superclass"));
    if (base && superclasses_reach(check_typedef(base), made))
      error(_("Java class %s is among its own superclasses"), tag);
  }
  const int bases = base ? 1 : 0;
  const LONGEST own = member_count(klass, "field_count");
  std::span<field> fields = allocate_fields(made, static_cast<size_t>(own + bases + 1));
  made->main->cplus_stuff()->n_baseclasses = bases;
  if (base) {
    fields[0].name = base->tagname();
    fields[0].type = base;
    if (is_object) fields[0].access = member_access::is_private;
  }
  made->length = name.ends_with(']') && base
                     ? check_typedef(base)->length + array_length_bytes
                     : static_cast<unsigned>(value_as_long(member(klass, "size_in_bytes")));
  field &class_field = fields.back();
  class_field.name = "class";
  class_field.access = member_access::is_private;
  class_field.loc_kind = FIELD_LOC_KIND_PHYSADDR;
  class_field.physaddr = value_address(klass);
  class_field.type = value_type(klass);
  link_fields(arch, klass, fields.subspan(static_cast<size_t>(bases), static_cast<size_t>(own)));
  link_methods(arch, made, klass, unqualified);
  return made;
}
