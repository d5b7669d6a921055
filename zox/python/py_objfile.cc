// zox.Objfile: an object file loaded by the debugger, with its own list of pretty-printers.
// There is one for each object file, kept with it and made on first request.

#include "zox/arch/zoxarch.h"
#include "zox/lang/language.h"
#include "zox/python/python_internal.h"
#include "zox/symtab/objfiles.h"

namespace {

// `file` is a plain pointer that the Objfile doesn't own, while `printers` is a counted reference.
// Once `objfpy_new` succeeds, `printers` is a list, and the setter accepts nothing else, so
// readers use it without a check.
struct objfile_object {
  PyObject_HEAD;
  objfile *file;  ///< Null once the object file has gone, or for one made by a script.
  PyObject *printers;
};

PyTypeObject objfile_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

objfile_object *as_objfile(PyObject *self) { return reinterpret_cast<objfile_object *>(self); }

/// The object file's one Objfile, kept with it under this type; a script may keep the Objfile
/// after the file has gone.
struct objfpy_objfile_data_key {
  // Takes over the caller's reference to `made` without adding one. Copying is deleted because two
  // keys would each drop that same reference.
  objfpy_objfile_data_key(objfile *file, PyObject *made) : owner(file), object(made) {}
  objfpy_objfile_data_key(const objfpy_objfile_data_key &) = delete;
  ~objfpy_objfile_data_key() { py_free_objfile(); }

  void py_free_objfile() {
    auto env = ensure_python_env(get_objfile_arch(owner), current_language);
    // Cleared before the reference is dropped, so an Objfile that a script still holds answers
    // None for its filename instead of following a dangling pointer.
    as_objfile(object)->file = nullptr;
    Py_DECREF(object);
  }

  objfile *owner;
  PyObject *object;
};

void objfpy_dealloc(PyObject *self) {
  // May be null here, because `objfpy_new` drops a half-made object when its list cannot be
  // created.
  Py_XDECREF(as_objfile(self)->printers);
  Py_TYPE(self)->tp_free(self);
}

// Serves as `tp_new` too, so a script can call `zox.Objfile()`; the arguments are ignored and the
// result belongs to no object file.
PyObject *objfpy_new(PyTypeObject *type, PyObject *, PyObject *) {
  PyObject *self = type->tp_alloc(type, 0);
  if (!self) return nullptr;
  as_objfile(self)->file = nullptr;
  as_objfile(self)->printers = PyList_New(0);
  if (!as_objfile(self)->printers) {
    Py_DECREF(self);
    return nullptr;
  }
  return self;
}

PyObject *objfpy_get_filename(PyObject *self, void *) {
  objfile *file = as_objfile(self)->file;
  if (!file || file->name.empty()) Py_RETURN_NONE;
  return host_string_to_python_string(file->name);
}

PyObject *objfpy_get_printers(PyObject *self, void *) {
  // Hands out the list itself, not a copy, so a script's `append` changes the printers in use.
  return Py_NewRef(as_objfile(self)->printers);
}

int objfpy_set_printers(PyObject *self, PyObject *value, void *) {
  // Python calls a setter with a null value for `del`.
  if (!value) {
    PyErr_SetString(PyExc_TypeError, _("cannot delete the pretty_printers attribute"));
    return -1;
  }
  if (!PyList_Check(value)) {
    PyErr_SetString(PyExc_TypeError, _("the pretty_printers attribute must be a list"));
    return -1;
  }
  // Stores the new list before releasing the old one, whose destruction may run Python code that
  // reads this attribute.
  Py_SETREF(as_objfile(self)->printers, Py_NewRef(value));
  return 0;
}

PyGetSetDef objfile_getset[] = {
    {"filename", objfpy_get_filename, nullptr, "The objfile's filename, or None.", nullptr},
    {"pretty_printers", objfpy_get_printers, objfpy_set_printers, "Pretty printers.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

PyObject *objfile_to_objfile_object(objfile *file) {
  // The result is borrowed on both paths: the key holds the counted reference.
  if (auto *datum = objfile_data(file).find<objfpy_objfile_data_key>()) return datum->object;
  PyObject *made = objfpy_new(&objfile_object_type, nullptr, nullptr);
  if (!made) return nullptr;
  as_objfile(made)->file = file;
  return objfile_data(file).obtain<objfpy_objfile_data_key>(file, made).object;
}

// Unlike `objfile_to_objfile_object`, creates nothing, so null here sets no exception.
PyObject *existing_objfile_object(objfile *file) {
  auto *datum = objfile_data(file).find<objfpy_objfile_data_key>();
  return datum ? datum->object : nullptr;
}

PyObject *objfile_printers(PyObject *objfile_object) {
  return as_objfile(objfile_object)->printers;
}

void zoxpy_initialize_objfiles(PyObject *module) {
  objfile_object_type.tp_name = "zox.Objfile";
  objfile_object_type.tp_basicsize = sizeof(objfile_object);
  objfile_object_type.tp_dealloc = objfpy_dealloc;
  objfile_object_type.tp_flags = Py_TPFLAGS_DEFAULT;
  objfile_object_type.tp_doc = "ZOX objfile object";
  objfile_object_type.tp_getset = objfile_getset;
  objfile_object_type.tp_new = objfpy_new;
  if (PyType_Ready(&objfile_object_type) < 0) return;
  // `PyModule_AddObject` takes over a reference when it succeeds, so the static type gets one to
  // give away.
  Py_INCREF(&objfile_object_type);
  PyModule_AddObject(module, "Objfile", reinterpret_cast<PyObject *>(&objfile_object_type));
}
