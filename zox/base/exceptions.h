// Catching errors and quits, and undoing work when one passes.
//
// A mask is a catch clause: `catch (const zox_error &)` lets a quit pass, and
// `catch (const exception_record &)` takes both. Pass an exception on with a bare `throw;`.

#pragma once

#include <functional>
#include <optional>
#include <string>

#include "pallum/function_ref.h"
#include "zox/base/errors.h"

enum exception_reason : int { REASON_NONE = 0, REASON_ERROR = -1, REASON_QUIT = -2 };

enum catch_mask : int { CATCH_MASK_ERROR = 2, CATCH_MASK_QUIT = 4, CATCH_MASK_ALL = 6 };

/// What was thrown. As a result it is true when something was.
struct exception_record {
  exception_reason reason = REASON_NONE;
  error_code error = ERR_NONE;
  std::optional<std::string> message;  ///< An exception without one is never printed.

  explicit operator bool() const { return reason != REASON_NONE; }

  /// The message, or "" when there is none.
  const char *what() const { return message ? message->c_str() : ""; }
};

struct zox_error : exception_record {};
struct zox_quit : exception_record {};

/// Throws a `zox_error` or a `zox_quit`, after cancelling any pending interrupt, the queued
/// breakpoint commands and the display being shown.
[[noreturn]] void throw_exception(exception_record exception);

/// Throws an exception that has no message.
[[noreturn]] void deprecated_throw_reason(exception_reason reason);

/// Throws an error whose message is the text collected in a memory stream.
[[noreturn]] void error_stream(ui_file *stream);

/// Runs `body` with `builder` as the current output builder. Returns what it threw, unprinted.
exception_record catch_exception(ui_out *builder, function_ref<void()> body,
                                 catch_mask mask = CATCH_MASK_ALL);

/// Like `catch_exception`, but also prints what was thrown.
exception_record catch_exceptions(ui_out *builder, function_ref<void()> body,
                                  catch_mask mask = CATCH_MASK_ALL);

/// Runs `body` and returns true, or prints `prefix` and what it threw and returns false.
bool catch_errors(function_ref<void()> body, const char *prefix = "",
                  catch_mask mask = CATCH_MASK_ALL);

/// Prints an exception's message and a newline, after all pending output has drained.
void exception_print(ui_file *stream, const exception_record &exception);
PRINTF_LIKE(3, 4)
void exception_fprintf(ui_file *stream, const exception_record &exception,
                       const char *prefix_format, ...);

/// An undo action that may itself throw, such as restoring the selected frame. Call `run` on the
/// normal path, where its errors propagate; if the guard is destroyed first, the action runs
/// then and its errors are only printed. For actions that cannot throw, use `scope_exit`.
class [[nodiscard]] undo_guard {
public:
  undo_guard() = default;
  explicit undo_guard(std::function<void()> action) : action_(std::move(action)) {}
  undo_guard(undo_guard &&other) noexcept;
  undo_guard &operator=(undo_guard &&other) noexcept;
  ~undo_guard();

  /// Runs the action now, once.
  void run();
  /// Drops the action unrun.
  void dismiss() { action_ = nullptr; }

private:
  void run_and_report();

  std::function<void()> action_;
};
