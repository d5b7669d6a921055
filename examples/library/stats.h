/* Declares the sum and the mean of the first `count` integers at `values`. */
int sum(const int *values, int count);
int mean(const int *values, int count);
