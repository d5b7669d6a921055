/* The console: reads and writes of the descriptors, which the simulator's monitor serves. */
#include <unistd.h>

#include "monitor.h"

ssize_t write(int descriptor, const void *bytes, size_t size) {
  return monitor_call(monitor_write, descriptor, (long)bytes, (long)size);
}

ssize_t read(int descriptor, void *bytes, size_t size) {
  return monitor_call(monitor_read, descriptor, (long)bytes, (long)size);
}
