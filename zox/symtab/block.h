// Lexical blocks: the global block of a unit, its file-static block, and nested blocks for
// functions and their scopes, each an address range with a dictionary of symbols.
//
// A unit's blocks are one `blockvector`, sorted by start address with each enclosing block before
// the blocks inside it, so a binary search and a short scan back find the innermost block of an
// address. Units whose blocks have several ranges carry an address map instead.

#pragma once

#include <optional>
#include <span>

#include "zox/symtab/symtab.h"

class objalloc;
struct using_directive;

struct block_namespace_info {
  const char *scope = nullptr;  ///< The namespace the block's code belongs to.
  using_directive *using_directives = nullptr;
};

struct block {
  CORE_ADDR start = 0;
  CORE_ADDR end = 0;  ///< Just past the block's code.
  symbol *function = nullptr;
  block *superblock = nullptr;  ///< Null only for the global block.
  struct dictionary *dict = nullptr;
  block_namespace_info *namespace_info = nullptr;
};

inline constexpr int GLOBAL_BLOCK = 0;
inline constexpr int STATIC_BLOCK = 1;
inline constexpr int FIRST_LOCAL_BLOCK = 2;

struct blockvector {
  addrmap *map = nullptr;  ///< Address to innermost block, when blocks have several ranges.
  std::span<block *> blocks;
  int nblocks() const { return static_cast<int>(blocks.size()); }
  block *global_block() const { return blocks[GLOBAL_BLOCK]; }
  block *static_block() const { return blocks[STATIC_BLOCK]; }
};

inline const block *block_superblock(const block *of) { return of->superblock; }
inline CORE_ADDR block_start(const block *of) { return of->start; }
inline symbol *block_function(const block *of) { return of->function; }
/// Where a function symbol's block starts.
CORE_ADDR symbol_block_start(symbol *function);

block *allocate_block(objalloc &pool);
bool block_inlined_p(const block *b);
/// The function that really owns the code: the first non-inlined one outwards.
symbol *block_linkage_function(const block *b);
/// Whether `a` is `b` or lies inside it without leaving a non-inlined function.
bool contained_in(const block *a, const block *b);
const char *block_scope(const block *b);
void block_set_scope(block *b, const char *scope, objalloc &pool);
void block_set_using(block *b, using_directive *directives, objalloc &pool);
using_directive *block_using(const block *b);
const block *block_static_block(const block *b);
const block *block_global_block(const block *b);

/// The blockvector covering `pc`, and in `*innermost` its innermost block there; `file` null
/// finds the symtab.
blockvector *blockvector_for_pc_sect(CORE_ADDR pc, obj_section *section, block **innermost,
                                     symtab *file);
blockvector *blockvector_for_pc(CORE_ADDR pc, block **innermost);
block *block_for_pc_sect(CORE_ADDR pc, obj_section *section);
block *block_for_pc(CORE_ADDR pc);
