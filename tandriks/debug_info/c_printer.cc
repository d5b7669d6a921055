// The C-like declarations printed by `-g`.

#include <cinttypes>
#include <cstdarg>

#include "tandriks/debug_info/c_printer.h"

namespace {

std::string format(const char *pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char *pattern, ...) {
  // Longer results would be cut off. The callers in this file pass only short patterns with
  // numbers; the longest, with two 64-bit bounds, needs under 50 characters.
  char buffer[64];
  va_list arguments;
  va_start(arguments, pattern);
  std::vsnprintf(buffer, sizeof buffer, pattern, arguments);
  va_end(arguments);
  return buffer;
}

const char *visibility_word(debug_visibility visibility) {
  switch (visibility) {
  case DEBUG_VISIBILITY_PUBLIC: return "public";
  case DEBUG_VISIBILITY_PROTECTED: return "protected";
  case DEBUG_VISIBILITY_PRIVATE: return "private";
  default: return "/* ignore */";
  }
}

// The doubled percent sign prints one, so id 5 gives "%anon5", which cannot clash with a C
// identifier.
std::string anonymous_name(unsigned id) { return format("%%anon%u", id); }

}  // namespace

// `hex` takes precedence over `is_unsigned`. With all 64 bits set, the results are
// 0xffffffffffffffff, 18446744073709551615 or -1.
std::string print_vma(uint64_t value, bool is_unsigned, bool hex) {
  if (hex) return format("0x%" PRIx64, value);
  if (is_unsigned) return format("%" PRIu64, value);
  return format("%" PRId64, static_cast<int64_t>(value));
}

// Starts a new type on the stack. Simple types are pushed whole, and the modifiers then rewrite
// the top entry. A '|' in the text marks where a name or a further declarator belongs, and
// `substitute_type` fills it.
bool pr_handle::push_type(std::string text) {
  stack.push_back({.type_text = std::move(text)});
  return true;
}

// Moves the top text out. On an empty stack it fails and leaves `text` as it was.
bool pr_handle::pop_type(std::string &text) {
  if (stack.empty()) return false;
  text = std::move(stack.back().type_text);
  stack.pop_back();
  return true;
}

bool pr_handle::prepend_type(std::string_view text) {
  if (stack.empty()) return false;
  stack.back().type_text.insert(0, text);
  return true;
}

bool pr_handle::append_type(std::string_view text) {
  if (stack.empty()) return false;
  stack.back().type_text.append(text);
  return true;
}

// Puts `s` where the marker is, or after the text when there is none. "int" with "*|" becomes "int
// *|", and then "x" gives "int *x". An `s` that carries a marker of its own keeps the type open
// for more, while an empty `s` just removes the marker.
bool pr_handle::substitute_type(std::string_view s) {
  if (stack.empty()) return false;
  std::string &text = stack.back().type_text;
  if (const size_t bar = text.find('|'); bar != std::string::npos) {
    text.replace(bar, 1, s);
    return true;
  }
  // A declarator is about to follow a body or parameter list that has no marker, so the type is
  // parenthesised first: "enum { A }" with "*|" becomes "(enum { A }) *|".
  if (s.find('|') != std::string_view::npos && text.find_first_of("{(") != std::string::npos) {
    text = "(" + text + ")";
  }
  // Nothing is appended for an empty `s`, which avoids a trailing space.
  if (!s.empty()) text.append(" ").append(s);
  return true;
}

// Indents inside the type text, not on the stream. An open aggregate therefore ends in the
// indentation for its next line, which `fix_visibility` and `end_struct_type` rely on.
void pr_handle::indent_type() {
  if (!stack.empty()) stack.back().type_text.append(indent_width, ' ');
}

void pr_handle::indent() {
  for (unsigned i = 0; i < indent_width; ++i) std::fputc(' ', out_stream);
}

