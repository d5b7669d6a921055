// Writing the model as the lines of a tag file in the extended format, one line per named object,
// with the file name in the second field and the kind and type in tab-separated extensions. Types
// are built as text by the C-like printer's own callbacks.

#pragma once

#include <string>

#include "quv/core/types.h"
#include "tandriks/debug_info/c_printer.h"
#include "tandriks/debug_info/debug_info.h"

class tg_handle : public pr_handle {
public:
  tg_handle(std::FILE *stream, quv *file, quv_symbol_table symbols, symbol_demangler demangler)
      : pr_handle(stream), object_handle(file), symbol_array(symbols), demangle_fn(demangler) {}

  /// The four lines that open a tag file.
  void write_header();

  bool start_compilation_unit(const char *filename) override;
  bool start_source(const char *filename) override;
  bool enum_type(const char *tag, const char **names, const int64_t *values) override;
  bool start_struct_type(const char *tag, unsigned id, bool is_struct, unsigned size) override;
  bool struct_field(const char *name, uint64_t bitpos, uint64_t bitsize,
                    debug_visibility visibility) override;
  bool end_struct_type() override;
  bool start_class_type(const char *tag, unsigned id, bool is_struct, unsigned size, bool has_vptr,
                        bool owns_vptr) override;
  bool class_static_member(const char *name, const char *physname,
                           debug_visibility visibility) override;
  bool class_baseclass(uint64_t bitpos, bool is_virtual, debug_visibility visibility) override;
  bool class_method_variant(const char *physname, debug_visibility visibility, bool constp,
                            bool volatilep, uint64_t voffset, bool has_context) override;
  bool class_static_method_variant(const char *physname, debug_visibility visibility, bool constp,
                                   bool volatilep) override;
  bool end_class_type() override;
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
  bool lineno(const char *filename, uint64_t line, uint64_t address) override;

private:
  bool fix_tag_visibility(debug_visibility visibility);
  std::optional<std::string> demangled(const char *name);
  /// The line of the code at `address`, from the first allocated section that holds it.
  std::optional<unsigned> line_of(uint64_t address);

  std::string current_source;
  quv *object_handle;
  quv_symbol_table symbol_array;
  symbol_demangler demangle_fn;
  /// Of the function being written: whether its method field is set, and its class.
  bool method_known = false;
  std::string method_class;
};
