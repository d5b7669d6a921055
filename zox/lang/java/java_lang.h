// Java: its parser, its primitive types and its characters.
//
// Java's primitive types have fixed sizes on every architecture, so they are built for each
// architecture apart from the C ones; a char is 16 bits and prints with \u escapes.

#pragma once

#include <string>
#include <string_view>

#include "pallum/bytes.h"
#include "zox/expr/expression.h"
#include "zox/lang/language.h"

extern const language_defn java_language_defn;

/// The Java primitive types of one architecture.
struct builtin_java_type_set {
  type *builtin_int = nullptr;
  type *builtin_byte = nullptr;
  type *builtin_short = nullptr;
  type *builtin_long = nullptr;
  type *builtin_boolean = nullptr;
  type *builtin_char = nullptr;
  type *builtin_float = nullptr;
  type *builtin_double = nullptr;
  type *builtin_void = nullptr;
};

const builtin_java_type_set *builtin_java_type(zoxarch *arch);

void java_parse(parser_state &state);
/// "MESSAGE: near `TEXT'", from the start of the last token.
[[noreturn]] void java_error(parser_state &state, const char *message);

/// The type wrapped in `dimensions` levels of arrays, each with bounds 0 .. 0.
type *java_array_type(type *element, int dimensions);
/// The structure type of the class of that name visible where the expression is read, or null.
type *java_lookup_class(parser_state &state, const char *name);

// Classes read from the run time's class objects, which are kept, as symbols of the debugger's
// own table "<java-classes>", until the program's symbols are read again.

/// A pointer to a structure whose root base is java.lang.Object or begins with "vtable".
bool is_object_type(type *of);
type *get_java_object_type();
unsigned get_java_object_header_size(zoxarch *arch);
/// The header before an array's length word.  An array class is as long as java.lang.Object and
/// that word, so it still gives the size once java.lang.Object is forgotten with the program's
/// symbols.
unsigned java_array_header_size(type *array);
/// The object's class pointer, through its "vtable".
value *java_class_from_object(value *object);
/// The class type of a class object (or a pointer to one); null for a null pointer.
type *type_from_class(zoxarch *arch, value *klass);
type *java_link_class_type(zoxarch *arch, type *made, value *klass);
/// A class made from the run time, or one from the debugging information, wherever it is
/// defined.
type *java_lookup_class_named(std::string_view name);
/// The class object that a class read from the run time was made from, or null.
value *java_class_object(const type *klass);
/// Makes the object at `object` an instance of the class object `klass`.
void java_set_object_class(CORE_ADDR object, value *klass);
/// The expression descriptor's part for `new`: operators, printing, dumping and evaluation.
operator_shape java_operator_length(const expression &exp, int end);
void java_print_subexp(const expression &exp, int &pos, ui_file *stream, op_precedence prec);
const char *java_op_name(exp_opcode op);
int java_dump_subexp_body(const expression &exp, ui_file *stream, int elt);
value *evaluate_java_new(const expression &exp, int &pos, eval_mode noside);

void java_emit_char(int character, type *char_type, ui_file *stream, int quoter);

void java_print_type(type *printed, std::string_view variable, ui_file *stream, int show,
                     int level);
void java_type_print_base(type *printed, ui_file *stream, int show, int level);
int java_val_print(type *printed, byte_span contents, LONGEST embedded_offset, CORE_ADDR address,
                   ui_file *stream, int recurse, const value_print_options &options);
int java_value_print(value *printed, ui_file *stream, const value_print_options &options);

/// The primitive type of a signature letter; an error for any other letter.
type *java_primitive_type(zoxarch *arch, char letter);
const char *java_primitive_type_name(char letter);
/// The primitive type of exactly that name, or null.
type *java_primitive_type_from_name(zoxarch *arch, std::string_view name);
/// The readable form of a signature: "[[I" is "int[][]", "[Ljava/lang/String;" is
/// "java.lang.String[]".
std::string java_demangle_type_signature(std::string_view signature);
/// The "{...}" body of an object: its base classes' fields, then its own as "name: value".
void java_print_value_fields(type *printed, byte_span contents, CORE_ADDR address, ui_file *stream,
                             int recurse, const value_print_options &options);