// Acts on the top entry, so a member's own type must be popped before the call. A label is written
// only when the visibility changes.
bool pr_handle::fix_visibility(debug_visibility visibility) {
  pr_stack_entry *aggregate = top();
  if (aggregate == nullptr) return false;
  if (aggregate->visibility == visibility) return true;
  std::string &text = aggregate->type_text;
  // Dropping one space sets the label one column to the left of the members: with an indent of
  // two, "  " becomes " public:" and the next line is indented afresh.
  if (!text.empty() && text.back() == ' ') text.pop_back();
  text.append(visibility_word(visibility)).append(":\n");
  indent_type();
  aggregate->visibility = visibility;
  return true;
}

bool pr_handle::pop_parameters(int argcount, bool varargs, std::string &text) {
  // A negative count means that the parameters are not known. Nothing is popped then, and
  // `varargs` is ignored.
  if (argcount < 0) {
    text = "/* unknown */";
    return true;
  }
  std::vector<std::string> parameters(static_cast<size_t>(argcount));
  // The last parameter is on top of the stack, so the list is filled from the back to restore
  // source order.
  for (int i = argcount - 1; i >= 0; --i) {
    // The parameter's own name marker must not reach the list.
    if (!substitute_type("") || !pop_type(parameters[i])) return false;
  }
  text.clear();
  for (int i = 0; i < argcount; ++i) {
    if (i > 0) text += ", ";
    text += parameters[i];
  }
  // "int32, ..." after named parameters, "..." alone without them. With no parameters and no
  // varargs the text stays empty.
  if (varargs) text += argcount > 0 ? ", ..." : "...";
  return true;
}

bool pr_handle::start_compilation_unit(const char *filename) {
  std::fprintf(out_stream, "%s:\n", filename);
  return true;
}

bool pr_handle::start_source(const char *filename) {
  std::fprintf(out_stream, " %s:\n", filename);
  return true;
}

bool pr_handle::empty_type() { return push_type("<undefined>"); }
bool pr_handle::void_type() { return push_type("void"); }

bool pr_handle::int_type(unsigned size, bool is_unsigned) {
  // Sizes arrive in bytes and are shown in bits: an unsigned type of size 4 is "uint32".
  return push_type(format("%sint%u", is_unsigned ? "u" : "", size * 8));
}

bool pr_handle::float_type(unsigned size) {
  if (size == 4) return push_type("float");
  if (size == 8) return push_type("double");
  return push_type(format("float%u", size * 8));
}

// `float_type` pushes the entry that the prefix then goes onto, so size 8 reads "complex double".
bool pr_handle::complex_type(unsigned size) { return float_type(size) && prepend_type("complex "); }

bool pr_handle::bool_type(unsigned size) { return push_type(format("bool%u", size * 8)); }

bool pr_handle::enum_type(const char *tag, const char **names, const int64_t *values) {
  std::string text = "enum ";
  if (tag != nullptr) text.append(tag).append(" ");
  text += "{ ";
  // Null `names` stands for an enum without a known definition. Otherwise the array ends with a
  // null and `values` runs parallel to it.
  if (names == nullptr) {
    text += "/* undefined */";
  } else {
    int64_t expected = 0;
    for (size_t i = 0; names[i] != nullptr; ++i) {
      if (i > 0) text += ", ";
      text += names[i];
      // A value is written only where C would not assign it by itself: 0, 1, 5, 6 for A to D gives
      // "A, B, C = 5, D".
      if (values[i] != expected) text += format(" = %" PRId64, values[i]);
      expected = values[i] + 1;
    }
  }
  text += " }";
  return push_type(std::move(text));
}

bool pr_handle::pointer_type() {
  if (stack.empty()) return false;
  const std::string &text = stack.back().type_text;
  const size_t bar = text.find('|');
  // A marker directly before '[' means a pointer to an array, which needs parentheses: "int |[4]"
  // becomes "int (*|)[4]". Without them "int *|[4]" would read as an array of pointers.
  if (bar != std::string::npos && bar + 1 < text.size() && text[bar + 1] == '[') {
    return substitute_type("(*|)");
  }
  return substitute_type("*|");
}

// The parameters lie above the return type, so popping them leaves that type on top. The
// parentheses around the marker let a later "*|" make "int (*|) (char)", a pointer to the
// function.
bool pr_handle::function_type(int argcount, bool varargs) {
  std::string parameters;
  if (!pop_parameters(argcount, varargs, parameters)) return false;
  return substitute_type("(|) (" + parameters + ")");
}

