// The embedded interpreter: starting it, the module `zox` and its functions, the "python" command
// and blocks, sourced scripts, and the scripts that come with object files.

#include "zox/python/python.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "pallum/config.h"
#include "pallum/scope.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/base/observers.h"
#include "zox/base/options.h"
#include "zox/base/paths.h"
#include "zox/breakpoint/bpstat.h"
#include "zox/cli/commands.h"
#include "zox/cli/help.h"
#include "zox/cli/script.h"
#include "zox/cli/settings.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/frame.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/python/python_internal.h"
#include "zox/symtab/objfiles.h"
#include "zox/value/charset.h"
#include "zox/value/convenience.h"

// Embeds the Python interpreter in the debugger and carries control both ways across that border.
// Debugger code enters through a `python_env`, which takes the interpreter's lock and swaps in the
// architecture and language for conversions, then runs text or a script file. Python code comes
// back through the functions of the module `zox`, which do the debugger's work inside
// `translate_errors` and hand results over as new references. `_initialize_python` ties it
// together: commands are registered first, the interpreter is started, and the hooks and the
// object-file observer are installed only if that succeeded.
PyObject *zox_module;
zoxarch *python_zoxarch;
const language_defn *python_language;
uint64_t python_entry_count;
PyObject *zoxpy_to_string_cst;
PyObject *zoxpy_children_cst;
PyObject *zoxpy_display_hint_cst;
PyObject *zoxpy_doc_cst;
bool zoxpy_should_print_stack = true;

