// The value record: making values, the chain that sweeps them, their contents and their parts.

#include "zox/value/value.h"

#include <limits>

#include "zox/arch/target_integers.h"
#include "zox/base/errors.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

namespace {

/// The values not yet released, oldest first.  A released value leaves a null behind, so that
/// releasing is cheap; the sweeps drop the nulls.
std::vector<value *> all_values;
uint64_t next_serial = 1;

/// More than this is surely a mistake, and would take the debugger down with it.
constexpr size_t largest_value = size_t{256} << 20;

void drop_from_chain(value *released) {
  if (!released->on_chain) return;
  all_values[released->chain_slot] = nullptr;
  released->on_chain = false;
}

}  // namespace

held_value::held_value(value *held) : held_(held) {
  if (held_) value_incref(held_);
}

held_value::~held_value() { value_free(held_); }

void value_incref(value *kept) { ++kept->reference_count; }

void value_free(value *dropped) {
  if (!dropped) return;
  if (dropped->reference_count <= 0)
    internal_error(__FILE__, __LINE__, "%s", "val->reference_count > 0");
  if (--dropped->reference_count > 0) return;
  drop_from_chain(dropped);
  delete dropped;
}

value_chain_mark value_mark() { return value_chain_mark{next_serial}; }

void value_free_to_mark(value_chain_mark mark) {
  const uint64_t first = static_cast<uint64_t>(mark);
  while (!all_values.empty()) {
    value *newest = all_values.back();
    if (newest && newest->serial < first) break;
    all_values.pop_back();
    if (newest) {
      newest->on_chain = false;
      value_free(newest);
    }
  }
}

void free_all_values() { value_free_to_mark(value_chain_mark{0}); }

held_value release_value(value *released) {
  held_value owner(released);
  if (released->on_chain) {
    drop_from_chain(released);
    --released->reference_count;  // the chain's reference is now the owner's
  }
  return owner;
}

std::vector<held_value> value_release_to_mark(value_chain_mark mark) {
  std::vector<held_value> released;
  const uint64_t first = static_cast<uint64_t>(mark);
  while (!all_values.empty()) {
    value *newest = all_values.back();
    if (newest && newest->serial < first) break;
    if (newest) released.push_back(release_value(newest));  // clears its slot, which must exist
    all_values.pop_back();
  }
  return released;
}

value *allocate_value_lazy(type *of) {
  check_typedef(of);
  auto *made = new value;
  made->type = of;
  made->enclosing_type = of;
  made->serial = next_serial++;
  made->chain_slot = all_values.size();
  made->on_chain = true;
  all_values.push_back(made);
  return made;
}

void allocate_value_contents(value *of) {
  if (!of->contents.empty()) return;
  const size_t length = check_typedef(of->enclosing_type)->length;
  if (length > largest_value)
    error(_("Value requires %s bytes, which is more than the debugger can hold."),
          pulongest(length));
  of->contents.assign(length, 0);
}

value *allocate_value(type *of) {
  value *made = allocate_value_lazy(of);
  allocate_value_contents(made);
  made->lazy = false;
  return made;
}

value *allocate_computed_value(type *of, std::shared_ptr<lval_funcs> location) {
  value *made = allocate_value(of);
  made->lval = lval_computed;
  made->computed = std::move(location);
  made->lazy = true;
  return made;
}

value *allocate_repeat_value(type *element, LONGEST count) {
  const LONGEST low = current_language->string_lower_bound;
  return allocate_value(lookup_array_range_type(element, low, low + count - 1));
}

value *value_zero(type *of, lval_type lval) {
  value *made = allocate_value(of);
  made->lval = lval;
  return made;
}

CORE_ADDR value_address(const value *of) {
  if (of->lval == lval_internalvar || of->lval == lval_internalvar_component) return 0;
  return of->address + of->offset;
}

CORE_ADDR value_raw_address(const value *of) {
  if (of->lval == lval_internalvar || of->lval == lval_internalvar_component) return 0;
  return of->address;
}

void set_value_address(value *of, CORE_ADDR address) {
  zox_assert(of->lval != lval_internalvar && of->lval != lval_internalvar_component);
  of->address = address;
}

void deprecated_set_value_type(value *changed, type *new_type) { changed->type = new_type; }

mutable_byte_span value_contents_all_raw(value *of) {
  allocate_value_contents(of);
  return of->contents;
}

mutable_byte_span value_contents_raw(value *of) {
  allocate_value_contents(of);
  return checked_part(mutable_byte_span(of->contents), of->embedded_offset,
                      check_typedef(of->type)->length);
}

namespace {

/// The bytes of a value that the compiler kept nowhere are no number: whoever asks for them to
/// compute with is told so, where zeros would pass for the program's own value.
void fetch_for_use(value *of) {
  if (of->lazy) value_fetch_lazy(of);
  if (of->optimized_out) error(_("value has been optimized out"));
}

}  // namespace

byte_span value_contents(value *of) {
  fetch_for_use(of);
  return value_contents_raw(of);
}

byte_span value_contents_all(value *of) {
  fetch_for_use(of);
  return value_contents_all_raw(of);
}

