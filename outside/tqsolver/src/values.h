#pragma once

// What the operations of the solver stand-in share: recording that never throws, and canned
// complex lists.
#include "stubkit/canned.h"
#include "stubkit/recorder.h"

#include <complex>
#include <string>
#include <vector>

namespace tqsolver::detail {

// Records "op(object)" and swallows an armed failure: destructors record but never throw.
template <typename T>
void recordEnd(const std::string& op, const T* object) noexcept
{
    try {
        tqstub::record(op, object);
    } catch (...) {
        // An armed failure does not make a destructor throw.
    }
}

// "re,im,re,im,..." as complex values; an odd count of numbers throws std::invalid_argument.
std::vector<std::complex<double>> complexValues(const std::vector<double>& parts, const std::string& op);

}  // namespace tqsolver::detail
