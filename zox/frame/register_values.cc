// Values of registers in a frame, and of variables by their address class.

#include "zox/frame/register_values.h"

#include <cstring>

#include "quv/core/section.h"

#include "zox/arch/regcache.h"
#include "zox/arch/reggroups.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/frame/frame.h"
#include "zox/readers/symbol_computed_ops.h"
#include "zox/symtab/block.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/symtab.h"
#include "zox/target/target.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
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

bool symbol_read_needs_frame(symbol *sym) {
  switch (sym->aclass) {
  case LOC_COMPUTED: return sym->computed_ops()->read_needs_frame(sym);
  case LOC_REGISTER:
  case LOC_ARG:
  case LOC_REF_ARG:
  case LOC_REGPARM_ADDR:
  case LOC_LOCAL: return true;
  case LOC_UNDEF:
  case LOC_CONST:
  case LOC_STATIC:
  case LOC_TYPEDEF:
  case LOC_LABEL:
  case LOC_BLOCK:
  case LOC_CONST_BYTES:
  case LOC_UNRESOLVED:
  case LOC_OPTIMIZED_OUT: return false;
  }
  return true;
}

static CORE_ADDR overlay_translated(CORE_ADDR address, obj_section *section) {
  return overlay_debugging != ovly_off ? symbol_overlayed_address(address, section) : address;
}

value *read_var_value(symbol *var, frame_info *frame) {
  type *of = var->type;
  // A typedef learns its length from its target only when it is resolved.
  const int len = static_cast<int>(check_typedef(of)->length);
  value *v = nullptr;
  if (var->aclass != LOC_COMPUTED && var->aclass != LOC_REGISTER) {
    v = allocate_value(of);
    v->lval = lval_memory;
  }
  if (symbol_read_needs_frame(var)) zox_assert(frame != NULL);
  CORE_ADDR addr;
  switch (var->aclass) {
  case LOC_CONST:
    store_signed_integer(value_contents_raw(v).first(len), type_byte_order(of),
                         var->ginfo.value.ivalue);
    v->lval = not_lval;
    return v;
  case LOC_LABEL: {
    CORE_ADDR label = overlay_translated(var->ginfo.value.address, var->ginfo.obj_section);
    // Some readers give labels an integer type: store the address as an integer then.
    if (pointer_type(check_typedef(of)))
      store_typed_address(value_contents_raw(v), of, label);
    else
      store_unsigned_integer(value_contents_raw(v).first(len), type_byte_order(of), label);
    v->lval = not_lval;
    return v;
  }
  case LOC_CONST_BYTES:
    std::memcpy(value_contents_raw(v).data(), var->ginfo.value.bytes, len);
    v->lval = not_lval;
    return v;
  case LOC_STATIC:
    addr = overlay_translated(var->ginfo.value.address, var->ginfo.obj_section);
    break;
  case LOC_ARG:
    addr = get_frame_args_address(frame);
    if (addr == 0) return nullptr;
    addr += var->ginfo.value.ivalue;
    break;
  case LOC_REF_ARG: {
    CORE_ADDR argref = get_frame_args_address(frame);
    if (argref == 0) return nullptr;
    argref += var->ginfo.value.ivalue;
    value *ref = value_at(lookup_pointer_type(of), argref);
    addr = value_as_address(ref);
    break;
  }
  case LOC_LOCAL: addr = get_frame_locals_address(frame) + var->ginfo.value.ivalue; break;
  case LOC_TYPEDEF: error(_("Cannot look up value of a typedef"));
  case LOC_BLOCK:
    v->address = overlay_translated(var->ginfo.value.block->start, var->ginfo.obj_section);
    v->lazy = false;
    return v;
  case LOC_REGISTER:
  case LOC_REGPARM_ADDR: {
    int regno = var->register_ops()->register_number(var, get_frame_arch(frame));
    if (var->aclass == LOC_REGPARM_ADDR) {
      value *regval = value_from_register(lookup_pointer_type(of), regno, frame);
      if (regval == nullptr) error(_("Value of register variable not available."));
      addr = value_as_address(regval);
      break;
    }
    value *regval = value_from_register(of, regno, frame);
    if (regval == nullptr) error(_("Value of register variable not available."));
    return regval;
  }
  case LOC_COMPUTED: return var->computed_ops()->read_variable(var, frame);
  case LOC_UNRESOLVED: {
    minimal_symbol *msym = lookup_minimal_symbol(symbol_linkage_name(var), nullptr, nullptr);
    if (msym == nullptr) return nullptr;
    addr = overlay_translated(msymbol_address(msym), msym->ginfo.obj_section);
    obj_section *section = msym->ginfo.obj_section;
    if (section != nullptr && section->the_quv_section != nullptr &&
        (section->the_quv_section->flags & SEC_THREAD_LOCAL))
      addr = target_translate_tls_address(section->objfile, addr);
    break;
  }
  case LOC_OPTIMIZED_OUT:
    v->lval = not_lval;
    v->optimized_out = true;
    return v;
  default: error(_("Cannot look up value of a botched symbol."));
  }
  v->address = addr;
  v->lazy = true;
  return v;
}
