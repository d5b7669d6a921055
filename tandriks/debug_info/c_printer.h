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

/// The keyword and blank that refer to a tagged type of `kind`, as "struct "; null for a kind
/// that has no tag.
const char *tag_keyword(debug_type_kind kind);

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

#define DEBUG_WRITE_OPERATION(name, parameters) bool name parameters override;
#include "tandriks/debug_info/write_operations.def"
#undef DEBUG_WRITE_OPERATION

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