namespace {

bool zoxpy_auto_load = true;
// Null except while `zoxpy_new_objfile` runs; `zox.current_objfile()` then answers with this
// object file, otherwise with None.
objfile *zoxpy_current_objfile;
// Set once, after `start_interpreter` has succeeded. While it is false no hook is installed, and
// the "python" command refuses to work.
bool interpreter_started = false;

// Shared by the prefix commands and the settings below them: "maintenance set python" and
// "maintenance show python" look their subcommands up here.
cmd_list set_python_list, show_python_list;

/// Runs statements in the main namespace; false when they raised, with the exception pending.
bool run_in_main(const std::string &text) {
  // The module and its dictionary are both borrowed references, so neither is released here. Since
  // they are the same on every call, names that one command defines are still there for the next.
  PyObject *main = PyImport_AddModule("__main__");
  if (!main) return false;
  PyObject *globals = PyModule_GetDict(main);
  // `Py_file_input` accepts a whole sequence of statements and yields None on success, so a null
  // result means only that something was raised.
  py_ref result(PyRun_String(text.c_str(), Py_file_input, globals, globals));
  return bool(result);
}

/// The interpreter reports what the code raised whatever "print-stack" says, as it does for a
/// script that it runs itself.
void run_or_fail(const std::string &text) {
  // `PyErr_Print` also clears the exception, so none is left pending when `error` throws out of
  // the entry.
  if (run_in_main(text)) return;
  PyErr_Print();
  error(_("Error while executing Python code."));
}

// The module's functions.

PyObject *zoxpy_history(PyObject *, PyObject *args) {
  // The shape of most functions below: parse the arguments, do the debugger's work in
  // `translate_errors`, convert the result. Each null return leaves a Python exception set, as the
  // interpreter requires.
  int index;
  if (!PyArg_ParseTuple(args, "i", &index)) return nullptr;
  value *found = nullptr;
  if (!translate_errors([&] { found = access_value_history(index); })) return nullptr;
  return value_to_value_object(found);
}

PyObject *execute_zox_command(PyObject *, PyObject *args) {
  const char *command;
  PyObject *from_tty_object = nullptr;
  if (!PyArg_ParseTuple(args, "s|O!", &command, &PyBool_Type, &from_tty_object)) return nullptr;
  // `O!` with `PyBool_Type` takes only True or False and raises TypeError for anything else, 1
  // included. When the argument is left out the pointer stays null and the command runs as if not
  // typed by the user.
  const bool from_tty = from_tty_object && PyObject_IsTrue(from_tty_object) == 1;
  const std::string copy = command;
  if (!translate_errors([&] {
        execute_command(copy, from_tty);
        // Done inside the same `translate_errors`, so an error in these actions reaches the script
        // as an exception just as one in the command does.
        bpstat_do_actions();
      }))
    return nullptr;
  Py_RETURN_NONE;
}

// Gives a setting's current value as a new reference. `kind` decides which of the pointers in
// `var` may be followed, so a new kind needs its own case here, or it ends in the RuntimeError at
// the bottom.
PyObject *setting_to_python(const setting &var) {
  switch (var.kind) {
  case var_boolean: return PyBool_FromLong(*var.flag);
  // Three states map to True, False and None; None stands for whatever is neither on nor off.
  case var_auto_boolean:
    if (*var.choice == auto_boolean_on) Py_RETURN_TRUE;
    if (*var.choice == auto_boolean_off) Py_RETURN_FALSE;
    Py_RETURN_NONE;
  case var_uinteger:
    // The largest number becomes None for this kind and, with `INT_MAX`, for `var_integer`. The
    // two "z" kinds below have no such value and give the number as it is: `UINT_MAX` in a
    // `var_zuinteger` arrives as 4294967295 where int has 32 bits.
    if (*var.unsigned_number == UINT_MAX) Py_RETURN_NONE;
    return PyLong_FromUnsignedLong(*var.unsigned_number);
  case var_integer:
    if (*var.number == INT_MAX) Py_RETURN_NONE;
    return PyLong_FromLong(*var.number);
  case var_zinteger: return PyLong_FromLong(*var.number);
  case var_zuinteger: return PyLong_FromUnsignedLong(*var.unsigned_number);
  case var_string:
  case var_string_noescape:
  case var_optional_filename:
  // A text setting without storage reads as the empty string, not as None.
  case var_filename: return host_string_to_python_string(var.text ? *var.text : "");
  case var_enum: {
    const char *word = var.get_word ? var.get_word() : nullptr;
    return host_string_to_python_string(word ? word : "");
  }
  }
  PyErr_SetString(PyExc_RuntimeError, _("programmer error: unhandled type"));
  return nullptr;
}

PyObject *zoxpy_parameter(PyObject *, PyObject *args) {
  const char *name;
  if (!PyArg_ParseTuple(args, "s", &name)) return nullptr;
  std::optional<cmd_composition> found;
  // Parameters are found through their "show" command: "print elements" is looked up as "show
  // print elements". A path that names no command and a command that has no setting behind it get
  // different messages.
  const std::string path = std::string("show ") + name;
  if (!translate_errors([&] { found = lookup_cmd_composition(path); })) return nullptr;
  if (!found || !found->command) {
    PyErr_Format(PyExc_RuntimeError, _("could not find parameter `%s'"), name);
    return nullptr;
  }
  if (!found->command->var) {
    PyErr_Format(PyExc_RuntimeError, _("`%s' is not a parameter"), name);
    return nullptr;
  }
  return setting_to_python(*found->command->var);
}

PyObject *zoxpy_current_objfile_function(PyObject *, PyObject *) {
  if (!zoxpy_current_objfile) Py_RETURN_NONE;
  PyObject *result = objfile_to_objfile_object(zoxpy_current_objfile);
  // The object is borrowed from the object file, while a function called by Python must return a
  // reference of its own.
  Py_XINCREF(result);
  return result;
}

PyObject *zoxpy_objfiles(PyObject *, PyObject *) {
  py_ref list(PyList_New(0));
  if (!list) return nullptr;
  for (objfile *file : all_objfiles()) {
    // `item` is borrowed and the list takes its own reference, so nothing is released here. On
    // failure `list` drops the part built so far.
    PyObject *item = objfile_to_objfile_object(file);
    if (!item || PyList_Append(list.get(), item) < 0) return nullptr;
  }
  return list.release();
}

PyObject *zoxpy_parse_and_eval(PyObject *, PyObject *args) {
  const char *expression;
  if (!PyArg_ParseTuple(args, "s", &expression)) return nullptr;
  value *result = nullptr;
  if (!translate_errors([&] { result = parse_and_eval(expression); })) return nullptr;
  return value_to_value_object(result);
}

PyObject *zoxpy_write(PyObject *, PyObject *args) {
  const char *text;
  if (!PyArg_ParseTuple(args, "s", &text)) return nullptr;
  // The text is passed as an argument and not as the format, so that a percent sign in it, as in
  // "100%", is printed as it stands. Output of Python's `print` comes this way too, through
  // `ZoxOutputFile`.
  if (!translate_errors([&] { printf_filtered("%s", text); })) return nullptr;
  Py_RETURN_NONE;
}

PyObject *zoxpy_flush(PyObject *, PyObject *) {
  if (!translate_errors([] { zox_flush(zox_stdout); })) return nullptr;
  Py_RETURN_NONE;
}

PyObject *zoxpy_selected_frame(PyObject *, PyObject *) {
  frame_info *frame = nullptr;
  // With no frame selected this raises RuntimeError carrying that message; it does not return
  // None.
  if (!translate_errors([&] { frame = get_selected_frame(_("No frame is currently selected.")); }))
    return nullptr;
  return frame_info_to_frame_object(frame);
}

PyObject *zoxpy_frame_stop_reason_string(PyObject *, PyObject *args) {
  int reason;
  if (!PyArg_ParseTuple(args, "i", &reason)) return nullptr;
  // "No reason" and the first error are no reasons to stop that a frame can give, and have no text.
  if (reason < FRAME_UNWIND_NO_REASON || reason > FRAME_UNWIND_NO_SAVED_PC ||
      reason == FRAME_UNWIND_NO_REASON || reason == FRAME_UNWIND_FIRST_ERROR) {
    PyErr_SetString(PyExc_ValueError, _("Invalid frame stop reason."));
    return nullptr;
  }
  return host_string_to_python_string(
      frame_stop_reason_string(static_cast<unwind_stop_reason>(reason)));
}

PyObject *zoxpy_lookup_type(PyObject *, PyObject *args, PyObject *keywords) {
  static const char *keyword_names[] = {"name", nullptr};
  const char *name;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "s", const_cast<char **>(keyword_names), &name))
    return nullptr;
  type *found = nullptr;
  if (!translate_errors([&] { found = typy_lookup_typename(name); })) return nullptr;
  // A lookup that ends without an error but finds no type gives None, while an error thrown by the
  // lookup becomes RuntimeError.
  if (!found) Py_RETURN_NONE;
  return type_to_type_object(found);
}

