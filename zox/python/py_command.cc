// zox.Command and zox.Function: debugger commands and convenience functions written in Python.
//
// A command holds a reference to its object until the debugger deletes the command; a function
// holds one for ever.

#include <new>

#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/lang/language.h"
#include "zox/python/python_internal.h"
#include "zox/value/convenience.h"
#include "zox/value/value.h"

namespace {

// Bridges the debugger's command table and Python objects in both directions. Constructing a
// command object checks its arguments, finds the list its name belongs in and registers closures
// that capture the object; when the debugger runs, completes or deletes the command, those
// closures call back into the object or release it. The `command` pointer is the state both sides
// share: registration sets it, deletion clears it, and running or completing is refused while it
// is null. Convenience functions take the same route with less state. Debugger errors become
// Python exceptions during registration, and a failing `invoke` becomes a debugger error.
struct cmdpy_object {
  PyObject_HEAD;
  // Null until `__init__` succeeds and again once the debugger deletes the command. Borrowed: the
  // debugger owns the element.
  cmd_element *command;
  cmd_list subcommands;  ///< Of a prefix command.
};

/// A Function has no state of its own: its debugger function holds it for ever.
struct fnpy_object {
  PyObject_HEAD;
};

PyTypeObject cmdpy_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};
PyTypeObject fnpy_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

cmdpy_object *as_command(PyObject *self) { return reinterpret_cast<cmdpy_object *>(self); }

// Ties the constant that Python sees to the completer that it selects.
struct completer_entry {
  const char *name;
  cmd_completer_func *function;
};

/// Indexed by the COMPLETE_ constants.
constexpr completer_entry completers[] = {
    {"COMPLETE_NONE", noop_completer},         {"COMPLETE_FILENAME", filename_completer},
    {"COMPLETE_LOCATION", location_completer}, {"COMPLETE_COMMAND", command_completer},
    {"COMPLETE_SYMBOL", symbol_completer},
};
// Both the number of constants registered and the first number refused: with five rows, 0 to 4 are
// valid.
constexpr int completer_count = static_cast<int>(std::size(completers));

struct command_class_name {
  const char *name;
  int number;
};

// Read both to publish the constants and to check the constructor's argument, so a new row is
// visible and accepted at once. The order of rows has no meaning here, unlike that of
// `completers`.
constexpr command_class_name command_classes[] = {
    {"COMMAND_NONE", class_none},
    {"COMMAND_RUNNING", class_running},
    {"COMMAND_DATA", class_data},
    {"COMMAND_STACK", class_stack},
    {"COMMAND_FILES", class_files},
    {"COMMAND_SUPPORT", class_support},
    {"COMMAND_STATUS", class_status},
    {"COMMAND_BREAKPOINTS", class_breakpoints},
    {"COMMAND_TRACEPOINTS", class_tracepoints},
    {"COMMAND_OBSCURE", class_obscure},
    {"COMMAND_MAINTENANCE", class_maintenance},
};

// Accepts just the numbers in the table, so the later cast to `command_class` sees no other value.
bool valid_command_class(int number) {
  for (const command_class_name &row : command_classes)
    if (row.number == number) return true;
  return false;
}

/// The pending exception as the text of a debugger error, printed first.
[[noreturn]] void fail_with_python_error() {
  PyObject *kind, *exception, *traceback;
  // Fetching takes the exception out of the interpreter and gives its three references to this
  // function; PyErr_Restore hands them back below. Between the two, PyObject_Str can run with no
  // exception pending.
  PyErr_Fetch(&kind, &exception, &traceback);
  PyErr_NormalizeException(&kind, &exception, &traceback);
  std::optional<std::string> text;
  if (exception) {
    py_ref shown(PyObject_Str(exception));
    if (shown) text = python_string_to_host_string(shown.get());
    // Drops an exception that `__str__` or the conversion raised in its turn, so that the original
    // one is reported.
    PyErr_Clear();
  }
  PyErr_Restore(kind, exception, traceback);
  zoxpy_print_stack();
  // An exception with no text, such as a bare `ValueError()`, gets the general message instead of
  // one that ends in a colon.
  if (text && !text->empty()) error(_("Error occurred in Python command: %s"), text->c_str());
  error(_("Error occurred in Python command."));
}

