// While a captured_output lives, the debugger's output and error streams and its output builder
// write into its text, for tests of what run control prints.

#pragma once

#include <utility>

#include "zox/output/stream.h"
#include "zox/output/ui_out.h"

class captured_output {
public:
  captured_output()
      : saved_stream_(std::exchange(zox_stdout, &text)),
        saved_errors_(std::exchange(zox_stderr, &text)),
        saved_builder_(std::exchange(uiout, console_.get())) {}
  ~captured_output() {
    uiout = saved_builder_;
    zox_stdout = saved_stream_;
    zox_stderr = saved_errors_;
  }
  captured_output(const captured_output &) = delete;
  captured_output &operator=(const captured_output &) = delete;

  mem_file text;

private:
  ui_out_ptr console_ = cli_out_new(nullptr);
  ui_file *saved_stream_;
  ui_file *saved_errors_;
  ui_out *saved_builder_;
};