// The cast of `zoxpy_lookup_type` is needed because a `METH_KEYWORDS` function takes three
// parameters and the table's pointer type takes two; the flags tell the interpreter which
// signature to call. The empty entry at the end stops its scan, so new functions go before it.
PyMethodDef zox_methods[] = {
    {"history", zoxpy_history, METH_VARARGS, "Get a value from history"},
    {"execute", execute_zox_command, METH_VARARGS, "Execute a zox command"},
    {"parameter", zoxpy_parameter, METH_VARARGS, "Return a zox parameter's value"},
    {"default_visualizer", zoxpy_default_visualizer, METH_VARARGS,
     "Find the default visualizer for a Value."},
    {"current_objfile", zoxpy_current_objfile_function, METH_NOARGS,
     "Return the current Objfile being loaded, or None."},
    {"objfiles", zoxpy_objfiles, METH_NOARGS, "Return a sequence of all loaded objfiles."},
    {"selected_frame", zoxpy_selected_frame, METH_NOARGS,
     "selected_frame () -> zox.Frame.\nReturn the selected frame object."},
    {"frame_stop_reason_string", zoxpy_frame_stop_reason_string, METH_VARARGS,
     "stop_reason_string (Integer) -> String.\nReturn a string explaining unwind stop reason."},
    {"lookup_type", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(zoxpy_lookup_type)),
     METH_VARARGS | METH_KEYWORDS,
     "lookup_type (name [, block]) -> type\nReturn a Type corresponding to the given name."},
    {"parse_and_eval", zoxpy_parse_and_eval, METH_VARARGS,
     "parse_and_eval (String) -> Value.\n"
     "Parse String as an expression, evaluate it, and return the result as a Value."},
    {"write", zoxpy_write, METH_VARARGS, "Write a string using zox's filtered stream."},
    {"flush", zoxpy_flush, METH_NOARGS, "Flush zox's filtered stdout stream."},
    {nullptr, nullptr, 0, nullptr},
};

