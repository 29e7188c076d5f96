#include "tqutil/numericchecks.h"

#include "checkdefault.h"
#include "tqutil/stringutil.h"

#include <boost/lexical_cast.hpp>

namespace vnbase {

namespace {

using detail::supplyDefault;

// The whole number that a double equals exactly; false for NaN and outside the int range.
bool integral(double d, int& out)
{
    if (!(d >= -2147483648.0 && d < 2147483648.0))
        return false;
    const int truncated = static_cast<int>(d);
    if (static_cast<double>(truncated) != d)
        return false;
    out = truncated;
    return true;
}

// The int that an int, an integral double or an integer text stands for.
bool asInt(const vnboost::any& value, int& out)
{
    if (const auto* i = vnboost::any_cast<int>(&value)) {
        out = *i;
        return true;
    }
    if (const auto* d = vnboost::any_cast<double>(&value))
        return integral(*d, out);
    if (const auto* s = vnboost::any_cast<std::string>(&value))
        return vnutil::isInt(*s, out);
    return false;
}

// The double that an int or a double stands for.
bool asNumber(const vnboost::any& value, double& out)
{
    if (const auto* i = vnboost::any_cast<int>(&value)) {
        out = *i;
        return true;
    }
    if (const auto* d = vnboost::any_cast<double>(&value)) {
        out = *d;
        return true;
    }
    return false;
}

// The double that an int, a double or a real-number text stands for.
bool asReal(const vnboost::any& value, double& out)
{
    if (const auto* s = vnboost::any_cast<std::string>(&value))
        return vnutil::isDouble(*s, out);
    return asNumber(value, out);
}

// Replaces the value by its int form when it has one that passes the test.
template <typename Test>
bool acceptInt(vnboost::any& value, Test inRange)
{
    int number = 0;
    if (!asInt(value, number) || !inRange(number))
        return false;
    value = number;
    return true;
}

template <typename Test>
bool acceptReal(vnboost::any& value, Test inRange)
{
    double number = 0;
    if (!asReal(value, number) || !inRange(number))
        return false;
    value = number;
    return true;
}

template <typename T>
std::string intervalText(const char* noun, T lo, const char* lowerRelation, const char* upperRelation, T hi)
{
    return std::string(noun) + " in the interval " + vnutil::toString(lo) + lowerRelation + "x" + upperRelation +
           vnutil::toString(hi) + ".";
}

}  // namespace

bool ChkAny::parse(vnboost::any&) const { return true; }
bool ChkAny::getDefault(vnboost::any&) const { return false; }
void ChkAny::typeDescr(std::string& text) const { text = "Anything."; }

ChkInt::ChkInt() = default;
ChkInt::ChkInt(int def) : def_(def), hasDefault_(true) {}

bool ChkInt::parse(vnboost::any& value) const
{
    return acceptInt(value, [](int) { return true; });
}

bool ChkInt::getDefault(vnboost::any& value) const { return supplyDefault(value, hasDefault_, def_); }
void ChkInt::typeDescr(std::string& text) const { text = "An integer."; }

ChkIntInterval::ChkIntInterval(int def, int lo, int hi) : def_(def), lo_(lo), hi_(hi), hasDefault_(true) {}
ChkIntInterval::ChkIntInterval(int lo, int hi) : lo_(lo), hi_(hi), hasDefault_(false) {}

bool ChkIntInterval::parse(vnboost::any& value) const
{
    return acceptInt(value, [this](int x) { return lo_ <= x && x <= hi_; });
}

bool ChkIntInterval::getDefault(vnboost::any& value) const { return supplyDefault(value, hasDefault_, def_); }

void ChkIntInterval::typeDescr(std::string& text) const
{
    text = intervalText("An integer", lo_, " <= ", " <= ", hi_);
}

ChkDouble::ChkDouble() = default;
ChkDouble::ChkDouble(double def) : def_(def), hasDefault_(true) {}

bool ChkDouble::parse(vnboost::any& value) const
{
    return acceptReal(value, [](double) { return true; });
}

bool ChkDouble::getDefault(vnboost::any& value) const { return supplyDefault(value, hasDefault_, def_); }
void ChkDouble::typeDescr(std::string& text) const { text = "A real number."; }

ChkDoubleInterval::ChkDoubleInterval(double def, double lo, double hi)
    : def_(def), lo_(lo), hi_(hi), hasDefault_(true)
{
}
ChkDoubleInterval::ChkDoubleInterval(double lo, double hi) : lo_(lo), hi_(hi), hasDefault_(false) {}

bool ChkDoubleInterval::parse(vnboost::any& value) const
{
    return acceptReal(value, [this](double x) { return lo_ <= x && x <= hi_; });
}

bool ChkDoubleInterval::getDefault(vnboost::any& value) const { return supplyDefault(value, hasDefault_, def_); }

void ChkDoubleInterval::typeDescr(std::string& text) const
{
    text = intervalText("A real number", lo_, " <= ", " <= ", hi_);
}

ChkDoubleOpenClosedInterval::ChkDoubleOpenClosedInterval(double def, double lo, double hi)
    : def_(def), lo_(lo), hi_(hi), hasDefault_(true)
{
}
ChkDoubleOpenClosedInterval::ChkDoubleOpenClosedInterval(double lo, double hi)
    : lo_(lo), hi_(hi), hasDefault_(false)
{
}

bool ChkDoubleOpenClosedInterval::parse(vnboost::any& value) const
{
    return acceptReal(value, [this](double x) { return lo_ < x && x <= hi_; });
}

bool ChkDoubleOpenClosedInterval::getDefault(vnboost::any& value) const
{
    return supplyDefault(value, hasDefault_, def_);
}

void ChkDoubleOpenClosedInterval::typeDescr(std::string& text) const
{
    text = intervalText("A real number", lo_, " < ", " <= ", hi_);
}

ChkDoubleOpenInterval::ChkDoubleOpenInterval(double def, double lo, double hi)
    : def_(def), lo_(lo), hi_(hi), hasDefault_(true)
{
}
ChkDoubleOpenInterval::ChkDoubleOpenInterval(double lo, double hi) : lo_(lo), hi_(hi), hasDefault_(false) {}

bool ChkDoubleOpenInterval::parse(vnboost::any& value) const
{
    return acceptReal(value, [this](double x) { return lo_ < x && x < hi_; });
}

bool ChkDoubleOpenInterval::getDefault(vnboost::any& value) const
{
    return supplyDefault(value, hasDefault_, def_);
}

void ChkDoubleOpenInterval::typeDescr(std::string& text) const
{
    text = intervalText("A real number", lo_, " < ", " < ", hi_);
}

ChkDcmplx::ChkDcmplx(std::complex<double> def) : def_(def) {}

bool ChkDcmplx::parse(vnboost::any& value) const
{
    if (vnboost::any_cast<std::complex<double>>(&value) != nullptr)
        return true;
    std::complex<double> number;
    if (const auto* s = vnboost::any_cast<std::string>(&value)) {
        if (!vnboost::conversion::try_lexical_convert(*s, number))
            return false;
    } else {
        double real = 0;
        if (!asNumber(value, real))
            return false;
        number = real;
    }
    value = number;
    return true;
}

bool ChkDcmplx::getDefault(vnboost::any& value) const { return supplyDefault(value, true, def_); }
void ChkDcmplx::typeDescr(std::string& text) const { text = "A complex number."; }

}  // namespace vnbase
