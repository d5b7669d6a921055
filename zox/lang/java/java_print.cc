// Printing Java values and types.
//
// A Java reference prints as "@" and its address in hexadecimal without a prefix, after the name
// of the class it points to; a class type prints as a Java class declaration.

#include <algorithm>
#include <cstring>
#include <string>

#include <climits>
#include <vector>

#include "pallum/demangle/demangle.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/lang/c/type_print.h"
#include "zox/lang/c/value_print.h"
#include "zox/lang/cp_abi.h"
#include "zox/lang/java/java_lang.h"
#include "zox/output/printing.h"
#include "zox/symtab/cp_names.h"
#include "zox/target/memory.h"
#include "zox/value/members.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

// Java chars can arrive in two forms: a type with the char code, or a two-byte type of any other
// code named "char". A one-byte type of that name passes only if it has the char code.
// java_val_print relies on this to choose between a character and a plain number.
bool is_char(type *of) {
  if (of->code() == TYPE_CODE_CHAR) return true;
  return of->length == 2 && of->name() && std::strcmp(of->name(), "char") == 0;
}

// Each word ends in a space, so callers put the next word straight after it. Any value other than
// private or protected reads as public.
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
    // The virtual flag is what marks an interface. A keyword is written for the first base and
    // again wherever the kind differs from the base before it; within a run of one kind a comma
    // separates the names. Testing i first keeps bases[i - 1] in range.
    if (i == 0 || bases[i - 1].virtual_base != interface)
      fputs_filtered(interface ? " implements " : " extends ", stream);
    else
      fputs_filtered(", ", stream);
    const char *name = bases[i].type ? type_name_no_tag(bases[i].type) : nullptr;
    fputs_filtered(name ? name : "(null)", stream);
  }
  if (!bases.empty()) fputs_filtered(" ", stream);
}

// Matching five characters proves that the name is at least that long, so name[5] is at worst the
// terminator. "_vptr.Foo" and "_vptr$" match, while "_vptr" and "_vptrs" do not.
bool is_vtable_pointer(const char *name) {
  return std::strncmp(name, "_vptr", 5) == 0 && (name[5] == '.' || name[5] == '$');
}

/// The method's name and parameters: what follows the class in its demangled physical name.
std::string method_declarator(std::string_view physname) {
  // A name that does not demangle is used as it stands, so the cuts below work on the physical
  // name itself.
  std::string readable =
      cplus_demangle(physname, DMO_ANSI | DMO_PARAMS | DMO_JAVA).value_or(std::string(physname));
  // Without a parenthesis find answers npos, which min turns into the length. The search for the
  // last dot starts here and goes backwards, so dots in the parameter types do not count:
  // "java.lang.String.indexOf(java.lang.String)" gives "indexOf(java.lang.String)".
  const size_t parameters = std::min(readable.find('('), readable.size());
  const size_t dot = readable.rfind('.', parameters);
  return dot == std::string::npos ? readable : readable.substr(dot + 1);
}

// Writes one line for the method. The two indices must be the positions of group and method within
// printed, because zox_mangle_name finds a stub method by them.
void print_method(type *printed, const fn_fieldlist &group, int group_index, int index,
                  ui_file *stream, int level) {
  const fn_field &method = group.fn_fields[static_cast<size_t>(index)];
  poll_quit();
  print_spaces_filtered(level + 4, stream);
  // A method says "public" no more than it was marked: only the other two are marks here.
  if (method.access != member_access::is_public) fputs_filtered(access_word(method.access), stream);
  if (method.is_static()) fputs_filtered("static ", stream);
  std::string physname = method.physname ? method.physname : "";
  if (method.is_stub) physname = zox_mangle_name(printed, group_index, index);
  type *returned = method.type ? method.type->target_type() : nullptr;
  // Without a return type there is no signature to print, so the physical name stands in and the
  // line ends here. print_methods makes the same test to leave the rest of the group out.
  if (!returned) {
    fprintf_filtered(stream, "<undefined type> %s;\n", physname.c_str());
    return;
  }
  const char *name = type_name_no_tag(printed);
  // Destructors count here too: what matters is that no return type is printed. The group's name
  // is compared with the class name first, then the physical name is examined.
  const bool constructor = (name && group.name && std::strcmp(group.name, name) == 0) ||
                           is_constructor_name(physname) || is_destructor_name(physname);
  if (!constructor) {
    // A show of -1 keeps a class type to its name, so a returned class does not unfold its body
    // inside the declaration.
    java_print_type(returned, "", stream, -1, 0);
    fputs_filtered(" ", stream);
  }
  // If nothing is left after the last dot, the group's name is printed instead, provided it has
  // one.
  const std::string declarator = method_declarator(physname);
  fputs_filtered(declarator.empty() && group.name ? group.name : declarator.c_str(), stream);
  fputs_filtered(";\n", stream);
}

