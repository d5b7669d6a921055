// Interpreters: the user interfaces that read commands and shape output.
//
// One is current at a time, and its builder is `uiout`. The one chosen at start-up is also the
// top-level interpreter.

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "zox/base/exceptions.h"
#include "zox/output/ui_out.h"

class interp {
public:
  interp(std::string name, ui_out_ptr builder)
      : name_(std::move(name)), builder_(std::move(builder)) {}
  virtual ~interp() = default;

  /// Called the first time the interpreter becomes current.
  virtual void init(bool /*top_level*/) {}
  /// Called each time it becomes, and ceases to be, current. False is failure.
  virtual bool resume() { return true; }
  virtual bool suspend() { return true; }
  /// Runs one command in the interpreter's own syntax and returns what that threw.
  virtual exception_record exec(std::string_view command) = 0;
  /// Whether the console's prompt is shown while the interpreter is current.
  virtual bool prompt_proc_p() const { return false; }
  /// Runs until input ends; by default the console's loop.
  virtual void command_loop();

  const std::string &name() const { return name_; }
  ui_out *builder() const { return builder_.get(); }

  bool inited = false;
  bool quiet = false;  ///< A switch to it is not announced, and the console shows no prompt.

private:
  std::string name_;
  ui_out_ptr builder_;
};

/// Registers an interpreter under a name that must be new.
void interp_add(std::unique_ptr<interp> interpreter);
interp *interp_lookup(std::string_view name);

/// Makes an interpreter current. False when it would not resume and the previous one is back.
bool interp_set(interp *interpreter, bool top_level);

interp *current_interpreter();
interp *top_level_interpreter();

/// An interpreter's builder; the current one's for null.
ui_out *interp_ui_out(interp *interpreter);

bool current_interp_named_p(std::string_view name);
bool current_interp_display_prompt_p();
void current_interp_command_loop();
