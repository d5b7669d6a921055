// Code generated at run time: the program keeps a descriptor with a list of in-memory object
// files and calls an empty registration function after each change. An internal breakpoint on
// that function lets the debugger read the descriptor and load or drop each object file as a
// symbol file, read straight from the program's memory.

#include "zox/run/jit.h"

#include <set>

#include "pallum/scope.h"
#include "quv/core/arch.h"
#include "quv/core/handle.h"
#include "quv/core/io.h"
#include "quv/core/section.h"
#include "quv/core/target.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/observers.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/output/printing.h"
#include "zox/run/progspace.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/section_addresses.h"
#include "zox/symtab/symfile.h"
#include "zox/target/exec.h"
#include "zox/target/memory.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"

namespace {

// Mirrors the program's run-time code registrations as loaded object files. jit_inferior_init
// resolves two symbols, reads the descriptor, plants the event breakpoint and walks the list of
// entries; from then on jit_event_handler applies one change per breakpoint hit. Both load through
// jit_register_code, which tags the object file with its entry's address, and that tag is how
// later steps find the file again. jit_descriptor_addr has to be set by jit_inferior_init before
// the handler can read anything, and the exit hook clears it and drops the tagged files.
CORE_ADDR jit_descriptor_addr = 0;
// Set while jit_register_code loads a file. If the load leads back to jit_inferior_init, for
// instance through a breakpoint re-set, the new file has no tag yet, so a nested walk would load
// the same entry again.
bool registering_code = false;

/// Attached to an object file loaded from a code entry: the entry's address.
struct jit_entry_address {
  CORE_ADDR address = 0;
};

enum jit_action : uint32_t { JIT_NOACTION = 0, JIT_REGISTER = 1, JIT_UNREGISTER = 2 };

struct jit_descriptor {
  uint32_t version = 0;
  uint32_t action_flag = 0;
  CORE_ADDR relevant_entry = 0;
  CORE_ADDR first_entry = 0;
};

struct jit_code_entry {
  CORE_ADDR next_entry = 0;
  CORE_ADDR prev_entry = 0;
  CORE_ADDR symfile_addr = 0;
  ULONGEST symfile_size = 0;
};

type *pointer_type(zoxarch *arch) { return builtin_type(arch)->bt_data_pointer; }
int pointer_size(zoxarch *arch) { return static_cast<int>(pointer_type(arch)->length); }

// The layout follows the target's pointer size p, not the debugger's: two 4-byte integers, then
// two pointers. With p = 8 that is 24 bytes with the pointers at offsets 8 and 16; with p = 4 it
// is 16 bytes with the pointers at 8 and 12.
jit_descriptor jit_read_descriptor(zoxarch *arch) {
  const int p = pointer_size(arch);
  std::vector<zox_byte> raw(8 + 2 * p);
  if (target_read_memory(jit_descriptor_addr, raw) != 0) {
    error(_("Unable to read JIT descriptor from remote memory!"));
  }
  const byte_order order = zoxarch_byte_order(arch);
  const byte_span bytes(raw);
  return {.version = static_cast<uint32_t>(extract_unsigned_integer(bytes.subspan(0, 4), order)),
          .action_flag =
              static_cast<uint32_t>(extract_unsigned_integer(bytes.subspan(4, 4), order)),
          .relevant_entry = extract_typed_address(bytes.subspan(8, p), pointer_type(arch)),
          .first_entry = extract_typed_address(bytes.subspan(8 + p, p), pointer_type(arch))};
}

/// The fields follow one another without alignment padding.
jit_code_entry jit_read_code_entry(zoxarch *arch, CORE_ADDR address) {
  const int p = pointer_size(arch);
  // Three pointers and a size that takes 8 bytes whatever p is: 32 bytes for p = 8, and 20 for p =
  // 4, where the size starts at offset 12.
  std::vector<zox_byte> raw(3 * p + 8);
  if (target_read_memory(address, raw) != 0) {
    error(_("Unable to read JIT code entry from remote memory!"));
  }
  const byte_span bytes(raw);
  type *pointer = pointer_type(arch);
  return {.next_entry = extract_typed_address(bytes.subspan(0, p), pointer),
          .prev_entry = extract_typed_address(bytes.subspan(p, p), pointer),
          .symfile_addr = extract_typed_address(bytes.subspan(2 * p, p), pointer),
          .symfile_size =
              extract_unsigned_integer(bytes.subspan(3 * p, 8), zoxarch_byte_order(arch))};
}

/// An object file in the program's memory, read on demand.
class memory_object_file : public quv_iovec {
public:
  memory_object_file(CORE_ADDR start, ULONGEST size) : start_(start), size_(size) {}

