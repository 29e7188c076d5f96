#include "tqutil/stringchecks.h"

#include "checkdefault.h"
#include "choices.h"
#include "varargs.h"

#include <algorithm>

namespace vnbase {

namespace {

const char* const abbreviationText = ".\n   Upper case may be used.\n   The string may be abbreviated";
const char* const uniquenessText = " as long as it uniquely determines \n   one of these strings. ";

std::string describeStrings(const std::vector<std::string>& valid)
{
    return valid.empty() ? "A string." : detail::describeChoices(valid, abbreviationText, uniquenessText);
}

std::string lowered(std::string text)
{
    tolower(text);
    return text;
}

}  // namespace

ChkString::ChkString() = default;

ChkString::ChkString(const std::string& def) : def_(def), hasDefault_(true) {}

ChkString::ChkString(const std::vector<std::string>& valid) : valid_(valid) { sortValid(); }

ChkString::ChkString(const std::string& def, const std::vector<std::string>& valid)
    : def_(def), hasDefault_(true), valid_(valid)
{
    sortValid();
}

ChkString::ChkString(const std::string& def, const std::vector<std::string>& valid,
                     const std::vector<std::string>& descr)
    : def_(def), hasDefault_(true), valid_(valid), descr_(descr)
{
    sortValid();
}

ChkString::ChkString(const std::string& def, int n, ...) : def_(def), hasDefault_(true)
{
    va_list pairs;
    va_start(pairs, n);
    const detail::VaListEnd end(pairs);
    detail::readStringPairs(pairs, n, valid_, descr_);
    sortValid();
}

void ChkString::sortValid()
{
    sorted_ = valid_;
    std::sort(sorted_.begin(), sorted_.end());
}

bool ChkString::parse(vnboost::any& value) const
{
    const auto* text = vnboost::any_cast<std::string>(&value);
    if (text == nullptr)
        return false;
    if (sorted_.empty())
        return true;
    const auto match = detail::completeChoice(sorted_.begin(), sorted_.end(), lowered(*text), detail::itself);
    if (match == sorted_.end())
        return false;
    value = *match;
    return true;
}

bool ChkString::getDefault(vnboost::any& value) const
{
    return detail::supplyDefault(value, hasDefault_, def_);
}

void ChkString::typeDescr(std::string& text) const { text = describeStrings(valid_); }
void ChkString::validStrings(std::vector<std::string>& out) const { out = valid_; }
void ChkString::descriptions(std::vector<std::string>& out) const { out = descr_; }

ChkStringToIndex::ChkStringToIndex(const std::vector<std::string>& valid) : valid_(valid) { buildTable(); }

ChkStringToIndex::ChkStringToIndex(const std::string& def, const std::vector<std::string>& valid)
    : valid_(valid)
{
    buildTable();
    setDefault(def);
}

ChkStringToIndex::ChkStringToIndex(const std::string& def, const std::vector<std::string>& valid,
                                   const std::vector<std::string>& descr)
    : valid_(valid), descr_(descr)
{
    buildTable();
    setDefault(def);
}

ChkStringToIndex::ChkStringToIndex(const std::string& def, int n, ...)
{
    va_list pairs;
    va_start(pairs, n);
    const detail::VaListEnd end(pairs);
    detail::readStringPairs(pairs, n, valid_, descr_);
    buildTable();
    setDefault(def);
}

void ChkStringToIndex::buildTable()
{
    table_.reserve(valid_.size());
    for (std::size_t i = 0; i < valid_.size(); ++i)
        table_.emplace_back(valid_[i], static_cast<int>(i));
    std::sort(table_.begin(), table_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

// The default index is the position of the first valid string equal to def, else their count.
void ChkStringToIndex::setDefault(const std::string& def)
{
    defIndex_ = static_cast<int>(std::find(valid_.begin(), valid_.end(), def) - valid_.begin());
    hasDefault_ = true;
}

bool ChkStringToIndex::parse(vnboost::any& value) const
{
    const auto* text = vnboost::any_cast<std::string>(&value);
    if (text == nullptr)
        return false;
    if (table_.empty())
        return true;
    const auto stringOf = [](const std::pair<std::string, int>& entry) -> const std::string& { return entry.first; };
    const auto match = detail::completeChoice(table_.begin(), table_.end(), lowered(*text), stringOf);
    if (match == table_.end())
        return false;
    value = match->second;
    return true;
}

bool ChkStringToIndex::getDefault(vnboost::any& value) const
{
    return detail::supplyDefault(value, hasDefault_, defIndex_);
}

void ChkStringToIndex::typeDescr(std::string& text) const { text = describeStrings(valid_); }
void ChkStringToIndex::validStrings(std::vector<std::string>& out) const { out = valid_; }
void ChkStringToIndex::descriptions(std::vector<std::string>& out) const { out = descr_; }

ChkWString::ChkWString() = default;

ChkWString::ChkWString(const std::wstring& def) : def_(def), hasDefault_(true) {}

bool ChkWString::parse(vnboost::any& value) const { return vnboost::any_cast<std::wstring>(&value) != nullptr; }

bool ChkWString::getDefault(vnboost::any& value) const
{
    return detail::supplyDefault(value, hasDefault_, def_);
}

void ChkWString::typeDescr(std::string& text) const { text = "A string."; }

}  // namespace vnbase
