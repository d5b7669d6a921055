// The codes of DWARF 2 and 3, with the later and the vendor codes that our tools recognise.
//
// Each family is listed once, in a .def file beside this header; the enumerations here and the
// name functions of formats/dwarf_names.h both derive from those lists.
// Codes are read from untrusted files, so every enumeration can hold values it does not name.

#pragma once

#include <cstdint>

#define DWARF_CODE(name, value) name = value,

enum dwarf_tag_code : uint32_t {
#include "formats/dwarf_tags.def"
  DW_TAG_lo_user = 0x4080,
  DW_TAG_hi_user = 0xffff,
};

enum dwarf_attribute_code : uint32_t {
#include "formats/dwarf_attributes.def"
  DW_AT_MIPS_fde = DW_AT_HP_unmodifiable,
  DW_AT_bit_stride = DW_AT_stride_size,
  DW_AT_byte_stride = DW_AT_stride,
  DW_AT_lo_user = 0x2000,
  DW_AT_hi_user = 0x3fff,
};

enum dwarf_form_code : uint32_t {
#include "formats/dwarf_forms.def"
  DW_FORM_sig8 = DW_FORM_ref_sig8,
};

enum dwarf_operation_code : uint32_t {
#include "formats/dwarf_operations.def"
  DW_OP_HP_unknown = DW_OP_GNU_push_tls_address,
  DW_OP_lo_user = 0xe0,
  DW_OP_hi_user = 0xff,
};

enum dwarf_encoding_code : uint32_t {
#include "formats/dwarf_encodings.def"
  DW_ATE_lo_user = 0x80,
  DW_ATE_hi_user = 0xff,
};

enum dwarf_language_code : uint32_t {
#include "formats/dwarf_languages.def"
  DW_LANG_lo_user = 0x8000,
  DW_LANG_hi_user = 0xffff,
};

enum dwarf_line_opcode_code : uint32_t {
#include "formats/dwarf_line_opcodes.def"
};

enum dwarf_line_extended_opcode_code : uint32_t {
#include "formats/dwarf_line_extended_opcodes.def"
  DW_LNE_lo_user = 0x80,
  DW_LNE_hi_user = 0xff,
};

enum dwarf_macinfo_code : uint32_t {
#include "formats/dwarf_macinfo.def"
};

enum dwarf_call_frame_op_code : uint32_t {
#include "formats/dwarf_call_frame.def"
  DW_CFA_lo_user = 0x1c,
  DW_CFA_hi_user = 0x3f,
};

#undef DWARF_CODE

enum dwarf_children_code : uint8_t {
  DW_CHILDREN_no = 0,
  DW_CHILDREN_yes = 1,
};

enum dwarf_access_code : uint8_t {
  DW_ACCESS_public = 1,
  DW_ACCESS_protected = 2,
  DW_ACCESS_private = 3,
};

enum dwarf_visibility_code : uint8_t {
  DW_VIS_local = 1,
  DW_VIS_exported = 2,
  DW_VIS_qualified = 3,
};

enum dwarf_virtuality_code : uint8_t {
  DW_VIRTUALITY_none = 0,
  DW_VIRTUALITY_virtual = 1,
  DW_VIRTUALITY_pure_virtual = 2,
};

enum dwarf_identifier_case_code : uint8_t {
  DW_ID_case_sensitive = 0,
  DW_ID_up_case = 1,
  DW_ID_down_case = 2,
  DW_ID_case_insensitive = 3,
};

enum dwarf_calling_convention_code : uint8_t {
  DW_CC_normal = 1,
  DW_CC_program = 2,
  DW_CC_nocall = 3,
  DW_CC_lo_user = 0x40,
  DW_CC_hi_user = 0xff,
};

enum dwarf_inline_code : uint8_t {
  DW_INL_not_inlined = 0,
  DW_INL_inlined = 1,
  DW_INL_declared_not_inlined = 2,
  DW_INL_declared_inlined = 3,
};

enum dwarf_ordering_code : uint8_t {
  DW_ORD_row_major = 0,
  DW_ORD_col_major = 1,
};

enum dwarf_discriminant_code : uint8_t {
  DW_DSC_label = 0,
  DW_DSC_range = 1,
};

/// How .eh_frame stores a pointer: a format, or-ed with what the value is relative to.
enum dwarf_pointer_encoding_code : uint8_t {
  DW_EH_PE_absptr = 0x00,
  DW_EH_PE_uleb128 = 0x01,
  DW_EH_PE_udata2 = 0x02,
  DW_EH_PE_udata4 = 0x03,
  DW_EH_PE_udata8 = 0x04,
  DW_EH_PE_signed = 0x08,
  DW_EH_PE_sleb128 = 0x09,
  DW_EH_PE_sdata2 = 0x0a,
  DW_EH_PE_sdata4 = 0x0b,
  DW_EH_PE_sdata8 = 0x0c,
  DW_EH_PE_pcrel = 0x10,
  DW_EH_PE_textrel = 0x20,
  DW_EH_PE_datarel = 0x30,
  DW_EH_PE_funcrel = 0x40,
  DW_EH_PE_aligned = 0x50,
  DW_EH_PE_indirect = 0x80,
  DW_EH_PE_omit = 0xff,
};

constexpr uint8_t DW_EH_PE_SIZE_MASK = 0x07;         ///< the format without its sign
constexpr uint8_t DW_EH_PE_FORMAT_MASK = 0x0f;       ///< the format with its sign
constexpr uint8_t DW_EH_PE_APPLICATION_MASK = 0x70;  ///< what the value is relative to

/// Splits DW_CFA_advance_loc, DW_CFA_offset and DW_CFA_restore from their operand.
constexpr uint8_t DW_CFA_OPCODE_MASK = 0xc0;
constexpr uint8_t DW_CFA_OPERAND_MASK = 0x3f;

/// The identifier field of a CIE in .debug_frame, by offset size. In .eh_frame it is zero.
constexpr uint32_t DW_CIE_ID = 0xffffffff;
constexpr uint64_t DW64_CIE_ID = 0xffffffffffffffff;

/// A unit length with this value is followed by the real, 64-bit length.
constexpr uint32_t DW_LENGTH_ESCAPE_64 = 0xffffffff;
/// Unit lengths from here up are reserved.
constexpr uint32_t DW_LENGTH_LO_RESERVED = 0xfffffff0;
