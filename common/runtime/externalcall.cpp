#include "tqutil/externalcall.h"

#include "tqutil/exception.h"
#include "tqutil/vnlib.h"

namespace vnbase {

namespace {

struct Arguments {
    const std::vector<int>& codes;
    const std::vector<double>& doubles;
    const std::vector<void*>& pointers;

    bool isDouble(std::size_t position) const { return codes[position] == ExternalCall::doubleArgument; }

    void check() const
    {
        if (codes.size() > ExternalCall::maxArguments)
            throw Exception(__FILE__, __LINE__, "Too_many_arguments_in_function_call");
        for (std::size_t position = 0; position < codes.size(); ++position) {
            const std::size_t available = isDouble(position) ? doubles.size() : pointers.size();
            if (position >= available)
                throw Exception(__FILE__, __LINE__, "Missing_argument_in_function_call", "Position",
                                static_cast<int>(position));
        }
    }
};

// Takes the arguments one position at a time, so that every sequence of codes ends in a direct
// call through a function pointer of exactly that parameter list.
template <typename... Taken>
long callWith(void* function, const Arguments& arguments, Taken... taken)
{
    constexpr std::size_t position = sizeof...(Taken);
    if constexpr (position < ExternalCall::maxArguments) {
        if (position < arguments.codes.size()) {
            if (arguments.isDouble(position))
                return callWith(function, arguments, taken..., arguments.doubles[position]);
            return callWith(function, arguments, taken..., arguments.pointers[position]);
        }
    }
    return reinterpret_cast<long (*)(Taken...)>(function)(taken...);
}

}  // namespace

ExternalCall::ExternalCall(const std::wstring& path) : library(std::make_shared<VnLib>(path, true)) {}

ExternalCall::~ExternalCall() = default;

long ExternalCall::invoke(const std::string& name, const std::vector<int>& argTypes,
                          const std::vector<double>& doubles, const std::vector<void*>& pointers)
{
    void* function = library->getSymbolAddress(name);
    const Arguments arguments{argTypes, doubles, pointers};
    arguments.check();
    return callWith(function, arguments);
}

}  // namespace vnbase
