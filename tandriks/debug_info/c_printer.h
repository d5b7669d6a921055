// Writing the model as C-like declarations.
//
// Types are built as text on a stack, bottom-up as the walk describes them. A "|" in a type's
// text marks where the declared name goes, so that declarators nest as in C: "int (*|)[10]"
// becomes "int (*p)[10]" when p is put in.

#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tandriks/debug_info/write_walk.h"

struct pr_stack_entry {
  std::string type_text;
  debug_visibility visibility = DEBUG_VISIBILITY_IGNORE;
  const char *method = nullptr;
  // Only the tag-line printer uses these.
  std::string kind_word;
  std::string base_list;
  int base_count = 0;
};

class pr_handle : public debug_write_fns {
public:
  explicit pr_handle(std::FILE *stream) : out_stream(stream) {}

  bool start_compilation_unit(const char *filename) override;
  bool start_source(const char *filename) override;
  bool empty_type() override;
  bool void_type() override;
  bool int_type(unsigned size, bool is_unsigned) override;
  bool float_type(unsigned size) override;
  bool complex_type(unsigned size) override;
  bool bool_type(unsigned size) override;
  bool enum_type(const char *tag, const char **names, const int64_t *values) override;
  bool pointer_type() override;
  bool function_type(int argcount, bool varargs) override;
  bool reference_type() override;
  bool range_type(int64_t lower, int64_t upper) override;
  bool array_type(int64_t lower, int64_t upper, bool is_string) override;
  bool set_type(bool bitstring) override;
  bool offset_type() override;
  bool method_type(bool has_domain, int argcount, bool varargs) override;
  bool const_type() override;
  bool volatile_type() override;
  bool start_struct_type(const char *tag, unsigned id, bool is_struct, unsigned size) override;
  bool struct_field(const char *name, uint64_t bitpos, uint64_t bitsize,
                    debug_visibility visibility) override;
  bool end_struct_type() override;
  bool start_class_type(const char *tag, unsigned id, bool is_struct, unsigned size, bool has_vptr,
                        bool owns_vptr) override;
  bool class_static_member(const char *name, const char *physname,
                           debug_visibility visibility) override;
  bool class_baseclass(uint64_t bitpos, bool is_virtual, debug_visibility visibility) override;
  bool class_start_method(const char *name) override;
  bool class_method_variant(const char *physname, debug_visibility visibility, bool constp,
                            bool volatilep, uint64_t voffset, bool has_context) override;
  bool class_static_method_variant(const char *physname, debug_visibility visibility, bool constp,
                                   bool volatilep) override;
  bool class_end_method() override;
  bool end_class_type() override;
  bool typedef_type(const char *name) override;
  bool tag_type(const char *name, unsigned id, debug_type_kind kind) override;
  bool typdef(const char *name) override;
  bool tag(const char *name) override;
  bool int_constant(const char *name, uint64_t value) override;
  bool float_constant(const char *name, double value) override;
  bool typed_constant(const char *name, uint64_t value) override;
  bool variable(const char *name, debug_var_kind kind, uint64_t value) override;
  bool start_function(const char *name, bool global) override;
  bool function_parameter(const char *name, debug_parm_kind kind, uint64_t value) override;
  bool start_block(uint64_t address) override;
  bool end_block(uint64_t address) override;
  bool end_function() override;
  bool lineno(const char *filename, uint64_t line, uint64_t address) override;

protected:
  bool push_type(std::string text);
  bool pop_type(std::string &text);
  bool prepend_type(std::string_view text);
  bool append_type(std::string_view text);
  bool substitute_type(std::string_view text);
  void indent_type();
  void indent();
  bool fix_visibility(debug_visibility visibility);
  /// Pops a base class's type as the text of a base list: "public virtual base".
  bool pop_base_class(bool is_virtual, debug_visibility visibility, std::string &base);
  /// The parameter types of a function or method, popped, as "a, b, ...".
  bool pop_parameters(int argcount, bool varargs, std::string &text);
  pr_stack_entry *top() { return stack.empty() ? nullptr : &stack.back(); }

  std::FILE *out_stream;
  unsigned indent_width = 0;
  std::vector<pr_stack_entry> stack;
  int param_state = 0;
};

std::string print_vma(uint64_t value, bool is_unsigned, bool hex);
