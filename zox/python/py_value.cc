// zox.Value: a debugger value with Python's arithmetic, comparison, indexing and conversions.
//
// Every live Value is on one list, so that when an object file goes its types can be copied out
// of the values that scripts still hold.

#include <new>

#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/base/number_text.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/opcodes.h"
#include "zox/lang/language.h"
#include "zox/output/stream.h"
#include "zox/python/python_internal.h"
#include "zox/value/arithmetic.h"
#include "zox/value/convenience.h"
#include "zox/value/decimal_float.h"
#include "zox/value/members.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/value.h"

namespace {

// The object behind a script's zox.Value. `next` and `prev` link it into `values_in_python`
// without owning a reference, so the list keeps no object alive and each object must unlink itself
// when it dies. `held` is a C++ member inside memory that Python allocates, so its constructor and
// destructor are run by hand, in value_to_value_object and valpy_dealloc. The two caches are null
// until first asked for, and are owned references after that.
struct value_object {
  PyObject_HEAD;
  value_object *next;
  value_object *prev;
  held_value held;
  PyObject *address;  ///< Cached: a Value or None.
  PyObject *type;     ///< Cached: a Type.
};

PyTypeObject value_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

/// Newest first.
value_object *values_in_python;

// Read afresh at each operation and not stored in the object, so one Value may later be computed
// or printed under another architecture or language.
zoxarch *conversion_arch() { return python_zoxarch ? python_zoxarch : get_current_arch(); }
const language_defn *conversion_language() {
  return python_language ? python_language : current_language;
}

value_object *as_value_object(PyObject *object) { return reinterpret_cast<value_object *>(object); }
value *contents_of(PyObject *self) { return as_value_object(self)->held.get(); }

// Unlinking comes before the references are dropped: a cached address may itself be a Value, and
// releasing it can re-enter this function and edit the same list.
void valpy_dealloc(PyObject *self) {
  value_object *object = as_value_object(self);
  // No `prev` means that this object is the head, so the head has to move. With the list C, B, A,
  // freeing C makes B the head and clears B's `prev`; freeing B instead joins C to A.
  if (object->prev) {
    object->prev->next = object->next;
  } else {
    values_in_python = object->next;
  }
  if (object->next) object->next->prev = object->prev;
  Py_XDECREF(object->address);
  Py_XDECREF(object->type);
  // Python knows nothing of the C++ member, so its hold on the value is ended here. This must
  // precede tp_free, which gives back the memory that `held` lives in.
  object->held.~held_value();
  Py_TYPE(self)->tp_free(self);
}

// The requested type can be ignored because the type's flags lack Py_TPFLAGS_BASETYPE, so no
// subclass can ask for its own instance. A Value passed as the argument is copied by the
// conversion, so the new object holds a separate value.
PyObject *valpy_new(PyTypeObject *, PyObject *args, PyObject *) {
  if (PyTuple_Size(args) != 1) {
    PyErr_SetString(PyExc_TypeError, _("Value object creation takes only 1 argument"));
    return nullptr;
  }
  value *converted = convert_value_from_python(PyTuple_GetItem(args, 0));
  if (!converted) return nullptr;
  PyObject *made = value_to_value_object(converted);
  if (!made) {
    PyErr_SetString(PyExc_MemoryError, _("Could not allocate memory to create Value object."));
    return nullptr;
  }
  return made;
}

PyObject *valpy_str(PyObject *self) {
  std::string text;
  if (!translate_errors([&] {
        mem_file stream;
        value_print_options options = get_user_print_options();
        options.deref_references = false;
        common_val_print(contents_of(self), &stream, 0, options, conversion_language());
        text = stream.release();
      }))
    return nullptr;
  return host_string_to_python_string(text);
}

// Attributes.

PyObject *valpy_get_address(PyObject *self, void *) {
  value_object *object = as_value_object(self);
  if (!object->address) {
    value *address = nullptr;
    // A value without an address is not an error for the script: it reads None. The None is cached
    // like a real address, so value_addr is not tried again for this object.
    try {
      address = value_addr(object->held.get());
    } catch (const exception_record &) {
      address = nullptr;
    }
    if (address) {
      object->address = value_to_value_object(address);
      if (!object->address) return nullptr;
    } else {
      object->address = Py_NewRef(Py_None);
    }
  }
  return Py_NewRef(object->address);
}

PyObject *valpy_get_type(PyObject *self, void *) {
  value_object *object = as_value_object(self);
  if (!object->type) {
    object->type = type_to_type_object(value_type(object->held.get()));
    if (!object->type) return nullptr;
  }
  return Py_NewRef(object->type);
}

PyObject *valpy_get_is_optimized_out(PyObject *self, void *) {
  return PyBool_FromLong(contents_of(self)->optimized_out);
}

PyGetSetDef value_getset[] = {
    {"address", valpy_get_address, nullptr, "The address of the value.", nullptr},
    {"is_optimized_out", valpy_get_is_optimized_out, nullptr,
     "Boolean telling whether the value is optimized out (i.e., not available).", nullptr},
    {"type", valpy_get_type, nullptr, "Type of the value.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Methods.

PyObject *valpy_cast(PyObject *self, PyObject *args) {
  PyObject *type_argument;
  if (!PyArg_ParseTuple(args, "O", &type_argument)) return nullptr;
  type *to = type_object_to_type(type_argument);
  if (!to) {
    PyErr_SetString(PyExc_RuntimeError, _("argument must be a Type"));
    return nullptr;
  }
  value *result = nullptr;
  if (!translate_errors([&] { result = value_cast(to, contents_of(self)); })) return nullptr;
  return value_to_value_object(result);
}

PyObject *valpy_dereference(PyObject *self, PyObject *) {
  value *result = nullptr;
  if (!translate_errors([&] { result = value_ind(contents_of(self)); })) return nullptr;
  return value_to_value_object(result);
}

PyObject *valpy_lazy_string(PyObject *self, PyObject *args, PyObject *keywords) {
  static const char *keyword_names[] = {"encoding", "length", nullptr};
  const char *encoding = nullptr;
  int length = -1;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "|si", const_cast<char **>(keyword_names),
                                   &encoding, &length))
    return nullptr;
  CORE_ADDR address = 0;
  type *char_type = nullptr;
  if (!translate_errors([&] {
        value *string = contents_of(self);
        // A pointer is followed first, so the string starts at the address that the pointer holds:
        // a pointer to 0x1000 gives 0x1000, not the place where the pointer itself is stored. Any
        // other value gives its own address and type.
        if (resolved_type(string)->code() == TYPE_CODE_PTR) string = value_ind(string);
        address = value_address(string);
        char_type = value_type(string);
      }))
    return nullptr;
  return zoxpy_create_lazy_string_object(address, length, encoding, char_type);
}

PyObject *valpy_string(PyObject *self, PyObject *args, PyObject *keywords) {
  static const char *keyword_names[] = {"encoding", "errors", "length", nullptr};
  const char *encoding = nullptr;
  const char *errors = nullptr;
  int length = -1;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "|ssi", const_cast<char **>(keyword_names),
                                   &encoding, &errors, &length))
    return nullptr;
  struct value_string fetched;
  if (!translate_errors([&] {
        // Any negative length, the default included, leaves `wanted` empty, so the language's
        // get_string decides where the string ends.
        std::optional<LONGEST> wanted;
        if (length >= 0) wanted = length;
        fetched = conversion_language()->get_string(contents_of(self), wanted);
      }))
    return nullptr;
  const char *charset = encoding && *encoding ? encoding : fetched.charset.c_str();
  return PyUnicode_Decode(reinterpret_cast<const char *>(fetched.bytes.data()),
                          static_cast<Py_ssize_t>(fetched.bytes.size()), charset, errors);
}

