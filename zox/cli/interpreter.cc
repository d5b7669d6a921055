#include "zox/cli/interpreter.h"

#include <vector>

#include "pallum/scope.h"
#include "zox/base/hooks.h"
#include "zox/cli/completion.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/input.h"
#include "zox/cli/registration.h"

namespace {

std::vector<std::unique_ptr<interp>> interpreters;
interp *current = nullptr;
interp *top_level_one = nullptr;

class console_interpreter final : public interp {
public:
  console_interpreter() : interp("console", cli_out_new(nullptr)) {}

  bool resume() override {
    zox_setup_readline();
    return true;
  }

  bool suspend() override {
    zox_disable_readline();
    return true;
  }

  exception_record exec(std::string_view command) override {
    exception_record failure = catch_exception(builder(), [&] { execute_command(command, true); });
    exception_print(zox_stderr, failure);
    return failure;
  }

  bool prompt_proc_p() const override { return !quiet; }
};

void suspend_current_interpreter() {
  do_all_continuations();
  ui_out_flush(uiout);
  if (!current->suspend())
    error(_("Could not suspend interpreter \"%s\"."), current->name().c_str());
}

void interpreter_exec_cmd(std::string_view args, bool) {
  if (args.empty()) error_no_arg(_("interpreter-exec command"));
  const std::vector<std::string> words = zox_buildargv(args);
  if (words.size() < 2) error(_("usage: interpreter-exec <interpreter> [ <command> ... ]"));
  const char *name = words.front().c_str();
  interp *guest = interp_lookup(name);
  if (!guest) error(_("Could not find interpreter \"%s\"."), name);

  interp *host = current;
  scoped_restore quiet_host(host->quiet, true);
  scoped_restore quiet_guest(guest->quiet, true);
  scoped_restore editing(async_command_editing_p);
  if (!interp_set(guest, false)) error(_("Could not switch to interpreter \"%s\"."), name);

  undo_guard switch_back([host] { interp_set(host, false); });
  for (const std::string &command : std::span(words).subspan(1)) {
    if (guest->exec(command)) {
      switch_back.run();
      error(_("error in command: \"%s\"."), command.c_str());
    }
  }
  switch_back.run();
}

completion_list interpreter_completer(cmd_element &, std::string_view text, std::string_view word) {
  std::vector<const char *> names;
  for (const auto &interpreter : interpreters) names.push_back(interpreter->name().c_str());
  return complete_on_enum(names, text, word);
}

}  // namespace

void interp::command_loop() { cli_command_loop(); }

void interp_add(std::unique_ptr<interp> interpreter) {
  zox_assert(!interp_lookup(interpreter->name()));
  interpreters.push_back(std::move(interpreter));
}

interp *interp_lookup(std::string_view name) {
  for (const auto &interpreter : interpreters) {
    if (interpreter->name() == name) return interpreter.get();
  }
  return nullptr;
}

bool interp_set(interp *interpreter, bool top_level) {
  zox_assert(!top_level || !current);
  interp *previous = current;
  if (previous) suspend_current_interpreter();

  current = interpreter;
  if (top_level) top_level_one = interpreter;
  uiout = interpreter->builder();
  if (!std::exchange(interpreter->inited, true)) interpreter->init(top_level);
  clear_interpreter_hooks();

  if (!interpreter->resume()) {
    if (previous && interp_set(previous, false)) return false;
    internal_error(__FILE__, __LINE__, _("Failed to initialize new interp \"%s\" %s"),
                   interpreter->name().c_str(), _("and could not restore old interp!\n"));
  }
  if (previous) {
    if (!interpreter->quiet) {
      ui_out_text(uiout, string_printf(_("Switching to interpreter \"%.24s\".\n"),
                                       interpreter->name().c_str()));
    }
    display_zox_prompt();
  }
  return true;
}

interp *current_interpreter() { return current; }
interp *top_level_interpreter() { return top_level_one; }

ui_out *interp_ui_out(interp *interpreter) {
  if (!interpreter) interpreter = current;
  return interpreter ? interpreter->builder() : uiout;
}

bool current_interp_named_p(std::string_view name) { return current && current->name() == name; }

bool current_interp_display_prompt_p() { return current && current->prompt_proc_p(); }

void current_interp_command_loop() {
  if (deprecated_command_loop_hook) {
    deprecated_command_loop_hook();
  } else {
    current->command_loop();
  }
}

void _initialize_interpreter() {
  cmd_element *command = add_com("interpreter-exec", class_support, interpreter_exec_cmd,
                                 _("Execute a command in an interpreter.  It takes two arguments:\n"
                                   "The first argument is the name of the interpreter to use.\n"
                                   "The second argument is the command to execute.\n"));
  set_cmd_completer(command, interpreter_completer);
}

void _initialize_cli_interp() { interp_add(std::make_unique<console_interpreter>()); }