// The -1 says that the module keeps its state in globals, as `zox_module` and the variables at the
// top do, so it cannot be set up separately for several interpreters.
PyModuleDef zox_module_definition = {
    PyModuleDef_HEAD_INIT, "zox", nullptr, -1, zox_methods, nullptr, nullptr, nullptr, nullptr,
};

// Called by the interpreter at the first `import zox`, which `start_interpreter` runs itself.
PyObject *make_zox_module() {
  PyObject *module = PyModule_Create(&zox_module_definition);
  if (!module) return nullptr;
  PyModule_AddStringConstant(module, "VERSION", KALDRUNEX_VERSION);
  PyModule_AddStringConstant(module, "HOST_CONFIG", KALDRUNEX_HOST);
  PyModule_AddStringConstant(module, "TARGET_CONFIG", KALDRUNEX_TARGET);
  // Set before the initialisers so that they can already use it, and put back to null if one of
  // them fails. It holds no reference of its own.
  zox_module = module;
  zoxpy_initialize_values(module);
  zoxpy_initialize_frames(module);
  zoxpy_initialize_commands(module);
  zoxpy_initialize_functions(module);
  zoxpy_initialize_types(module);
  zoxpy_initialize_objfiles(module);
  zoxpy_initialize_lazy_string(module);
  // The initialisers return nothing and the results of the calls above are not looked at, so a
  // failure in any of them shows only as a pending exception, checked once here.
  if (PyErr_Occurred()) {
    Py_DECREF(module);
    zox_module = nullptr;
    return nullptr;
  }
  return module;
}

/// Everything that Python prints goes to the debugger's paged output.
constexpr char output_redirection[] = R"(import sys

class ZoxOutputFile:
    def close(self):
        return None

    def isatty(self):
        return False

    def write(self, s):
        zox.write(s)

    def writelines(self, iterable):
        for line in iterable:
            self.write(line)

    def flush(self):
        zox.flush()

sys.stderr = ZoxOutputFile()
sys.stdout = ZoxOutputFile()
)";

// Commands.

void python_command(std::string_view arg, bool) {
  if (!interpreter_started) throw_error(ERR_UNSUPPORTED, _("Python scripting is not available."));
  // Leading blanks are dropped because Python would take them for indentation and reject the
  // statement: "  print(23)" is run as "print(23)". An argument of blanks alone counts as none,
  // and a block is read instead.
  size_t start = arg.find_first_not_of(" \t");
  if (start != std::string_view::npos) {
    // Lives until the function is left, also when `run_or_fail` throws, so the lock and the
    // previous architecture and language are given back either way.
    auto env = ensure_python_env(get_current_arch(), current_language);
    run_or_fail(std::string(arg.substr(start)));
    return;
  }
  std::optional<script_line> block = get_command_line(control_python, "");
  // No `python_env` is made on this path; `eval_python_from_control_command`, installed as the
  // block hook, makes its own.
  if (block) execute_control_command_untraced(*block);
}

void eval_python_from_control_command(const script_line &block) {
  if (block.body_list.size() != 1) error(_("Invalid \"python\" block structure."));
  auto env = ensure_python_env(get_current_arch(), current_language);
  // The lines are joined into one text and run together, so that definitions and loops may span
  // several of them.
  std::string text;
  for (const script_line &line : block.body_list.front()) {
    text += line.line;
    text += '\n';
  }
  run_or_fail(text);
}