void cmdpy_function(PyObject *self, std::string_view args, bool from_tty) {
  // Declared first and so destroyed last: each `py_ref` below drops its reference while the
  // environment still stands, also when error() leaves by an exception.
  auto env = ensure_python_env(get_current_arch(), current_language);
  cmdpy_object *object = as_command(self);
  if (!object->command) error(_("Invalid invocation of Python command object."));
  if (!PyObject_HasAttrString(self, "invoke")) {
    // A prefix command without `invoke` exists just to hold its subcommands, so running it alone
    // does nothing and is no error.
    if (object->command->prefixlist) return;
    error(_("Python command object missing 'invoke' method."));
  }
  py_ref argument(host_string_to_python_string(args));
  if (!argument) {
    PyErr_Clear();
    error(_("Could not convert arguments to Python string."));
  }
  // `invoke` is looked up at each run, so one assigned after construction is used. Its return
  // value is dropped; only a null result, meaning an exception, counts.
  py_ref result(
      PyObject_CallMethod(self, "invoke", "OO", argument.get(), from_tty ? Py_True : Py_False));
  if (!result) fail_with_python_error();
}

// Serves commands constructed without a completer class. The Python `complete` method may answer
// with a completer's number or with a sequence of strings; a missing method, an exception or
// another kind of answer gives no completions instead of an error.
completion_list cmdpy_completer(PyObject *self, cmd_element &command, std::string_view text,
                                std::string_view word) {
  auto env = ensure_python_env(get_current_arch(), current_language);
  if (!as_command(self)->command) error(_("Invalid invocation of Python command object."));
  if (!PyObject_HasAttrString(self, "complete")) return {};
  py_ref text_object(host_string_to_python_string(text));
  py_ref word_object(host_string_to_python_string(word));
  if (!text_object || !word_object) {
    PyErr_Clear();
    error(_("Could not convert argument to Python string."));
  }
  py_ref result(PyObject_CallMethod(self, "complete", "OO", text_object.get(), word_object.get()));
  if (!result) {
    PyErr_Clear();
    return {};
  }
  completion_list completions;
  if (PyLong_Check(result.get())) {
    // A number too big for a long yields -1 with an exception set. That fails the range test like
    // any other bad number, and the PyErr_Clear below removes the exception. An answer of 2 runs
    // location_completer; 5 gives an empty list.
    long index = PyLong_AsLong(result.get());
    if (index >= 0 && index < completer_count) {
      // The debugger's completer may throw; that must not happen under the lock's state here.
      return completers[index].function(command, text, word);
    }
    PyErr_Clear();
    return {};
  }
  // A set or a generator is not a sequence and so offers nothing; a list or a tuple is walked by
  // index.
  if (!PySequence_Check(result.get())) return {};
  Py_ssize_t length = PySequence_Size(result.get());
  if (length < 0) {
    PyErr_Clear();
    return {};
  }
  for (Py_ssize_t i = 0; i < length; ++i) {
    py_ref element(PySequence_GetItem(result.get(), i));
    // One bad element costs only itself: `["run", 3, "step"]` still offers "run" and "step".
    if (!element || !zoxpy_is_string(element.get())) {
      PyErr_Clear();
      continue;
    }
    std::optional<std::string> completion = python_string_to_host_string(element.get());
    if (completion) {
      completions.push_back(std::move(*completion));
    } else {
      PyErr_Clear();
    }
  }
  return completions;
}

// Runs when the debugger deletes the command. The pointer is cleared before the reference is
// dropped, because the drop may free the object; if Python still holds it, the null pointer makes
// later use fail cleanly and lets `__init__` register it again.
void cmdpy_destroyer(PyObject *self) {
  auto env = ensure_python_env(get_current_arch(), current_language);
  as_command(self)->command = nullptr;
  Py_DECREF(self);
}

