// zox.Frame: a stack frame named by its identity, found again for every question, since frame
// records do not outlive a change of the program's state.

#include <functional>

#include "zox/arch/zoxarch.h"
#include "zox/base/number_text.h"
#include "zox/frame/frame.h"
#include "zox/frame/frame_id.h"
#include "zox/frame/register_values.h"
#include "zox/frame/stack.h"
#include "zox/output/stream.h"
#include "zox/python/python_internal.h"
#include "zox/symtab/block.h"
#include "zox/symtab/symtab.h"

namespace {

// Gives Python a handle on a stack frame that stores an identity instead of a frame record. Each
// method that needs the live frame looks it up from the identity and reports an error if it has
// gone; printing, comparing and hashing work on the stored identity alone. Walking to an older or
// newer frame makes a fresh object through frame_info_to_frame_object, which also decides whose
// identity is stored. The lookup has to reverse that decision, so the two must change together.
struct frame_object {
  PyObject_HEAD;
  frame_id id;
  zoxarch *arch;
  /// The identity is the newer frame's, and the object stands for the one that it called.
  bool id_is_newer;
};

PyTypeObject frame_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

frame_object *as_frame(PyObject *self) { return reinterpret_cast<frame_object *>(self); }

// Returns null when there is no stack or the identity matches no frame. When the stored identity
// is the newer frame's, one step towards the caller reaches the frame meant: if frame 3 was saved
// through frame 2, the search finds 2 and get_prev_frame gives 3.
frame_info *frame_object_to_frame_info(PyObject *self) {
  frame_object *object = as_frame(self);
  if (!has_stack_frames()) return nullptr;
  frame_info *found = frame_find_by_id(object->id);
  if (found && object->id_is_newer) found = get_prev_frame(found);
  return found;
}

// Throws a debugger error instead of returning null, so call it only inside translate_errors;
// otherwise the C++ exception would escape into the interpreter.
frame_info *valid_frame(PyObject *self) {
  frame_info *found = frame_object_to_frame_info(self);
  if (!found) error(_("Frame is invalid."));
  return found;
}

// Prints the stored identity without looking for the frame, so it also works for a frame that is
// no longer on the stack.
PyObject *frapy_str(PyObject *self) {
  std::string text;
  if (!translate_errors([&] {
        mem_file stream;
        fprint_frame_id(&stream, as_frame(self)->id);
        text = stream.release();
      }))
    return nullptr;
  return host_string_to_python_string(text);
}

PyObject *frapy_is_valid(PyObject *self, PyObject *) {
  frame_info *found = nullptr;
  // Uses the lookup that returns null, not valid_frame: a frame that has gone is an answer of
  // False here, not an error. The lookup itself can still throw, hence the wrapper.
  if (!translate_errors([&] { found = frame_object_to_frame_info(self); })) return nullptr;
  return PyBool_FromLong(found != nullptr);
}

PyObject *frapy_name(PyObject *self, PyObject *) {
  std::string name;
  if (!translate_errors([&] { name = find_frame_funname(valid_frame(self)).name; })) return nullptr;
  // A frame without a known function is ordinary and gives None; an invalid frame has already
  // raised an exception above.
  if (name.empty()) Py_RETURN_NONE;
  return host_string_to_python_string(name);
}

PyObject *frapy_type(PyObject *self, PyObject *) {
  frame_type kind = NORMAL_FRAME;
  if (!translate_errors([&] { kind = get_frame_type(valid_frame(self)); })) return nullptr;
  // The number is one of the frame type constants that zoxpy_initialize_frames puts in the module,
  // so scripts can compare the two.
  return PyLong_FromLong(kind);
}

PyObject *frapy_unwind_stop_reason(PyObject *self, PyObject *) {
  unwind_stop_reason reason = FRAME_UNWIND_NO_REASON;
  if (!translate_errors([&] { reason = get_frame_unwind_stop_reason(valid_frame(self)); }))
    return nullptr;
  return PyLong_FromLong(reason);
}

PyObject *frapy_pc(PyObject *self, PyObject *) {
  CORE_ADDR pc = 0;
  if (!translate_errors([&] {
        frame_info *frame = valid_frame(self);
        pc = significant_address(get_frame_arch(frame), get_frame_pc(frame));
      }))
    return nullptr;
  return PyLong_FromUnsignedLongLong(pc);
}

// Shared by `older` and `newer`, which differ only in the step. None means that the stack ends in
// that direction, while an invalid starting frame raises an exception.
PyObject *neighbour(PyObject *self, frame_info *(*step)(frame_info *)) {
  frame_info *found = nullptr;
  if (!translate_errors([&] { found = step(valid_frame(self)); })) return nullptr;
  if (!found) Py_RETURN_NONE;
  return frame_info_to_frame_object(found);
}

PyObject *frapy_older(PyObject *self, PyObject *) { return neighbour(self, get_prev_frame); }
PyObject *frapy_newer(PyObject *self, PyObject *) { return neighbour(self, get_next_frame); }

PyObject *frapy_read_var(PyObject *self, PyObject *args) {
  PyObject *name_object;
  if (!PyArg_ParseTuple(args, "O", &name_object)) return nullptr;
  if (!zoxpy_is_string(name_object)) {
    PyErr_SetString(PyExc_TypeError, _("argument must be a symbol or string"));
    return nullptr;
  }
  // Converted to the target's character set, not the host's, because the name is compared with
  // symbols of the program.
  std::optional<std::string> name = python_string_to_target_string(name_object);
  if (!name) return nullptr;
  symbol *variable = nullptr;
  if (!translate_errors([&] {
        // The variable is looked up from the block that the frame is executing in, so the search
        // starts at the innermost scope there.
        const block *scope = block_for_pc(get_frame_address_in_block(valid_frame(self)));
        variable = lookup_symbol(*name, scope, VAR_DOMAIN, nullptr);
      }))
    return nullptr;
  if (!variable) {
    PyErr_Format(PyExc_ValueError, _("variable '%s' not found"), name->c_str());
    return nullptr;
  }
  value *result = nullptr;
  // Finds the frame a second time instead of keeping the pointer from the lookup above, in line
  // with the rule that frame records are not held between steps.
  if (!translate_errors([&] { result = read_var_value(variable, valid_frame(self)); }))
    return nullptr;
  if (!result) Py_RETURN_NONE;
  return value_to_value_object(result);
}

PyObject *frapy_richcompare(PyObject *self, PyObject *other, int op) {
  // NotImplemented leaves the decision to Python: `frame == 3` becomes False, while `frame <
  // other` raises TypeError because frames have no order.
  if (!PyObject_TypeCheck(other, &frame_object_type) || (op != Py_EQ && op != Py_NE))
    Py_RETURN_NOTIMPLEMENTED;
  const bool equal = frame_id_eq(as_frame(self)->id, as_frame(other)->id);
  return PyBool_FromLong(op == Py_EQ ? equal : !equal);
}

/// Equal frames have equal identities, and the stack address is the part that always matches.
Py_hash_t frapy_hash(PyObject *self) {
  const std::optional<CORE_ADDR> &stack = as_frame(self)->id.stack_addr;
  Py_hash_t hash = static_cast<Py_hash_t>(std::hash<CORE_ADDR>{}(stack.value_or(0)));
  // Python reserves -1 from a hash function as the sign of an exception, so that value is moved to
  // -2.
  return hash == -1 ? -2 : hash;
}

PyMethodDef frame_methods[] = {
    {"is_valid", frapy_is_valid, METH_NOARGS,
     "is_valid () -> Boolean.\nReturn true if this frame is valid, false if not."},
    {"name", frapy_name, METH_NOARGS,
     "name () -> String.\nReturn the function name of the frame, or None if it can't be "
     "determined."},
    {"type", frapy_type, METH_NOARGS, "type () -> Integer.\nReturn the type of the frame."},
    {"unwind_stop_reason", frapy_unwind_stop_reason, METH_NOARGS,
     "unwind_stop_reason () -> Integer.\n"
     "Return the reason why it's not possible to find frames older than this."},
    {"pc", frapy_pc, METH_NOARGS, "pc () -> Long.\nReturn the frame's resume address."},
    {"older", frapy_older, METH_NOARGS,
     "older () -> zox.Frame.\nReturn the frame that called this frame."},
    {"newer", frapy_newer, METH_NOARGS,
     "newer () -> zox.Frame.\nReturn the frame called by this frame."},
    {"read_var", frapy_read_var, METH_VARARGS,
     "read_var (variable) -> zox.Value.\nReturn the value of the variable in this frame."},
    {nullptr, nullptr, 0, nullptr},
};

struct named_constant {
  const char *name;
  int number;
};

// The numbers are the debugger's own enumerators, which `type` and `unwind_stop_reason` return
// unchanged.
constexpr named_constant frame_constants[] = {
    {"NORMAL_FRAME", NORMAL_FRAME},
    {"DUMMY_FRAME", DUMMY_FRAME},
    {"SIGTRAMP_FRAME", SIGTRAMP_FRAME},
    {"SENTINEL_FRAME", SENTINEL_FRAME},
    {"FRAME_UNWIND_NO_REASON", FRAME_UNWIND_NO_REASON},
    {"FRAME_UNWIND_NULL_ID", FRAME_UNWIND_NULL_ID},
    {"FRAME_UNWIND_FIRST_ERROR", FRAME_UNWIND_FIRST_ERROR},
    {"FRAME_UNWIND_INNER_ID", FRAME_UNWIND_INNER_ID},
    {"FRAME_UNWIND_SAME_ID", FRAME_UNWIND_SAME_ID},
    {"FRAME_UNWIND_NO_SAVED_PC", FRAME_UNWIND_NO_SAVED_PC},
};

}  // namespace