PyMethodDef value_methods[] = {
    {"cast", valpy_cast, METH_VARARGS, "Cast the value to the supplied type."},
    {"dereference", valpy_dereference, METH_NOARGS, "Dereferences the value."},
    {"lazy_string", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(valpy_lazy_string)),
     METH_VARARGS | METH_KEYWORDS,
     "lazy_string ([encoding]  [, length]) -> lazy_string\n"
     "Return a lazy string representation of the value."},
    {"string", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(valpy_string)),
     METH_VARARGS | METH_KEYWORDS,
     "string ([encoding] [, errors] [, length]) -> string\n"
     "Return Unicode string representation of the value."},
    {nullptr, nullptr, 0, nullptr},
};

// Mapping.

Py_ssize_t valpy_length(PyObject *) {
  // Truth tests do not end up here, since Python tries nb_bool before the length.
  PyErr_SetString(PyExc_NotImplementedError, _("Invalid operation on zox.Value."));
  return -1;
}

PyObject *valpy_getitem(PyObject *self, PyObject *key) {
  std::optional<std::string> field;
  value *index = nullptr;
  // Strings are tested first because convert_value_from_python would turn one into a character
  // value and so into an index. After this block exactly one of `field` and `index` is set.
  if (zoxpy_is_string(key)) {
    field = python_string_to_host_string(key);
    if (!field) return nullptr;
  } else {
    index = convert_value_from_python(key);
    if (!index) return nullptr;
  }
  value *result = nullptr;
  if (!translate_errors([&] {
        value *object = contents_of(self);
        if (field) {
          result = value_struct_elt(object, *field, "struct/class/union");
          return;
        }
        // A reference is replaced by its target, so a reference to an array or pointer can be
        // subscripted like the thing itself. The type test then rejects, for one, an integer or a
        // structure before value_subscript is reached.
        object = coerce_ref(object);
        type_code code = resolved_type(object)->code();
        if (code != TYPE_CODE_ARRAY && code != TYPE_CODE_PTR)
          error(_("Cannot subscript requested type"));
        result = value_subscript(object, value_as_long(index));
      }))
    return nullptr;
  return value_to_value_object(result);
}

