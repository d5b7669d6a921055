/* A first-fit heap.  It grows from the end of the program towards the stack, which start-up puts
   just below 0x80800000, and keeps the free blocks in address order so that neighbours merge.
   The debugger calls malloc to place the strings it passes to functions, so start-up always
   links it. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

/* Requests become block sizes that include a 16-byte header, placed just before the bytes handed
   out. malloc searches the free list first and raises heap_top only when nothing fits; free
   returns blocks to the list and never lowers heap_top. free and realloc step back from the
   pointer to its header, so it must be one this heap returned. */
struct block {
  size_t size; /* including this header */
  struct block *next;
} __attribute__((aligned(16)));

enum { stack_reserve = 256 * 1024, smallest_split = 2 * sizeof(struct block) };

extern char _end[];

static struct block *free_blocks;
static char *heap_top;

static char *heap_limit(void) { return (char *)(intptr_t)(int32_t)(0x80800000u - stack_reserve); }

/* Zero means the size would overflow. Other results are multiples of 16, which keeps blocks
   aligned: 1 and 16 become 32, 17 becomes 48. */
static size_t rounded_size(size_t size) {
  if (size > (size_t)-1 - 2 * sizeof(struct block)) return 0;
  return (size + sizeof(struct block) + 15) & ~(size_t)15;
}

static struct block *take_free_block(size_t size) {
  for (struct block **link = &free_blocks; *link; link = &(*link)->next) {
    struct block *found = *link;
    if (found->size < size) continue;
    /* A remainder of 16 bytes would be a header with no room after it, so it stays with the block
       handed out. */
    if (found->size - size >= smallest_split) {
      struct block *rest = (struct block *)((char *)found + size);
      rest->size = found->size - size;
      rest->next = found->next;
      *link = rest;
      found->size = size;
    } else {
      *link = found->next;
    }
    return found;
  }
  return 0;
}

static struct block *grow_heap(size_t size) {
  if (!heap_top) heap_top = (char *)(((uintptr_t)_end + 15) & ~(uintptr_t)15);
  if (size > (size_t)(heap_limit() - heap_top)) return 0;
  struct block *grown = (struct block *)heap_top;
  heap_top += size;
  grown->size = size;
  return grown;
}

void *malloc(size_t size) {
  size_t needed = rounded_size(size ? size : 1);
  if (!needed) return 0;
  struct block *found = take_free_block(needed);
  if (!found) found = grow_heap(needed);
  return found ? found + 1 : 0;
}

void free(void *pointer) {
  if (!pointer) return;
  struct block *freed = (struct block *)pointer - 1;
  struct block **link = &free_blocks;
  while (*link && *link < freed) link = &(*link)->next;
  freed->next = *link;
  *link = freed;
  /* Merging forwards first lets the merge below join all three blocks at once. */
  if (freed->next && (char *)freed + freed->size == (char *)freed->next) {
    freed->size += freed->next->size;
    freed->next = freed->next->next;
  }
  if (link != &free_blocks) {
    /* Here link is the next field of the preceding free block, so its offset leads back to that
       block. */
    struct block *before = (struct block *)((char *)link - offsetof(struct block, next));
    if ((char *)before + before->size == (char *)freed) {
      before->size += freed->size;
      before->next = freed->next;
    }
  }
}

void *calloc(size_t count, size_t size) {
  if (size && count > (size_t)-1 / size) return 0;
  void *pointer = malloc(count * size);
  if (pointer) memset(pointer, 0, count * size);
  return pointer;
}

void *realloc(void *pointer, size_t size) {
  if (!pointer) return malloc(size);
  struct block *old = (struct block *)pointer - 1;
  size_t needed = rounded_size(size);
  if (needed && needed <= old->size) return pointer;
  void *moved = malloc(size);
  if (moved) {
    /* The new block is larger, so all the old contents fit; if malloc fails, the old block stays
       as it was. */
    memcpy(moved, pointer, old->size - sizeof(struct block));
    free(pointer);
  }
  return moved;
}
