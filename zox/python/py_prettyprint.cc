// Pretty-printing by scripts: finding the printer that a recogniser offers for a value, and
// printing the value through its "to_string", "children" and "display_hint".
//
// A printer may hand back a value that it accepts itself, so printing through printers nests
// only so deep before it prints "..." in place of the value. Such a printer often hands the value
// back both as its string and as a child, which doubles the work at every level; so once one
// value has reached the limit, every printer still nested in the same outermost one prints "..."
// too, and the output stays a few lines long.
//
// The Python errors of a printer (a bad child, a failing `to_string`, a recogniser that raises)
// are held until the whole value is printed, even when the printer runs for one element or member
// of it, and then reported on lines of their own, so that the value's text stays whole and its
// braces match.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pallum/scope.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/python/python_internal.h"
#include "zox/symtab/objfiles.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

/// How many printers may print within one another.
constexpr int max_printer_depth = 64;
int printer_depth = 0;
/// Whether the outermost printer now running has had a value nested too deep.
bool printer_depth_reached = false;

/// A Python error raised while a printer prints, held with its traceback.
struct held_error {
  py_ref type;
  py_ref value;
  py_ref traceback;
};
/// While a value prints, the errors of its printers wait here, so that they are reported apart
/// from the value's text rather than in the middle of it.
std::vector<held_error> held_errors;
bool holding_errors = false;

/// Reports the pending Python error, or holds it while a value prints.
void print_printer_error() {
  if (!PyErr_Occurred()) return;
  if (!holding_errors || !zoxpy_should_print_stack) return zoxpy_print_stack();
  PyObject *type, *value, *traceback;
  PyErr_Fetch(&type, &value, &traceback);
  held_errors.push_back({py_ref(type), py_ref(value), py_ref(traceback)});
}

/// The text that the error's report would print, or nothing when it cannot be formatted.
std::optional<std::string> held_error_text(held_error &error) {
  PyObject *type = error.type.release(), *value = error.value.release();
  PyObject *traceback = error.traceback.release();
  PyErr_NormalizeException(&type, &value, &traceback);
  error = {py_ref(type), py_ref(value), py_ref(traceback)};
  py_ref module(PyImport_ImportModule("traceback"));
  py_ref lines(module
                   ? PyObject_CallMethod(module.get(), "format_exception", "OOO", type,
                                         value ? value : Py_None, traceback ? traceback : Py_None)
                   : nullptr);
  py_ref empty(PyUnicode_FromString(""));
  py_ref joined(lines && empty ? PyUnicode_Join(empty.get(), lines.get()) : nullptr);
  const char *text = joined ? PyUnicode_AsUTF8(joined.get()) : nullptr;
  if (!text) {
    PyErr_Clear();
    return std::nullopt;
  }
  return std::string(text);
}

/// Reports the held errors on lines of their own, after the text written to `stream`. On the
/// paged output the value's line is still open; when the print `finished`, the command ends that
/// line after the last error, so the errors' own last newline is left to it.
void report_held_errors(ui_file *stream, bool finished) {
  holding_errors = false;
  std::vector<held_error> held = std::exchange(held_errors, {});
  if (held.empty()) return;
  std::string text;
  for (held_error &error : held) {
    if (std::optional<std::string> one = held_error_text(error)) {
      text += *one;
    } else {
      text += _("<error of a printer that cannot be shown>\n");
    }
  }
  if (stream == zox_stdout) {
    text.insert(text.begin(), '\n');
    if (finished && text.back() == '\n') text.pop_back();
  }
  fputs_filtered(text.c_str(), zox_stdout);
}

void begin_holding_errors() { holding_errors = true; }

/// The end of an outermost value print: the Python environment is entered only to report what
/// the printers left.
void end_holding_errors(ui_file *stream, bool finished) {
  if (held_errors.empty()) {
    holding_errors = false;
    return;
  }
  auto env = ensure_python_env(get_current_arch(), current_language);
  report_held_errors(stream, finished);
}

/// The first printer that a recogniser of the list gives; None when none does, null with an
/// exception when one failed.
PyObject *search_pp_list(PyObject *list, PyObject *value_object) {
  const Py_ssize_t count = PyList_Size(list);
  for (Py_ssize_t i = 0; i < count; ++i) {
    PyObject *recogniser = PyList_GetItem(list, i);
    if (!recogniser) return nullptr;
    py_ref printer(PyObject_CallFunctionObjArgs(recogniser, value_object, nullptr));
    if (!printer) return nullptr;
    if (printer.get() != Py_None) return printer.release();
  }
  Py_RETURN_NONE;
}

/// The module's attribute `pretty_printers`, borrowed, or null. Printing asks for it for every
/// value, so the key is made once.
PyObject *global_printers_attribute() {
  static PyObject *key = PyUnicode_InternFromString("pretty_printers");
  if (!zox_module || !key) return nullptr;
  return PyDict_GetItemWithError(PyModule_GetDict(zox_module), key);
}

/// The global list, borrowed; null when the module's attribute is missing or no list.
PyObject *global_printers() {
  PyObject *list = global_printers_attribute();
  return list && PyList_Check(list) ? list : nullptr;
}