// Returns a new reference, or null with a Python exception set. Takes a live frame record and
// keeps no pointer to it.
PyObject *frame_info_to_frame_object(frame_info *frame) {
  frame_object *object = PyObject_New(frame_object, &frame_object_type);
  if (!object) {
    PyErr_SetString(PyExc_MemoryError, _("Could not allocate frame object."));
    return nullptr;
  }
  // PyObject_New neither clears the memory nor runs constructors, so the identity must be built
  // before it is assigned to.
  new (&object->id) frame_id();
  // Owns the object from here on, so a debugger error below frees it on the early return.
  py_ref owner(reinterpret_cast<PyObject *>(object));
  if (!translate_errors([&] {
        frame_info *newer = get_next_frame(frame);
        // Picks the newer frame's identity only for a frame where unwinding stopped for a stated
        // reason and that has a newer neighbour to be reached from. An outermost frame that ended
        // normally, or a failed one with nothing newer, is stored under its own identity.
        if (!get_prev_frame(frame) &&
            get_frame_unwind_stop_reason(frame) != FRAME_UNWIND_NO_REASON && newer) {
          object->id = get_frame_id(newer);
          object->id_is_newer = true;
        } else {
          object->id = get_frame_id(frame);
          object->id_is_newer = false;
        }
        object->arch = get_frame_arch(frame);
      }))
    return nullptr;
  return owner.release();
}

void zoxpy_initialize_frames(PyObject *module) {
  frame_object_type.tp_name = "zox.Frame";
  frame_object_type.tp_basicsize = sizeof(frame_object);
  // Set along with tp_richcompare: a type that defines comparison alone does not inherit a hash,
  // and frames could then not be dictionary keys.
  frame_object_type.tp_hash = frapy_hash;
  frame_object_type.tp_str = frapy_str;
  // Without BASETYPE the type cannot be subclassed, and with no tp_new Python cannot construct a
  // frame; objects come from frame_info_to_frame_object.
  frame_object_type.tp_flags = Py_TPFLAGS_DEFAULT;
  frame_object_type.tp_doc = "ZOX frame object";
  frame_object_type.tp_richcompare = frapy_richcompare;
  frame_object_type.tp_methods = frame_methods;
  if (PyType_Ready(&frame_object_type) < 0) return;
  for (const named_constant &row : frame_constants)
    PyModule_AddIntConstant(module, row.name, row.number);
  Py_INCREF(&frame_object_type);
  PyModule_AddObject(module, "Frame", reinterpret_cast<PyObject *>(&frame_object_type));
}
