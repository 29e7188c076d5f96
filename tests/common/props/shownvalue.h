#pragma once

#include "tqutil/vnboost.h"

#include <complex>
#include <sstream>
#include <string>
#include <vector>

namespace proptest {

// The type and value that an any holds, as text, so that tests compare both at once.
inline std::string shown(const vnboost::any& value)
{
    std::ostringstream out;
    out.precision(17);
    const auto list = [&out](const char* type, const auto& elements) {
        out << type << ":[";
        for (std::size_t i = 0; i < elements.size(); ++i)
            out << (i ? "," : "") << elements[i];
        out << "]";
    };
    if (value.empty())
        out << "empty";
    else if (const auto* i = vnboost::any_cast<int>(&value))
        out << "int:" << *i;
    else if (const auto* d = vnboost::any_cast<double>(&value))
        out << "double:" << *d;
    else if (const auto* c = vnboost::any_cast<std::complex<double>>(&value))
        out << "complex:" << *c;
    else if (const auto* s = vnboost::any_cast<std::string>(&value))
        out << "string:" << *s;
    else if (const auto* w = vnboost::any_cast<std::wstring>(&value))
        out << "wstring:" << std::string(w->begin(), w->end());
    else if (const auto* f = vnboost::any_cast<float>(&value))
        out << "float:" << *f;
    else if (const auto* l = vnboost::any_cast<long>(&value))
        out << "long:" << *l;
    else if (const auto* vs = vnboost::any_cast<std::vector<std::string>>(&value))
        list("strings", *vs);
    else if (const auto* vi = vnboost::any_cast<std::vector<int>>(&value))
        list("ints", *vi);
    else if (const auto* vd = vnboost::any_cast<std::vector<double>>(&value))
        list("doubles", *vd);
    else if (const auto* vw = vnboost::any_cast<std::vector<std::wstring>>(&value)) {
        std::vector<std::string> narrow;
        for (const auto& w : *vw)
            narrow.emplace_back(w.begin(), w.end());
        list("wstrings", narrow);
    } else
        out << "other:" << vnboost::typeindex::stl_type_index(value.type()).pretty_name();
    return out.str();
}

}  // namespace proptest
