/* Sorting and searching arrays.  qsort is a heap sort: at most about 2 n log2 n comparisons
   whatever the order of the input, no memory beyond the array, and every comparison on two
   elements of the array itself. */
#include <stdlib.h>

typedef int (*comparison)(const void *, const void *);

static void swap(unsigned char *a, unsigned char *b, size_t size) {
  for (; size--; ++a, ++b) {
    unsigned char byte = *a;
    *a = *b;
    *b = byte;
  }
}

/* Moves the element at root down the heap of count elements until neither child is greater. */
static void sift_down(unsigned char *base, size_t root, size_t count, size_t size,
                      comparison compare) {
  for (size_t child; (child = 2 * root + 1) < count; root = child) {
    if (child + 1 < count && compare(base + child * size, base + (child + 1) * size) < 0) ++child;
    if (compare(base + root * size, base + child * size) >= 0) return;
    swap(base + root * size, base + child * size, size);
  }
}

void qsort(void *array, size_t count, size_t size, comparison compare) {
  unsigned char *base = array;
  if (count < 2 || size == 0) return;
  for (size_t root = count / 2; root-- > 0;) sift_down(base, root, count, size, compare);
  for (size_t last = count - 1; last > 0; --last) {
    swap(base, base + last * size, size);
    sift_down(base, 0, last, size, compare);
  }
}

void *bsearch(const void *key, const void *array, size_t count, size_t size, comparison compare) {
  const unsigned char *low = array;
  while (count > 0) {
    const unsigned char *middle = low + count / 2 * size;
    int order = compare(key, middle);
    if (order == 0) return (void *)middle;
    if (order > 0) {
      low = middle + size;
      count -= count / 2 + 1;
    } else {
      count /= 2;
    }
  }
  return 0;
}