void source_python_script(std::FILE *stream, const std::string &file_name) {
  auto env = ensure_python_env(get_current_arch(), current_language);
  // The 0 leaves the stream open for the caller to close. The call prints an exception itself, so
  // nothing is pending afterwards.
  PyRun_SimpleFileExFlags(stream, file_name.c_str(), 0, nullptr);
}

// Scripts that come with object files.

/// A script runs with the user's rights, so one that someone else could have written is refused.
bool trusted_script(const std::string &name, int descriptor) {
  struct stat status;
  // Asks about the descriptor already open, not the name, so the answer holds for the very file
  // that will be read even if the name is meanwhile given to another.
  if (fstat(descriptor, &status) != 0) return false;
  // Both conditions must hold: the owner is the user or root, and the mode has no write permission
  // for others. A file of the user's with mode 0644 passes, one with mode 0666 gets the warning.
  const bool owner_ok = status.st_uid == getuid() || status.st_uid == 0;
  if (owner_ok && !(status.st_mode & S_IWOTH)) return true;
  warning(_("Not loading \"%s\": it is writable by all, or owned by neither you nor root."),
          name.c_str());
  return false;
}

struct opened_script {
  std::FILE *stream;
  std::string name;
};

std::optional<opened_script> open_auto_load_script(const std::string &script) {
  // The candidates are tried in order and the first that opens wins. For "/usr/bin/prog-zox.py"
  // they are that path itself, then the path appended to the debug directory, then
  // "/auto-load/usr/bin/prog-zox.py" below the data directory. Plain joining works because
  // `script` begins with a slash.
  std::vector<std::string> candidates{script};
  if (!debug_file_directory.empty()) candidates.push_back(debug_file_directory + script);
  if (!zox_datadir.empty()) candidates.push_back(zox_datadir + "/auto-load" + script);
  for (const std::string &name : candidates) {
    if (std::FILE *stream = std::fopen(name.c_str(), "r")) return opened_script{stream, name};
  }
  return std::nullopt;
}

void zoxpy_new_objfile(objfile *file) {
  // Runs for each new object file, so the cheap reasons to do nothing are tested before the lock
  // is taken.
  if (!zoxpy_auto_load || !file || file->name.empty()) return;
  auto env = ensure_python_env(get_objfile_arch(file), current_language);
  // Restored and not just cleared, so that if a script loads another object file,
  // `zox.current_objfile()` is right again once the inner script ends.
  scoped_restore<objfile *> current(zoxpy_current_objfile, file);
  std::optional<opened_script> script = open_auto_load_script(zox_realpath(file->name) + "-zox.py");
  if (!script) return;
  // Declared after `env` and `current`, so it runs before them: the file is closed first, then the
  // current object file is restored, then the lock is released. The caller of
  // `open_auto_load_script` owns the stream.
  scope_exit close_script([&] { std::fclose(script->stream); });
  // A refused script ends the search; later candidates are not tried in its place.
  if (!trusted_script(script->name, fileno(script->stream))) return;
  PyRun_SimpleFileExFlags(script->stream, script->name.c_str(), 0, nullptr);
}