int valpy_setitem(PyObject *, PyObject *, PyObject *) {
  PyErr_SetString(PyExc_NotImplementedError,
                  _("Setting of struct elements is not currently supported."));
  return -1;
}

PyMappingMethods value_as_mapping = {valpy_length, valpy_getitem, valpy_setitem};

// Numbers.

/// Either operand may be the Python one. The operands are promoted as the current language's
/// own expressions promote them, so that a script computes what `print` shows.
PyObject *valpy_binop(exp_opcode op, PyObject *self, PyObject *other) {
  // Python passes the operands in source order, so in `1 + v` the Value is the second one. Both go
  // through the conversion, which copies a Value, so the promotion below works on copies and not
  // on what the script holds.
  value *left = convert_value_from_python(self);
  if (!left) return nullptr;
  value *right = convert_value_from_python(other);
  if (!right) return nullptr;
  value *result = nullptr;
  if (!translate_errors([&] {
        const language_defn *lang = conversion_language();
        zoxarch *arch = conversion_arch();
        // Only addition and subtraction treat pointers apart, ahead of promotion: `p + 3` and `3 +
        // p` both give value_ptradd(p, 3), and `p - 3` gives value_ptradd(p, -3). `3 - p` matches
        // none of the cases and goes on to the ordinary promotion. Each `return` leaves only the
        // lambda; the result is wrapped after it.
        if (op == BINOP_ADD || op == BINOP_SUB) {
          value *l = coerce_ref(left);
          value *r = coerce_ref(right);
          type *ltype = resolved_type(l);
          type *rtype = resolved_type(r);
          const bool lptr = ltype->code() == TYPE_CODE_PTR;
          const bool rptr = rtype->code() == TYPE_CODE_PTR;
          if (op == BINOP_ADD && lptr && is_integral_type(rtype)) {
            result = value_ptradd(l, value_as_long(r));
            return;
          }
          if (op == BINOP_ADD && rptr && is_integral_type(ltype)) {
            result = value_ptradd(r, value_as_long(l));
            return;
          }
          if (op == BINOP_SUB && lptr && rptr) {
            result = value_from_longest(builtin_type(arch)->bt_long, value_ptrdiff(l, r));
            return;
          }
          if (op == BINOP_SUB && lptr && is_integral_type(rtype)) {
            result = value_ptradd(l, -value_as_long(r));
            return;
          }
        }
        // A shift or power keeps the type of its promoted left operand.
        if ((op == BINOP_LSH || op == BINOP_RSH || op == BINOP_EXP) &&
            is_integral_type(resolved_type(coerce_ref(right))))
          unop_promote(lang, arch, left);
        else
          binop_promote(lang, arch, left, right);
        result = value_binop(left, right, op);
      }))
    return nullptr;
  return value_to_value_object(result);
}

