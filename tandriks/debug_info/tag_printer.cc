// The tag lines printed by `-e`.

#include <cinttypes>

#include "pallum/config.h"
#include "pallum/demangle/demangle.h"
#include "quv/core/queries.h"
#include "quv/core/section.h"
#include "quv/core/target.h"
#include "tandriks/debug_info/tag_printer.h"

namespace {

// A value outside the three access levels gives C comment text, which then stands in the access
// field of the tag line.
const char *visibility_name(debug_visibility visibility) {
  switch (visibility) {
  case DEBUG_VISIBILITY_PUBLIC: return "public";
  case DEBUG_VISIBILITY_PROTECTED: return "protected";
  case DEBUG_VISIBILITY_PRIVATE: return "private";
  default: return "/* ignore */";
  }
}

// Stands in for a missing tag: id 7 gives "%anon7". Definitions and references both use this
// spelling, so they agree when their ids do.
std::string anonymous(unsigned id) { return "%anon" + std::to_string(id); }

}  // namespace

void tg_handle::write_header() {
  std::fputs("!_TAG_FILE_FORMAT\t2\t/extended format/\n", out_stream);
  // The 0 declares the file unsorted, which holds because lines go out in the order the callbacks
  // arrive.
  std::fputs("!_TAG_FILE_SORTED\t0\t/0=unsorted, 1=sorted/\n", out_stream);
  std::fputs("!_TAG_PROGRAM_AUTHOR\tThe " KALDRUNEX_NAME " authors\t//\n", out_stream);
  std::fputs("!_TAG_PROGRAM_NAME\tkodrim\t/From KRO tandriks/\n", out_stream);
}

// Records the access on the entry at the top of the stack, so a caller must first pop the member's
// own type to uncover the aggregate. An empty stack gives false.
bool tg_handle::fix_tag_visibility(debug_visibility visibility) {
  pr_stack_entry *aggregate = top();
  if (aggregate == nullptr) return false;
  aggregate->visibility = visibility;
  return true;
}

// Gives nothing when no demangler was passed in, and callers then keep the raw name. Parameters
// are asked for, which is why start_function can leave out its own argument list for a demangled
// name.
std::optional<std::string> tg_handle::demangled(const char *name) {
  if (demangle_fn == nullptr) return std::nullopt;
  return demangle_fn(object_handle, name, DMO_PARAMS | DMO_ANSI);
}

bool tg_handle::start_compilation_unit(const char *filename) {
  // Writes no line. The name goes into the second field of the tag lines that follow, until
  // another source replaces it.
  current_source = filename;
  return true;
}

bool tg_handle::start_source(const char *filename) {
  current_source = filename;
  return true;
}

bool tg_handle::enum_type(const char *tag, const char **names, const int64_t *values) {
  // The inherited callback leaves the enum's text on top of the stack. The type field below reads
  // it from there, and it stays for the callback that consumes the finished type.
  if (!pr_handle::enum_type(tag, names, values)) return false;
  const char *file = current_source.c_str();
  if (tag != nullptr) {
    std::fprintf(out_stream, "%s\t%s\t0;\"\tkind:e\ttype:%s\n", tag, file,
                 stack.back().type_text.c_str());
  }
  // The names end with a null pointer and the values run parallel to them. An enum without a tag
  // gets no line of its own, but its enumerators are still written, under "unknown".
  for (size_t i = 0; names != nullptr && names[i] != nullptr; ++i) {
    std::fprintf(out_stream, "%s\t%s\t0;\"\tkind:g\tenum:%s\tvalue:%" PRId64 "\n", names[i], file,
                 tag != nullptr ? tag : "unknown", values[i]);
  }
  return true;
}

// Pushes an entry that stays on the stack while the fields arrive. The line is written at once,
// unlike that of a class, which waits for end_class_type.
bool tg_handle::start_struct_type(const char *tag, unsigned id, bool is_struct, unsigned) {
  push_type(tag != nullptr ? std::string(tag) : anonymous(id));
  pr_stack_entry &entry = stack.back();
  entry.kind_word = is_struct ? "struct" : "union";
  // The first letter of kind_word serves as the kind: "struct" gives s and "union" gives u.
  std::fprintf(out_stream, "%s\t%s\t0;\"\tkind:%c\n", entry.type_text.c_str(),
               current_source.c_str(), entry.kind_word[0]);
  entry.visibility = DEBUG_VISIBILITY_PUBLIC;
  return true;
}