void register_commands() {
  // The same word is registered three times in different lists: here as the command that runs
  // code, below as the prefixes for "maintenance set" and "maintenance show".
  add_com("python", class_obscure, python_command,
          _("Evaluate a Python command.\n"
            "\n"
            "The command can be given as an argument, for instance:\n"
            "\n"
            "    python print(23)\n"
            "\n"
            "If no argument is given, the following lines are read and used\n"
            "as the Python commands.  Type a line containing \"end\" to indicate\n"
            "the end of the command."));
  add_prefix_cmd(
      "python", class_none,
      [](std::string_view, bool) {
        help_list(set_python_list, "maintenance set python ", class_none, zox_stdout);
      },
      _("Prefix command for python maintenance settings."), set_python_list,
      "maintenance set python ", unknown_words::refuse, maintenance_set_cmdlist);
  add_prefix_cmd(
      "python", class_none,
      [](std::string_view, bool from_tty) { cmd_show_list(show_python_list, from_tty, ""); },
      _("Prefix command for python maintenance settings."), show_python_list,
      "maintenance show python ", unknown_words::refuse, maintenance_show_cmdlist);
  // The settings are bound to the variables themselves, so a change takes effect the next time
  // `zoxpy_print_stack` or `zoxpy_new_objfile` reads them.
  add_setshow_boolean_cmd(
      "print-stack", class_maintenance, zoxpy_should_print_stack, set_python_list, show_python_list,
      {.set_doc = _("Enable or disable printing of Python stack dump on error."),
       .show_doc = _("Show whether Python stack will be printed on error."),
       .help_doc = _("Enables or disables printing of Python stack traces.")});
  add_setshow_boolean_cmd(
      "auto-load", class_maintenance, zoxpy_auto_load, set_python_list, show_python_list,
      {.set_doc = _("Enable or disable auto-loading of Python code when an object is opened."),
       .show_doc = _("Show whether Python code will be auto-loaded when an object is opened."),
       .help_doc = _("Enables or disables auto-loading of Python code when an object is opened.")});
}

/// The interpreter leaves the debugger's process as it found it: its locale, its environment
/// (which the program inherits), the buffering of its standard streams and its signals.
bool start_interpreter() {
  // Has to come before initialisation, since the table of built-in modules cannot be extended
  // afterwards.
  PyImport_AppendInittab("zox", make_zox_module);
  PyPreConfig preconfig;
  PyPreConfig_InitPythonConfig(&preconfig);
  // These four keep the interpreter from changing the locale or forcing UTF-8 mode. They belong to
  // the preconfiguration because Python settles them before it reads the rest of its
  // configuration.
  preconfig.coerce_c_locale = 0;
  preconfig.coerce_c_locale_warn = 0;
  preconfig.utf8_mode = 0;
  preconfig.configure_locale = 0;
  if (PyStatus pre = Py_PreInitialize(&preconfig); PyStatus_Exception(pre)) {
    warning(_("Python could not be started: %s"), pre.err_msg ? pre.err_msg : "");
    return false;
  }
  PyConfig config;
  PyConfig_InitPythonConfig(&config);
  config.install_signal_handlers = 0;
  // Keeps Python from putting the current directory at the head of `sys.path`, where a module
  // lying there could stand in for one of the same name.
  config.safe_path = 1;
  config.parse_argv = 0;
  config.configure_c_stdio = 0;
  // Scripts run inside the debugger's process: an uncaught SystemExit is reported as any other
  // exception, failing the command that ran it, instead of ending the process.
  config.inspect = 1;
  PyStatus status = Py_InitializeFromConfig(&config);
  // Done before the status is tested, so that the configuration's memory is freed on success and
  // on failure.
  PyConfig_Clear(&config);
  if (PyStatus_Exception(status)) {
    warning(_("Python could not be started: %s"), status.err_msg ? status.err_msg : "");
    return false;
  }
  // Interned once and kept for the life of the process, so attribute lookups on printers need not
  // build the names again.
  zoxpy_to_string_cst = PyUnicode_InternFromString("to_string");
  zoxpy_children_cst = PyUnicode_InternFromString("children");
  zoxpy_display_hint_cst = PyUnicode_InternFromString("display_hint");
  zoxpy_doc_cst = PyUnicode_InternFromString("__doc__");
  // The order matters: the first text makes the module and leaves the name `zox` in the main
  // namespace, where the methods of `ZoxOutputFile` in the second text find it. User commands run
  // in that namespace too and need no import.
  if (!run_in_main("import zox\nzox.pretty_printers = []\n") || !run_in_main(output_redirection)) {
    PyErr_Print();
    return false;
  }
  return true;
}

}  // namespace

// The rules of entry.