PyObject *valpy_add(PyObject *a, PyObject *b) { return valpy_binop(BINOP_ADD, a, b); }
PyObject *valpy_subtract(PyObject *a, PyObject *b) { return valpy_binop(BINOP_SUB, a, b); }
PyObject *valpy_multiply(PyObject *a, PyObject *b) { return valpy_binop(BINOP_MUL, a, b); }
// Fills both the `/` and the `//` slot, so the two give the same result: the one BINOP_DIV has for
// the promoted operands, not Python's own split between true and floor division.
PyObject *valpy_divide(PyObject *a, PyObject *b) { return valpy_binop(BINOP_DIV, a, b); }
PyObject *valpy_remainder(PyObject *a, PyObject *b) { return valpy_binop(BINOP_REM, a, b); }
PyObject *valpy_lsh(PyObject *a, PyObject *b) { return valpy_binop(BINOP_LSH, a, b); }
PyObject *valpy_rsh(PyObject *a, PyObject *b) { return valpy_binop(BINOP_RSH, a, b); }
PyObject *valpy_and(PyObject *a, PyObject *b) { return valpy_binop(BINOP_BITWISE_AND, a, b); }
PyObject *valpy_or(PyObject *a, PyObject *b) { return valpy_binop(BINOP_BITWISE_IOR, a, b); }
PyObject *valpy_xor(PyObject *a, PyObject *b) { return valpy_binop(BINOP_BITWISE_XOR, a, b); }

PyObject *valpy_power(PyObject *a, PyObject *b, PyObject *modulus) {
  if (modulus != Py_None) {
    PyErr_SetString(PyExc_NotImplementedError, _("Invalid operation on zox.Value."));
    return nullptr;
  }
  return valpy_binop(BINOP_EXP, a, b);
}

/// The operand is promoted first, as the language's own unary operators promote it.
PyObject *valpy_unop(PyObject *self, value *(*operation)(value *)) {
  value *result = nullptr;
  if (!translate_errors([&] {
        value *operand = contents_of(self);
        unop_promote(conversion_language(), conversion_arch(), operand);
        result = operation(operand);
      }))
    return nullptr;
  return value_to_value_object(result);
}

PyObject *valpy_negative(PyObject *self) { return valpy_unop(self, value_neg); }
PyObject *valpy_invert(PyObject *self) { return valpy_unop(self, value_complement); }
PyObject *valpy_positive(PyObject *self) { return valpy_unop(self, value_pos); }

PyObject *valpy_absolute(PyObject *self) {
  bool negative = false;
  if (!translate_errors([&] {
        value *operand = contents_of(self);
        // The zero has the operand's own type, so the test needs no promotion. Both outcomes then
        // go through valpy_unop and are promoted alike.
        negative = value_less(operand, value_zero(value_type(operand), not_lval));
      }))
    return nullptr;
  return negative ? valpy_negative(self) : valpy_positive(self);
}

int valpy_nonzero(PyObject *self) {
  // -1 means undecided: a type that no branch below knows, such as a structure, leaves it so and
  // ends in TypeError. The slot must also return -1 on an error, so the last line can return it
  // unchanged.
  int truth = -1;
  const bool converted = translate_errors([&] {
    value *operand = contents_of(self);
    type *of = resolved_type(operand);
    if (is_integral_type(of) || of->code() == TYPE_CODE_PTR) {
      truth = value_as_long(operand) != 0;
    } else if (of->code() == TYPE_CODE_FLT) {
      truth = value_as_double(operand) != 0.0;
    } else if (of->code() == TYPE_CODE_DECFLOAT) {
      truth = !decimal_is_zero(decimal_image_of(operand));
    }
  });
  if (!converted) return -1;
  if (truth < 0)
    PyErr_SetString(PyExc_TypeError, _("Attempted truth testing on invalid zox.Value type."));
  return truth;
}

