#include "values.h"

#include <stdexcept>

std::vector<std::complex<double>> tqsolver::detail::complexValues(const std::vector<double>& parts, const std::string& op)
{
    if (parts.size() % 2 != 0) throw std::invalid_argument("canned result of " + op + " is not a list of re,im pairs");
    std::vector<std::complex<double>> values;
    values.reserve(parts.size() / 2);
    for (std::size_t k = 0; k < parts.size(); k += 2) values.emplace_back(parts[k], parts[k + 1]);
    return values;
}
