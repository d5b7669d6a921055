// The printers of variable objects: the scripting side of `varobj_scripting`.

#include "zox/arch/zoxarch.h"
#include "zox/expr/expression.h"
#include "zox/lang/language.h"
#include "zox/python/python_internal.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/value.h"
#include "zox/varobj/varobj_scripting.h"

namespace {

/// The architecture and language of a root expression, or the current ones without one.
struct root_env {
  zoxarch *arch;
  const language_defn *lang;
};

// An expression lacking either part gives the current pair as a whole; the two sources are never
// mixed.
root_env env_of(const expression *root) {
  if (root && root->arch && root->language) return {root->arch, root->language};
  return {get_current_arch(), current_language};
}

/// What the printer's "to_string" gives, for the object's text.
varobj_printer_summary apply_varobj_pretty_printer(PyObject *printer, zoxarch *arch) {
  varobj_printer_summary summary;
  py_ref given(PyObject_CallMethodNoArgs(printer, zoxpy_to_string_cst));
  // A failing to_string() is shown and the object gets an empty summary, whereas a failure while
  // reading a returned string is raised.
  if (!given) {
    zoxpy_print_stack();
    return summary;
  }
  if (zoxpy_is_lazy_string(given.get())) {
    std::optional<extracted_lazy_string> read = zoxpy_extract_lazy_string(given.get());
    if (!read) raise_python_failure(_("Error while executing Python code."));
    summary.text = byte_vector(read->bytes.begin(), read->bytes.end());
    summary.string = true;
    summary.char_type = read->char_type;
    summary.length = static_cast<size_t>(read->length);
    summary.encoding = read->encoding;
  } else if (zoxpy_is_string(given.get())) {
    std::optional<std::string> text = python_string_to_target_string(given.get());
    if (!text) raise_python_failure(_("Error while executing Python code."));
    summary.text = byte_vector(text->begin(), text->end());
    summary.char_type = builtin_type(arch)->bt_char;
    summary.length = text->size();
  } else {
    // Anything but a string becomes a debugger value to stand in for the object. If it cannot be
    // converted, the error is shown and `replacement` stays null.
    summary.replacement = convert_value_from_python(given.get());
    if (!summary.replacement) zoxpy_print_stack();
  }
  return summary;
}

class python_child_iterator final : public varobj_child_iterator {
public:
  python_child_iterator(py_ref iterator, root_env env)
      : iterator_(std::move(iterator)), env_(env) {}
  ~python_child_iterator() override {
    // The reference is dropped here and not left to the member's own destructor, which runs after
    // this body, when `env` is already gone. Dropping it may run Python code and so needs the
    // environment. The printer and constructor classes below do the same.
    auto env = ensure_python_env(env_.arch, env_.lang);
    iterator_ = py_ref();
  }

  std::optional<varobj_child_item> next() override {
    auto env = ensure_python_env(env_.arch, env_.lang);
    // Null means either the end or an exception; only PyErr_Occurred tells them apart.
    py_ref item(PyIter_Next(iterator_.get()));
    if (!item) {
      // An iterator that fails part way has simply no more children; the failure is shown.
      if (PyErr_Occurred()) zoxpy_print_stack();
      return std::nullopt;
    }
    const char *name = nullptr;
    PyObject *child = nullptr;
    // PyArg_ParseTuple must be given a tuple, hence the check before it. `name` and `child` are
    // borrowed from `item`, which has to outlive their use. A parse failure leaves a Python
    // exception, cleared below because error() reports the problem its own way.
    if (!PyTuple_Check(item.get()) || !PyArg_ParseTuple(item.get(), "sO", &name, &child)) {
      PyErr_Clear();
      error(_("Invalid item from the child list"));
    }
    value *contents = convert_value_from_python(child);
    if (!contents) raise_python_failure(_("Invalid item from the child list"));
    // Replaces the hold on the former child, so the iterator itself keeps just the newest one
    // alive.
    last_ = held_value(contents);
    return varobj_child_item{.name = name, .contents = contents};
  }

private:
  py_ref iterator_;
  root_env env_;
  /// The object may keep the last child for its next listing, beyond the command.
  held_value last_;
};

class python_printer final : public varobj_printer {
public:
  python_printer(py_ref printer, root_env env) : printer_(std::move(printer)), env_(env) {}
  ~python_printer() override {
    auto env = ensure_python_env(env_.arch, env_.lang);
    printer_ = py_ref();
  }

  bool has_children() const override { return has(zoxpy_children_cst); }
  bool has_to_string() const override { return has(zoxpy_to_string_cst); }

  std::optional<std::string> display_hint() override {
    auto env = ensure_python_env(env_.arch, env_.lang);
    return zoxpy_get_display_hint(printer_.get());
  }

