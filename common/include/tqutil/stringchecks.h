#pragma once

#include "tqutil/prop.h"

#include <string>
#include <utility>
#include <vector>

// The checks of single strings. Against a list of valid strings (given in lower case) a
// value may be written in any case and abbreviated to any prefix that picks out exactly
// one of them; an exact match wins over longer valid strings that begin with it.
namespace vnbase {

// Accepts any string, or one of the valid strings, which then replaces the value.
class TQUTIL_API ChkString : public Check {
public:
    ChkString();
    explicit ChkString(const std::string& def);
    explicit ChkString(const std::vector<std::string>& valid);
    ChkString(const std::string& def, const std::vector<std::string>& valid);
    ChkString(const std::string& def, const std::vector<std::string>& valid, const std::vector<std::string>& descr);
    // Behind n come n pairs of zero-terminated strings: valid string, description.
    ChkString(const std::string& def, int n, ...);

    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    void typeDescr(std::string& text) const override;
    void validStrings(std::vector<std::string>& out) const override;
    void descriptions(std::vector<std::string>& out) const override;

private:
    void sortValid();

    std::string def_;
    bool hasDefault_ = false;
    std::vector<std::string> valid_;
    std::vector<std::string> descr_;
    std::vector<std::string> sorted_;
};

// Accepts one of the valid strings and replaces the value by its position in the list.
class TQUTIL_API ChkStringToIndex : public Check {
public:
    explicit ChkStringToIndex(const std::vector<std::string>& valid);
    ChkStringToIndex(const std::string& def, const std::vector<std::string>& valid);
    ChkStringToIndex(const std::string& def, const std::vector<std::string>& valid,
                     const std::vector<std::string>& descr);
    // Behind n come n pairs of zero-terminated strings: valid string, description.
    ChkStringToIndex(const std::string& def, int n, ...);

    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    void typeDescr(std::string& text) const override;
    void validStrings(std::vector<std::string>& out) const override;
    void descriptions(std::vector<std::string>& out) const override;

private:
    void buildTable();
    void setDefault(const std::string& def);

    int defIndex_ = 0;
    bool hasDefault_ = false;
    std::vector<std::string> valid_;
    std::vector<std::string> descr_;
    std::vector<std::pair<std::string, int>> table_;
};

// Accepts any wide string.
class TQUTIL_API ChkWString : public Check {
public:
    ChkWString();
    explicit ChkWString(const std::wstring& def);

    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    void typeDescr(std::string& text) const override;

private:
    std::wstring def_;
    bool hasDefault_ = false;
};

}  // namespace vnbase
