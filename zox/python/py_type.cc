// zox.Type and zox.Field: a debugger type, its variants and its fields.
//
// A type that an object file owns dies with it, so every Type of such a type is on a chain kept
// with the object file, whose types are copied to the architecture when the file goes.

#include "zox/arch/zoxarch.h"
#include "zox/lang/language.h"
#include "zox/output/stream.h"
#include "zox/python/python_internal.h"
#include "zox/symtab/cp_name_tree.h"
#include "zox/symtab/objfiles.h"
#include "zox/value/type_print.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

namespace {

// A link in a doubly linked chain threaded through the objects themselves. The links hold no
// references, so a chain never keeps a Type alive. A null `prev` means either the head of a chain
// or an object on no chain at all.
struct type_object {
  PyObject_HEAD;
  type *of;
  type_object *prev;
  type_object *next;
};

PyTypeObject type_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};
PyTypeObject field_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

// The attributes of a Field live in `dict`, which `tp_dictoffset` makes known to Python;
// `convert_field` fills it through ordinary attribute assignment.
struct field_object {
  PyObject_HEAD;
  PyObject *dict;
};

type_object *as_type_object(PyObject *object) { return reinterpret_cast<type_object *>(object); }
type *type_of(PyObject *self) { return as_type_object(self)->of; }

/// The Type objects of one object file's types, kept with it under this type; they are copied out
/// when it goes.
struct typy_objfile_data_key {
  explicit typy_objfile_data_key(objfile *file) : owner(file) {}
  objfile *owner;
  type_object *head = nullptr;

  void save() { save_objfile_types(); }
  void save_objfile_types();
};

// Walks the chain and points every Type at a copy of its type, so scripts can go on using Types
// they kept. The owner and its types must still be intact while this runs, since the copies are
// read from them.
void typy_objfile_data_key::save_objfile_types() {
  if (!head || !python_available()) return;
  auto env = ensure_python_env(get_objfile_arch(owner), current_language);
  copied_types copies;
  for (type_object *object = head; object;) {
    // Read before the links are cleared below, or the walk would stop after the first object.
    type_object *next = object->next;
    // Emptied for each object, so no copy is shared through this map between two Types.
    copies.clear();
    object->of = copy_type_recursive(owner, object->of, copies);
    // Without links, a later `unlink_type` on this object touches no former neighbour, which may
    // have been freed by then.
    object->prev = object->next = nullptr;
    object = next;
  }
  head = nullptr;
}

// Puts the object at the front of its owner's chain. With A as head, linking B gives B.next = A,
// A.prev = B and head = B. A type with no owning object file leaves both links null, which
// `unlink_type` accepts.
void link_type(type_object *object) {
  objfile *owner = object->of ? object->of->main->owner_objfile() : nullptr;
  object->prev = object->next = nullptr;
  if (!owner) return;
  typy_objfile_data_key &chain = objfile_data(owner).obtain<typy_objfile_data_key>(owner);
  object->next = chain.head;
  if (chain.head) chain.head->prev = object;
  chain.head = object;
}

// Takes the object out of its chain in constant time. From C, B, A, removing B sets C.next = A and
// A.prev = C; removing C instead moves the head to B and clears B.prev.
void unlink_type(type_object *object) {
  if (object->prev) {
    object->prev->next = object->next;
  } else if (object->of && object->of->main->owner_objfile()) {
    // Uses `find` rather than `obtain`, so that removal never creates a chain. Comparing with the
    // head tells the first object of a chain from one that is on none.
    if (auto *chain = objfile_data(object->of->main->owner_objfile()).find<typy_objfile_data_key>();
        chain && chain->head == object)
      chain->head = object->next;
  }
  if (object->next) object->next->prev = object->prev;
  object->prev = object->next = nullptr;
}

void typy_dealloc(PyObject *self) {
  // Must come before the memory is released, or the chain would keep a pointer to a freed object
  // and `save_objfile_types` would write through it.
  unlink_type(as_type_object(self));
  Py_TYPE(self)->tp_free(self);
}

PyObject *typy_str(PyObject *self) {
  std::string text;
  // Printing a type can raise a debugger error, which must not unwind through the interpreter's C
  // frames; it is turned into a Python exception and reported by the null return.
  if (!translate_errors([&] {
        mem_file stream;
        type_print(type_of(self), "", &stream, 1);
        text = stream.release();
      }))
    return nullptr;
  return host_string_to_python_string(text);
}