void print_methods(type *printed, ui_file *stream, int level) {
  std::span<fn_fieldlist> groups = printed->fn_fieldlists();
  if (!groups.empty()) fputs_filtered("\n", stream);
  for (size_t i = 0; i < groups.size(); ++i) {
    for (size_t j = 0; j < groups[i].fn_fields.size(); ++j) {
      const fn_field &method = groups[i].fn_fields[j];
      // print_method writes its "<undefined type>" line for this overload, then the break drops
      // the group's remaining overloads. The outer loop goes on with the next group.
      if (!method.type || !method.type->target_type()) {
        print_method(printed, groups[i], static_cast<int>(i), static_cast<int>(j), stream, level);
        break;
      }
      print_method(printed, groups[i], static_cast<int>(i), static_cast<int>(j), stream, level);
    }
  }
}

void print_class_body(type *printed, ui_file *stream, int show, int level) {
  fputs_filtered("{\n", stream);
  std::span<field> members = printed->data_members();
  // The note appears only when there are neither fields nor methods. The stub flag tells a class
  // whose definition is not known from one that is really empty.
  if (members.empty() && printed->fn_fieldlists().empty()) {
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
    // Access words are left out for a type that has no C++ information attached.
    if (printed->main->cplus_stuff()) fputs_filtered(access_word(member.access), stream);
    if (field_is_static(member)) fputs_filtered("static ", stream);
    // Passing show - 1 limits the unfolding. With show 1 a member gets 0, so a named type prints
    // as its name, while a struct with neither name nor tag still prints its body, indented four
    // columns deeper.
    java_print_type(member.type, name, stream, show - 1, level + 4);
    fputs_filtered(";\n", stream);
  }
  print_methods(printed, stream, level);
  print_spaces_filtered(level, stream);
  fputs_filtered("}", stream);
}

// Mode 1 turns pretty printing on outright and mode 2 leaves the choice to pretty_structs. Any
// other mode means no.
bool pretty(const value_print_options &options) {
  return options.pretty_mode == 1 || (options.pretty_mode == 2 && options.pretty_structs);
}

// The index counts through fields(), base classes included. contents and address describe the
// whole aggregate, not the field, and the offsets are added here. The order of the tests matters:
// a static field has no place in contents, so it must be caught before the bit position is used.
void print_field_value(type *aggregate, int index, byte_span contents, CORE_ADDR address,
                       ui_file *stream, int recurse, const value_print_options &options) {
  const field &member = aggregate->fields()[static_cast<size_t>(index)];
  value_print_options plain = options;
  // java_value_print turns this flag on for the outermost value. Members get a copy with it off,
  // and the caller's options stay unchanged.
  plain.deref_references = false;
  if (member.ignored) {
    fputs_filtered("<optimized out or zero length>", stream);
  } else if (field_is_static(member)) {
    value *stored = value_static_field(aggregate, index);
    if (!stored)
      fputs_filtered("<optimized out>", stream);
    else
      common_val_print(stored, stream, recurse + 1, plain, current_language);
  } else if (!member.type) {
    fputs_filtered("<unknown type>", stream);
  } else if (member.bitsize != 0) {
    // A bit field need not start on a byte boundary, so it cannot be printed in place. Its bits
    // are unpacked to an integer and wrapped in a value of the member's type.
    value *unpacked =
        value_from_longest(member.type, unpack_field_as_long(aggregate, contents, index));
    common_val_print(unpacked, stream, recurse + 1, plain, current_language);
  } else {
    // The whole contents go down together with the offset, and the address is moved by the same
    // amount. A bit position of 64 gives byte 8 in both.
    java_val_print(member.type, contents, member.bitpos / 8, address + member.bitpos / 8, stream,
                   recurse + 1, plain);
  }
}

/// Reads the elements of a Java array a block at a time, as runs of equal elements are sought.
class array_elements {
public:
  // The size must not be zero, since at() divides by it. Nothing is read yet: the block starts
  // empty, so the first call to at() fills it.
  array_elements(CORE_ADDR first, unsigned size) : first_(first), size_(size) {}