bool pr_handle::reference_type() { return substitute_type("&|"); }

// Wraps the base type on top: "int32" with bounds 0 and 9 becomes "range (int32):0:9".
bool pr_handle::range_type(int64_t lower, int64_t upper) {
  return substitute_type("") && prepend_type("range (") &&
         append_type(format("):%" PRId64 ":%" PRId64, lower, upper));
}

bool pr_handle::array_type(int64_t lower, int64_t upper, bool is_string) {
  std::string index;
  // The index type is on top, with the element type below it.
  if (!substitute_type("") || !pop_type(index)) return false;
  std::string declarator;
  // Bounds 0 and -1 stand for an array of unknown length. Otherwise 0 to 9 prints as "[10]", and a
  // nonzero lower bound prints both, as in "[1:10]".
  if (lower == 0 && upper == -1) {
    declarator = "|[]";
  } else if (lower == 0) {
    declarator = format("|[%" PRId64 "]", upper + 1);
  } else {
    declarator = format("|[%" PRId64 ":%" PRId64 "]", lower, upper);
  }
  // The new dimension lands at the marker, ahead of those already there: "int |[4]" wrapped in an
  // array of three gives "int |[3][4]", the order C uses.
  if (!substitute_type(declarator)) return false;
  // An index type that reads exactly "int" is left out; another is appended, as in ":uint32".
  if (index != "int" && !append_type(":" + index)) return false;
  return !is_string || append_type(" /* string */");
}

bool pr_handle::set_type(bool bitstring) {
  return substitute_type("") && prepend_type("set { ") && append_type(" }") &&
         (!bitstring || append_type("/* bitstring */"));
}

bool pr_handle::offset_type() {
  std::string target;
  if (!substitute_type("") || !pop_type(target)) return false;
  return substitute_type("") && prepend_type(" ") && prepend_type(target) && append_type("::|");
}

bool pr_handle::method_type(bool has_domain, int argcount, bool varargs) {
  std::string domain;
  // The stack holds the domain on top, then the parameters, then the return type, and is taken
  // apart in that order.
  if (has_domain) {
    if (!substitute_type("") || !pop_type(domain)) return false;
    for (std::string_view keyword : {"class ", "union class "}) {
      if (domain.starts_with(keyword) && domain.find(' ', keyword.size()) == std::string::npos) {
        domain.erase(0, keyword.size());
        break;
      }
    }
  }
  std::string parameters;
  if (!pop_parameters(argcount, varargs, parameters)) return false;
  return substitute_type(domain + "::| (" + parameters + ")");
}

// Replacing the marker puts the qualifier after what is already written: "int *|" becomes "int
// *const |", a constant pointer, not a pointer to a constant.
bool pr_handle::const_type() { return substitute_type("const |"); }
bool pr_handle::volatile_type() { return substitute_type("volatile |"); }

bool pr_handle::start_struct_type(const char *tag, unsigned id, bool is_struct, unsigned size) {
  // Widened before the first `indent_type` below, so that the members sit two columns inside the
  // aggregate. `end_struct_type` takes it back.
  indent_width += 2;
  std::string text = is_struct ? "struct " : "union ";
  text += tag != nullptr ? std::string(tag) : anonymous_name(id);
  text += " {";
  if (size != 0 || tag != nullptr) {
    text += " /*";
    if (size != 0) text += format(" size %u", size);
    // An untagged type already shows its id in the name made by `anonymous_name`.
    if (tag != nullptr) text += format(" id %u", id);
    text += " */";
  }
  text += "\n";
  push_type(std::move(text));
  // The starting visibility of a struct or union, so public fields get no label.
  stack.back().visibility = DEBUG_VISIBILITY_PUBLIC;
  indent_type();
  return true;
}

