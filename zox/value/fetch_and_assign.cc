// Fetching the contents of lazy values, and storing new contents where a value lives.

#include "zox/arch/target_integers.h"
#include "zox/base/errors.h"
#include "zox/base/hooks.h"
#include "zox/base/observers.h"
#include "zox/frame/frame.h"
#include "zox/output/printing.h"
#include "zox/target/memory.h"
#include "zox/value/arithmetic.h"
#include "zox/value/convenience.h"
#include "zox/value/operations.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

void fetch_bitfield(value *lazy) {
  value *whole = lazy->parent.get();
  if (whole->lazy) value_fetch_lazy(whole);
  const LONGEST bits =
      unpack_bits_as_long(lazy->type, checked_rest(value_contents_all(whole), lazy->offset),
                          lazy->bitpos, lazy->bitsize);
  type *resolved = check_typedef(lazy->type);
  store_signed_integer(value_contents_raw(lazy), type_byte_order(resolved), bits);
}

void fetch_memory(value *lazy) {
  const size_t length = check_typedef(lazy->enclosing_type)->length;
  if (length == 0) return;
  read_memory(value_address(lazy), value_contents_all_raw(lazy).first(length));
}

void fetch_register(value *lazy) {
  scoped_value_mark mark;
  if (lazy->offset != 0) internal_error(__FILE__, __LINE__, "%s", "value_offset (val) == 0");
  value *current = lazy;
  while (current->lval == lval_register && current->lazy) {
    frame_info *frame = frame_find_by_id(current->frame_id);
    if (!frame) internal_error(__FILE__, __LINE__, "%s", "frame != NULL");
    current = get_frame_register_value(frame, current->regnum);
  }
  if (current->lazy) value_fetch_lazy(current);
  if (current->optimized_out) {
    lazy->optimized_out = true;
    return;
  }
  const size_t length = check_typedef(lazy->type)->length;
  auto from = checked_part(value_contents_all(current), current->embedded_offset, length);
  std::copy(from.begin(), from.end(), value_contents_raw(lazy).begin());
}

}  // namespace

void value_fetch_lazy(value *lazy) {
  if (!lazy->lazy) internal_error(__FILE__, __LINE__, "%s", "value_lazy (val)");
  allocate_value_contents(lazy);
  if (lazy->bitsize) {
    fetch_bitfield(lazy);
  } else if (lazy->lval == lval_memory) {
    fetch_memory(lazy);
  } else if (lazy->lval == lval_register) {
    fetch_register(lazy);
  } else if (lazy->lval == lval_computed) {
    lazy->computed->read(lazy);
  } else {
    internal_error(__FILE__, __LINE__, "%s", "Unexpected lazy value type.");
  }
  lazy->lazy = false;
}

namespace {

size_t bitfield_bytes(const value *field) {
  const size_t count = (field->bitpos + field->bitsize + 7) / 8;
  if (count > 8) error(_("Can't handle bitfields which don't fit in a %d bit word."), 64);
  return count;
}

void assign_memory(value *to, value *from, type *resolved) {
  CORE_ADDR address;
  byte_vector bytes;
  if (to->bitsize) {
    address = value_address(to->parent.get()) + to->offset;
    size_t count = bitfield_bytes(to);
    if (count < resolved->length && resolved->length <= 8 && address % resolved->length == 0)
      count = resolved->length;
    bytes.resize(count);
    read_memory(address, bytes);
    modify_field(to->type, bytes, value_as_long(from), to->bitpos, to->bitsize);
  } else {
    address = value_address(to);
    byte_span source = value_contents(from);
    bytes.assign(source.begin(),
                 source.begin() + std::min<size_t>(source.size(), resolved->length));
  }
  write_memory(address, bytes);
  observer_notify_memory_changed(address, bytes);
}

void assign_register(value *to, value *from, type *resolved) {
  frame_info *frame = frame_find_by_id(to->frame_id);
  if (!frame) error(_("Value being assigned to is no longer active."));
  if (to->bitsize) {
    byte_vector bytes(bitfield_bytes(to));
    const LONGEST offset = to->parent->offset + to->offset;
    get_frame_register_bytes(frame, to->regnum, offset, bytes);
    modify_field(to->type, bytes, value_as_long(from), to->bitpos, to->bitsize);
    put_frame_register_bytes(frame, to->regnum, offset, bytes);
  } else {
    byte_span source = value_contents(from);
    put_frame_register_bytes(frame, to->regnum, to->offset,
                             source.first(std::min<size_t>(source.size(), resolved->length)));
  }
  if (deprecated_register_changed_hook) deprecated_register_changed_hook(-1);
  observer_notify_target_changed(nullptr);
}

/// What a bit-field holds once `from` is stored into it.
value *bitfield_result(value *to, value *from, type *resolved) {
  ULONGEST bits = static_cast<ULONGEST>(value_as_long(from)) & low_bits_mask(to->bitsize);
  LONGEST number = static_cast<LONGEST>(bits);
  if (!resolved->is_unsigned()) number = sign_extend(bits, to->bitsize);
  return value_from_longest(resolved, number);
}

}  // namespace

value *value_assign(value *to, value *from) {
  if (!to->modifiable) error(_("Left operand of assignment is not a modifiable lvalue."));
  to = coerce_ref(to);
  type *to_type = to->type;
  if (to->lval != lval_internalvar) {
    to = value_coerce_to_target(to);
    from = value_cast(to_type, from);
  } else if (!value_must_coerce_to_target(from)) {
    from = coerce_array(from);
  }
  type *resolved = check_typedef(to_type);

  frame_info *selected = deprecated_safe_get_selected_frame();
  const frame_id old_frame = selected ? get_frame_id(selected) : null_frame_id;

  switch (to->lval) {
  case lval_internalvar: {
    set_internalvar(to->variable, from);
    value *result = value_copy(from);
    return result;
  }
  case lval_internalvar_component: {
    // The offset of the part within the stored contents; a bit-field's is counted from its
    // parent.
    const LONGEST offset = to->bitsize ? to->parent->offset + to->offset : to->offset;
    set_internalvar_component(to->variable, offset, to->bitpos, to->bitsize, from);
    break;
  }
  case lval_memory: assign_memory(to, from, resolved); break;
  case lval_register: assign_register(to, from, resolved); break;
  case lval_computed: to->computed->write(to, from); break;
  default: error(_("Left operand of assignment is not an lvalue."));
  }

  if (to->lval == lval_memory || to->lval == lval_register) {
    reinit_frame_cache();
    if (frame_id_p(old_frame))
      if (frame_info *again = frame_find_by_id(old_frame)) select_frame(again);
  }

  if (to->bitsize && to->bitsize < 64) from = bitfield_result(to, from, resolved);

  value *result = value_copy(to);
  result->lazy = false;
  result->type = resolved;
  result->enclosing_type = from->enclosing_type;
  result->embedded_offset = from->embedded_offset;
  result->pointed_to_offset = from->pointed_to_offset;
  result->contents.assign(value_contents_all(from).begin(), value_contents_all(from).end());
  return result;
}
