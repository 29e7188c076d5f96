#include "tqutil/prop.h"

#include "tqutil/exception.h"
#include "choices.h"
#include "propimpl.h"
#include "tqutil/stringutil.h"

#include <map>
#include <span>

namespace vnbase {

using detail::ValInfo;

namespace {

using Checks = std::vector<std::shared_ptr<Check>>;
using CheckSpan = std::span<const std::shared_ptr<Check>>;
using Registry = std::map<std::string, Checks>;

Registry& propcheckingRegistry()
{
    static Registry checks;
    return checks;
}

[[noreturn]] void failUnknown(const std::string& name)
{
    throw Exception(__FILE__, __LINE__, "Unknown_or_unsupported_property", "Property", name);
}

// The registered checks of the name; fails when the name is not registered.
const Checks& globalChecks(const std::string& name)
{
    const auto found = propcheckingRegistry().find(name);
    if (found == propcheckingRegistry().end())
        failUnknown(name);
    return found->second;
}

// The checks that answer for an entry: its instance check, else the global checks of the name.
CheckSpan answeringChecks(const ValInfo* entry, const std::string& name)
{
    if (entry != nullptr && entry->check)
        return {&entry->check, 1};
    return globalChecks(name);
}

// The checks that validate an entry: fails unless there are some.
CheckSpan validatingChecks(const ValInfo& entry, const std::string& name)
{
    const CheckSpan checks = answeringChecks(&entry, name);
    if (checks.empty())
        failUnknown(name);
    return checks;
}

const ValInfo* findEntry(const detail::PropImpl& impl, const std::string& name)
{
    return impl.find(name);
}

std::string noCheckText(const std::string& name)
{
    return "No check is applied on the value of property \"" + name + "\".\n";
}

// The descriptions of the checks: one line, or numbered lines for several.
std::string describeChecks(CheckSpan checks)
{
    std::string text;
    std::string line;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        checks[i]->typeDescr(line);
        if (checks.size() > 1)
            text += vnutil::toString(static_cast<int>(i + 1)) + ". ";
        text += line + "\n";
    }
    return text;
}

using ListOperation = void (Check::*)(std::vector<std::string>&) const;

void askEach(CheckSpan checks, ListOperation ask, std::vector<std::string>& out)
{
    for (const auto& check : checks)
        ((*check).*ask)(out);
}

// The value as quoted in a failure report, for the types that have a text form.
bool valueText(const vnboost::any& value, std::string& text)
{
    if (const auto* s = vnboost::any_cast<std::string>(&value))
        text = *s;
    else if (const auto* i = vnboost::any_cast<int>(&value))
        text = vnutil::toString(*i);
    else if (const auto* d = vnboost::any_cast<double>(&value))
        text = vnutil::toString(*d);
    else
        return false;
    return true;
}

}  // namespace

void Prop::setCheckGlobal(const std::string& name, Check* check)
{
    Checks adopted{std::shared_ptr<Check>(check)};
    propcheckingRegistry()[name].swap(adopted);
}

void Prop::appendCheckGlobal(const std::string& name, Check* check)
{
    std::shared_ptr<Check> adopted(check);
    propcheckingRegistry()[name].push_back(std::move(adopted));
}

void Prop::setNoCheckGlobal(const std::string& name) { propcheckingRegistry()[name].clear(); }

void Prop::getAllPropNames(std::vector<std::string>& names)
{
    names.clear();
    for (const auto& entry : propcheckingRegistry())
        names.push_back(entry.first);
}

std::string Prop::typeDescrGlobal(const std::string& name)
{
    const Checks& checks = globalChecks(name);
    if (checks.empty())
        return noCheckText(name);
    const std::string heading = "Property \"" + name + "\" must be" +
                                (checks.size() == 1 ? ":\n" : " one of the following:\n");
    return heading + describeChecks(checks);
}

void Prop::validStringsGlobal(const std::string& name, std::vector<std::string>& out)
{
    askEach(globalChecks(name), &Check::validStrings, out);
}

void Prop::descriptionsGlobal(const std::string& name, std::vector<std::string>& out)
{
    askEach(globalChecks(name), &Check::descriptions, out);
}

std::string Prop::getCanName(const std::string& name) const
{
    std::string key = name;
    vnbase::tolower(key);
    const Registry& names = propcheckingRegistry();
    const auto found = names.lower_bound(key);
    const auto nameOf = [](const Registry::value_type& entry) -> const std::string& { return entry.first; };
    switch (detail::matchPrefix(found, names.end(), key, nameOf)) {
    case detail::PrefixMatch::Unique:
        return found->first;
    case detail::PrefixMatch::Unknown:
        failUnknown(key);
    case detail::PrefixMatch::Ambiguous:
        break;
    }
    std::string completions;
    for (auto it = found; it != names.end() && it->first.starts_with(key); ++it)
        completions += (completions.empty() ? "" : " ") + it->first;
    throw Exception(__FILE__, __LINE__, "Non_unique_completion_of_property_name",
                    Exception::Params{{"Property_name", key}, {"Possible_completions", completions}});
}

void Prop::setCheck(const std::string& name, Check* check)
{
    std::shared_ptr<Check> adopted(check);
    impl_->at(name).check.swap(adopted);
}

void Prop::check(const std::string& name, bool useDefault)
{
    ValInfo* found = impl_->find(name);
    const bool hasValue = found != nullptr && !found->value.empty();
    if (!hasValue) {
        if (!useDefault)
            return;
        ValInfo& entry = impl_->at(name);
        for (const auto& check : validatingChecks(entry, name)) {
            if (check->getDefault(entry.value)) {
                entry.state = detail::Valid;
                return;
            }
        }
        return;
    }

    ValInfo& entry = *found;
    if (entry.state == detail::Valid)
        return;
    for (const auto& check : validatingChecks(entry, name)) {
        if (check->parse(entry.value)) {
            entry.state = detail::Valid;
            return;
        }
    }

    Exception::Params params{{"Property_name", name}};
    std::string text;
    if (valueText(entry.value, text))
        params.emplace_back("Property_value", text);
    params.emplace_back("Valid_value", typeDescr(name));
    throw Exception(__FILE__, __LINE__, "Invalid_property_value", params);
}

void Prop::checkAllNoDefaults()
{
    for (const auto& name : getPropNames())
        check(name, false);
}

void Prop::assertChecked() const
{
    std::string unchecked;
    for (const detail::NamedEntry* entry : impl_->inNameOrder()) {
        if (entry->info.state == detail::Unchecked && !entry->info.value.empty())
            unchecked += (unchecked.empty() ? "" : " ") + entry->name;
    }
    if (!unchecked.empty())
        failUnknown(unchecked);
}

std::string Prop::typeDescr(const std::string& name) const
{
    const CheckSpan checks = answeringChecks(findEntry(*impl_, name), name);
    return checks.empty() ? noCheckText(name) : describeChecks(checks);
}

void Prop::validStrings(const std::string& name, std::vector<std::string>& out) const
{
    askEach(answeringChecks(findEntry(*impl_, name), name), &Check::validStrings, out);
}

void Prop::descriptions(const std::string& name, std::vector<std::string>& out) const
{
    askEach(answeringChecks(findEntry(*impl_, name), name), &Check::descriptions, out);
}

}  // namespace vnbase
