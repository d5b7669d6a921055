// Navigating blocks and finding the innermost block of an address.

#include "zox/symtab/block.h"

#include "pallum/objalloc.h"
#include "zox/symtab/addrmap.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"

// Climbs superblock links from inner blocks outward to find a block's function, scope or enclosing
// file-level blocks, and maps addresses to blocks. The outermost block is the global one and the
// block directly inside it the static one. Address lookups end in blockvector_for_pc_sect; the
// shorter forms supply its section or pick out the block.
block *allocate_block(objalloc &pool) { return pool.make<block>(); }

bool block_inlined_p(const block *b) { return b->function && b->function->is_inlined; }

// If the climb reaches the outermost block, that block's own function is returned, which may be
// null.
symbol *block_linkage_function(const block *b) {
  while (b->function == nullptr || block_inlined_p(b)) {
    if (!b->superblock) return b->function;
    b = b->superblock;
  }
  return b->function;
}

// A block contains itself. The climb ends at the first function that is not inlined, so a block
// nested in a function is contained in the function's block but not in the static or global block.
bool contained_in(const block *a, const block *b) {
  if (!a || !b) return false;
  for (; a; a = a->superblock) {
    if (a == b) return true;
    if (a->function && !block_inlined_p(a)) return false;
  }
  return false;
}

const char *block_scope(const block *b) {
  for (; b; b = b->superblock) {
    if (b->namespace_info && b->namespace_info->scope) return b->namespace_info->scope;
  }
  return "";
}

static void block_initialize_namespace(block *b, objalloc &pool) {
  if (!b->namespace_info) b->namespace_info = pool.make<block_namespace_info>();
}

void block_set_scope(block *b, const char *scope, objalloc &pool) {
  block_initialize_namespace(b, pool);
  // The pointer is kept, not a copy of the text, so the string must live as long as the block.
  b->namespace_info->scope = scope;
}

void block_set_using(block *b, using_directive *directives, objalloc &pool) {
  block_initialize_namespace(b, pool);
  b->namespace_info->using_directives = directives;
}

using_directive *block_using(const block *b) {
  return b && b->namespace_info ? b->namespace_info->using_directives : nullptr;
}

// Null for the global block too, which lies outside any static block.
const block *block_static_block(const block *b) {
  if (!b || !b->superblock) return nullptr;
  while (b->superblock->superblock) b = b->superblock;
  return b;
}

const block *block_global_block(const block *b) {
  if (!b) return nullptr;
  while (b->superblock) b = b->superblock;
  return b;
}

blockvector *blockvector_for_pc_sect(CORE_ADDR pc, obj_section *section, block **innermost,
                                     symtab *file) {
  if (!file) file = find_pc_sect_symtab(pc, section);
  if (!file) return nullptr;
  blockvector *bv = file->blockvector;
  block *found = nullptr;
  if (bv->map) {
    found = static_cast<block *>(addrmap_find(bv->map, pc));
    if (!found) return nullptr;
  } else {
    int bot = 0, top = bv->nblocks();
    // Looks for the last block starting at or below pc, which needs blocks sorted by start. For
    // starts 0x100, 0x100, 0x100, 0x140, 0x180 and pc 0x150, bot goes to 3, then top to 4, and the
    // search stops at 3.
    while (top - bot > 1) {
      int half = (top - bot + 1) / 2;
      if (bv->blocks[bot + half]->start <= pc)
        bot += half;
      else
        top = bot + half;
    }
    // That block may have ended already, so earlier ones are tried until one ends above pc; `end`
    // is exclusive.
    for (; bot >= 0; --bot) {
      if (bv->blocks[bot]->end > pc) {
        found = bv->blocks[bot];
        break;
      }
    }
    if (!found) return nullptr;
  }
  // Written on success alone; after a null result the caller's variable is unchanged.
  if (innermost) *innermost = found;
  return bv;
}

blockvector *blockvector_for_pc(CORE_ADDR pc, block **innermost) {
  return blockvector_for_pc_sect(pc, find_pc_mapped_section(pc), innermost, nullptr);
}

block *block_for_pc_sect(CORE_ADDR pc, obj_section *section) {
  block *found = nullptr;
  if (blockvector_for_pc_sect(pc, section, &found, nullptr)) return found;
  return nullptr;
}

block *block_for_pc(CORE_ADDR pc) { return block_for_pc_sect(pc, find_pc_mapped_section(pc)); }

// The symbol's value must be a block, as a function's is; the pointer is followed without a check.
CORE_ADDR symbol_block_start(symbol *function) { return function->ginfo.value.block->start; }
