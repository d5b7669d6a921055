// Java type signatures and the primitive types that their letters name.
//
// A signature is a run of "[" (one per array level), then a primitive letter or "L", a class
// name with "/" separators and a closing ";" that may be missing.

#include "zox/base/errors.h"
#include "zox/lang/java/java_lang.h"

namespace {

// A row ties a letter and a name to a member pointer, not to a type, because the type itself
// differs from one architecture to the next.
struct primitive_row {
  char letter;
  const char *name;
  type *builtin_java_type_set::*member;
};

constexpr primitive_row primitives[] = {
    {'B', "byte", &builtin_java_type_set::builtin_byte},
    {'C', "char", &builtin_java_type_set::builtin_char},
    {'D', "double", &builtin_java_type_set::builtin_double},
    {'F', "float", &builtin_java_type_set::builtin_float},
    {'I', "int", &builtin_java_type_set::builtin_int},
    {'J', "long", &builtin_java_type_set::builtin_long},
    {'S', "short", &builtin_java_type_set::builtin_short},
    {'V', "void", &builtin_java_type_set::builtin_void},
    {'Z', "boolean", &builtin_java_type_set::builtin_boolean},
};

// An unknown letter ends in error(), so callers get a valid row without testing.
const primitive_row &primitive_of(char letter) {
  for (const primitive_row &row : primitives)
    if (row.letter == letter) return row;
  error(_("unknown signature '%c' for primitive type"), letter);
}

}  // namespace

type *java_primitive_type(zoxarch *arch, char letter) {
  return builtin_java_type(arch)->*primitive_of(letter).member;
}

const char *java_primitive_type_name(char letter) { return primitive_of(letter).name; }

// Null means that the name is no primitive, which print_java_array takes as an array of
// references.
type *java_primitive_type_from_name(zoxarch *arch, std::string_view name) {
  for (const primitive_row &row : primitives)
    if (name == row.name) return builtin_java_type(arch)->*row.member;
  return nullptr;
}

// "[[I" has two levels and gives "int[][]", and "[Ljava/lang/String;" gives "java.lang.String[]".
std::string java_demangle_type_signature(std::string_view signature) {
  size_t dimensions = signature.find_first_not_of('[');
  // A signature of brackets alone, or an empty one, has no element left. The '\0' passed below
  // matches no row, so it raises the unknown signature error.
  if (dimensions == std::string_view::npos) dimensions = signature.size();
  std::string_view element = signature.substr(dimensions);
  std::string readable;
  if (!element.empty() && element[0] == 'L') {
    std::string_view name = element.substr(1);
    // When the semicolon is missing, find answers npos and the whole rest is the name.
    name = name.substr(0, name.find(';'));
    for (char c : name) readable.push_back(c == '/' ? '.' : c);
  } else {
    readable = java_primitive_type_name(element.empty() ? '\0' : element[0]);
  }
  for (size_t i = 0; i < dimensions; ++i) readable += "[]";
  return readable;
}
