/* Functions of every supported argument kind. The "digits" functions return their arguments
 * as the decimal digits of the result, first argument first, so that a misplaced argument
 * shows in the result. */
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

EXPORT long tq_answer(void) { return 42; }

EXPORT int tq_minus_five(void) { return -5; }

EXPORT const void* tq_identity(const void* p) { return p; }

EXPORT long tq_length(const char* text) { return (long)strlen(text); }

/* Writes 2 x into *out. */
EXPORT long tq_store_scaled(double x, double* out)
{
    *out = 2 * x;
    return 1;
}

EXPORT long tq_digits_d6(double a, double b, double c, double d, double e, double f)
{
    return (((((long)a * 10 + (long)b) * 10 + (long)c) * 10 + (long)d) * 10 + (long)e) * 10 + (long)f;
}

EXPORT long tq_digits_p6(const int* a, const int* b, const int* c, const int* d, const int* e, const int* f)
{
    return ((((*a * 10L + *b) * 10 + *c) * 10 + *d) * 10 + *e) * 10 + *f;
}

EXPORT long tq_digits_pdpddp(const int* a, double b, const int* c, double d, double e, const int* f)
{
    return ((((*a * 10L + (long)b) * 10 + *c) * 10 + (long)d) * 10 + (long)e) * 10 + *f;
}

EXPORT long tq_digits_dpd(double a, const int* b, double c)
{
    return ((long)a * 10 + *b) * 10 + (long)c;
}