PyObject *cmdpy_new(PyTypeObject *type, PyObject *, PyObject *) {
  PyObject *self = type->tp_alloc(type, 0);
  if (!self) return nullptr;
  as_command(self)->command = nullptr;
  // tp_alloc gives zeroed memory but runs no C++ constructor. Building the list here, not in
  // cmdpy_init, means that cmdpy_dealloc can destroy it even when `__init__` failed or was never
  // called.
  new (&as_command(self)->subcommands) cmd_list();
  return self;
}

// Cannot run while the command is registered, since the registration holds a reference. The
// destructor is called by hand because tp_free releases only the memory.
void cmdpy_dealloc(PyObject *self) {
  as_command(self)->subcommands.~cmd_list();
  Py_TYPE(self)->tp_free(self);
}

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim_trailing_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

/// The list into which a command of this full name goes, and its own name.
struct command_place {
  // Borrowed: either the top-level list or the list of an existing prefix command.
  cmd_list *list = nullptr;
  std::string name;
  std::string full_name;  ///< Its words separated by single blanks.
};

// Splits off the last word as the new name and looks up what precedes it as an existing prefix.
// "info  foo " is trimmed, "foo" becomes the name, "info" is looked up, and the full name is "info
// foo". An empty result leaves a Python exception set.
std::optional<command_place> parse_command_name(std::string_view text) {
  text = trim_trailing_blanks(text);
  if (text.empty()) {
    PyErr_SetString(PyExc_RuntimeError, _("no command name found"));
    return std::nullopt;
  }
  size_t start = text.size();
  while (start > 0 && is_command_name_char(text[start - 1])) --start;
  command_place place{.name = std::string(text.substr(start))};
  std::string_view prefix = trim_trailing_blanks(text.substr(0, start));
  if (prefix.empty()) {
    place.list = &cmdlist;
    place.full_name = place.name;
    return place;
  }
  // The error messages need a null-terminated string, which a view into the middle of the text is
  // not.
  const std::string prefix_text(prefix);
  std::string_view rest = prefix;
  cmd_match found;
  if (!translate_errors([&] { found = lookup_cmd_1(rest, cmdlist, help_classes::ignore); }))
    return std::nullopt;
  // Text left in `rest` means that a word of the prefix matched no command. An ambiguous
  // abbreviation is refused too, so that a command is not put under a prefix picked by chance.
  if (!found.command || found.ambiguous || !trim_trailing_blanks(rest).empty()) {
    PyErr_Format(PyExc_RuntimeError, _("could not find command prefix %s"), prefix_text.c_str());
    return std::nullopt;
  }
  if (!found.command->prefixlist) {
    PyErr_Format(PyExc_RuntimeError, _("'%s' is not a prefix command"), prefix_text.c_str());
    return std::nullopt;
  }
  place.list = found.command->prefixlist;
  // `prefixname` already ends in a blank, as cmdpy_init passes it to add_prefix_cmd, so none is
  // added here.
  place.full_name = found.command->prefixname + place.name;
  return place;
}

/// The object's `__doc__` when it is a string, in the host's character set.
std::optional<std::string> documentation_of(PyObject *self) {
  py_ref doc(PyObject_GetAttr(self, zoxpy_doc_cst));
  if (!doc) {
    PyErr_Clear();
    return std::nullopt;
  }
  // A Python class without a docstring has None here, which leads the callers to their default
  // text.
  if (!zoxpy_is_string(doc.get())) return std::nullopt;
  std::optional<std::string> text = python_string_to_host_string(doc.get());
  if (!text) PyErr_Clear();
  return text;
}