/// What `to_string` gave: a string, a lazy string, or a replacement value.
struct summary {
  py_ref text;
  value *replacement = nullptr;
};

summary pretty_print_one_value(PyObject *printer) {
  summary result;
  try {
    if (!PyObject_HasAttr(printer, zoxpy_to_string_cst)) return result;
    py_ref given(PyObject_CallMethodNoArgs(printer, zoxpy_to_string_cst));
    if (!given) return result;
    if (zoxpy_is_string(given.get()) || zoxpy_is_lazy_string(given.get())) {
      result.text = std::move(given);
    } else {
      result.replacement = convert_value_from_python(given.get());
    }
  } catch (const zox_error &) {
  }
  return result;
}

void print_lazy_string(PyObject *lazy, ui_file *stream, const value_print_options &options) {
  std::optional<extracted_lazy_string> read = zoxpy_extract_lazy_string(lazy);
  if (!read) {
    print_printer_error();
    return;
  }
  current_language->printstr(
      stream, read->char_type, bytes_of(read->bytes), static_cast<size_t>(read->length),
      read->encoding.empty() ? nullptr : read->encoding.c_str(), false, options);
}

void print_string_repr(PyObject *printer, const std::optional<std::string> &hint, ui_file *stream,
                       int recurse, const value_print_options &options, const language_defn *lang) {
  summary found = pretty_print_one_value(printer);
  if (found.text) {
    if (zoxpy_is_lazy_string(found.text.get()))
      return print_lazy_string(found.text.get(), stream, options);
    std::optional<std::string> text = python_string_to_target_string(found.text.get());
    if (!text) return print_printer_error();
    if (hint == "string") {
      type *char_type = builtin_type(python_zoxarch)->bt_char;
      lang->printstr(stream, char_type, bytes_of(*text), text->size(), nullptr, false, options);
    } else {
      fputs_filtered(text->c_str(), stream);
    }
  } else if (found.replacement) {
    value_print_options local = options;
    local.address_print = false;
    common_val_print(found.replacement, stream, recurse, local, lang);
  } else {
    print_printer_error();
  }
}

void print_children(PyObject *printer, const std::optional<std::string> &hint, ui_file *stream,
                    int recurse, const value_print_options &options, const language_defn *lang) {
  if (!PyObject_HasAttr(printer, zoxpy_children_cst)) return;
  const bool is_map = hint == "map";
  const bool is_array = hint == "array";
  py_ref children(PyObject_CallMethodNoArgs(printer, zoxpy_children_cst));
  py_ref iterator(children ? PyObject_GetIter(children.get()) : nullptr);
  if (!iterator) return print_printer_error();

  bool pretty = is_array                   ? options.pretty_arrays
                : options.pretty_mode == 2 ? options.pretty_structs
                                           : options.pretty_mode == 1;
  const std::string indent(2 + 2 * recurse, ' ');
  bool done_flag = false;
  bool opened = false;
  bool value_of_skipped_key = false;
  unsigned i = 0;
  for (; i < options.elements_limit; ++i) {
    poll_quit();  // a printer's children may never end
    py_ref item(PyIter_Next(iterator.get()));
    if (!item) {
      if (PyErr_Occurred()) {
        print_printer_error();
      } else {
        done_flag = true;
      }
      break;
    }
    // A map's value without its key would be taken for the next key.
    if (std::exchange(value_of_skipped_key, false)) continue;
    const char *name = nullptr;
    PyObject *child = nullptr;
    if (!PyTuple_Check(item.get()) || !PyArg_ParseTuple(item.get(), "sO", &name, &child)) {
      PyErr_SetString(PyExc_TypeError, _("A child must be a pair of a name and a value."));
      print_printer_error();
      value_of_skipped_key = is_map && i % 2 == 0;
      continue;
    }

    // A child that was skipped still counts, but the braces open at the first one printed.
    if (!opened) {
      fputs_filtered(" = {", stream);
      opened = true;
    } else if (!is_map || i % 2 == 0) {
      fputs_filtered(pretty ? "," : ", ", stream);
    }
    if (options.summary) {
      ++i;
      pretty = false;
      break;
    }
    if (!is_map || i % 2 == 0) {
      if (pretty) {
        fputs_filtered("\n", stream);
        print_spaces_filtered(static_cast<int>(indent.size()), stream);
      } else {
        wrap_here(indent);
      }
    }

    if (is_map && i % 2 == 0) {
      fputs_filtered("[", stream);
    } else if (is_array) {
      if (options.array_indexes) fprintf_filtered(stream, "[%u] = ", i);
    } else if (!is_map) {
      fputs_filtered(name, stream);
      fputs_filtered(" = ", stream);
    }

    if (zoxpy_is_lazy_string(child)) {
      print_lazy_string(child, stream, options);
    } else if (zoxpy_is_string(child)) {
      std::optional<std::string> text = python_string_to_host_string(child);
      if (text) {
        fputs_filtered(text->c_str(), stream);
      } else {
        print_printer_error();
      }
    } else {
      value *element = convert_value_from_python(child);
      if (!element) {
        print_printer_error();
        error(_("Error while executing Python code."));
      }
      common_val_print(element, stream, recurse + 1, options, lang);
    }

    if (is_map && i % 2 == 0) fputs_filtered("] = ", stream);
  }

  if (!opened) {
    if (done_flag) return;
    fputs_filtered(" = {", stream);
  }
  if (!done_flag) {
    if (pretty) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(static_cast<int>(indent.size()), stream);
    }
    fputs_filtered("...", stream);
  }
  if (pretty) {
    fputs_filtered("\n", stream);
    print_spaces_filtered(2 * recurse, stream);
  }
  fputs_filtered("}", stream);
}