// Attributes.

PyObject *typy_get_code(PyObject *self, void *) { return PyLong_FromLong(type_of(self)->code()); }

PyObject *typy_get_sizeof(PyObject *self, void *) {
  try {
    // Called for its effect on the type, as the result is dropped and `length` is read from the
    // original. If it fails, the length already recorded is returned rather than an exception.
    check_typedef(type_of(self));
  } catch (const exception_record &) {
  }
  return PyLong_FromUnsignedLong(type_of(self)->length);
}

PyObject *typy_get_tag(PyObject *self, void *) {
  const char *tag = type_of(self)->tagname();
  if (!tag) Py_RETURN_NONE;
  return host_string_to_python_string(tag);
}

PyGetSetDef type_getset[] = {
    {"code", typy_get_code, nullptr, "The code for this type.", nullptr},
    {"sizeof", typy_get_sizeof, nullptr, "The size of this type, in bytes.", nullptr},
    {"tag", typy_get_tag, nullptr, "The tag name for this type, or None.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Fields.

void field_dealloc(PyObject *self) {
  Py_XDECREF(reinterpret_cast<field_object *>(self)->dict);
  Py_TYPE(self)->tp_free(self);
}

// Takes over the reference `owned` and releases it whether or not the assignment works. A null
// `owned` counts as a failure whose exception is already set, so callers can pass the result of a
// constructor straight in.
bool set_attribute(PyObject *object, const char *name, PyObject *owned) {
  if (!owned) return false;
  const bool ok = PyObject_SetAttrString(object, name, owned) == 0;
  Py_DECREF(owned);
  return ok;
}

PyObject *convert_field(type *of, int index) {
  field_object *made = PyObject_New(field_object, &field_object_type);
  if (!made) return nullptr;
  // `PyObject_New` leaves the memory after the header unset, so `dict` must be assigned, even if
  // only to null, before `result` owns the object: releasing it runs `field_dealloc`, which reads
  // `dict`.
  made->dict = PyDict_New();
  py_ref result(reinterpret_cast<PyObject *>(made));
  if (!made->dict) return nullptr;
  PyObject *object = result.get();
  const field &member = of->fields()[index];
  // An enumerator of an unsigned enumeration is a value of all 64 bits.
  if (!field_is_static(member)) {
    // A static member gets no `bitpos` attribute at all. For an unsigned enumeration, an
    // enumerator with all 64 bits set is held as -1 and comes out as 18446744073709551615; in a
    // signed one it stays -1.
    PyObject *position = of->code() == TYPE_CODE_ENUM && of->is_unsigned()
                             ? PyLong_FromUnsignedLongLong(static_cast<ULONGEST>(member.bitpos))
                             : PyLong_FromLongLong(member.bitpos);
    if (!set_attribute(object, "bitpos", position)) return nullptr;
  }
  // A null name and an empty one both become None, so a script needs one test for an unnamed
  // member.
  PyObject *name =
      member.name && *member.name ? host_string_to_python_string(member.name) : Py_NewRef(Py_None);
  if (!set_attribute(object, "name", name)) return nullptr;
  if (!set_attribute(object, "artificial", PyBool_FromLong(member.artificial))) return nullptr;
  // Base classes come first among a struct's fields: with two of them, indexes 0 and 1 are bases
  // and index 2 is the first ordinary member.
  const bool base = of->code() == TYPE_CODE_STRUCT && index < of->n_baseclasses();
  if (!set_attribute(object, "is_base_class", PyBool_FromLong(base))) return nullptr;
  if (!set_attribute(object, "bitsize", PyLong_FromLong(member.bitsize))) return nullptr;
  PyObject *field_type = member.type ? type_to_type_object(member.type) : Py_NewRef(Py_None);
  if (!set_attribute(object, "type", field_type)) return nullptr;
  return result.release();
}

// Makes new Field objects on each call, so a script that changes one doesn't affect the type or a
// later list. If one field fails, the partly built list is released and the exception passes on.
PyObject *typy_fields(PyObject *self, PyObject *) {
  type *of = type_of(self);
  py_ref list(PyList_New(0));
  if (!list) return nullptr;
  for (int i = 0; i < of->nfields(); ++i) {
    py_ref item(convert_field(of, i));
    // `PyList_Append` adds its own reference, and `item` drops the one made here.
    if (!item || PyList_Append(list.get(), item.get()) < 0) return nullptr;
  }
  return list.release();
}

// Variants.

PyObject *type_result(function_ref<type *()> make) {
  type *result = nullptr;
  // `make` runs inside the guard, so an error from a type lookup reaches the script as a Python
  // exception. The Type object is created only once there is a type to wrap.
  if (!translate_errors([&] { result = make(); })) return nullptr;
  return type_to_type_object(result);
}

PyObject *typy_const(PyObject *self, PyObject *) {
  return type_result([&] { return make_cv_type(true, false, type_of(self)); });
}
PyObject *typy_volatile(PyObject *self, PyObject *) {
  return type_result([&] { return make_cv_type(false, true, type_of(self)); });
}
PyObject *typy_unqualified(PyObject *self, PyObject *) {
  return type_result([&] { return make_cv_type(false, false, type_of(self)); });
}
PyObject *typy_pointer(PyObject *self, PyObject *) {
  return type_result([&] { return lookup_pointer_type(type_of(self)); });
}
PyObject *typy_reference(PyObject *self, PyObject *) {
  return type_result([&] { return lookup_reference_type(type_of(self)); });
}
PyObject *typy_strip_typedefs(PyObject *self, PyObject *) {
  return type_result([&] { return check_typedef(type_of(self)); });
}

PyObject *typy_target(PyObject *self, PyObject *) {
  type *target = type_of(self)->target_type();
  // A missing target is an error here, not None, so scripts must expect an exception for such a
  // type.
  if (!target) {
    PyErr_SetString(PyExc_RuntimeError, _("type does not have a target"));
    return nullptr;
  }
  return type_to_type_object(target);
}

PyObject *typy_range(PyObject *self, PyObject *) {
  type *of = type_of(self);
  std::optional<discrete_bounds> bounds;
  // Arrays and strings take their bounds from the index type, a range type from its own. For `int
  // a[10]` the index type runs from 0 to 9, giving (0, 9). Other codes, and a type whose bounds
  // are absent, leave `bounds` empty and share the error below.
  switch (of->code()) {
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_STRING:
    if (!translate_errors([&] { bounds = get_discrete_bounds(of->index_type()); })) return nullptr;
    break;
  case TYPE_CODE_RANGE:
    if (of->main->bounds) bounds = discrete_bounds{of->main->bounds->low, of->main->bounds->high};
    break;
  default: break;
  }
  if (!bounds) {
    PyErr_SetString(PyExc_RuntimeError, _("This type does not have a range."));
    return nullptr;
  }
  // Each "L" reads a `long long` from the variable arguments, so the casts must match it exactly.
  return Py_BuildValue("(LL)", static_cast<long long>(bounds->low),
                       static_cast<long long>(bounds->high));
}

// Template arguments, read back from the type's name.

type *type_of_component(const demangle_component *argument, int depth) {
  // Each pointer, reference or qualifier costs one level of recursion. The limit turns a very deep
  // name into an error before the stack runs out.
  if (depth > 100) error(_("Type name nests too deeply."));
  switch (argument->kind) {
  // The innermost type is found first and wrapped on the way back. For `char const*` the pointer
  // node leads to the const node and that to `char`, so the result is built as char, then const
  // char, then a pointer to it.
  case DCK_POINTER: return lookup_pointer_type(type_of_component(argument->left, depth + 1));
  case DCK_REFERENCE: return lookup_reference_type(type_of_component(argument->left, depth + 1));
  case DCK_CONST: return make_cv_type(true, false, type_of_component(argument->left, depth + 1));
  case DCK_VOLATILE: return make_cv_type(false, true, type_of_component(argument->left, depth + 1));
  default: break;
  }
  // Whatever is not a pointer, reference or qualifier is turned back into text and looked up by
  // name, which also handles an argument that is itself a template.
  std::optional<std::string> name = cp_comp_to_string(argument);
  if (!name) error(_("Could not print the template argument."));
  return typy_lookup_typename(*name);
}

type *template_argument(type *of, int wanted) {
  of = check_typedef(of);
  // A reference to a template instance answers for the instance. Typedefs are resolved on both
  // sides of the reference, since the name parsed below must be that of the template itself.
  if (of->code() == TYPE_CODE_REF) of = check_typedef(of->target_type());
  if (!of->name()) error(_("null type name"));
  std::string message;
  // The component pointers used from here on point into this tree, so it must live until
  // `type_of_component` has returned.
  std::unique_ptr<cp_name_tree> tree = cp_demangled_name_to_comp(of->name(), &message);
  if (!tree) error("%s", message.c_str());
  // For `ns::Pair<int, char>` the root is a qualified name whose right side is the rest of the
  // name, so the loop steps right until it reaches the template node.
  const demangle_component *name = tree->root;
  while (name && (name->kind == DCK_QUAL_NAME || name->kind == DCK_LOCAL_NAME)) name = name->right;
  if (!name || name->kind != DCK_TEMPLATE) error(_("type is not a template"));
  const demangle_component *list = name->right;
  // Each list node holds an argument on its left and the next node on its right. In `Pair<int,
  // char>`, `wanted` 1 takes one step and finds `char`; `wanted` 2 runs off the end and leaves
  // `list` null.
  for (int i = 0; list && i < wanted; ++i) list = list->right;
  // A negative number skips the loop above and would otherwise return the first argument.
  if (wanted < 0 || !list || !list->left) error(_("no argument %d in template"), wanted);
  return type_of_component(list->left, 0);
}

PyObject *typy_template_argument(PyObject *self, PyObject *args) {
  int wanted;
  if (!PyArg_ParseTuple(args, "i", &wanted)) return nullptr;
  return type_result([&] { return template_argument(type_of(self), wanted); });
}

PyMethodDef type_methods[] = {
    {"const", typy_const, METH_NOARGS, "const () -> Type\nReturn a const variant of this type."},
    {"fields", typy_fields, METH_NOARGS,
     "field () -> list\nReturn a sequence holding all the fields of this type.\n"
     "Each field is a dictionary."},
    {"pointer", typy_pointer, METH_NOARGS,
     "pointer () -> Type\nReturn a type of pointer to this type."},
    {"range", typy_range, METH_NOARGS,
     "range () -> tuple\nReturn a tuple containing the lower and upper range for this type."},
    {"reference", typy_reference, METH_NOARGS,
     "reference () -> Type\nReturn a type of reference to this type."},
    {"strip_typedefs", typy_strip_typedefs, METH_NOARGS,
     "strip_typedefs () -> Type\n"
     "Return a type formed by stripping this type of all typedefs."},
    {"target", typy_target, METH_NOARGS, "target () -> Type\nReturn the target type of this type."},
    {"template_argument", typy_template_argument, METH_VARARGS,
     "template_argument (arg) -> Type\nReturn the type of a template argument."},
    {"unqualified", typy_unqualified, METH_NOARGS,
     "unqualified () -> Type\nReturn a variant of this type without const or volatile attributes."},
    {"volatile", typy_volatile, METH_NOARGS,
     "volatile () -> Type\nReturn a volatile variant of this type"},
    {nullptr, nullptr, 0, nullptr},
};

struct type_code_name {
  int code;
  const char *name;
};

// Each row becomes an integer constant of the module, to be compared with a Type's `code`. The
// order of the rows carries no meaning.
constexpr type_code_name exported_type_codes[] = {
    {TYPE_CODE_PTR, "TYPE_CODE_PTR"},
    {TYPE_CODE_ARRAY, "TYPE_CODE_ARRAY"},
    {TYPE_CODE_STRUCT, "TYPE_CODE_STRUCT"},
    {TYPE_CODE_UNION, "TYPE_CODE_UNION"},
    {TYPE_CODE_ENUM, "TYPE_CODE_ENUM"},
    {TYPE_CODE_FLAGS, "TYPE_CODE_FLAGS"},
    {TYPE_CODE_FUNC, "TYPE_CODE_FUNC"},
    {TYPE_CODE_INT, "TYPE_CODE_INT"},
    {TYPE_CODE_FLT, "TYPE_CODE_FLT"},
    {TYPE_CODE_VOID, "TYPE_CODE_VOID"},
    {TYPE_CODE_SET, "TYPE_CODE_SET"},
    {TYPE_CODE_RANGE, "TYPE_CODE_RANGE"},
    {TYPE_CODE_STRING, "TYPE_CODE_STRING"},
    {TYPE_CODE_BITSTRING, "TYPE_CODE_BITSTRING"},
    {TYPE_CODE_ERROR, "TYPE_CODE_ERROR"},
    {TYPE_CODE_METHOD, "TYPE_CODE_METHOD"},
    {TYPE_CODE_METHODPTR, "TYPE_CODE_METHODPTR"},
    {TYPE_CODE_MEMBERPTR, "TYPE_CODE_MEMBERPTR"},
    {TYPE_CODE_REF, "TYPE_CODE_REF"},
    {TYPE_CODE_CHAR, "TYPE_CODE_CHAR"},
    {TYPE_CODE_BOOL, "TYPE_CODE_BOOL"},
    {TYPE_CODE_COMPLEX, "TYPE_CODE_COMPLEX"},
    {TYPE_CODE_TYPEDEF, "TYPE_CODE_TYPEDEF"},
    {TYPE_CODE_NAMESPACE, "TYPE_CODE_NAMESPACE"},
    {TYPE_CODE_DECFLOAT, "TYPE_CODE_DECFLOAT"},
    {TYPE_CODE_INTERNAL_FUNCTION, "TYPE_CODE_INTERNAL_FUNCTION"},
};

}  // namespace

// Returns a new object on every call, so two Types of the same debugger type are distinct Python
// objects. `of` must be set before `link_type`, which reads it to find the owner and also
// initialises both links.
PyObject *type_to_type_object(type *of) {
  type_object *object = PyObject_New(type_object, &type_object_type);
  if (!object) return nullptr;
  object->of = of;
  link_type(object);
  return reinterpret_cast<PyObject *>(object);
}

// Returns null without setting an exception when the object is not a Type, so the caller decides
// whether that is an error.
type *type_object_to_type(PyObject *object) {
  if (!PyObject_TypeCheck(object, &type_object_type)) return nullptr;
  return type_of(object);
}

// Looks in the tag namespace when the name starts with a keyword: "struct foo" searches for the
// struct "foo". The space is part of each prefix, so "structure" goes to the ordinary lookup.
// Lookup errors are not caught here, so a caller entered from Python has to translate them, as
// `type_result` does.
type *typy_lookup_typename(std::string_view name) {
  constexpr std::string_view struct_word = "struct ", union_word = "union ", enum_word = "enum ";
  if (name.starts_with(struct_word)) return lookup_struct(name.substr(struct_word.size()), nullptr);
  if (name.starts_with(union_word)) return lookup_union(name.substr(union_word.size()), nullptr);
  if (name.starts_with(enum_word)) return lookup_enum(name.substr(enum_word.size()), nullptr);
  // The architecture and language of the current Python entry win; the debugger's own are used
  // when none is set.
  zoxarch *arch = python_zoxarch ? python_zoxarch : get_current_arch();
  const language_defn *lang = python_language ? python_language : current_language;
  return lookup_typename(lang, arch, name, nullptr);
}

void zoxpy_initialize_types(PyObject *module) {
  type_object_type.tp_name = "zox.Type";
  type_object_type.tp_basicsize = sizeof(type_object);
  type_object_type.tp_dealloc = typy_dealloc;
  type_object_type.tp_str = typy_str;
  // No `tp_new` is set, and a static type directly under `object` doesn't inherit one, so scripts
  // cannot call `zox.Type()`. Type objects therefore come from `type_to_type_object`, with `of`
  // and the links filled in.
  type_object_type.tp_flags = Py_TPFLAGS_DEFAULT;
  type_object_type.tp_doc = "ZOX type object";
  type_object_type.tp_methods = type_methods;
  type_object_type.tp_getset = type_getset;
  if (PyType_Ready(&type_object_type) < 0) return;

  field_object_type.tp_name = "zox.Field";
  field_object_type.tp_basicsize = sizeof(field_object);
  field_object_type.tp_dealloc = field_dealloc;
  field_object_type.tp_flags = Py_TPFLAGS_DEFAULT;
  field_object_type.tp_doc = "ZOX field object";
  // Must be set before `PyType_Ready`; without it Field objects would have no place for attributes
  // and `set_attribute` would fail.
  field_object_type.tp_dictoffset = offsetof(field_object, dict);
  if (PyType_Ready(&field_object_type) < 0) return;

  for (const type_code_name &row : exported_type_codes)
    PyModule_AddIntConstant(module, row.name, row.code);
  // The module takes over one reference to each type it is given, so the static types are counted
  // up first.
  Py_INCREF(&type_object_type);
  PyModule_AddObject(module, "Type", reinterpret_cast<PyObject *>(&type_object_type));
  Py_INCREF(&field_object_type);
  PyModule_AddObject(module, "Field", reinterpret_cast<PyObject *>(&field_object_type));
}