mutable_byte_span value_contents_writeable(value *of) {
  fetch_for_use(of);
  return value_contents_raw(of);
}

bool value_contents_equal(value *first, value *second) {
  if (check_typedef(first->type)->length != check_typedef(second->type)->length) return false;
  byte_span a = value_contents(first), b = value_contents(second);
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

value *value_copy(value *original) {
  value *copy = allocate_value_lazy(original->enclosing_type);
  copy->type = original->type;
  copy->lval = original->lval;
  copy->address = original->address;
  copy->variable = original->variable;
  copy->computed = original->computed;
  copy->offset = original->offset;
  copy->bitpos = original->bitpos;
  copy->bitsize = original->bitsize;
  copy->frame_id = original->frame_id;
  copy->regnum = original->regnum;
  copy->lazy = original->lazy;
  copy->optimized_out = original->optimized_out;
  copy->embedded_offset = original->embedded_offset;
  copy->pointed_to_offset = original->pointed_to_offset;
  copy->modifiable = original->modifiable;
  copy->parent = original->parent;
  if (!copy->lazy) copy->contents = original->contents;
  return copy;
}

void set_value_component_location(value *component, const value *whole) {
  component->lval = whole->lval == lval_internalvar ? lval_internalvar_component : whole->lval;
  component->address = whole->address;
  component->variable = whole->variable;
  component->computed = whole->computed;
}

bool rereads_own_part(const value *whole) {
  return whole->optimized_out && whole->lval == lval_computed;
}

value *value_component(value *whole, type *part_type, LONGEST offset) {
  value *part;
  if ((whole->lazy && (whole->lval == lval_memory || whole->lval == lval_computed)) ||
      rereads_own_part(whole)) {
    part = allocate_value_lazy(part_type);
  } else if (whole->optimized_out) {
    part = allocate_value(part_type);
    part->optimized_out = true;
  } else {
    part = allocate_value(part_type);
    const byte_span source = value_contents_all(whole);
    const size_t length = check_typedef(part_type)->length;
    auto bytes = checked_part(source, whole->embedded_offset + offset, length);
    std::copy(bytes.begin(), bytes.end(), value_contents_raw(part).begin());
  }
  set_value_component_location(part, whole);
  part->regnum = whole->regnum;
  part->frame_id = whole->frame_id;
  part->offset = whole->offset + whole->embedded_offset + offset;
  return part;
}

value *value_primitive_field(value *whole, LONGEST offset, int fieldno, type *aggregate) {
  aggregate = check_typedef(aggregate);
  const field &member = aggregate->fields()[fieldno];
  type *member_type = member.type;
  type *resolved = check_typedef(member_type);
  value *part;

  if (member.bitsize) {
    const int width = static_cast<int>(8 * resolved->length);
    const int position = member.bitpos;
    part = allocate_value_lazy(member_type);
    part->bitsize = static_cast<int>(member.bitsize);
    if (width > 0 && position % width + static_cast<int>(member.bitsize) <= width &&
        resolved->length <= 8)
      part->bitpos = position % width;
    else
      part->bitpos = position % 8;
    part->offset = whole->embedded_offset + offset + (position - part->bitpos) / 8;
    part->parent = held_value(whole);
    if (!whole->lazy && !whole->optimized_out) value_fetch_lazy(part);
  } else if (fieldno < aggregate->n_baseclasses()) {
    if (whole->lazy && whole->lval == lval_register) value_fetch_lazy(whole);
    part = allocate_value_lazy(whole->enclosing_type);
    part->lazy = whole->lazy || rereads_own_part(whole);
    if (!part->lazy) part->contents = whole->contents;
    part->optimized_out = whole->optimized_out && !part->lazy;
    part->type = member_type;
    part->offset = whole->offset;
    part->embedded_offset = offset + whole->embedded_offset + member.bitpos / 8;
  } else {
    const LONGEST byte = offset + member.bitpos / 8;
    if (whole->lazy && whole->lval == lval_register) value_fetch_lazy(whole);
    if (whole->lazy || rereads_own_part(whole)) {
      part = allocate_value_lazy(member_type);
    } else if (whole->optimized_out) {
      part = allocate_value(member_type);
      part->optimized_out = true;
    } else {
      part = allocate_value(member_type);
      auto bytes = checked_part(value_contents_all_raw(whole), whole->embedded_offset + byte,
                                resolved->length);
      std::copy(bytes.begin(), bytes.end(), value_contents_raw(part).begin());
    }
    part->offset = whole->offset + byte + whole->embedded_offset;
  }
  set_value_component_location(part, whole);
  part->regnum = whole->regnum;
  part->frame_id = whole->frame_id;
  return part;
}

value *value_field(value *whole, int fieldno) {
  return value_primitive_field(whole, 0, fieldno, whole->type);
}

value *value_change_enclosing_type(value *changed, type *enclosing) {
  const size_t length = check_typedef(enclosing)->length;
  if (length > changed->contents.size() && !changed->contents.empty()) {
    if (length > largest_value)
      error(_("Value requires %s bytes, which is more than the debugger can hold."),
            pulongest(length));
    changed->contents.resize(length);
  }
  changed->enclosing_type = enclosing;
  return changed;
}