/// Whether the interpreter ran anything alongside the debugger's thread when last asked.
bool only_one_thread() {
  PyThreadState *first = PyInterpreterState_ThreadHead(PyInterpreterState_Main());
  return first && !PyThreadState_Next(first);
}

/// What was last seen of the printer lists, so that printing a value need not take the lock
/// while nothing can have changed them.
struct printer_census {
  uint64_t at_entry = ~uint64_t{0};
  bool none = false;
};
printer_census census;

bool surely_no_printers() {
  if (census.at_entry != python_entry_count) {
    PyGILState_STATE state = PyGILState_Ensure();
    census.none = !any_pretty_printers() && only_one_thread();
    PyGILState_Release(state);
    census.at_entry = python_entry_count;
  }
  return census.none;
}

}  // namespace

bool any_pretty_printers() {
  if (PyObject *list = global_printers(); list && PyList_GET_SIZE(list) > 0) return true;
  for (objfile *file : all_objfiles()) {
    PyObject *object = existing_objfile_object(file);
    if (object && PyList_GET_SIZE(objfile_printers(object)) > 0) return true;
  }
  return false;
}

PyObject *find_pretty_printer(PyObject *value_object) {
  for (objfile *file : all_objfiles()) {
    PyObject *object = objfile_to_objfile_object(file);
    if (!object) {
      PyErr_Clear();
      continue;
    }
    py_ref found(search_pp_list(objfile_printers(object), value_object));
    if (!found || found.get() != Py_None) return found.release();
  }
  PyObject *list = global_printers_attribute();
  if (!list) {
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
  }
  if (!PyList_Check(list)) return nullptr;
  return search_pp_list(list, value_object);
}

std::optional<std::string> zoxpy_get_display_hint(PyObject *printer) {
  if (!PyObject_HasAttr(printer, zoxpy_display_hint_cst)) return std::nullopt;
  py_ref hint(PyObject_CallMethodNoArgs(printer, zoxpy_display_hint_cst));
  if (!hint) {
    print_printer_error();
    return std::nullopt;
  }
  if (!zoxpy_is_string(hint.get())) return std::nullopt;
  std::optional<std::string> text = python_string_to_host_string(hint.get());
  if (!text) print_printer_error();
  return text;
}

PyObject *zoxpy_default_visualizer(PyObject *, PyObject *args) {
  PyObject *value_object;
  if (!PyArg_ParseTuple(args, "O", &value_object)) return nullptr;
  if (!value_object_to_value(value_object)) {
    PyErr_SetString(PyExc_TypeError, _("argument must be a zox.Value"));
    return nullptr;
  }
  return find_pretty_printer(value_object);
}

void zoxpy_install_printer_error_hooks() {
  printer_error_hooks = {.begin = begin_holding_errors, .end = end_holding_errors};
}

bool apply_val_pretty_printer(type *printed, byte_span contents, LONGEST embedded_offset,
                              CORE_ADDR address, ui_file *stream, int recurse,
                              const value_print_options &options, const language_defn *lang) {
  if (!python_available() || surely_no_printers()) return false;
  auto env = ensure_python_env(get_type_arch(printed), lang);
  if (!any_pretty_printers()) return false;

  if (printer_depth == 0) printer_depth_reached = false;
  depth_guard nesting(printer_depth, max_printer_depth);
  if (nesting.exceeded() || (printer_depth_reached && printer_depth > 1)) {
    printer_depth_reached = true;
    fputs_filtered("...", stream);
    return true;
  }

  py_ref value_object;
  if (!translate_errors([&] {
        byte_span whole = contents.empty() ? contents : contents.subspan(embedded_offset);
        value *made = value_from_contents_and_address(printed, whole, address + embedded_offset);
        value_object = py_ref(value_to_value_object(made));
      }) ||
      !value_object) {
    PyErr_Clear();
    return false;
  }
  py_ref printer(find_pretty_printer(value_object.get()));
  if (!printer || printer.get() == Py_None) {
    print_printer_error();
    return false;
  }
  const bool outermost = !holding_errors;
  holding_errors = true;
  try {
    const std::optional<std::string> hint = zoxpy_get_display_hint(printer.get());
    print_string_repr(printer.get(), hint, stream, recurse, options, lang);
    print_children(printer.get(), hint, stream, recurse, options, lang);
    print_printer_error();
  } catch (...) {
    if (outermost) report_held_errors(stream, false);
    throw;
  }
  if (outermost) report_held_errors(stream, true);
  return true;
}
