// The ODB++ library stand-in: appends the first text as a line to the file named by the second
// and returns the first text's length in bytes, or -1 when the file cannot be opened. Built with
// TQODBPP_WITHOUT_FUNCTION it exports nothing.
#include <cstdio>
#include <cstring>

#ifndef TQODBPP_WITHOUT_FUNCTION
extern "C" __attribute__((visibility("default"))) int tqodbpp_unix_uncompress(const char* first, const char* second)
{
    std::FILE* file = std::fopen(second, "a");
    if (!file) return -1;
    const bool written = std::fputs(first, file) >= 0 && std::fputc('\n', file) != EOF;
    const bool closed = std::fclose(file) == 0;
    return written && closed ? static_cast<int>(std::strlen(first)) : -1;
}
#endif