bool integer_like(type *of) {
  switch (of->code()) {
  case TYPE_CODE_ENUM:
  case TYPE_CODE_INT:
  case TYPE_CODE_CHAR:
  case TYPE_CODE_BOOL:
  case TYPE_CODE_PTR: return true;
  default: return false;
  }
}

/// An unsigned type gives its value as an unsigned number, whatever its top bit.
PyObject *valpy_int(PyObject *self) {
  LONGEST number = 0;
  bool suitable = false;
  bool is_unsigned = false;
  if (!translate_errors([&] {
        value *operand = contents_of(self);
        type *of = resolved_type(operand);
        // True for pointers too, so the pointer branch must be tested first; otherwise their
        // addresses would go through value_as_long and skip significant_address.
        suitable = integer_like(of);
        // An address reads as the debugger prints it, though a 32-bit target's addresses are
        // held sign-extended.
        if (of->code() == TYPE_CODE_PTR) {
          number = static_cast<LONGEST>(
              significant_address(get_type_arch(of), value_as_address(operand)));
          is_unsigned = true;
        } else if (suitable) {
          number = value_as_long(operand);
          is_unsigned = of->is_unsigned();
        }
      }))
    return nullptr;
  if (!suitable) {
    PyErr_SetString(PyExc_RuntimeError, _("cannot convert value to int"));
    return nullptr;
  }
  // `number` only carries the bits. For an unsigned 64-bit value with all bits set it is -1, and
  // the cast gives back 18446744073709551615, where PyLong_FromLongLong would give -1.
  if (is_unsigned) return PyLong_FromUnsignedLongLong(static_cast<unsigned long long>(number));
  return PyLong_FromLongLong(number);
}

PyObject *valpy_float(PyObject *self) {
  double number = 0;
  bool suitable = false;
  if (!translate_errors([&] {
        value *operand = contents_of(self);
        // Integers, pointers and decimal floats are not suitable here, so float() of one ends in
        // the RuntimeError below.
        suitable = resolved_type(operand)->code() == TYPE_CODE_FLT;
        if (suitable) number = static_cast<double>(value_as_double(operand));
      }))
    return nullptr;
  if (!suitable) {
    PyErr_SetString(PyExc_RuntimeError, _("cannot convert value to float"));
    return nullptr;
  }
  return PyFloat_FromDouble(number);
}

// Slots left out stay null: with no nb_index a Value cannot index a Python list, and with no
// in-place slots `v += 1` falls back to nb_add and binds `v` to a new Value.
PyNumberMethods value_as_number = {
    .nb_add = valpy_add,
    .nb_subtract = valpy_subtract,
    .nb_multiply = valpy_multiply,
    .nb_remainder = valpy_remainder,
    .nb_power = valpy_power,
    .nb_negative = valpy_negative,
    .nb_positive = valpy_positive,
    .nb_absolute = valpy_absolute,
    .nb_bool = valpy_nonzero,
    .nb_invert = valpy_invert,
    .nb_lshift = valpy_lsh,
    .nb_rshift = valpy_rsh,
    .nb_and = valpy_and,
    .nb_xor = valpy_xor,
    .nb_or = valpy_or,
    .nb_int = valpy_int,
    .nb_float = valpy_float,
    .nb_floor_divide = valpy_divide,
    .nb_true_divide = valpy_divide,
};