  file_ptr read(std::span<quv_byte> buffer, ufile_ptr offset) override {
    // This test has to come first, because size_ - offset is unsigned and would wrap for an offset
    // past the end. With size_ 100, a 16-byte read at offset 96 yields 4 bytes and one at offset
    // 100 yields 0.
    if (offset >= size_) return 0;
    const std::size_t count = std::min<ULONGEST>(buffer.size(), size_ - offset);
    if (target_read_memory(start_ + offset, buffer.first(count)) != 0) return -1;
    return static_cast<file_ptr>(count);
  }
  bool stat(struct stat &info) override {
    info.st_size = static_cast<off_t>(size_);
    return true;
  }
  std::optional<ufile_ptr> size() override { return size_; }

private:
  CORE_ADDR start_;
  ULONGEST size_;
};

// Null means that no loaded file carries this entry's tag; object files from other sources have no
// tag and are passed over.
objfile *jit_find_objf_with_entry_addr(CORE_ADDR entry_address) {
  for (objfile *file : all_objfiles()) {
    const jit_entry_address *entry = objfile_data(file).find<jit_entry_address>();
    if (entry && entry->address == entry_address) return file;
  }
  return nullptr;
}

void jit_register_code(zoxarch *arch, CORE_ADDR entry_address, const jit_code_entry &entry) {
  quv *file =
      quv_openr_iovec("<in-memory>", krotarget,
                      std::make_unique<memory_object_file>(entry.symfile_addr, entry.symfile_size));
  if (!file) return;
  if (!quv_check_format(file, quv_object)) {
    printf_unfiltered(_("JITed symbol file is not an object file, ignoring it.\n"));
    quv_close(file);
    return;
  }
  const quv_arch_info *target_arch = zoxarch_quv_arch_info(arch);
  // A mismatch only warns, and the load goes on.
  if (target_arch && target_arch->compatible(target_arch, file->arch_info) != target_arch) {
    warning(_("JITed object file architecture %s is not compatible with target architecture %s."),
            file->arch_info->printable_name, target_arch->printable_name);
  }
  section_addr_info addresses;
  for (quv_section *section = file->sections; section; section = section->next) {
    // Either flag is enough to list the section. Its own address is passed as its load address, so
    // the file is taken to be laid out already for where its code sits.
    if (section->flags & (SEC_ALLOC | SEC_LOAD)) {
      addresses.other.push_back({.addr = section->vma,
                                 .name = section->name,
                                 .sectindex = static_cast<int>(section->index)});
    }
  }
  objfile *loaded;
  {
    registering_code = true;
    // Clears the flag even when the load throws; left set, it would make every later
    // jit_inferior_init return at once.
    scope_exit clear_int([] { registering_code = false; });
    loaded = symbol_file_add_from_quv(file, 0, &addresses, OBJF_SHARED);
  }
  objfile_data(loaded).obtain<jit_entry_address>().address = entry_address;
}

void jit_unregister_code(objfile *file) { free_objfile(file); }

void jit_inferior_exit_hook(int) {
  jit_descriptor_addr = 0;
  // Collected first and freed afterwards, since freeing a file changes the list that all_objfiles
  // walks.
  std::vector<objfile *> jitted;
  for (objfile *file : all_objfiles()) {
    if (objfile_data(file).find<jit_entry_address>()) jitted.push_back(file);
  }
  for (objfile *file : jitted) jit_unregister_code(file);
}

/// One event breakpoint for each address and program space, however often breakpoints are re-set.
void create_jit_event_breakpoint(zoxarch *arch, CORE_ADDR address) {
  ALL_BREAKPOINTS_SAFE(b, next) {
    if (b->type == bp_jit_event && b->loc && b->loc->address == address &&
        b->loc->pspace == current_program_space) {
      return;
    }
  }
  create_internal_breakpoint(arch, address, bp_jit_event);
}

}  // namespace

void jit_inferior_init(zoxarch *arch) {
  if (registering_code) return;
  minimal_symbol *register_code =
      lookup_minimal_symbol("__jit_debug_register_code", nullptr, nullptr);
  // A program without these symbols simply generates no code that could be registered, so leaving
  // quietly is right. An address of zero is treated the same way.
  if (!register_code || msymbol_address(register_code) == 0) return;
  minimal_symbol *descriptor = lookup_minimal_symbol("__jit_debug_descriptor", nullptr, nullptr);
  if (!descriptor) return;
  jit_descriptor_addr = msymbol_address(descriptor);
  if (jit_descriptor_addr == 0) return;

  const jit_descriptor read = jit_read_descriptor(arch);
  if (read.version != 1) error(_("Unsupported JIT protocol version in descriptor!"));
  create_jit_event_breakpoint(arch, msymbol_address(register_code));

  // A list that loops back on itself is walked once.
  std::set<CORE_ADDR> seen;
  for (CORE_ADDR at = read.first_entry; at != 0 && seen.insert(at).second;) {
    const jit_code_entry entry = jit_read_code_entry(arch, at);
    // This walk is repeated at each breakpoint re-set, so entries that already have an object file
    // are skipped by their tag.
    if (!jit_find_objf_with_entry_addr(at)) jit_register_code(arch, at, entry);
    at = entry.next_entry;
  }
}

void jit_inferior_created_hook() { jit_inferior_init(target_zoxarch); }

void jit_breakpoint_re_set() { jit_inferior_init(target_zoxarch); }

void jit_event_handler(zoxarch *arch) {
  // Read afresh on each hit, because the program rewrites action_flag and relevant_entry for every
  // change it announces.
  const jit_descriptor read = jit_read_descriptor(arch);
  switch (read.action_flag) {
  case JIT_NOACTION: break;
  case JIT_REGISTER:
    jit_register_code(arch, read.relevant_entry, jit_read_code_entry(arch, read.relevant_entry));
    break;
  case JIT_UNREGISTER:
    // The entry is matched by address alone and its memory is not read, unlike when registering.
    if (objfile *file = jit_find_objf_with_entry_addr(read.relevant_entry)) {
      jit_unregister_code(file);
    } else {
      printf_unfiltered(_("Unable to find JITed code entry at address: %s\n"),
                        paddress(arch, read.relevant_entry));
    }
    break;
  default: error(_("Unknown action_flag value in JIT descriptor!"));
  }
}

void _initialize_jit() {
  observer_attach_inferior_created([](target_ops *, bool) { jit_inferior_init(target_zoxarch); });
  observer_attach_inferior_exit(jit_inferior_exit_hook);
}
