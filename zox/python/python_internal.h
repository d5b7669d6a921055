// What the files of the scripting layer share: owning references, the rules for entering the
// interpreter, and the conversions between Python objects and the debugger's values.
//
// Two facts shape everything here. The interpreter's lock is held only inside a `python_env`, so
// every entry from the debugger makes one. And no C++ exception may cross the interpreter: a
// function that Python calls runs the debugger's work through `translate_errors`, which turns an
// error into a Python exception, while a call into Python that fails is printed and then raised
// as the debugger's error once the call has returned.

#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <optional>
#include <string>
#include <string_view>

#include "pallum/function_ref.h"
#include "zox/base/defs.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"

struct language_defn;

/// Owns one reference to a Python object, or none.
class py_ref {
public:
  py_ref() = default;
  /// Takes over a new reference, which may be null.
  explicit py_ref(PyObject *owned) : object_(owned) {}
  py_ref(const py_ref &other) : object_(other.object_) { Py_XINCREF(object_); }
  py_ref(py_ref &&other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  py_ref &operator=(py_ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~py_ref() { Py_XDECREF(object_); }

  /// Takes a new reference to a borrowed object.
  static py_ref borrow(PyObject *borrowed) {
    Py_XINCREF(borrowed);
    return py_ref(borrowed);
  }

  PyObject *get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  /// Gives the reference away, for returning to Python.
  PyObject *release() { return std::exchange(object_, nullptr); }

private:
  PyObject *object_ = nullptr;
};

/// The architecture and language that govern conversions during the current entry.
extern zoxarch *python_zoxarch;
extern const language_defn *python_language;

/// How many entries from the debugger there have been: nothing changes in the interpreter, other
/// than through a thread of its own, between two with the same count.
extern uint64_t python_entry_count;

/// The lock and the architecture and language of one entry from the debugger, given back when
/// it ends.
class [[nodiscard]] python_env {
public:
  python_env(const python_env &) = delete;
  ~python_env() { restore_python_env(); }

private:
  friend python_env ensure_python_env(zoxarch *arch, const language_defn *lang);
  python_env(zoxarch *arch, const language_defn *lang);
  void restore_python_env();

  PyGILState_STATE state_;
  zoxarch *saved_arch_;
  const language_defn *saved_language_;
};

/// Takes the interpreter's lock for an entry from the debugger, under which conversions use this
/// architecture and language: `auto env = ensure_python_env(arch, lang);`.
python_env ensure_python_env(zoxarch *arch, const language_defn *lang);

/// Whether the interpreter started.
bool python_available();

/// The setting "maintenance set python print-stack".
extern bool zoxpy_should_print_stack;

/// Prints the pending Python exception with its traceback while "print-stack" is on, and clears
/// it either way.
void zoxpy_print_stack();

/// Runs debugger work for Python: an error becomes RuntimeError, a quit KeyboardInterrupt, and
/// then the answer is false.
bool translate_errors(function_ref<void()> body);

/// Raises the pending Python exception, after printing it, as the debugger's error `message`.
[[noreturn]] void raise_python_failure(const char *message);

// Text.

bool zoxpy_is_string(PyObject *object);
/// A str from text in the host's character set; null with an exception when it does not decode.
PyObject *host_string_to_python_string(std::string_view text);
/// A str or bytes object as text in the host or the program's character set.
std::optional<std::string> python_string_to_host_string(PyObject *object);
std::optional<std::string> python_string_to_target_string(PyObject *object);

// The object types, each made ready and added to the module by its initialiser.

void zoxpy_initialize_values(PyObject *module);
void zoxpy_initialize_frames(PyObject *module);
void zoxpy_initialize_commands(PyObject *module);
void zoxpy_initialize_functions(PyObject *module);
void zoxpy_initialize_types(PyObject *module);
void zoxpy_initialize_objfiles(PyObject *module);
void zoxpy_initialize_lazy_string(PyObject *module);

/// The module `zox`.
extern PyObject *zox_module;

/// The names of the printer protocol, made once.
extern PyObject *zoxpy_to_string_cst;
extern PyObject *zoxpy_children_cst;
extern PyObject *zoxpy_display_hint_cst;
extern PyObject *zoxpy_doc_cst;

// Values and types.

/// A new Value holding a reference to the value; null with an exception on failure.
PyObject *value_to_value_object(value *contents);
/// The value of a Value object, or null for any other object.
value *value_object_to_value(PyObject *object);
/// A new debugger value, or null with a Python exception.
value *convert_value_from_python(PyObject *object);
PyObject *type_to_type_object(type *of);
type *type_object_to_type(PyObject *object);
/// Looks a type up by name as `zox.lookup_type` does; throws the debugger's error.
type *typy_lookup_typename(std::string_view name);

// Lazy strings.

PyObject *zoxpy_create_lazy_string_object(CORE_ADDR address, long length, const char *encoding,
                                          type *of);
bool zoxpy_is_lazy_string(PyObject *object);
/// What a lazy string names, read from the program.
struct extracted_lazy_string {
  std::string bytes;
  type *char_type = nullptr;
  long length = 0;  ///< In characters.
  std::string encoding;
};
/// Null with a Python exception when it cannot be read.
std::optional<extracted_lazy_string> zoxpy_extract_lazy_string(PyObject *object);

// Frames and object files.

PyObject *frame_info_to_frame_object(frame_info *frame);
/// A borrowed reference to the object file's Objfile, made on first request; null on failure.
PyObject *objfile_to_objfile_object(objfile *file);
/// The object file's Objfile if one was made, borrowed; null otherwise.
PyObject *existing_objfile_object(objfile *file);
/// The pretty-printer list of an Objfile, borrowed.
PyObject *objfile_printers(PyObject *objfile_object);

// Pretty-printing.

/// The printer that the registered recognisers choose, a new reference; None when there is none,
/// null with an exception when one failed.
PyObject *find_pretty_printer(PyObject *value_object);
/// Whether any printer list has a recogniser, so that looking is worth a Value.
bool any_pretty_printers();
/// The printer's display hint, if it gives a string.
std::optional<std::string> zoxpy_get_display_hint(PyObject *printer);
PyObject *zoxpy_default_visualizer(PyObject *self, PyObject *args);
void zoxpy_install_varobj_scripting();
/// Holds the errors of printers for the whole of each value printed.
void zoxpy_install_printer_error_hooks();

/// Lets the debugger's interrupt and termination signals raise KeyboardInterrupt in Python code
/// while it runs; the interpreter keeps no signal handler of its own.
void zoxpy_install_interrupts();
/// Mark an entry into the interpreter and its end. The outermost entry first drops an
/// interrupt that came too late for the code before it, unless the debugger has yet to serve
/// it.
void zoxpy_enter_code();
void zoxpy_leave_code();
