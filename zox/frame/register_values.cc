// Values of registers in a frame, and of variables by their address class.

#include "zox/frame/register_values.h"

#include <cstring>

#include "zox/arch/regcache.h"
#include "zox/arch/reggroups.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/cli/pending.h"
#include "zox/frame/frame.h"
#include "zox/value/value.h"

value *value_of_register(int regnum, frame_info *frame) {
  zoxarch *arch = get_frame_arch(frame);
  if (regnum >= zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch))
    return value_of_user_reg(regnum, frame);
  zox_byte raw[MAX_REGISTER_SIZE];
  int size = register_size(arch, regnum);
  frame_register_location where = frame_register(frame, regnum, {raw, size_t(size)});
  value *result = allocate_value(register_type(arch, regnum));
  result->lval = where.lval;
  result->address = where.address;
  result->regnum = regnum;
  result->frame_id = get_frame_id(frame);
  result->optimized_out = where.optimized_out;
  if (!where.optimized_out) std::memcpy(value_contents_raw(result).data(), raw, size);
  return result;
}

value *value_of_register_lazy(frame_info *frame, int regnum) {
  zoxarch *arch = get_frame_arch(frame);
  zox_assert(regnum < zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch));
  frame_id id = get_frame_id(frame);
  zox_assert(frame_id_p(id));
  value *result = allocate_value_lazy(register_type(arch, regnum));
  result->lval = lval_register;
  result->regnum = regnum;
  result->frame_id = id;
  return result;
}

value *default_value_from_register(type *of, int regnum, frame_info *frame) {
  zoxarch *arch = get_frame_arch(frame);
  int len = of->length;
  value *result = allocate_value(of);
  result->lval = lval_register;
  result->frame_id = get_frame_id(frame);
  result->regnum = regnum;
  if (zoxarch_byte_order(arch) == byte_order::big && len < register_size(arch, regnum))
    result->offset = register_size(arch, regnum) - len;
  return result;
}

value *value_from_register(type *of, int regnum, frame_info *frame) {
  zoxarch *arch = get_frame_arch(frame);
  type *resolved = check_typedef(of);
  if (zoxarch_convert_register_p(arch, regnum, resolved)) {
    value *result = allocate_value(of);
    result->lval = lval_register;
    result->frame_id = get_frame_id(frame);
    result->regnum = regnum;
    zoxarch_register_to_value(arch, frame, regnum, resolved, value_contents_raw(result).data());
    return result;
  }
  value *result = zoxarch_value_from_register(arch, of, regnum, frame);
  mutable_byte_span contents = value_contents_raw(result).first(resolved->length);
  if (!get_frame_register_bytes(frame, regnum, result->offset, contents))
    result->optimized_out = true;
  return result;
}

CORE_ADDR address_from_register(type *of, int regnum, frame_info *frame) {
  value *result = value_from_register(of, regnum, frame);
  zox_assert(result != NULL);
  held_value held = release_value(result);
  return value_as_address(result);
}
