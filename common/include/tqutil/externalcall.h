#pragma once

#include "tqutil/tqutil_export.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace vnbase {

class VnLib;

// Calls exported functions of a user library by name with up to six arguments, each a double
// by value or an address, and returns their integer (or pointer) result.
class TQUTIL_API ExternalCall {
public:
    // Argument code of a double passed by value; every other code passes an address.
    static constexpr int doubleArgument = 2;
    static constexpr std::size_t maxArguments = 6;

    // Opens the library with its symbols made global; the loader's failures pass out.
    explicit ExternalCall(const std::wstring& path);
    virtual ~ExternalCall();

    // Argument i is doubles[i] when argTypes[i] is doubleArgument, else pointers[i].
    // Throws "Symbol_not_found", "Too_many_arguments_in_function_call", or
    // "Missing_argument_in_function_call" (parameter "Position") when the vector an argument
    // is read from is too short; nothing is called then.
    long invoke(const std::string& name, const std::vector<int>& argTypes, const std::vector<double>& doubles,
                const std::vector<void*>& pointers);

private:
    std::shared_ptr<VnLib> library;
};

}  // namespace vnbase