// Python passes the Value first and mirrors the operator when it stood on the right: `1 < v`
// arrives as `v > 1`. An object that cannot be converted, such as a list, makes even `==` raise
// TypeError and not return False.
PyObject *valpy_richcompare(PyObject *self, PyObject *other, int op) {
  // Answered before the conversion, which would fail on None. None ranks below every Value: `v >
  // None`, `v >= None` and `v != None` are true, the other three false.
  if (other == Py_None) {
    const bool greater = op == Py_NE || op == Py_GT || op == Py_GE;
    return PyBool_FromLong(greater);
  }
  value *right = convert_value_from_python(other);
  if (!right) return nullptr;
  bool result = false;
  if (!translate_errors([&] {
        value *left = contents_of(self);
        binop_promote(conversion_language(), conversion_arch(), left, right);
        switch (op) {
        case Py_LT: result = value_less(left, right); break;
        case Py_LE: result = value_less(left, right) || value_equal(left, right); break;
        case Py_EQ: result = value_equal(left, right); break;
        case Py_NE: result = !value_equal(left, right); break;
        case Py_GT: result = value_less(right, left); break;
        case Py_GE: result = value_less(right, left) || value_equal(left, right); break;
        }
      }))
    return nullptr;
  return PyBool_FromLong(result);
}

// Hashing goes by the object's address while `==` compares contents: two Values that both hold 5
// are equal, yet take separate places in a dict. The slot has to be set, because a type that
// defines comparison but no hash becomes unhashable.
Py_hash_t valpy_hash(PyObject *self) { return _Py_HashPointer(self); }

// Visits each live Value, whichever object file its type came from, and hands the same `copies` to
// every call. The walk follows `next` directly, so no Value may be freed while it runs.
void preserve_python_values(objfile *file, copied_types &copies) {
  for (value_object *object = values_in_python; object; object = object->next)
    preserve_one_value(object->held.get(), file, copies);
}

/// A Python int as the architecture's `long` when it fits, else as its `long long`, else, from
/// 2^63 up, as its `unsigned long long`; null with OverflowError beyond those.
value *value_from_python_int(PyObject *object, zoxarch *arch) {
  const builtin_type_set &types = *builtin_type(arch);
  int overflow = 0;
  // Outside the range of `long long` this sets `overflow` to the sign and returns -1 with no
  // exception pending, so `overflow` must be looked at before `number`.
  const long long number = PyLong_AsLongLongAndOverflow(object, &overflow);
  if (overflow > 0) {
    const unsigned long long large = PyLong_AsUnsignedLongLong(object);
    // The cast -1 is also the proper result for 2^64 - 1, so the pending exception decides. 2^63
    // passes and gets the unsigned type; 2^64 fails with OverflowError.
    if (large == static_cast<unsigned long long>(-1) && PyErr_Occurred()) return nullptr;
    return value_from_longest(types.bt_unsigned_long_long, static_cast<LONGEST>(large));
  }
  if (overflow < 0) {
    PyErr_SetString(PyExc_OverflowError, _("int too big to convert"));
    return nullptr;
  }
  if (number == -1 && PyErr_Occurred()) return nullptr;
  // With a 4-byte `long`, `bits` is 32: 2147483647 stays `long` and 2147483648 becomes `long
  // long`. The `bits >= 64` test comes first so that 1LL is not shifted by 63, which would
  // overflow; at that width any `long long` fits anyway.
  const unsigned bits = 8 * types.bt_long->length;
  const bool fits = bits >= 64 || (number >= -(1LL << (bits - 1)) && number < (1LL << (bits - 1)));
  return value_from_longest(fits ? types.bt_long : types.bt_long_long, number);
}

}  // namespace

// Returns a new reference, or null if the allocation fails. `contents` is handed to the holder as
// it is, so a caller that needs a separate value copies it first.
PyObject *value_to_value_object(value *contents) {
  value_object *object = PyObject_New(value_object, &value_object_type);
  if (!object) return nullptr;
  // PyObject_New sets up only the Python header and leaves the rest raw. The holder must be
  // constructed in place, since an assignment would treat garbage as an earlier hold.
  new (&object->held) held_value(contents);
  object->address = nullptr;
  object->type = nullptr;
  object->prev = nullptr;
  object->next = values_in_python;
  if (values_in_python) values_in_python->prev = object;
  values_in_python = object;
  return reinterpret_cast<PyObject *>(object);
}