bool pr_handle::struct_field(const char *name, uint64_t bitpos, uint64_t bitsize,
                             debug_visibility visibility) {
  if (!substitute_type(name != nullptr ? name : "") || !append_type("; /* ")) return false;
  if (bitsize != 0) append_type(format("bitsize %" PRIu64 ", ", bitsize));
  append_type(format("bitpos %" PRIu64 " */\n", bitpos));
  // This indentation travels with the field and becomes the start of the aggregate's next line.
  indent_type();
  std::string field;
  // Popping first makes the aggregate the top, so the label goes into it ahead of the field.
  if (!pop_type(field) || !fix_visibility(visibility)) return false;
  return append_type(field);
}

bool pr_handle::end_struct_type() {
  if (stack.empty() || indent_width < 2) return false;
  indent_width -= 2;
  std::string &text = stack.back().type_text;
  // The text must end in the indentation left by the last member. Replacing its last two spaces
  // with the brace puts the brace at the enclosing level: four spaces become two and "}".
  if (text.size() < 2 || !text.ends_with("  ")) return false;
  text.replace(text.size() - 2, 2, "}");
  return true;
}

bool pr_handle::start_class_type(const char *tag, unsigned id, bool is_struct, unsigned size,
                                 bool has_vptr, bool owns_vptr) {
  indent_width += 2;
  std::string holder;
  // When another class holds the virtual table pointer, that class's type is on top and must be
  // popped before this class is pushed.
  if (has_vptr && !owns_vptr) {
    if (!substitute_type("") || !pop_type(holder)) return false;
  }
  std::string text = is_struct ? "class " : "union class ";
  text += tag != nullptr ? std::string(tag) : anonymous_name(id);
  text += " {";
  if (size != 0 || has_vptr || owns_vptr || tag != nullptr) {
    text += " /*";
    if (size != 0) text += format(" size %u", size);
    if (has_vptr) text += " vtable " + (owns_vptr ? std::string("self ") : holder + " ");
    if (tag != nullptr) text += format(" id %u", id);
    text += " */";
  }
  push_type(std::move(text));
  // Classes start out private, so a first member that is public brings a "public:" label with it.
  stack.back().visibility = DEBUG_VISIBILITY_PRIVATE;
  append_type("\n");
  indent_type();
  return true;
}

bool pr_handle::class_static_member(const char *name, const char *physname,
                                    debug_visibility visibility) {
  // The name must fill the marker before the rest of the line is appended, or for a type without a
  // marker it would land behind the semicolon.
  if (!substitute_type(name) || !prepend_type("static ") || !append_type("; /* ") ||
      !append_type(physname != nullptr ? physname : "") || !append_type(" */\n")) {
    return false;
  }
  indent_type();
  std::string member;
  // As for a field, the member is popped before the class below it is touched.
  return pop_type(member) && fix_visibility(visibility) && append_type(member);
}

bool pr_handle::pop_base_class(bool is_virtual, debug_visibility visibility, std::string &base) {
  if (!substitute_type("") || !pop_type(base)) return false;
  // The listing after a class name needs no keyword. "virtual " and the access word are then put
  // in front in turn, giving "public virtual B".
  if (base.starts_with("class ")) base.erase(0, 6);
  if (is_virtual) base.insert(0, "virtual ");
  const char *word = visibility == DEBUG_VISIBILITY_PUBLIC      ? "public "
                     : visibility == DEBUG_VISIBILITY_PROTECTED ? "protected "
                     : visibility == DEBUG_VISIBILITY_PRIVATE   ? "private "
                                                                : "/* unknown visibility */ ";
  base.insert(0, word);
  return true;
}

bool pr_handle::class_baseclass(uint64_t bitpos, bool is_virtual, debug_visibility visibility) {
  std::string base;
  if (!pop_base_class(is_virtual, visibility, base)) return false;
  if (bitpos != 0) base += format(" /* bitpos %" PRIu64 " */", bitpos);
  if (stack.empty()) return false;
  std::string &text = stack.back().type_text;
  const size_t brace = text.find('{');
  if (brace == std::string::npos || brace == 0) return false;
  // The position of the space before the brace. Inserting there turns "class D {" into "class D :
  // public B {".
  const size_t at = brace - 1;
  // A colon before the brace shows that a base is already listed, so this one follows after a
  // comma.
  const bool first = text.substr(0, at).find(':') == std::string::npos;
  text.insert(at, (first ? " : " : ", ") + base);
  return true;
}

