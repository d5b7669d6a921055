// Printable names of DWARF codes, such as "DW_TAG_member".
//
// Each function returns null for a code that formats/dwarf.h does not name, since every program
// words that case in its own way. A code with several names yields the one in its .def list.

#pragma once

#include <cstdint>

const char *dwarf_tag_name(uint64_t code);
const char *dwarf_attribute_name(uint64_t code);
const char *dwarf_form_name(uint64_t code);
const char *dwarf_operation_name(uint64_t code);
const char *dwarf_encoding_name(uint64_t code);
const char *dwarf_line_extended_opcode_name(uint64_t code);
const char *dwarf_macinfo_name(uint64_t code);
const char *dwarf_call_frame_op_name(uint64_t code);