// Does all checks that can refuse the arguments before it takes a reference or touches the command
// table, so those returns have nothing to undo. Each failure returns -1 with a Python exception
// set.
int cmdpy_init(PyObject *self, PyObject *args, PyObject *keywords) {
  static const char *keyword_names[] = {"name", "command_class", "completer_class", "prefix",
                                        nullptr};
  cmdpy_object *object = as_command(self);
  // A second `__init__` would overwrite the pointer to a command that still calls this object.
  if (object->command) {
    PyErr_SetString(PyExc_RuntimeError, _("command object already initialized"));
    return -1;
  }
  const char *name;
  int command_class_number;
  // Stands for the Python `complete` method; numbers from 0 up choose a row of `completers`.
  int completer_class = -1;
  PyObject *prefix_object = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "si|iO", const_cast<char **>(keyword_names),
                                   &name, &command_class_number, &completer_class, &prefix_object))
    return -1;
  if (!valid_command_class(command_class_number)) {
    PyErr_SetString(PyExc_RuntimeError, _("invalid command class argument"));
    return -1;
  }
  if (completer_class < -1 || completer_class >= completer_count) {
    PyErr_SetString(PyExc_RuntimeError, _("invalid completion type argument"));
    return -1;
  }
  std::optional<command_place> place = parse_command_name(name);
  if (!place) return -1;
  bool is_prefix = false;
  if (prefix_object) {
    // Truth testing can run Python code and fail, which gives -1. Storing that straight into a
    // bool would turn the failure into true.
    int truth = PyObject_IsTrue(prefix_object);
    if (truth < 0) return -1;
    is_prefix = truth;
  }
  const std::string doc = documentation_of(self).value_or(_("This command is not documented."));

  // The closures below capture a bare pointer, so this reference is what keeps the object alive
  // for them. cmdpy_destroyer gives it back.
  Py_INCREF(self);
  cmd_element *made = nullptr;
  // A debugger error is a C++ exception and must not unwind through the interpreter's C frames, so
  // it is caught here and becomes a Python exception.
  const bool created = translate_errors([&] {
    auto body = [self](std::string_view arguments, bool from_tty) {
      cmdpy_function(self, arguments, from_tty);
    };
    const auto cmd_class = static_cast<command_class>(command_class_number);
    if (is_prefix) {
      // Decided once, at construction. A prefix without `invoke` refuses words that name no
      // subcommand, since nothing could receive them.
      const bool accepts = PyObject_HasAttrString(self, "invoke");
      // The subcommand list lives inside the Python object, so the reference taken above also
      // keeps that list alive for the debugger.
      made = add_prefix_cmd(place->name, cmd_class, body, doc, object->subcommands,
                            place->full_name + " ",
                            accepts ? unknown_words::accept : unknown_words::refuse, *place->list);
    } else {
      made = add_cmd(place->name, cmd_class, body, doc, *place->list);
    }
    made->destroyer = [self] { cmdpy_destroyer(self); };
    if (completer_class == -1) {
      made->completer = [self](cmd_element &command, std::string_view text, std::string_view word) {
        return cmdpy_completer(self, command, text, word);
      };
    } else {
      // A built-in completer is installed directly, so completion then runs no Python code and
      // ignores a `complete` method.
      made->completer = completers[completer_class].function;
    }
  });
  if (!created) {
    Py_DECREF(self);
    return -1;
  }
  // From here on the closures accept calls; before this they report an invalid invocation.
  object->command = made;
  return 0;
}

PyObject *cmdpy_dont_repeat(PyObject *, PyObject *) {
  dont_repeat();
  Py_RETURN_NONE;
}

PyMethodDef command_methods[] = {
    {"dont_repeat", cmdpy_dont_repeat, METH_NOARGS,
     "Prevent command repetition when user enters empty line."},
    {nullptr, nullptr, 0, nullptr},
};

// Convenience functions.