bool pr_handle::class_start_method(const char *name) {
  if (stack.empty()) return false;
  // Keeps the pointer and not a copy, so the name must stay alive until the method's last variant
  // has been printed.
  stack.back().method = name;
  return true;
}

bool pr_handle::class_method_variant(const char *physname, debug_visibility visibility, bool constp,
                                     bool volatilep, uint64_t voffset, bool has_context) {
  // The method's type is on top, then the context type if there is one, then the class that holds
  // the method name.
  const size_t below = has_context ? 3 : 2;
  if (stack.size() < below) return false;
  const char *method = stack[stack.size() - below].method;
  // Qualifiers go at the end of the text, behind the parameter list, while the name fills the
  // marker: "int A::| (char)" becomes "int A::f (char) const".
  if (volatilep) append_type(" volatile");
  if (constp) append_type(" const");
  std::string type;
  if (!substitute_type(method != nullptr ? method : "") || !pop_type(type)) return false;
  std::string context;
  if (has_context && (!substitute_type("") || !pop_type(context))) return false;
  // By now the method type and any context are off the stack, so the label goes into the class.
  if (!fix_visibility(visibility)) return false;
  std::string text = type + " /* " + (physname != nullptr ? physname : "") + " ";
  // With a context the offset is printed even when it is 0, because 0 is then a real slot. Without
  // one, 0 is left out.
  if (has_context) {
    text += "context " + context + " " + format("voffset %" PRIu64, voffset);
  } else if (voffset != 0) {
    text += format("voffset %" PRIu64, voffset);
  }
  text += " */;\n";
  append_type(text);
  indent_type();
  return true;
}

bool pr_handle::class_static_method_variant(const char *physname, debug_visibility visibility,
                                            bool constp, bool volatilep) {
  // No context type is involved, so the class is directly below the method's type.
  if (stack.size() < 2) return false;
  const char *method = stack[stack.size() - 2].method;
  if (volatilep) append_type(" volatile");
  if (constp) append_type(" const");
  std::string type;
  if (!prepend_type("static ") || !substitute_type(method != nullptr ? method : "") ||
      !pop_type(type) || !fix_visibility(visibility)) {
    return false;
  }
  append_type(type + " /* " + (physname != nullptr ? physname : "") + " */;\n");
  indent_type();
  return true;
}

// Each variant has already written its complete line into the class, so nothing is left to close.
bool pr_handle::class_end_method() { return true; }
bool pr_handle::end_class_type() { return end_struct_type(); }
bool pr_handle::typedef_type(const char *name) { return push_type(name); }

// Null for a kind that has no tag, which makes `tag_type` fail.
const char *tag_keyword(debug_type_kind kind) {
  switch (kind) {
  case DEBUG_KIND_STRUCT: return "struct ";
  case DEBUG_KIND_UNION: return "union ";
  case DEBUG_KIND_CLASS: return "class ";
  case DEBUG_KIND_UNION_CLASS: return "union class ";
  case DEBUG_KIND_ENUM: return "enum ";
  default: return nullptr;
  }
}

bool pr_handle::tag_type(const char *name, unsigned id, debug_type_kind kind) {
  const char *word = tag_keyword(kind);
  if (word == nullptr) return false;
  std::string text = word;
  text += name != nullptr ? std::string(name) : anonymous_name(id);
  if (name != nullptr && kind != DEBUG_KIND_ENUM) text += format(" /* id %u */", id);
  return push_type(std::move(text));
}

// With the name in place of the marker the declaration is complete, so it leaves the stack for the
// stream: "typedef int32 *p;".
bool pr_handle::typdef(const char *name) {
  std::string type;
  if (!substitute_type(name) || !pop_type(type)) return false;
  indent();
  std::fprintf(out_stream, "typedef %s;\n", type.c_str());
  return true;
}

