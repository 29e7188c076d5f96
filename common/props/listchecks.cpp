#include "tqutil/listchecks.h"

#include "checkdefault.h"
#include "choices.h"

#include <algorithm>
#include <memory>

namespace vnbase {

namespace {

using detail::supplyDefault;

// Makes a held element a list of one; true when the value is then a list.
template <typename Element>
bool asList(vnboost::any& value)
{
    if (vnboost::any_cast<std::vector<Element>>(&value) != nullptr)
        return true;
    const auto* single = vnboost::any_cast<Element>(&value);
    if (single == nullptr)
        return false;
    value = std::vector<Element>{*single};
    return true;
}

template <typename T>
bool accepts(const vnboost::any& value)
{
    return vnboost::any_cast<T>(&value) != nullptr;
}

}  // namespace

ChkVectorString::ChkVectorString() = default;

ChkVectorString::ChkVectorString(const std::vector<std::string>& valid) : valid_(valid)
{
    std::sort(valid_.begin(), valid_.end());
}

ChkVectorString::ChkVectorString(const std::vector<std::string>& def, const std::vector<std::string>& valid)
    : def_(def), hasDefault_(true), valid_(valid)
{
    std::sort(valid_.begin(), valid_.end());
}

bool ChkVectorString::parse(vnboost::any& value) const
{
    if (valid_.empty())
        return asList<std::string>(value);
    std::vector<std::string> list;
    if (const auto* held = vnboost::any_cast<std::vector<std::string>>(&value))
        list = *held;
    else if (const auto* single = vnboost::any_cast<std::string>(&value))
        list.push_back(*single);
    else
        return false;
    for (std::string& element : list) {
        tolower(element);
        const auto match = detail::completeChoice(valid_.begin(), valid_.end(), element, detail::itself);
        if (match == valid_.end())
            return false;
        element = *match;
    }
    value = std::move(list);
    return true;
}

bool ChkVectorString::getDefault(vnboost::any& value) const { return supplyDefault(value, hasDefault_, def_); }

void ChkVectorString::typeDescr(std::string& text) const
{
    text = valid_.empty() ? "A string or a cell vector of strings."
                          : detail::describeChoices(valid_,
                                                    ".\n   or a cell vector of such strings. Upper case may be used.\n"
                                                    "   The strings may be abbreviated",
                                                    " as long as they uniquely determine \n   one of these strings. ");
}

bool ChkVectorWString::parse(vnboost::any& value) const { return asList<std::wstring>(value); }
bool ChkVectorWString::getDefault(vnboost::any&) const { return false; }

void ChkVectorWString::typeDescr(std::string& text) const
{
    text = "A wide string or a cell vector of wide strings.";
}

ChkVectorInt::ChkVectorInt() = default;
ChkVectorInt::ChkVectorInt(int def) : hasDefault_(true), def_{def} {}
bool ChkVectorInt::parse(vnboost::any& value) const { return asList<int>(value); }
bool ChkVectorInt::getDefault(vnboost::any& value) const { return supplyDefault(value, hasDefault_, def_); }
void ChkVectorInt::typeDescr(std::string& text) const { text = "An int or a vector of ints."; }

ChkVectorDouble::ChkVectorDouble() = default;
ChkVectorDouble::ChkVectorDouble(double def) : hasDefault_(true), def_{def} {}
bool ChkVectorDouble::parse(vnboost::any& value) const { return asList<double>(value); }
bool ChkVectorDouble::getDefault(vnboost::any& value) const { return supplyDefault(value, hasDefault_, def_); }
void ChkVectorDouble::typeDescr(std::string& text) const { text = "A double or a vector of doubles."; }

bool ChkProp::parse(vnboost::any& value) const { return accepts<std::shared_ptr<Prop>>(value); }

bool ChkProp::getDefault(vnboost::any& value) const
{
    value = std::make_shared<Prop>();
    return true;
}

void ChkProp::typeDescr(std::string& text) const { text = "A shared pointer to a Prop object."; }

bool ChkVectorProp::parse(vnboost::any& value) const { return accepts<std::vector<std::shared_ptr<Prop>>>(value); }

bool ChkVectorProp::getDefault(vnboost::any& value) const
{
    value = std::vector<std::shared_ptr<Prop>>();
    return true;
}

void ChkVectorProp::typeDescr(std::string& text) const { text = "A vector of shared pointers to Prop objects."; }

}  // namespace vnbase
