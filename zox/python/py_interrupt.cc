// Interrupts of Python code. The interpreter is started without signal handlers, so a loop in
// Python would never see the debugger's interrupt; the debugger's handlers instead ask the
// interpreter to act as if the interrupt signal had reached its own handler, which raises
// KeyboardInterrupt in the code that runs. The request is safe in a signal handler.

#include <csignal>

#include "zox/base/hooks.h"
#include "zox/python/python_internal.h"

namespace {

/// Entries into the interpreter now open, counted in a signal handler's terms.
volatile std::sig_atomic_t python_entries = 0;

void interrupt_python() {
  if (python_entries > 0) PyErr_SetInterruptEx(SIGINT);
}

/// Makes the interpreter's handler of the interrupt signal the one that raises KeyboardInterrupt,
/// while the process keeps the debugger's own.
bool raise_keyboard_interrupt_on_interrupt() {
  struct sigaction ours {};
  sigaction(SIGINT, nullptr, &ours);
  py_ref module(PyImport_ImportModule("signal"));
  py_ref raiser(module ? PyObject_GetAttrString(module.get(), "default_int_handler") : nullptr);
  py_ref set(module ? PyObject_GetAttrString(module.get(), "signal") : nullptr);
  py_ref number(PyLong_FromLong(SIGINT));
  py_ref previous(raiser && set && number
                      ? PyObject_CallFunctionObjArgs(set.get(), number.get(), raiser.get(), nullptr)
                      : nullptr);
  sigaction(SIGINT, &ours, nullptr);
  return bool(previous);
}

}  // namespace

void zoxpy_install_interrupts() {
  if (!raise_keyboard_interrupt_on_interrupt()) {
    zoxpy_print_stack();
    return;
  }
  core.interrupt_scripts = interrupt_python;
}

void zoxpy_enter_code() {
  if (python_entries == 0 && !quit_flag && PyErr_CheckSignals() < 0) PyErr_Clear();
  python_entries = python_entries + 1;
}

void zoxpy_leave_code() { python_entries = python_entries - 1; }
