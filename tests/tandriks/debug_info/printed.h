// What the C-like printer writes for a whole model, the check that these tests share.

#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tandriks/debug_info/c_printer.h"

/// The declarations, after "(failed) " when the walk stopped.
inline std::string printed(debug_handle &model) {
  char *text = nullptr;
  size_t size = 0;
  std::FILE *stream = open_memstream(&text, &size);
  pr_handle printer(stream);
  const bool written = debug_write(model, printer);
  std::fclose(stream);
  std::string result(text, size);
  std::free(text);
  return written ? result : "(failed) " + result;
}