python_env::python_env(zoxarch *arch, const language_defn *lang)
    : state_(PyGILState_Ensure()), saved_arch_(python_zoxarch), saved_language_(python_language) {
  // Counted only after the lock is held, so the globals saved above and changed here are touched
  // by one thread at a time.
  ++python_entry_count;
  python_zoxarch = arch;
  python_language = lang;
}

void python_env::restore_python_env() {
  // Put back before the lock is released. Entries may nest, and each restores what it found, so
  // they must end in the reverse of the order they began.
  python_zoxarch = saved_arch_;
  python_language = saved_language_;
  PyGILState_Release(state_);
}

python_env ensure_python_env(zoxarch *arch, const language_defn *lang) {
  // Copying is deleted, so this relies on the returned object being built directly in the caller's
  // variable; the lock is taken and released exactly once.
  return python_env(arch, lang);
}

bool python_available() { return interpreter_started; }

void zoxpy_print_stack() {
  if (!PyErr_Occurred()) return;
  if (zoxpy_should_print_stack) {
    PyErr_Print();
  } else {
    // With the setting off the exception is still cleared, since one left pending would be
    // mistaken for the failure of a later call.
    PyErr_Clear();
  }
}

// Must be called with the lock held, since it sets Python exceptions. After false the caller
// should return null at once; what `body` was to assign may not have been set.
bool translate_errors(function_ref<void()> body) {
  try {
    body();
    return true;
  } catch (const zox_quit &quit) {
    PyErr_SetString(PyExc_KeyboardInterrupt, quit.what());
  } catch (const exception_record &failure) {
    PyErr_SetString(PyExc_RuntimeError, failure.what());
  } catch (const std::bad_alloc &) {
    PyErr_NoMemory();
  }
  return false;
}

void raise_python_failure(const char *message) {
  // Prints or drops the exception first, because `error` throws and does not come back.
  zoxpy_print_stack();
  error("%s", message);
}

bool zoxpy_is_string(PyObject *object) { return PyUnicode_Check(object); }

PyObject *host_string_to_python_string(std::string_view text) {
  // The null error mode is "strict": a byte that does not fit the host's character set gives an
  // exception and a null result, not a replacement character.
  return PyUnicode_Decode(text.data(), static_cast<Py_ssize_t>(text.size()), host_charset(),
                          nullptr);
}

namespace {

std::optional<std::string> python_string_in(PyObject *object, const char *charset) {
  // Bytes are copied unchanged and `charset` is not consulted; only a str is encoded. Sizes are
  // passed explicitly, so NUL bytes inside the text survive.
  if (PyBytes_Check(object))
    return std::string(PyBytes_AS_STRING(object), PyBytes_GET_SIZE(object));
  if (!PyUnicode_Check(object)) {
    PyErr_SetString(PyExc_TypeError, _("Expected a string or unicode object."));
    return std::nullopt;
  }
  py_ref encoded(PyUnicode_AsEncodedString(object, charset, nullptr));
  // A character that the charset cannot express ends here, with the encoder's exception pending.
  if (!encoded) return std::nullopt;
  return std::string(PyBytes_AS_STRING(encoded.get()), PyBytes_GET_SIZE(encoded.get()));
}

}  // namespace

std::optional<std::string> python_string_to_host_string(PyObject *object) {
  return python_string_in(object, host_charset());
}

std::optional<std::string> python_string_to_target_string(PyObject *object) {
  return python_string_in(object, target_charset());
}

void _initialize_python() {
  // Comes before the start, so that the commands exist even when the interpreter could not be
  // started and "python" can say that scripting is not available.
  register_commands();
  if (!start_interpreter()) return;
  interpreter_started = true;
  python_block_hook = eval_python_from_control_command;
  python_script_hook = source_python_script;
  observer_attach_new_objfile(zoxpy_new_objfile);
  zoxpy_install_varobj_scripting();
  zoxpy_install_printer_error_hooks();
  // Starting the interpreter left its lock with this thread. It is released last, after all set-up
  // that needs it; from here on code gets it through `python_env`.
  PyEval_SaveThread();
}