// The field's type lies on top of the aggregate. Popping it uncovers the aggregate, whose
// kind_word and type_text then form a field such as "struct:point". A field without a name is
// still popped, but gets no line.
bool tg_handle::struct_field(const char *name, uint64_t, uint64_t, debug_visibility visibility) {
  std::string type;
  if (!substitute_type("") || !pop_type(type) || !fix_tag_visibility(visibility)) return false;
  if (name != nullptr && *name != '\0') {
    const pr_stack_entry &aggregate = stack.back();
    std::fprintf(out_stream, "%s\t%s\t0;\"\tkind:m\ttype:%s\t%s:%s\taccess:%s\n", name,
                 current_source.c_str(), type.c_str(), aggregate.kind_word.c_str(),
                 aggregate.type_text.c_str(), visibility_name(visibility));
  }
  return true;
}

// The entry is left in place: it is now the finished type, to be consumed like any other.
bool tg_handle::end_struct_type() { return !stack.empty(); }

bool tg_handle::start_class_type(const char *tag, unsigned id, bool is_struct, unsigned,
                                 bool has_vptr, bool owns_vptr) {
  std::string holder;
  // When another class holds the vtable pointer, the walker has sent that class as a type just
  // before this call. It must come off before the new entry is pushed, or it would stay buried
  // beneath the class.
  if (has_vptr && !owns_vptr && (!substitute_type("") || !pop_type(holder))) return false;
  push_type(tag != nullptr ? std::string(tag) : anonymous(id));
  pr_stack_entry &entry = stack.back();
  entry.kind_word = is_struct ? "class" : "union class";
  if (has_vptr) {
    entry.type_text += " vtable ";
    if (!owns_vptr) entry.type_text += holder;
    entry.type_text += owns_vptr ? "self " : " ";
  }
  entry.visibility = DEBUG_VISIBILITY_PRIVATE;
  return true;
}

// The member's type is on top, so the class is second. The qualified name is built while both are
// present: count in class Foo becomes "Foo::count". After the pop the class is on top again and
// supplies the class field.
bool tg_handle::class_static_member(const char *name, const char *, debug_visibility visibility) {
  if (stack.size() < 2) return false;
  const std::string qualified = stack[stack.size() - 2].type_text + "::" + name;
  std::string type;
  if (!substitute_type(qualified) || !prepend_type("static ") || !pop_type(type) ||
      !fix_tag_visibility(visibility)) {
    return false;
  }
  std::fprintf(out_stream, "%s\t%s\t0;\"\tkind:x\ttype:%s\tclass:%s\taccess:%s\n", name,
               current_source.c_str(), type.c_str(), stack.back().type_text.c_str(),
               visibility_name(visibility));
  return true;
}

// Bases gather in the class's entry and are written by end_class_type. The separator goes in front
// of the second and later ones, so a single base has none.
bool tg_handle::class_baseclass(uint64_t, bool is_virtual, debug_visibility visibility) {
  std::string base;
  if (!pop_base_class(is_virtual, visibility, base)) return false;
  pr_stack_entry *aggregate = top();
  if (aggregate == nullptr) return false;
  if (aggregate->base_count > 0) aggregate->base_list += ", ";
  aggregate->base_list += base;
  ++aggregate->base_count;
  return true;
}

bool tg_handle::class_method_variant(const char *, debug_visibility visibility, bool constp,
                                     bool volatilep, uint64_t, bool has_context) {
  // From the top, the stack holds the method's type, the context type if there is one, and then
  // the class. The class is therefore third with a context and second without.
  const size_t below = has_context ? 3 : 2;
  if (stack.size() < below) return false;
  const std::string method =
      stack[stack.size() - below].method != nullptr ? stack[stack.size() - below].method : "";
  // The qualifiers belong to the method's type, so they are appended while it is still on top.
  if (volatilep) append_type(" volatile");
  if (constp) append_type(" const");
  std::string type, context;
  // The method's type comes off before the context, the reverse of the order in which the walker
  // sent them.
  if (!substitute_type(method) || !pop_type(type)) return false;
  if (has_context && (!substitute_type("") || !pop_type(context))) return false;
  if (!fix_tag_visibility(visibility)) return false;
  std::fprintf(out_stream, "%s\t%s\t0;\"\tkind:p\ttype:%s\tclass:%s\n", method.c_str(),
               current_source.c_str(), type.c_str(), stack.back().type_text.c_str());
  return true;
}