// Null means only that the object is not a Value; no exception is set, which lets
// convert_value_from_python use this as a test. The object goes on holding the value, so copy it
// if it is needed after the object's reference is dropped.
value *value_object_to_value(PyObject *object) {
  if (!PyObject_TypeCheck(object, &value_object_type)) return nullptr;
  return contents_of(object);
}

// On failure returns null with a Python exception set. Branches that return early from the lambda
// leave their exception pending while `converted` is still true, so success shows in `result` and
// not in `converted` alone.
value *convert_value_from_python(PyObject *object) {
  value *result = nullptr;
  const bool converted = translate_errors([&] {
    zoxarch *arch = conversion_arch();
    // Python's bool is a subclass of int, so it has to be tested before PyLong_Check; otherwise
    // True would become a `long` 1 and lose the language's boolean type.
    if (PyBool_Check(object)) {
      result =
          value_from_longest(language_bool_type(conversion_language(), arch), object == Py_True);
    } else if (PyLong_Check(object)) {
      result = value_from_python_int(object, arch);
    } else if (PyFloat_Check(object)) {
      double number = PyFloat_AsDouble(object);
      if (number == -1 && PyErr_Occurred()) return;
      result = value_from_double(builtin_type(arch)->bt_double, number);
    } else if (PyUnicode_Check(object) || PyBytes_Check(object)) {
      std::optional<std::string> text = python_string_to_target_string(object);
      if (!text) return;
      result =
          value_cstring(bytes_of(*text), language_string_char_type(conversion_language(), arch));
    } else if (value *wrapped = value_object_to_value(object)) {
      result = value_copy(wrapped);
    } else if (zoxpy_is_lazy_string(object)) {
      py_ref from_string(PyObject_CallMethod(object, "value", nullptr));
      if (!from_string) return;
      // Copied because `from_string` drops its reference at the end of this block, and the Value
      // may go with it.
      if (value *wrapped = value_object_to_value(from_string.get())) result = value_copy(wrapped);
    } else {
      py_ref text(PyObject_Str(object));
      std::optional<std::string> shown;
      if (text) shown = python_string_to_host_string(text.get());
      if (!shown) return;
      PyErr_Format(PyExc_TypeError, _("Could not convert Python object: %s"), shown->c_str());
    }
  });
  if (!converted) return nullptr;
  // Catches a branch that yields neither a value nor an exception, as when a lazy string's value()
  // returns something that is not a Value.
  if (!result && !PyErr_Occurred())
    PyErr_SetString(PyExc_TypeError, _("Could not convert value to Python object."));
  return result;
}

void zoxpy_initialize_values(PyObject *module) {
  value_object_type.tp_name = "zox.Value";
  value_object_type.tp_basicsize = sizeof(value_object);
  value_object_type.tp_dealloc = valpy_dealloc;
  value_object_type.tp_as_number = &value_as_number;
  value_object_type.tp_as_mapping = &value_as_mapping;
  value_object_type.tp_hash = valpy_hash;
  value_object_type.tp_str = valpy_str;
  value_object_type.tp_flags = Py_TPFLAGS_DEFAULT;
  value_object_type.tp_doc = "ZOX value object";
  value_object_type.tp_richcompare = valpy_richcompare;
  value_object_type.tp_methods = value_methods;
  value_object_type.tp_getset = value_getset;
  value_object_type.tp_new = valpy_new;
  // The slots must be filled before this call, which completes the type from them and inherits the
  // tp_free that valpy_dealloc uses. If it fails, neither the module entry nor the hook is
  // installed.
  if (PyType_Ready(&value_object_type) < 0) return;
  // PyModule_AddObject takes over a reference when it succeeds, so the static type needs one more
  // for the module to own.
  Py_INCREF(&value_object_type);
  PyModule_AddObject(module, "Value", reinterpret_cast<PyObject *>(&value_object_type));
  preserve_script_values_hook = preserve_python_values;
}
