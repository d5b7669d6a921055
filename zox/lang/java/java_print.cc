// Printing Java values and types.
//
// A Java reference prints as "@" and its address in hexadecimal without a prefix, after the name
// of the class it points to; a class type prints as a Java class declaration.

#include <cstring>

#include "zox/base/errors.h"
#include "zox/lang/c/type_print.h"
#include "zox/lang/c/value_print.h"
#include "zox/lang/java/java_lang.h"
#include "zox/output/printing.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

bool is_char(type *of) {
  if (of->code() == TYPE_CODE_CHAR) return true;
  return of->length == 2 && of->name() && std::strcmp(of->name(), "char") == 0;
}

const char *access_word(member_access access) {
  switch (access) {
  case member_access::is_private: return "private ";
  case member_access::is_protected: return "protected ";
  default: return "public ";
  }
}

/// " extends A implements I, J " for the base classes, or nothing when there are none.
void print_derivation(type *printed, ui_file *stream) {
  std::span<field> bases = printed->base_classes();
  for (size_t i = 0; i < bases.size(); ++i) {
    bool interface = bases[i].virtual_base;
    if (i == 0 || bases[i - 1].virtual_base != interface)
      fputs_filtered(interface ? " implements " : " extends ", stream);
    else
      fputs_filtered(", ", stream);
    const char *name = bases[i].type ? type_name_no_tag(bases[i].type) : nullptr;
    fputs_filtered(name ? name : "(null)", stream);
  }
  if (!bases.empty()) fputs_filtered(" ", stream);
}

bool is_vtable_pointer(const char *name) {
  return std::strncmp(name, "_vptr", 5) == 0 && (name[5] == '.' || name[5] == '$');
}

void print_class_body(type *printed, ui_file *stream, int show, int level) {
  fputs_filtered("{\n", stream);
  std::span<field> members = printed->data_members();
  if (members.empty()) {
    print_spaces_filtered(level + 4, stream);
    fputs_filtered(printed->has(TYPE_FLAG_STUB) ? "<incomplete type>\n" : "<no data fields>\n",
                   stream);
  }
  for (const field &member : members) {
    const char *name = member.name ? member.name : "";
    // The trailing "class" field locates the class object; a field that only begins with
    // those letters is an ordinary one.
    if (is_vtable_pointer(name) || std::strcmp(name, "class") == 0) continue;
    print_spaces_filtered(level + 4, stream);
    if (printed->main->cplus_stuff) fputs_filtered(access_word(member.access), stream);
    if (field_is_static(member)) fputs_filtered("static ", stream);
    java_print_type(member.type, name, stream, show - 1, level + 4);
    fputs_filtered(";\n", stream);
  }
  print_spaces_filtered(level, stream);
  fputs_filtered("}", stream);
}

}  // namespace

void java_type_print_base(type *printed, ui_file *stream, int show, int level) {
  poll_quit();
  wrap_here("    ");
  if (!printed) {
    fputs_filtered("<type unknown>", stream);
    return;
  }
  if (show <= 0 && printed->name()) {
    fputs_filtered(printed->name(), stream);
    return;
  }
  printed = check_typedef(printed);
  if (printed->code() == TYPE_CODE_PTR) {
    java_type_print_base(printed->target_type(), stream, show, level);
    return;
  }
  if (printed->code() != TYPE_CODE_STRUCT) {
    c_type_print_base(printed, stream, show, level);
    return;
  }
  const char *tag = printed->tagname();
  if (tag && tag[0] == '[') {
    fputs_filtered(java_demangle_type_signature(tag).c_str(), stream);
    return;
  }
  if (show >= 0) fputs_filtered("class ", stream);
  if (tag) {
    fputs_filtered(tag, stream);
    if (show > 0) fputs_filtered(" ", stream);
  }
  wrap_here("    ");
  if (show < 0) {
    if (!tag) fputs_filtered("{...}", stream);
    return;
  }
  if (show == 0 && tag) return;
  print_derivation(printed, stream);
  print_class_body(printed, stream, show, level);
}

void java_print_type(type *printed, std::string_view variable, ui_file *stream, int show,
                     int level) {
  java_type_print_base(printed, stream, show, level);
  if (!variable.empty()) {
    fputs_filtered(" ", stream);
    fputs_filtered(std::string(variable).c_str(), stream);
  }
  if (printed)
    c_type_print_varspec_suffix(printed, stream, show, false,
                                variable.find('(') != std::string_view::npos);
}

int java_val_print(type *printed, byte_span contents, LONGEST embedded_offset, CORE_ADDR address,
                   ui_file *stream, int recurse, const value_print_options &options) {
  type *resolved = check_typedef(printed);
  byte_span bytes = contents.subspan(static_cast<size_t>(embedded_offset));
  switch (resolved->code()) {
  case TYPE_CODE_PTR: {
    if (options.format && options.format != 's') {
      print_scalar_formatted(bytes, resolved, options, 0, stream);
      return 0;
    }
    CORE_ADDR target = unpack_pointer(resolved, bytes);
    if (target == 0) {
      fputs_filtered("null", stream);
      return 0;
    }
    type *pointed = resolved->target_type() ? check_typedef(resolved->target_type()) : nullptr;
    if (pointed && pointed->code() == TYPE_CODE_FUNC) {
      print_address_demangle(get_type_arch(resolved), target, stream, true);
      return 0;
    }
    if (options.address_print && options.format != 's') {
      // An address is as wide as the pointer, however the target extends it.
      if (resolved->length < sizeof(CORE_ADDR))
        target &= (CORE_ADDR{1} << (8 * resolved->length)) - 1;
      fputs_filtered("@", stream);
      print_longest(stream, 'x', false, static_cast<LONGEST>(target));
    }
    return 0;
  }
  case TYPE_CODE_INT:
  case TYPE_CODE_CHAR: {
    char format = options.format ? options.format : static_cast<char>(options.output_format);
    if (format) {
      value_print_options formatted = options;
      formatted.format = format;
      print_scalar_formatted(bytes, resolved, formatted, 0, stream);
    } else if (is_char(resolved)) {
      current_language->printchar(static_cast<int>(unpack_long(resolved, bytes)), resolved, stream);
    } else {
      val_print_type_code_int(resolved, bytes, stream);
    }
    return 0;
  }
  default:
    return c_val_print(printed, contents, embedded_offset, address, stream, recurse, options);
  }
}

int java_value_print(value *printed, ui_file *stream, const value_print_options &options) {
  type *of = check_typedef(::value_type(printed));
  if (of->code() == TYPE_CODE_PTR && of->target_type() &&
      unpack_pointer(of, value_contents(printed)) != 0) {
    type_print(of->target_type(), "", stream, -1);
  }
  value_print_options with_references = options;
  with_references.deref_references = true;
  return common_val_print(printed, stream, 0, with_references, current_language);
}
