// Character sets of the host and the program, and conversion between them.

#pragma once

#include <span>
#include <string>
#include <vector>

#include "pallum/bytes.h"
#include "zox/base/defs.h"

const char *host_charset();
const char *target_charset();
const char *target_wide_charset(byte_order order);

enum class transliterations { none, escape };

/// Appends `bytes` in `from` converted to `to`; characters that cannot be converted are escaped
/// in octal when `translit` allows it, else throw.
void convert_between_encodings(const char *from, const char *to, byte_span bytes, int width,
                               std::string &out, transliterations translit);

/// The value of a hexadecimal digit of the host.
int host_hex_value(int digit);

enum class wchar_iterate_result : int { ok, invalid, incomplete, end };
struct wchar_step {
  wchar_iterate_result result = wchar_iterate_result::end;
  std::span<const wchar_t> chars;
  byte_span source;  ///< What was decoded, or could not be.
};
/// Decodes the program's characters into the host's wide characters, one at a time.
class wchar_iterator {
public:
  wchar_iterator(byte_span bytes, const char *charset, int width);
  wchar_iterator(const wchar_iterator &) = delete;
  wchar_iterator &operator=(const wchar_iterator &) = delete;
  ~wchar_iterator();
  wchar_step next();

private:
  void *descriptor_;
  byte_span input_;
  int width_;
  std::vector<wchar_t> buffer_;
};
