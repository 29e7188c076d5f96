#pragma once

#include "tqutil/prop.h"

#include <string>
#include <vector>

// The checks of lists and nested property sets. A list check also takes a single element
// and makes it a list of one; element types are never converted.
namespace vnbase {

// Strings, each one of the valid strings (given in lower case) when there are some,
// completed by the rule of the single-string checks.
class TQUTIL_API ChkVectorString : public Check {
public:
    ChkVectorString();
    explicit ChkVectorString(const std::vector<std::string>& valid);
    ChkVectorString(const std::vector<std::string>& def, const std::vector<std::string>& valid);

    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    void typeDescr(std::string& text) const override;

private:
    std::vector<std::string> def_;
    bool hasDefault_ = false;
    std::vector<std::string> valid_;
};

class TQUTIL_API ChkVectorWString : public Check {
public:
    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    void typeDescr(std::string& text) const override;
};

class TQUTIL_API ChkVectorInt : public Check {
public:
    ChkVectorInt();
    // The default is the list of this one element.
    explicit ChkVectorInt(int def);

    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    void typeDescr(std::string& text) const override;

private:
    bool hasDefault_ = false;
    std::vector<int> def_;
};

class TQUTIL_API ChkVectorDouble : public Check {
public:
    ChkVectorDouble();
    // The default is the list of this one element.
    explicit ChkVectorDouble(double def);

    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    void typeDescr(std::string& text) const override;

private:
    bool hasDefault_ = false;
    std::vector<double> def_;
};

// A std::shared_ptr<Prop>; the default is a new empty set.
class TQUTIL_API ChkProp : public Check {
public:
    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    void typeDescr(std::string& text) const override;
};

// A std::vector<std::shared_ptr<Prop>>; the default is the empty list.
class TQUTIL_API ChkVectorProp : public Check {
public:
    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    void typeDescr(std::string& text) const override;
};

}  // namespace vnbase