  // The span points into block_ and holds until a later call moves the window. A caller that keeps
  // an element while asking for others has to copy it.
  std::span<const zox_byte> at(LONGEST index) {
    const CORE_ADDR address = first_ + static_cast<CORE_ADDR>(index) * size_;
    if (address < window_ || address + size_ > window_ + block_.size()) {
      poll_quit();  // a length read from the program may be far beyond the real array
      window_ = address;
      // The block holds whole elements: size 8 gives 4096 bytes and size 3 gives 4095. For size
      // 5000 the division gives 0, so max makes the block one element long.
      block_.resize(std::max<size_t>(size_, block_bytes / size_ * size_));
      if (target_read_memory(window_, block_) != 0) {
        // A whole block may run past the end of readable memory although the wanted element lies
        // within it, so the read is tried again for that element alone. The window is then one
        // element wide, and the next index tries a full block again.
        block_.resize(size_);
        read_memory(window_, block_);
      }
    }
    return std::span<const zox_byte>(block_).subspan(address - window_, size_);
  }

private:
  static constexpr size_t block_bytes = 4096;
  CORE_ADDR first_;
  unsigned size_;
  CORE_ADDR window_ = 0;
  std::vector<zox_byte> block_;
};

// The caller must pass a struct type whose tag ends in "[]", as java_value_print has checked for
// the bracket. Equal neighbours are joined: the ints 0, 0, 0, 5 print as "{length: 4, 0..2: 0, 3:
// 5}".
void print_java_array(type *array, CORE_ADDR address, ui_file *stream,
                      const value_print_options &options) {
  zoxarch *arch = get_type_arch(array);
  const byte_order order = zoxarch_byte_order(arch);
  const std::string_view tag(array->tagname());
  // Dropping the last two characters turns "int[]" into "int". For a class or a nested array the
  // lookup answers null: "int[][]" leaves "int[]", which is no primitive. Null therefore means
  // that the elements are references, as wide as a pointer.
  type *element = java_primitive_type_from_name(arch, tag.substr(0, tag.size() - 2));
  const CORE_ADDR length_address = address + java_array_header_size(array);
  // The length is a signed 32-bit number read from the program. Stored bytes of 0xffffffff become
  // -1 and then 0, so no element is read.
  const LONGEST length =
      std::max<LONGEST>(0, static_cast<int32_t>(read_memory_integer(length_address, 4, order)));
  fprintf_filtered(stream, "{length: %ld", static_cast<long>(length));
  const unsigned size = element ? element->length : zoxarch_ptr_bit(arch) / 8;
  array_elements elements(length_address + 4, size);
  value_print_options nested = options;
  nested.deref_references = true;
  LONGEST next = 0;
  // The limit counts runs, not elements. With a limit of 1 the ints 0, 0, 0, 5 print as "{length:
  // 4, 0..2: 0...}", because next is 3 when the loop stops.
  for (unsigned runs = 0; next < length && runs < options.elements_limit; ++runs) {
    // The first element is copied because the search for the end of the run may move the block
    // under it. Both calls give the same span, since the second finds the index already in the
    // window.
    const std::vector<zox_byte> first(elements.at(next).begin(), elements.at(next).end());
    LONGEST end = next + 1;
    while (end < length && std::ranges::equal(elements.at(end), first)) ++end;
    fputs_filtered(", ", stream);
    wrap_here("  ");
    if (end - next > 1)
      fprintf_filtered(stream, "%ld..%ld: ", static_cast<long>(next), static_cast<long>(end - 1));
    else
      fprintf_filtered(stream, "%ld: ", static_cast<long>(next));
    if (element) {
      common_val_print(value_at(element, length_address + 4 + next * size), stream, 1, nested,
                       current_language);
    } else if (const CORE_ADDR reference = extract_unsigned_integer(first, order)) {
      fprintf_filtered(stream, "@%s", paddress(arch, reference));
    } else {
      fputs_filtered("null", stream);
    }
    next = end;
  }
  if (next < length) fputs_filtered("...", stream);
  fputs_filtered("}", stream);
}

// Takes the type of a reference and looks at what it points to, through typedefs. A pointer with
// no known target answers false.
bool is_java_string(type *pointer) {
  type *target = pointer->target_type() ? check_typedef(pointer->target_type()) : nullptr;
  return target && target->code() == TYPE_CODE_STRUCT && target->tagname() &&
         std::strcmp(target->tagname(), "java.lang.String") == 0;
}

