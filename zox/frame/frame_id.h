// What identifies a frame while frame records come and go.

#pragma once

#include <optional>

#include "zox/base/defs.h"

/// Compare with `frame_id_eq`: a missing code or special address matches any.
struct frame_id {
  std::optional<CORE_ADDR> stack_addr;
  std::optional<CORE_ADDR> code_addr;  ///< The start of the function, or of the inlined block.
  std::optional<CORE_ADDR> special_addr;
  int inline_depth = 0;  ///< How many inlined frames up from the real one.
};

/// No frame; equal to nothing, not even itself.
inline constexpr frame_id null_frame_id{};
/// What an unwinder answers for the outermost frame.
inline constexpr frame_id outer_frame_id{
    .stack_addr = std::nullopt, .code_addr = std::nullopt, .special_addr = 0, .inline_depth = 0};

constexpr frame_id frame_id_build(CORE_ADDR stack, CORE_ADDR code) {
  return {stack, code, std::nullopt, 0};
}
constexpr frame_id frame_id_build_wild(CORE_ADDR stack) {
  return {stack, std::nullopt, std::nullopt, 0};
}
constexpr frame_id frame_id_build_special(CORE_ADDR stack, CORE_ADDR code, CORE_ADDR special) {
  return {stack, code, special, 0};
}

bool frame_id_p(const frame_id &id);
bool frame_id_inlined_p(const frame_id &id);
bool frame_id_eq(const frame_id &left, const frame_id &right);
/// Whether `left` is the younger.
bool frame_id_inner(zoxarch *arch, const frame_id &left, const frame_id &right);
void fprint_frame_id(ui_file *stream, const frame_id &id);
