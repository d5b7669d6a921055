/*
 * Turns lists of DWARF codes into functions from code to name. Each function is a switch whose
 * cases come from including a .def list, and a code that matches no case falls out of the switch
 * to the null return. The codes stay 64 bits wide, so a large value is not cut down to one that
 * has a name.
 */
#include "formats/dwarf_names.h"

// The name is turned into a string without being evaluated. Two entries of one list with the same
// value would be duplicate cases and fail to compile.
#define DWARF_CODE(name, value)                                                                    \
  case value: return #name;

const char *dwarf_tag_name(uint64_t code) {
  switch (code) {
#include "formats/dwarf_tags.def"
  }
  return nullptr;
}

const char *dwarf_attribute_name(uint64_t code) {
  switch (code) {
#include "formats/dwarf_attributes.def"
  }
  return nullptr;
}

const char *dwarf_form_name(uint64_t code) {
  switch (code) {
#include "formats/dwarf_forms.def"
  }
  return nullptr;
}

const char *dwarf_operation_name(uint64_t code) {
  switch (code) {
#include "formats/dwarf_operations.def"
  }
  return nullptr;
}

const char *dwarf_encoding_name(uint64_t code) {
  switch (code) {
#include "formats/dwarf_encodings.def"
  }
  return nullptr;
}

const char *dwarf_line_extended_opcode_name(uint64_t code) {
  switch (code) {
#include "formats/dwarf_line_extended_opcodes.def"
  }
  return nullptr;
}

const char *dwarf_macinfo_name(uint64_t code) {
  switch (code) {
#include "formats/dwarf_macinfo.def"
  }
  return nullptr;
}

const char *dwarf_call_frame_op_name(uint64_t code) {
  switch (code) {
#include "formats/dwarf_call_frame.def"
  }
  return nullptr;
}