void print_java_string(value *string, ui_file *stream, const value_print_options &options) {
  zoxarch *arch = get_type_arch(::value_type(string));
  // The string object holds a reference to its storage, the offset of the first character in bytes
  // from the start of that storage, and the number of characters. Adding the byte offset to the
  // reference therefore lands on the first character, with no header to skip.
  const CORE_ADDR data = value_as_address(value_struct_elt(string, "data", "structure"));
  const LONGEST offset = value_as_long(value_struct_elt(string, "boffset", "structure"));
  const LONGEST count = value_as_long(value_struct_elt(string, "count", "structure"));
  const LONGEST length = std::max<LONGEST>(count, 0);
  // With a limit of 200 and a count of 250, 200 characters are shown and the dots follow the
  // closing quote. A negative count prints as an empty string.
  const bool cut = options.elements_limit < length;
  const LONGEST shown = cut ? options.elements_limit : length;
  type *char_type = builtin_java_type(arch)->builtin_char;
  array_elements characters(data + offset, char_type->length);
  fputs_filtered("\"", stream);
  for (LONGEST i = 0; i < shown; ++i) {
    const auto character =
        static_cast<int>(extract_unsigned_integer(characters.at(i), zoxarch_byte_order(arch)));
    if (character == '"')
      fputs_filtered("\\\"", stream);
    else
      java_emit_char(character, char_type, stream, '"');
  }
  fputs_filtered(cut ? "\"..." : "\"", stream);
}

}  // namespace

// Prints the superclass parts first, each in its own braces through a recursive call, then the
// fields of the class itself. recurse is the nesting depth: at depth 1 pretty printing puts fields
// at column 4 and the closing brace at column 2.
void java_print_value_fields(type *printed, byte_span contents, CORE_ADDR address, ui_file *stream,
                             int recurse, const value_print_options &options) {
  printed = check_typedef(printed);
  fputs_filtered("{", stream);
  std::span<field> bases = printed->base_classes();
  for (const field &base : bases) {
    const char *name = base.type ? type_name_no_tag(base.type) : nullptr;
    // Interfaces, marked as virtual bases, and java.lang.Object get no part of their own in the
    // output.
    if (base.virtual_base || (name && std::strcmp(name, "java.lang.Object") == 0)) continue;
    if (pretty(options)) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(2 * (recurse + 1), stream);
    }
    fprintf_filtered(stream, "<%s> = ", name ? name : "");
    size_t offset = static_cast<size_t>(base.bitpos / 8);
    // The offset is clamped for contents because a subspan must not begin beyond the end of its
    // span. The address takes the full offset.
    java_print_value_fields(base.type, contents.subspan(std::min(offset, contents.size())),
                            address + offset, stream, recurse + 1, options);
    fputs_filtered(", ", stream);
  }
  if (printed->data_members().empty() && bases.size() == 1) {
    fputs_filtered("<No data fields>", stream);
  } else {
    bool first = true;
    // Base classes come first in fields(), so the class's own members start after them. i stays an
    // index into the full list, as print_field_value expects.
    for (int i = printed->n_baseclasses(); i < printed->nfields(); ++i) {
      const field &member = printed->fields()[static_cast<size_t>(i)];
      const char *name = member.name ? member.name : "";
      // The static "class" field stays hidden even when static members are wanted.
      if (field_is_static(member) && (!options.static_members || std::strcmp(name, "class") == 0))
        continue;
      if (!first) {
        // first turns false only when a field is really shown, so skipped statics leave no stray
        // comma. The heading depends on bases existing, not on their having been printed: a class
        // whose only base is java.lang.Object still gets it.
        fputs_filtered(", ", stream);
      } else if (!bases.empty() && pretty(options)) {
        fputs_filtered("\n", stream);
        print_spaces_filtered(2 + 2 * recurse, stream);
        fprintf_filtered(
            stream, "members of %s: ", type_name_no_tag(printed) ? type_name_no_tag(printed) : "");
      }
      first = false;
      if (pretty(options)) {
        fputs_filtered("\n", stream);
        print_spaces_filtered(2 + 2 * recurse, stream);
      } else {
        wrap_here(std::string(static_cast<size_t>(2 + 2 * recurse), ' '));
      }
      if (field_is_static(member)) fputs_filtered("static ", stream);
      fprintf_filtered(stream, "%s: ", name);
      print_field_value(printed, i, contents, address, stream, recurse, options);
    }
  }
  if (pretty(options)) {
    fputs_filtered("\n", stream);
    print_spaces_filtered(2 * recurse, stream);
  }
  fputs_filtered("}", stream);
}

