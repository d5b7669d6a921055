// The per-architecture lists of unwinders and frame-base sniffers, and the values unwinders give.

#include "zox/frame/frame_unwind.h"

#include <cstring>

#include "zox/arch/regcache.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/frame/frame_internal.h"
#include "zox/frame/register_values.h"
#include "zox/frame/special_frames.h"
#include "zox/value/value.h"

namespace {

struct unwinder_entry {
  const frame_unwind *unwinder;
  unwinder_entry *next;
};

struct frame_unwind_table {
  unwinder_entry *list;
  unwinder_entry **osabi_head;  ///< Where prepended unwinders go.
};

zoxarch_data_handle *frame_unwind_data;

void *frame_unwind_init(zoxarch *arch) {
  auto *table = zoxarch_obstack_new<frame_unwind_table>(arch);
  auto *inline_entry = zoxarch_obstack_new<unwinder_entry>(arch);
  inline_entry->unwinder = &inline_frame_unwind;
  auto *dummy_entry = zoxarch_obstack_new<unwinder_entry>(arch);
  dummy_entry->unwinder = &dummy_frame_unwind;
  dummy_entry->next = inline_entry;
  table->list = dummy_entry;
  table->osabi_head = &inline_entry->next;
  return table;
}

frame_unwind_table *unwind_table(zoxarch *arch) {
  return static_cast<frame_unwind_table *>(zoxarch_data(arch, frame_unwind_data));
}

struct base_entry {
  frame_base_sniffer_ftype *sniffer;
  base_entry *next;
};

struct frame_base_table {
  base_entry *head;
  base_entry **tail;
  const frame_base *default_base;
};

zoxarch_data_handle *frame_base_data;

void *frame_base_init(zoxarch *arch) {
  auto *table = zoxarch_obstack_new<frame_base_table>(arch);
  table->tail = &table->head;
  table->default_base = &default_frame_base;
  return table;
}

frame_base_table *base_table(zoxarch *arch) {
  return static_cast<frame_base_table *>(zoxarch_data(arch, frame_base_data));
}

CORE_ADDR default_frame_base_address(frame_info *this_frame, void **) {
  return get_frame_base(this_frame);
}

}  // namespace

const frame_base default_frame_base = {nullptr, default_frame_base_address,
                                       default_frame_base_address, default_frame_base_address};

void frame_unwind_append_unwinder(zoxarch *arch, const frame_unwind *unwinder) {
  frame_unwind_table *table = unwind_table(arch);
  unwinder_entry **link = &table->list;
  while (*link != nullptr) link = &(*link)->next;
  auto *entry = zoxarch_obstack_new<unwinder_entry>(arch);
  entry->unwinder = unwinder;
  *link = entry;
}

void frame_unwind_prepend_unwinder(zoxarch *arch, const frame_unwind *unwinder) {
  frame_unwind_table *table = unwind_table(arch);
  auto *entry = zoxarch_obstack_new<unwinder_entry>(arch);
  entry->unwinder = unwinder;
  entry->next = *table->osabi_head;
  *table->osabi_head = entry;
}

const frame_unwind *frame_unwind_find_by_frame(frame_info *this_frame, void **this_cache) {
  zoxarch *arch = get_frame_arch(this_frame);
  for (unwinder_entry *entry = unwind_table(arch)->list; entry != nullptr; entry = entry->next) {
    frame_prepare_for_sniffer(this_frame, entry->unwinder);
    const unsigned generation = frame_cache_generation;
    bool claimed;
    try {
      claimed = entry->unwinder->sniffer(entry->unwinder, this_frame, this_cache);
    } catch (...) {
      // A lost connection can take the whole frame cache, this frame with it, on the way out.
      if (generation != frame_cache_generation) throw;
      // A sniffer that could not read what it needed leaves the frame as it found it.
      this_frame->unwind = nullptr;
      *this_cache = nullptr;
      this_frame->prev_func = {};
      throw;
    }
    if (claimed) return entry->unwinder;
    frame_cleanup_after_sniffer(this_frame);
  }
  internal_error(__FILE__, __LINE__, _("frame_unwind_find_by_frame failed"));
}

bool default_frame_sniffer(const frame_unwind *, frame_info *, void **) { return true; }

void frame_base_append_sniffer(zoxarch *arch, frame_base_sniffer_ftype *sniffer) {
  frame_base_table *table = base_table(arch);
  auto *entry = zoxarch_obstack_new<base_entry>(arch);
  entry->sniffer = sniffer;
  *table->tail = entry;
  table->tail = &entry->next;
}

void frame_base_set_default(zoxarch *arch, const frame_base *base) {
  base_table(arch)->default_base = base;
}

const frame_base *frame_base_find_by_frame(frame_info *this_frame) {
  frame_base_table *table = base_table(get_frame_arch(this_frame));
  for (base_entry *entry = table->head; entry != nullptr; entry = entry->next)
    if (const frame_base *base = entry->sniffer(this_frame)) return base;
  return table->default_base;
}

// Values of the caller's registers.

value *frame_unwind_got_optimized(frame_info *frame, int regnum) {
  zoxarch *arch = frame_unwind_arch(frame);
  value *result = allocate_value(register_type(arch, regnum));
  result->lval = not_lval;
  result->optimized_out = true;
  return result;
}

value *frame_unwind_got_register(frame_info *frame, int, int new_regnum) {
  return value_of_register_lazy(frame, new_regnum);
}

value *frame_unwind_got_memory(frame_info *frame, int regnum, CORE_ADDR addr) {
  zoxarch *arch = frame_unwind_arch(frame);
  value *result = value_at_lazy(register_type(arch, regnum), addr);
  result->stack = true;
  return result;
}

value *frame_unwind_got_constant(frame_info *frame, int regnum, ULONGEST number) {
  zoxarch *arch = frame_unwind_arch(frame);
  value *result = value_zero(register_type(arch, regnum), not_lval);
  store_unsigned_integer(value_contents_raw(result).first(register_size(arch, regnum)),
                         zoxarch_byte_order(arch), number);
  return result;
}

value *frame_unwind_got_bytes(frame_info *frame, int regnum, const zox_byte *buf) {
  zoxarch *arch = frame_unwind_arch(frame);
  value *result = value_zero(register_type(arch, regnum), not_lval);
  std::memcpy(value_contents_raw(result).data(), buf, register_size(arch, regnum));
  return result;
}

value *frame_unwind_got_address(frame_info *frame, int regnum, CORE_ADDR addr) {
  zoxarch *arch = frame_unwind_arch(frame);
  value *result = value_zero(register_type(arch, regnum), not_lval);
  pack_long(value_contents_raw(result), register_type(arch, regnum), addr);
  return result;
}

void _initialize_frame_unwind() {
  frame_unwind_data = zoxarch_data_register_pre_init(frame_unwind_init);
}

void _initialize_frame_base() { frame_base_data = zoxarch_data_register_pre_init(frame_base_init); }
