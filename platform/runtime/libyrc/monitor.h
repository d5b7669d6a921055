/* Calls into the simulator's monitor: a jump to 0xbfc00000 plus eight times the service number,
   with the arguments in $4 to $6 and the result in $2.  The monitor changes no other register,
   but the call itself writes $31. */
#ifndef KALDRUNEX_MONITOR_H
#define KALDRUNEX_MONITOR_H

enum monitor_service {
  monitor_putchar = 3,
  monitor_read = 7,
  monitor_write = 8,
  monitor_getchar = 11,
};

static inline long monitor_call(enum monitor_service service, long a, long b, long c) {
  register long first __asm__("$4") = a;
  register long second __asm__("$5") = b;
  register long third __asm__("$6") = c;
  register long result __asm__("$2");
  /* The address is sign-extended, as every address of the 32-bit space is on a 64-bit machine. */
  long target = (long)(int)(0xbfc00000u + 8u * (unsigned)service);
  __asm__ volatile("jalr %1"
                   : "=r"(result)
                   : "r"(target), "r"(first), "r"(second), "r"(third)
                   : "$31", "memory");
  return result;
}

#endif