// A positive show prints the full declaration. At 0 a type with a name or tag stops there and a
// nameless one prints its body; below 0 a nameless one becomes "{...}".
void java_type_print_base(type *printed, ui_file *stream, int show, int level) {
  type_nesting nesting;
  poll_quit();
  wrap_here("    ");
  if (!printed) {
    fputs_filtered("<type unknown>", stream);
    return;
  }
  // The name is tested before typedefs are resolved, so a typedef prints under its own name.
  if (show <= 0 && printed->name()) {
    fputs_filtered(printed->name(), stream);
    return;
  }
  printed = check_typedef(printed);
  // A Java reference is a pointer underneath, but the language has no star to show, so the
  // target's type is printed in its place.
  if (printed->code() == TYPE_CODE_PTR) {
    java_type_print_base(printed->target_type(), stream, show, level);
    return;
  }
  if (printed->code() != TYPE_CODE_STRUCT) {
    c_type_print_base(printed, stream, show, level);
    return;
  }
  const char *tag = printed->tagname();
  // A tag that starts with a bracket is a type signature, so "[I" prints as "int[]".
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

// A null type prints as "<type unknown>" with the variable after it, and then gets no suffix.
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

// The value starts at embedded_offset in contents, while address is already that of the value
// itself. The struct branch depends on this, because it passes the shifted bytes together with the
// unshifted address.
int java_val_print(type *printed, byte_span contents, LONGEST embedded_offset, CORE_ADDR address,
                   ui_file *stream, int recurse, const value_print_options &options) {
  type *resolved = check_typedef(printed);
  byte_span bytes = contents.subspan(static_cast<size_t>(embedded_offset));
  switch (resolved->code()) {
  case TYPE_CODE_PTR: {
    // Format 's' is let through here, so that a null still reads as "null" and a function still
    // shows its name. Further down it suppresses the address.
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
    // With a 4-byte pointer, a sign-extended 0xffffffff80001000 is masked to 80001000. The width
    // test also keeps the shift legal, since shifting by the full 64 bits would be undefined.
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
    // An explicit format wins. Without one the session's output format applies, and if that is
    // zero as well, the type decides between character and number.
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
  case TYPE_CODE_STRUCT:
    java_print_value_fields(resolved, bytes, address, stream, recurse, options);
    return 0;
  default:
    return c_val_print(printed, contents, embedded_offset, address, stream, recurse, options);
  }
}

int java_value_print(value *printed, ui_file *stream, const value_print_options &options) {
  type *of = check_typedef(::value_type(printed));
  // A reference declared as a plain object says little, so the object's own class is looked up and
  // the same address is given a pointer type to that class. A null reference has no object to ask.
  // If no type is found, the declared one stays.
  if (is_object_type(of) && unpack_pointer(of, value_contents(printed)) != 0) {
    if (type *dynamic = type_from_class(get_type_arch(of), java_class_from_object(printed))) {
      printed = value_from_pointer(lookup_pointer_type(dynamic), value_as_address(printed));
      of = check_typedef(::value_type(printed));
    }
  }
  // Computed after the type may have been replaced, so that the class name printed next and the
  // string test below see the dynamic type.
  const bool non_null =
      of->code() == TYPE_CODE_PTR && unpack_pointer(of, value_contents(printed)) != 0;
  if (non_null && of->target_type()) type_print(of->target_type(), "", stream, -1);
  value_print_options with_references = options;
  with_references.deref_references = true;
  if (of->code() == TYPE_CODE_STRUCT && of->tagname() &&
      std::string_view(of->tagname()).ends_with(']')) {
    print_java_array(of, value_address(printed), stream, options);
    return 0;
  }
  // Formats other than 's' skip this branch, so asking for hexadecimal shows the reference and not
  // the text. The class name has been written by now and the quoted text follows it directly.
  if (non_null && (options.format == 0 || options.format == 's') && is_java_string(of)) {
    print_java_string(printed, stream, options);
    return 0;
  }
  return common_val_print(printed, stream, 0, with_references, current_language);
}
