// The encoded names that the compiler gives Objective-C methods, decoded into the form that users
// write: "_i_Shape__area" is "-[Shape area]".

#include "zox/lang/objc/objc_lang.h"

// Reads the name from left to right as kind, class, optional category and selector, and gives
// nothing when the prefix or an underscore that must end a part is missing.
std::optional<std::string> objc_demangle(std::string_view mangled, int) {
  if (mangled.size() < 3 || mangled[0] != '_' || (mangled[1] != 'i' && mangled[1] != 'c') ||
      mangled[2] != '_')
    return std::nullopt;
  std::string demangled = mangled[1] == 'i' ? "-[" : "+[";
  std::string_view rest = mangled.substr(3);
  // Leading underscores belong to the class name, so the search for its end starts after them.
  size_t at = 0;
  while (at < rest.size() && rest[at] == '_') ++at;
  size_t class_end = rest.find('_', at);
  if (class_end == std::string_view::npos) return std::nullopt;
  demangled += rest.substr(0, class_end);
  at = class_end + 1;
  if (at < rest.size() && rest[at] == '_') {
    demangled += ' ';
    ++at;
  } else {
    size_t category_end = rest.find('_', at);
    if (category_end == std::string_view::npos) return std::nullopt;
    demangled += '(';
    demangled += rest.substr(at, category_end - at);
    demangled += ") ";
    at = category_end + 1;
  }
  while (at < rest.size() && rest[at] == '_') ++at;
  // Underscores left in the selector stand for colons: "_i_Shape_Extra_setX_y_" becomes
  // "-[Shape(Extra) setX:y:]".
  for (; at < rest.size(); ++at) demangled += rest[at] == '_' ? ':' : rest[at];
  demangled += ']';
  return demangled;
}