bool tg_handle::class_static_method_variant(const char *, debug_visibility visibility, bool constp,
                                            bool volatilep) {
  // A static variant comes without a context type, so two entries are enough and the class is
  // second from the top.
  if (stack.size() < 2) return false;
  const std::string method =
      stack[stack.size() - 2].method != nullptr ? stack[stack.size() - 2].method : "";
  if (volatilep) append_type(" volatile");
  if (constp) append_type(" const");
  std::string type;
  if (!prepend_type("static ") || !substitute_type(method) || !pop_type(type) ||
      !fix_tag_visibility(visibility)) {
    return false;
  }
  std::fprintf(out_stream, "%s\t%s\t0;\"\tkind:p\ttype:%s\tclass:%s\taccess:%s\n", method.c_str(),
               current_source.c_str(), type.c_str(), stack.back().type_text.c_str(),
               visibility_name(visibility));
  return true;
}

// The line is held back until now because its inherits field needs the bases, which arrive after
// start_class_type. It therefore follows the lines of the class's members. The entry itself stays
// on the stack as the finished type.
bool tg_handle::end_class_type() {
  pr_stack_entry *entry = top();
  if (entry == nullptr) return false;
  std::fprintf(out_stream, "%s\t%s\t0;\"\tkind:c\ttype:%s", entry->type_text.c_str(),
               current_source.c_str(), entry->kind_word.c_str());
  if (!entry->base_list.empty()) {
    std::fprintf(out_stream, "\tinherits:%s", entry->base_list.c_str());
    entry->base_list.clear();
  }
  std::fputc('\n', out_stream);
  return true;
}

// Pushes a reference to a tag, keyword first, and writes no line. A kind without a keyword fails
// and pushes nothing.
bool tg_handle::tag_type(const char *name, unsigned id, debug_type_kind kind) {
  const char *word = tag_keyword(kind);
  if (word == nullptr) return false;
  return push_type(word + (name != nullptr ? std::string(name) : anonymous(id)));
}

bool tg_handle::typdef(const char *name) {
  std::string type;
  if (!substitute_type("") || !pop_type(type)) return false;
  std::fprintf(out_stream, "%s\t%s\t0;\"\tkind:t\ttype:%s\n", name, current_source.c_str(),
               type.c_str());
  return true;
}

// The struct, class or enum callback has already written its line. What remains is to take the
// finished type off the stack, where it would otherwise pile up under later types.
bool tg_handle::tag(const char *) {
  std::string type;
  return pop_type(type);
}

// The walker sends no type ahead of an integer or float constant, so nothing is popped here. A
// typed constant does have one, and typed_constant must pop it.
bool tg_handle::int_constant(const char *name, uint64_t value) {
  std::fprintf(out_stream, "%s\t%s\t0;\"\tkind:v\ttype:const int\tvalue:%s\n", name,
               current_source.c_str(), print_vma(value, false, false).c_str());
  return true;
}

bool tg_handle::float_constant(const char *name, double value) {
  std::fprintf(out_stream, "%s\t%s\t0;\"\tkind:v\ttype:const double\tvalue:%g\n", name,
               current_source.c_str(), value);
  return true;
}

bool tg_handle::typed_constant(const char *name, uint64_t value) {
  std::string type;
  if (!substitute_type("") || !pop_type(type)) return false;
  std::fprintf(out_stream, "%s\t%s\t0;\"\tkind:v\ttype:const %s\tvalue:%s\n", name,
               current_source.c_str(), type.c_str(), print_vma(value, false, false).c_str());
  return true;
}

bool tg_handle::variable(const char *name, debug_var_kind kind, uint64_t) {
  std::string type;
  if (!substitute_type("") || !pop_type(type)) return false;
  std::string shown = name;
  std::string owner;
  // A demangled name is split at its first "::", so "Foo::count" is shown as count with class Foo.
  // Without "::" the demangled text is shown whole.
  if (std::optional<std::string> plain = demangled(name)) {
    const size_t scope = plain->find("::");
    if (scope != std::string::npos) {
      owner = plain->substr(0, scope);
      shown = plain->substr(scope + 2);
    } else {
      shown = *plain;
    }
  }
  std::fprintf(out_stream, "%s\t%s\t0;\"\tkind:v\ttype:%s", shown.c_str(), current_source.c_str(),
               type.c_str());
  if (kind == DEBUG_STATIC || kind == DEBUG_LOCAL_STATIC) std::fputs("\tfile:", out_stream);
  if (kind == DEBUG_REGISTER) std::fputs("\tregister:", out_stream);
  if (!owner.empty()) std::fprintf(out_stream, "\tclass:%s", owner.c_str());
  std::fputc('\n', out_stream);
  return true;
}