value *fnpy_call(PyObject *self, zoxarch *arch, const language_defn *lang,
                 std::span<value *const> arguments) {
  // Uses the architecture and language handed in by the caller, where the command callbacks take
  // the current ones.
  auto env = ensure_python_env(arch, lang);
  py_ref tuple(PyTuple_New(static_cast<Py_ssize_t>(arguments.size())));
  if (!tuple) raise_python_failure(_("Could not convert value to Python object."));
  for (size_t i = 0; i < arguments.size(); ++i) {
    PyObject *item = value_to_value_object(arguments[i]);
    if (!item) {
      PyErr_Clear();
      error(_("Could not convert value to Python object."));
    }
    // Takes over the reference to `item`, so it is not released here. If a later argument fails to
    // convert, the tuple frees the items stored so far and ignores the empty slots.
    PyTuple_SET_ITEM(tuple.get(), static_cast<Py_ssize_t>(i), item);
  }
  py_ref invoke(PyObject_GetAttrString(self, "invoke"));
  if (!invoke) {
    PyErr_Clear();
    error(_("No method named 'invoke' in object."));
  }
  py_ref result(PyObject_Call(invoke.get(), tuple.get(), nullptr));
  value *converted = result ? convert_value_from_python(result.get()) : nullptr;
  // Covers both a call that raised and a result that could not be converted, so a null value is
  // not returned to the evaluator.
  if (!converted) raise_python_failure(_("Error while executing Python code."));
  return converted;
}

int fnpy_init(PyObject *self, PyObject *args, PyObject *) {
  const char *name;
  if (!PyArg_ParseTuple(args, "s", &name)) return -1;
  const std::string doc = documentation_of(self).value_or(_("This function is not documented."));
  // Matches the bare pointer in the closure. It is given back only when registration fails, as
  // functions have no destroyer.
  Py_INCREF(self);
  if (!translate_errors([&] {
        add_internal_function(
            name, doc,
            [self](zoxarch *arch, const language_defn *lang, std::span<value *const> arguments) {
              return fnpy_call(self, arch, lang, arguments);
            });
      })) {
    Py_DECREF(self);
    return -1;
  }
  return 0;
}

}  // namespace

// Fills in the type before PyType_Ready, which reads these fields to build the type's dictionary
// and slots. If that fails, nothing is added to the module.
void zoxpy_initialize_commands(PyObject *module) {
  cmdpy_object_type.tp_name = "zox.Command";
  cmdpy_object_type.tp_basicsize = sizeof(cmdpy_object);
  cmdpy_object_type.tp_dealloc = cmdpy_dealloc;
  // BASETYPE allows subclassing, which is how scripts supply `invoke`, `complete` and the
  // docstring.
  cmdpy_object_type.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  cmdpy_object_type.tp_doc = "ZOX command object";
  cmdpy_object_type.tp_methods = command_methods;
  cmdpy_object_type.tp_init = cmdpy_init;
  cmdpy_object_type.tp_new = cmdpy_new;
  if (PyType_Ready(&cmdpy_object_type) < 0) return;
  for (const command_class_name &row : command_classes)
    PyModule_AddIntConstant(module, row.name, row.number);
  // The constant is the row's index, so COMPLETE_LOCATION is 2; moving a row changes both
  // together.
  for (int i = 0; i < completer_count; ++i) PyModule_AddIntConstant(module, completers[i].name, i);
  // PyModule_AddObject takes over one reference. The type is a static object, so it needs this
  // extra one to keep its count above zero.
  Py_INCREF(&cmdpy_object_type);
  PyModule_AddObject(module, "Command", reinterpret_cast<PyObject *>(&cmdpy_object_type));
}

void zoxpy_initialize_functions(PyObject *module) {
  fnpy_object_type.tp_name = "zox.Function";
  fnpy_object_type.tp_basicsize = sizeof(fnpy_object);
  fnpy_object_type.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  fnpy_object_type.tp_doc = "ZOX function object";
  fnpy_object_type.tp_init = fnpy_init;
  // Must be set explicitly: a static type that derives directly from `object` does not inherit
  // tp_new, and without it Python could not create instances.
  fnpy_object_type.tp_new = PyType_GenericNew;
  if (PyType_Ready(&fnpy_object_type) < 0) return;
  Py_INCREF(&fnpy_object_type);
  PyModule_AddObject(module, "Function", reinterpret_cast<PyObject *>(&fnpy_object_type));
}
