// Lazy strings: a string in the program's memory, named by its address, length and character
// type, and read only when a printer prints it.

#include "zox/base/number_text.h"
#include "zox/python/python_internal.h"
#include "zox/value/printing.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

// Carries a description of a string in the program's memory through Python and turns it back into
// bytes at the end. zoxpy_create_lazy_string_object stores the description without touching the
// target, the getters show it to scripts, and zoxpy_extract_lazy_string reads the memory.
// Extraction goes through the Python attributes and not the fields, so it gets the address in its
// displayed form and must convert it back before reading.
struct lazy_string_object {
  PyObject_HEAD;
  // As the debugger holds it, not as displayed. Zero is refused at creation.
  CORE_ADDR address;
  char *encoding;  ///< Owned; null for the language's default.
  long length;     ///< In characters; -1 up to the first null character.
  // Not null, as creation checks it; the getters and the conversion to a value rely on that.
  type *char_type;
};

PyTypeObject lazy_string_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

lazy_string_object *as_lazy(PyObject *self) { return reinterpret_cast<lazy_string_object *>(self); }

void stpy_dealloc(PyObject *self) {
  // Pairs with the PyMem_Malloc at creation and accepts the null that stands for the default
  // encoding.
  PyMem_Free(as_lazy(self)->encoding);
  Py_TYPE(self)->tp_free(self);
}

/// The address as print shows it, which a 32-bit target holds sign-extended.
PyObject *stpy_get_address(PyObject *self, void *) {
  const lazy_string_object *string = as_lazy(self);
  // For example, 0x80001000 held as 0xffffffff80001000 on such a target is shown as 0x80001000.
  return PyLong_FromUnsignedLongLong(
      significant_address(get_type_arch(string->char_type), string->address));
}
PyObject *stpy_get_length(PyObject *self, void *) { return PyLong_FromLong(as_lazy(self)->length); }
PyObject *stpy_get_encoding(PyObject *self, void *) {
  if (!as_lazy(self)->encoding) Py_RETURN_NONE;
  return PyUnicode_FromString(as_lazy(self)->encoding);
}
PyObject *stpy_get_type(PyObject *self, void *) {
  return type_to_type_object(as_lazy(self)->char_type);
}

PyObject *stpy_convert_to_value(PyObject *self, PyObject *) {
  value *result = nullptr;
  if (!translate_errors(
          [&] { result = value_at_lazy(as_lazy(self)->char_type, as_lazy(self)->address); }))
    return nullptr;
  return value_to_value_object(result);
}

PyGetSetDef lazy_string_getset[] = {
    {"address", stpy_get_address, nullptr, "Address of the string.", nullptr},
    {"encoding", stpy_get_encoding, nullptr, "Encoding of the string.", nullptr},
    {"length", stpy_get_length, nullptr, "Length of the string.", nullptr},
    {"type", stpy_get_type, nullptr, "Type associated with the string.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef lazy_string_methods[] = {
    {"value", stpy_convert_to_value, METH_NOARGS,
     "Create a (lazy) value that contains a pointer to the string."},
    {nullptr, nullptr, 0, nullptr},
};

/// The attribute as a number; false with an exception when it is missing or no number.
bool number_attribute(PyObject *object, const char *name, long long &into) {
  py_ref attribute(PyObject_GetAttrString(object, name));
  if (!attribute) return false;
  into = PyLong_AsLongLong(attribute.get());
  // -1 alone does not tell a failure from a real -1, which is a normal length here, so the pending
  // exception decides.
  return !(into == -1 && PyErr_Occurred());
}

}  // namespace

// Checks its arguments and stores them; no memory of the program is read. Returns a new reference,
// or null with an exception set.
PyObject *zoxpy_create_lazy_string_object(CORE_ADDR address, long length, const char *encoding,
                                          type *of) {
  // Refused whatever the length is, so an empty string at a null address cannot be made lazy
  // either.
  if (address == 0) {
    PyErr_SetString(PyExc_MemoryError, _("Cannot create a lazy string from a ZOX-side string."));
    return nullptr;
  }
  if (!of) {
    PyErr_SetString(PyExc_RuntimeError, _("A lazy string's type cannot be NULL."));
    return nullptr;
  }
  lazy_string_object *made = PyObject_New(lazy_string_object, &lazy_string_object_type);
  if (!made) return nullptr;
  made->address = address;
  made->length = length;
  made->char_type = of;
  // PyObject_New leaves the fields unset, and stpy_dealloc frees this one, so it must hold null
  // unless a copy is made.
  made->encoding = nullptr;
  // An empty name counts as none. Otherwise the object keeps its own copy, including the
  // terminator: "UTF-8" takes 6 bytes.
  if (encoding && *encoding) {
    size_t size = std::strlen(encoding) + 1;
    made->encoding = static_cast<char *>(PyMem_Malloc(size));
    if (made->encoding) std::memcpy(made->encoding, encoding, size);
  }
  return reinterpret_cast<PyObject *>(made);
}

