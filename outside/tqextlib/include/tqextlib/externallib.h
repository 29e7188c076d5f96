#pragma once

#include "tqextlib/export.h"

#include <string>

// Functions of user libraries, each named by a double handle. Every operation records its call
// as "ExternalLib::operation(handle, argument)" before it answers, so that an armed failure
// fires on it. The int results are canned ("ExternalLib::init" and so on, default 0). A handle is
// known once a path was set for it; any thread may call at any time.
class TQEXTLIB_API ExternalLib {
public:
    ExternalLib() = delete;

    static int init(double handle, const std::string& text);
    // Keeps the path for the handle, replacing the one set before.
    static int setPath(double handle, const std::string& path);
    static int reset(double handle, int mode);
    // "no library for handle h" (h in its shortest form) for a handle without path, else the
    // canned text (default "").
    static std::string getLastError(double handle);
    static int eval(double handle, double x);
};