  varobj_printer_summary to_string() override {
    auto env = ensure_python_env(env_.arch, env_.lang);
    return apply_varobj_pretty_printer(printer_.get(), env_.arch);
  }

  std::unique_ptr<varobj_child_iterator> children() override {
    auto env = ensure_python_env(env_.arch, env_.lang);
    py_ref children(PyObject_CallMethodNoArgs(printer_.get(), zoxpy_children_cst));
    if (!children) raise_python_failure(_("Null value returned for children"));
    // PyObject_GetIter would also take an object that has only `__getitem__`; this test refuses
    // one, with its own message.
    if (!PyIter_Check(children.get()) && !PyObject_HasAttrString(children.get(), "__iter__"))
      error(_("Returned value is not iterable"));
    py_ref iterator(PyObject_GetIter(children.get()));
    if (!iterator) raise_python_failure(_("Could not get children iterator"));
    return std::make_unique<python_child_iterator>(std::move(iterator), env_);
  }

private:
  bool has(PyObject *method) const {
    auto env = ensure_python_env(env_.arch, env_.lang);
    return PyObject_HasAttr(printer_.get(), method);
  }

  py_ref printer_;
  root_env env_;
};

class python_constructor final : public varobj_constructor {
public:
  python_constructor(py_ref constructor, root_env env)
      : constructor_(std::move(constructor)), env_(env) {}
  ~python_constructor() override {
    auto env = ensure_python_env(env_.arch, env_.lang);
    constructor_ = py_ref();
  }

  // Compares pointers only, so it needs no Python environment.
  bool is_none() const override { return constructor_.get() == Py_None; }

  std::unique_ptr<varobj_printer> make_printer(value *contents, bool &failed) override {
    auto env = ensure_python_env(env_.arch, env_.lang);
    // A null result has two meanings that `failed` tells apart: false when the constructor
    // returned None, so there is no printer, and true when the wrapping or the call failed, which
    // has then been shown.
    failed = false;
    py_ref wrapped(value_to_value_object(value_copy(contents)));
    py_ref printer(wrapped
                       ? PyObject_CallFunctionObjArgs(constructor_.get(), wrapped.get(), nullptr)
                       : nullptr);
    if (!printer) {
      zoxpy_print_stack();
      failed = true;
      return nullptr;
    }
    if (printer.get() == Py_None) return nullptr;
    return std::make_unique<python_printer>(std::move(printer), env_);
  }

private:
  py_ref constructor_;
  root_env env_;
};

std::unique_ptr<varobj_printer> varobj_pretty_printer(value *contents, const expression *root) {
  const root_env where = env_of(root);
  // Declared ahead of the py_refs below, so it is destroyed after them and their references are
  // released while the environment still stands.
  auto env = ensure_python_env(where.arch, where.lang);
  if (!any_pretty_printers()) return nullptr;
  value *copy = nullptr;
  // An error while copying becomes a Python exception first, so that raise_python_failure can
  // handle it like the others in this function.
  if (!translate_errors([&] { copy = value_copy(contents); }))
    raise_python_failure(_("Cannot instantiate printer for default visualizer"));
  py_ref wrapped(value_to_value_object(copy));
  py_ref printer(wrapped ? find_pretty_printer(wrapped.get()) : nullptr);
  if (!printer) {
    // No printer and no exception is the ordinary case of a value that no printer claims.
    if (PyErr_Occurred())
      raise_python_failure(_("Cannot instantiate printer for default visualizer"));
    return nullptr;
  }
  if (printer.get() == Py_None) return nullptr;
  return std::make_unique<python_printer>(std::move(printer), where);
}

std::shared_ptr<varobj_constructor> evaluate_visualizer(std::string_view text,
                                                        const expression *root) {
  const root_env where = env_of(root);
  auto env = ensure_python_env(where.arch, where.lang);
  // A string_view need not end in a zero byte, which PyRun_String requires.
  const std::string source(text);
  PyObject *globals = PyModule_GetDict(PyImport_AddModule("__main__"));
  // Py_eval_input accepts a single expression and rejects statements. It runs in `__main__`, so it
  // can use names that scripts defined there. A result of None is kept, and is_none then reports
  // it.
  py_ref constructor(PyRun_String(source.c_str(), Py_eval_input, globals, globals));
  if (!constructor) {
    zoxpy_print_stack();
    error(_("Could not evaluate visualizer expression: %s"), source.c_str());
  }
  return std::make_shared<python_constructor>(std::move(constructor), where);
}

}  // namespace

void zoxpy_install_varobj_scripting() {
  varobj_scripting.zoxpy_get_varobj_pretty_printer = varobj_pretty_printer;
  varobj_scripting.evaluate_visualizer = evaluate_visualizer;
}