bool zoxpy_is_lazy_string(PyObject *object) {
  return PyObject_TypeCheck(object, &lazy_string_object_type);
}

// Does the read that creation put off. An empty result means that a Python exception is set,
// whether an attribute was missing or of the wrong kind or the memory could not be read.
std::optional<extracted_lazy_string> zoxpy_extract_lazy_string(PyObject *object) {
  long long length;
  if (!number_attribute(object, "length", length)) return std::nullopt;
  py_ref address_object(PyObject_GetAttrString(object, "address"));
  if (!address_object) return std::nullopt;
  // The masking conversion does not check for overflow and every 64-bit pattern can be an address,
  // so only PyErr_Occurred shows a failure.
  const unsigned long long address = PyLong_AsUnsignedLongLongMask(address_object.get());
  if (PyErr_Occurred()) return std::nullopt;
  py_ref encoding(PyObject_GetAttrString(object, "encoding"));
  py_ref char_type(PyObject_GetAttrString(object, "type"));
  if (!encoding || !char_type) return std::nullopt;
  extracted_lazy_string result;
  // None leaves the result's encoding as it was constructed, which stands for the language's
  // default.
  if (encoding.get() != Py_None) {
    std::optional<std::string> name = python_string_to_host_string(encoding.get());
    if (!name) return std::nullopt;
    result.encoding = *name;
  }
  result.char_type = type_object_to_type(char_type.get());
  if (!result.char_type) {
    PyErr_SetString(PyExc_TypeError, _("A lazy string's type must be a zox.Type."));
    return std::nullopt;
  }
  if (!translate_errors([&] {
        // Typedefs are resolved first to get the real size. The minimum of 1 keeps the division
        // below from dividing by zero for a type of no size.
        const int width = std::max(1u, check_typedef(result.char_type)->length);
        // Anything below -1 becomes -1, and a length beyond int is cut to INT_MAX: 3000000000
        // becomes 2147483647.
        const int wanted = static_cast<int>(std::clamp<long long>(length, -1, INT_MAX));
        // A known length is its own limit, so 5 gives 5; a read up to the null character is
        // bounded only by UINT_MAX.
        const unsigned limit = wanted < 0 ? UINT_MAX : static_cast<unsigned>(wanted);
        // Back from the address as shown to the one the target is read at.
        const CORE_ADDR at =
            value_as_address(value_from_pointer(lookup_pointer_type(result.char_type), address));
        string_read read = read_string(at, wanted, width, limit, type_byte_order(result.char_type));
        // An error fails the whole extraction, even if some bytes were read before it. The message
        // names the address in its displayed form.
        if (read.error)
          error(_("Cannot access memory at address 0x%llx"),
                static_cast<unsigned long long>(address));
        result.bytes.assign(reinterpret_cast<const char *>(read.bytes.data()), read.bytes.size());
        // Counted from what was read, in characters: 12 bytes of a 4-byte type make 3. This
        // replaces a requested -1 with a real length.
        result.length = static_cast<long>(read.bytes.size() / width);
      }))
    return std::nullopt;
  return result;
}

// Readies the type but does not add it to the module, so scripts meet lazy strings only as objects
// handed to them.
void zoxpy_initialize_lazy_string(PyObject *) {
  lazy_string_object_type.tp_name = "zox.LazyString";
  lazy_string_object_type.tp_basicsize = sizeof(lazy_string_object);
  lazy_string_object_type.tp_dealloc = stpy_dealloc;
  lazy_string_object_type.tp_flags = Py_TPFLAGS_DEFAULT;
  lazy_string_object_type.tp_doc = "ZOX lazy string object";
  lazy_string_object_type.tp_methods = lazy_string_methods;
  lazy_string_object_type.tp_getset = lazy_string_getset;
  PyType_Ready(&lazy_string_object_type);
}
