#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

// Completion of given strings against sorted valid strings, and the description of a choice.
namespace vnbase::detail {

enum class PrefixMatch { Unique, Unknown, Ambiguous };

// Classifies the completion of key in a sequence sorted by keyOf, given found, the first
// entry not less than key: an entry equal to key wins, else key must begin exactly one entry.
template <typename It, typename KeyOf>
PrefixMatch matchPrefix(It found, It last, const std::string& key, KeyOf keyOf)
{
    if (found == last)
        return PrefixMatch::Unknown;
    const std::string& entry = keyOf(*found);
    if (!entry.starts_with(key))
        return PrefixMatch::Unknown;
    if (entry.size() == key.size())
        return PrefixMatch::Unique;
    const It next = std::next(found);
    if (next != last && keyOf(*next).starts_with(key))
        return PrefixMatch::Ambiguous;
    return PrefixMatch::Unique;
}

// The entry of a random-access sequence sorted by keyOf that key completes to, or last.
template <typename It, typename KeyOf>
It completeChoice(It first, It last, const std::string& key, KeyOf keyOf)
{
    const It found = std::lower_bound(first, last, key,
                                      [&keyOf](const auto& entry, const std::string& k) { return keyOf(entry) < k; });
    return matchPrefix(found, last, key, keyOf) == PrefixMatch::Unique ? found : last;
}

inline const std::string& itself(const std::string& text) { return text; }

// "The string" or "One of the strings", the quoted valid strings, then middle and, for one
// valid string a full stop, for several the end text.
inline std::string describeChoices(const std::vector<std::string>& valid, const char* middle, const char* severalEnd)
{
    std::string text = valid.size() == 1 ? "The string" : "One of the strings";
    for (const std::string& s : valid)
        text += " \"" + s + "\"";
    text += middle;
    text += valid.size() == 1 ? "." : severalEnd;
    return text;
}

}  // namespace vnbase::detail