// The argument is not needed, as the type text already contains the tag.
bool pr_handle::tag(const char *) {
  std::string type;
  if (!pop_type(type)) return false;
  indent();
  std::fprintf(out_stream, "%s;\n", type.c_str());
  return true;
}

bool pr_handle::int_constant(const char *name, uint64_t value) {
  indent();
  // Printed as signed decimal, so a value with all bits set appears as -1.
  std::fprintf(out_stream, "const int %s = %s;\n", name, print_vma(value, false, false).c_str());
  return true;
}

bool pr_handle::float_constant(const char *name, double value) {
  indent();
  std::fprintf(out_stream, "const double %s = %g;\n", name, value);
  return true;
}

bool pr_handle::typed_constant(const char *name, uint64_t value) {
  std::string type;
  if (!substitute_type("") || !pop_type(type)) return false;
  indent();
  std::fprintf(out_stream, "const %s %s = %s;\n", type.c_str(), name,
               print_vma(value, false, false).c_str());
  return true;
}

bool pr_handle::variable(const char *name, debug_var_kind kind, uint64_t value) {
  std::string declaration;
  if (!substitute_type(name) || !pop_type(declaration)) return false;
  indent();
  // Only static and register storage get a keyword; the other kinds print the bare declaration.
  if (kind == DEBUG_STATIC || kind == DEBUG_LOCAL_STATIC) std::fputs("static ", out_stream);
  if (kind == DEBUG_REGISTER) std::fputs("register ", out_stream);
  std::fprintf(out_stream, "%s /* %s */;\n", declaration.c_str(),
               print_vma(value, true, true).c_str());
  return true;
}

bool pr_handle::start_function(const char *name, bool global) {
  std::string declaration;
  // The return type is on top, and the name goes into its marker or after it.
  if (!substitute_type(name) || !pop_type(declaration)) return false;
  indent();
  if (!global) std::fputs("static ", out_stream);
  std::fprintf(out_stream, "%s (", declaration.c_str());
  // `param_state` is 0 when no parameter list is open, 1 when the parenthesis is open with nothing
  // in it, and higher once parameters have been printed.
  param_state = 1;
  return true;
}

bool pr_handle::function_parameter(const char *name, debug_parm_kind kind, uint64_t value) {
  // A parameter passed by reference gets its "&" while the marker is still there, before the name
  // takes that place.
  if ((kind == DEBUG_PARM_REFERENCE || kind == DEBUG_PARM_REF_REG) && !reference_type()) {
    return false;
  }
  std::string declaration;
  if (!substitute_type(name) || !pop_type(declaration)) return false;
  // From the second parameter on, a comma separates it from the one before.
  if (param_state > 1) std::fputs(", ", out_stream);
  if (kind == DEBUG_PARM_REG || kind == DEBUG_PARM_REF_REG) std::fputs("register ", out_stream);
  std::fprintf(out_stream, "%s /* %s */", declaration.c_str(),
               print_vma(value, true, true).c_str());
  ++param_state;
  return true;
}

bool pr_handle::start_block(uint64_t address) {
  // The function's first block ends the parameter list. Nested blocks find the state at 0 and
  // print only their brace.
  if (param_state > 0) {
    std::fputs(")\n", out_stream);
    param_state = 0;
  }
  // Indented before the width grows, so the brace stays at the outer level and the contents move
  // in.
  indent();
  std::fprintf(out_stream, "{ /* %s */\n", print_vma(address, true, true).c_str());
  indent_width += 2;
  return true;
}

bool pr_handle::end_block(uint64_t address) {
  if (indent_width < 2) return false;
  // Narrowed before printing, which lines the closing brace up with its opening one.
  indent_width -= 2;
  indent();
  std::fprintf(out_stream, "} /* %s */\n", print_vma(address, true, true).c_str());
  return true;
}

bool pr_handle::end_function() { return true; }

bool pr_handle::lineno(const char *filename, uint64_t line, uint64_t address) {
  indent();
  std::fprintf(out_stream, "/* file %s line %" PRIu64 " addr %s */\n", filename, line,
               print_vma(address, true, true).c_str());
  return true;
}