// Turns the return type on top of the stack into the function's type. No line is written yet,
// because it needs the parameters and the start address; start_block writes it.
bool tg_handle::start_function(const char *name, bool global) {
  pr_stack_entry *entry = top();
  if (entry == nullptr) return false;
  entry->kind_word = global ? "" : "static";
  std::optional<std::string> plain = demangled(name);
  std::string function = plain ? *plain : std::string(name);
  // The full name goes into the type text; the cuts below shape only the name and class fields.
  if (!substitute_type(function)) return false;
  method_known = plain.has_value();
  method_class.clear();
  if (plain) {
    const size_t scope = function.find("::");
    if (scope != std::string::npos) {
      method_class = function.substr(0, scope);
      function.erase(0, scope + 2);
    }
  }
  // For "Foo::bar(int)", method_class is now Foo and the remaining "bar(int)" is cut to "bar". A
  // name without a parenthesis is kept whole.
  function = function.substr(0, function.find('('));
  entry = top();
  // For a function, base_list carries the bare name to start_block instead of a list of bases.
  entry->base_list = function;
  if (!plain) append_type("(");
  // A positive value means that the function's line is still to be written; it also counts the
  // parameters.
  param_state = 1;
  return true;
}

bool tg_handle::function_parameter(const char *name, debug_parm_kind kind, uint64_t) {
  if ((kind == DEBUG_PARM_REFERENCE || kind == DEBUG_PARM_REF_REG) && !reference_type()) {
    return false;
  }
  std::string parameter;
  // The parameter is popped even when its text goes unused, so that the function's entry is on top
  // again for the next one.
  if (!substitute_type(name) || !pop_type(parameter)) return false;
  if (!method_known) {
    // param_state is 1 at the first parameter, which gets no comma, and higher at later ones.
    std::string text = param_state > 1 ? ", " : "";
    if (kind == DEBUG_PARM_REG || kind == DEBUG_PARM_REF_REG) text += "register ";
    if (!append_type(text + parameter)) return false;
  }
  ++param_state;
  return true;
}

std::optional<unsigned> tg_handle::line_of(uint64_t address) {
  if (object_handle == nullptr) return std::nullopt;
  for (quv_section *section : quv_sections(object_handle)) {
    if ((section->flags & SEC_ALLOC) == 0) continue;
    // The end is exclusive: a section at 0x1000 of size 0x100 holds 0x10ff but not 0x1100.
    if (address < section->vma || address >= section->vma + section->size) continue;
    // The lookup takes an offset within the section, hence the subtraction.
    std::optional<quv_source_location> where =
        quv_find_nearest_line(object_handle, section, symbol_array, address - section->vma);
    if (where && where->line != 0) return where->line;
    return std::nullopt;
  }
  return std::nullopt;
}

bool tg_handle::start_block(uint64_t address) {
  // The first block after start_function completes the function's line. Later blocks find
  // param_state at 0 and write nothing.
  if (param_state <= 0) return true;
  param_state = 0;
  pr_stack_entry *entry = top();
  if (entry == nullptr) return false;
  std::fprintf(out_stream, "%s\t%s\t", entry->base_list.c_str(), current_source.c_str());
  const std::optional<unsigned> line = line_of(address);
  if (line) {
    std::fprintf(out_stream, "%u", *line);
  } else {
    std::fputs("??", out_stream);
  }
  const bool is_method = method_known && !method_class.empty();
  if (!method_known) append_type(")");
  // Read before pop_type, which removes the entry that this pointer refers to.
  const bool is_static = entry->kind_word == "static";
  std::string type;
  if (!pop_type(type)) return false;
  std::fprintf(out_stream, ";\"\tkind:%c\ttype:%s", is_method ? 'm' : 'f', type.c_str());
  if (is_static) std::fputs("\tfile:", out_stream);
  if (is_method) std::fprintf(out_stream, "\tclass:%s", method_class.c_str());
  std::fputc('\n', out_stream);
  return true;
}

// Block ends and line records name no object, so they produce no tag line; true lets the walk go
// on.
bool tg_handle::end_block(uint64_t) { return true; }
bool tg_handle::lineno(const char *, uint64_t, uint64_t) { return true; }
