// The walk that describes a finished model to a writer, in one fixed order.
//
// The walk decides every question of order, repetition and naming; a writer only turns each call
// into output. Types reach the writer bottom-up through a stack that the writer keeps: calls that
// describe a type push one entry, calls that build on types pop their parts first. Every call
// answers false to end the walk.

#pragma once

#include "tandriks/debug_info/model.h"

class debug_write_fns {
public:
  virtual ~debug_write_fns() = default;

  virtual bool start_compilation_unit(const char *filename) = 0;
  virtual bool start_source(const char *filename) = 0;
  virtual bool empty_type() = 0;
  virtual bool void_type() = 0;
  virtual bool int_type(unsigned size, bool is_unsigned) = 0;
  virtual bool float_type(unsigned size) = 0;
  virtual bool complex_type(unsigned size) = 0;
  virtual bool bool_type(unsigned size) = 0;
  virtual bool enum_type(const char *tag, const char **names, const int64_t *values) = 0;
  virtual bool pointer_type() = 0;
  virtual bool function_type(int argcount, bool varargs) = 0;
  virtual bool reference_type() = 0;
  virtual bool range_type(int64_t lower, int64_t upper) = 0;
  virtual bool array_type(int64_t lower, int64_t upper, bool is_string) = 0;
  virtual bool set_type(bool bitstring) = 0;
  virtual bool offset_type() = 0;
  virtual bool method_type(bool has_domain, int argcount, bool varargs) = 0;
  virtual bool const_type() = 0;
  virtual bool volatile_type() = 0;
  virtual bool start_struct_type(const char *tag, unsigned id, bool is_struct, unsigned size) = 0;
  virtual bool struct_field(const char *name, uint64_t bitpos, uint64_t bitsize,
                            debug_visibility visibility) = 0;
  virtual bool end_struct_type() = 0;
  virtual bool start_class_type(const char *tag, unsigned id, bool is_struct, unsigned size,
                                bool has_vptr, bool owns_vptr) = 0;
  virtual bool class_static_member(const char *name, const char *physname,
                                   debug_visibility visibility) = 0;
  virtual bool class_baseclass(uint64_t bitpos, bool is_virtual, debug_visibility visibility) = 0;
  virtual bool class_start_method(const char *name) = 0;
  virtual bool class_method_variant(const char *physname, debug_visibility visibility, bool constp,
                                    bool volatilep, uint64_t voffset, bool has_context) = 0;
  virtual bool class_static_method_variant(const char *physname, debug_visibility visibility,
                                           bool constp, bool volatilep) = 0;
  virtual bool class_end_method() = 0;
  virtual bool end_class_type() = 0;
  virtual bool typedef_type(const char *name) = 0;
  virtual bool tag_type(const char *name, unsigned id, debug_type_kind kind) = 0;
  virtual bool typdef(const char *name) = 0;
  virtual bool tag(const char *name) = 0;
  virtual bool int_constant(const char *name, uint64_t value) = 0;
  virtual bool float_constant(const char *name, double value) = 0;
  virtual bool typed_constant(const char *name, uint64_t value) = 0;
  virtual bool variable(const char *name, debug_var_kind kind, uint64_t value) = 0;
  virtual bool start_function(const char *name, bool global) = 0;
  virtual bool function_parameter(const char *name, debug_parm_kind kind, uint64_t value) = 0;
  virtual bool start_block(uint64_t address) = 0;
  virtual bool end_block(uint64_t address) = 0;
  virtual bool end_function() = 0;
  virtual bool lineno(const char *filename, uint64_t line, uint64_t address) = 0;
};

/// Describes the whole model to `writer`; false as soon as a call answers false, or when the
/// model cannot be written.
bool debug_write(debug_handle &info, debug_write_fns &writer);
