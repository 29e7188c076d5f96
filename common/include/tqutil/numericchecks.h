#pragma once

#include "tqutil/prop.h"

#include <complex>

// The checks of single values: anything, integers, reals, intervals, complex numbers.
// Texts are parsed with the number parsers of vnutil; an int given for a real becomes a
// double, an integral double given for an integer becomes an int.
namespace vnbase {

class TQUTIL_API ChkAny : public Check {
public:
    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    void typeDescr(std::string& text) const override;
};

class TQUTIL_API ChkInt : public Check {
public:
    ChkInt();
    explicit ChkInt(int def);
    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    void typeDescr(std::string& text) const override;

private:
    int def_ = 0;
    bool hasDefault_ = false;
};

// lo <= x <= hi.
class TQUTIL_API ChkIntInterval : public Check {
public:
    ChkIntInterval(int def, int lo, int hi);
    ChkIntInterval(int lo, int hi);
    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    void typeDescr(std::string& text) const override;

private:
    int def_ = 0;
    int lo_;
    int hi_;
    bool hasDefault_;
};

class TQUTIL_API ChkDouble : public Check {
public:
    ChkDouble();
    explicit ChkDouble(double def);
    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    void typeDescr(std::string& text) const override;

private:
    double def_ = 0;
    bool hasDefault_ = false;
};

// lo <= x <= hi.
class TQUTIL_API ChkDoubleInterval : public Check {
public:
    ChkDoubleInterval(double def, double lo, double hi);
    ChkDoubleInterval(double lo, double hi);
    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    void typeDescr(std::string& text) const override;

private:
    double def_ = 0;
    double lo_;
    double hi_;
    bool hasDefault_;
};

// lo < x <= hi.
class TQUTIL_API ChkDoubleOpenClosedInterval : public Check {
public:
    ChkDoubleOpenClosedInterval(double def, double lo, double hi);
    ChkDoubleOpenClosedInterval(double lo, double hi);
    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    void typeDescr(std::string& text) const override;

private:
    double def_ = 0;
    double lo_;
    double hi_;
    bool hasDefault_;
};

// lo < x < hi.
class TQUTIL_API ChkDoubleOpenInterval : public Check {
public:
    ChkDoubleOpenInterval(double def, double lo, double hi);
    ChkDoubleOpenInterval(double lo, double hi);
    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    void typeDescr(std::string& text) const override;

private:
    double def_ = 0;
    double lo_;
    double hi_;
    bool hasDefault_;
};

// Always has a default. Texts are the stream forms x, (x) and (x,y), without blanks.
class TQUTIL_API ChkDcmplx : public Check {
public:
    explicit ChkDcmplx(std::complex<double> def);
    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    void typeDescr(std::string& text) const override;

private:
    std::complex<double> def_;
};

}  // namespace vnbase
