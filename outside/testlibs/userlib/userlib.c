/* Functions of every supported argument kind. The "digits" functions return their arguments
 * as the decimal digits of the result, first argument first, so that a misplaced argument
 * shows in the result. */
#include <string.h>
#include <wchar.h>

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

/* Each element doubled (booleans negated); returns the sum of the elements before. */
#define TQ_TWICE(name, T)                 \
    EXPORT long name(T* values, long n)   \
    {                                     \
        long sum = 0;                     \
        for (long i = 0; i < n; ++i) {    \
            sum += (long)values[i];       \
            values[i] = (T)(2 * values[i]); \
        }                                 \
        return sum;                       \
    }

TQ_TWICE(tq_twice_bytes, signed char)
TQ_TWICE(tq_twice_shorts, short)
TQ_TWICE(tq_twice_ints, int)
TQ_TWICE(tq_twice_longs, long)
TQ_TWICE(tq_twice_floats, float)
TQ_TWICE(tq_twice_doubles, double)

EXPORT long tq_not_booleans(unsigned char* values, long n)
{
    long set = 0;
    for (long i = 0; i < n; ++i) {
        set += values[i] != 0;
        values[i] = !values[i];
    }
    return set;
}

/* Every element of the rows doubled; row k has lengths[k] elements. Returns the sum before. */
EXPORT long tq_twice_int_rows(int** rows, long n, const int* lengths)
{
    long sum = 0;
    for (long k = 0; k < n; ++k) sum += tq_twice_ints(rows[k], lengths[k]);
    return sum;
}

EXPORT long tq_twice_double_rows(double** rows, long n, const int* lengths)
{
    long sum = 0;
    for (long k = 0; k < n; ++k) sum += tq_twice_doubles(rows[k], lengths[k]);
    return sum;
}

/* The sum of the character codes of a zero-terminated text. */
EXPORT long tq_code_sum(const unsigned char* text)
{
    long sum = 0;
    while (*text) sum += *text++;
    return sum;
}

EXPORT long tq_wide_code_sum(const wchar_t* text)
{
    long sum = 0;
    while (*text) sum += *text++;
    return sum;
}

/* The letters a to z of each text upper-cased in place; with fill set, a null entry gets a
 * text of the library. Returns the number of null entries met. */
#define TQ_UPPER(name, C, filled)                                        \
    EXPORT long name(C** texts, long n, long fill)                       \
    {                                                                    \
        static C own[] = filled;                                         \
        long nulls = 0;                                                  \
        for (long i = 0; i < n; ++i) {                                   \
            if (!texts[i]) {                                             \
                ++nulls;                                                 \
                if (fill) texts[i] = own;                                \
                continue;                                                \
            }                                                            \
            for (C* c = texts[i]; *c; ++c)                               \
                if (*c >= 'a' && *c <= 'z') *c = (C)(*c - 'a' + 'A');    \
        }                                                                \
        return nulls;                                                    \
    }

TQ_UPPER(tq_upper_texts, char, "filled")
TQ_UPPER(tq_upper_wide_texts, wchar_t, L"filled")

/* Writes one element past the n elements given: the guard behind them. */
EXPORT long tq_overrun_ints(int* values, long n)
{
    values[n] = 0;
    return 0;
}

EXPORT long tq_overrun_doubles(double* values, long n)
{
    values[n] = 0;
    return 0;
}

/* Writes one element past row k, which has n elements. */
EXPORT long tq_overrun_double_row(double** rows, long k, long n)
{
    rows[k][n] = 0;
    return 0;
}

/* Changes the first character of its string argument. */
EXPORT long tq_change_text(char* text)
{
    text[0] = text[0] == 'X' ? 'Y' : 'X';
    return 0;
}
