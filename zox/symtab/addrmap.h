// Maps from code addresses to objects (blocks, partial symbol tables). A mutable map is built up
// range by range, inner ranges first; a fixed map is its compact, searchable copy.

#pragma once

#include "zox/base/defs.h"

class objalloc;
struct addrmap;

addrmap *addrmap_create_mutable(objalloc &pool);
/// Gives `object` the addresses of [start, end_inclusive] that have none yet.
void addrmap_set_empty(addrmap *map, CORE_ADDR start, CORE_ADDR end_inclusive, void *object);
/// The object of `address`, or null.
void *addrmap_find(const addrmap *map, CORE_ADDR address);
addrmap *addrmap_create_fixed(const addrmap *mutable_map, objalloc &pool);
void addrmap_relocate(addrmap *map, CORE_ADDR offset);
