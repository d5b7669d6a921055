A called function whose parameter is an unconstrained array (a fat pointer, or a pointer to
one) receives a descriptor that the debugger builds on the program's stack for the array it is
given: its bounds (those of a slice too), then the data's and the bounds' addresses.  A pointer
parameter given an array's element receives its address; one given a fat pointer where it wants
the array, the data.  Without Ada the call is refused.

  $ cat > call.c <<'PROGRAM'
  > struct bounds { int LB0; int UB0; };
  > struct fat { int (*P_ARRAY)[3]; struct bounds *P_BOUNDS; };
  > int nums[4] = {1, 2, 30, 400};
  > int data[3] = {10, 20, 30};
  > struct bounds b = {2, 4};
  > struct fat f = {&data, &b};
  > int sum(struct fat a) {
  >   int s = 0;
  >   for (int i = a.P_BOUNDS->LB0; i <= a.P_BOUNDS->UB0; ++i)
  >     s += (*a.P_ARRAY)[i - a.P_BOUNDS->LB0];
  >   return s;
  > }
  > int first(struct fat *a) { return a->P_BOUNDS->LB0; }
  > int span(struct fat *a) { return a->P_BOUNDS->UB0 - a->P_BOUNDS->LB0 + 1; }
  > int second(int (*p)[3]) { return (*p)[1]; }
  > int twice(int *p) { return 2 * *p; }
  > int main(void) {
  >   int local[2] = {7, 8};
  >   return sum(f) + local[0];
  > }
  > PROGRAM
  $ yrc -g -T sim.lds call.c -o call
  $ zox -nx -batch call -ex 'set language ada' -ex 'target sim' -ex load -ex 'break 19' -ex run \
  >   -ex 'print sum(nums)' -ex 'print span(nums)' -ex 'print first(nums)' \
  >   -ex 'print sum(nums(2 .. 3))' -ex 'print first(nums(2 .. 3))' -ex 'print sum(local)' \
  >   -ex 'print span(local)' -ex 'print sum(f)' -ex 'print second(f)' \
  >   -ex 'print twice(data(1))' -ex 'print nums' -ex 'set language c' -ex 'print sum(nums)' 2>&1 |
  >   grep -v -E '^(Connected|Loading|Start|Transfer|Breakpoint|$|[0-9]+	)'
  Warning: the current language does not match this frame.
  $1 = 433
  $2 = 4
  $3 = 0
  $4 = 430
  $5 = 2
  $6 = 15
  $7 = 2
  $8 = 60
  $9 = 20
  $10 = 40
  $11 = (0 => 1, 2, 30, 400)
  Invalid cast.
