/*
 * Keeps named counters that remember their current value and the highest value reached. Counter
 * creates a channel on the first use of its name, and ++ and -- go through += and -=, so the
 * maximum is kept in one place. Nothing here locks, so threads that share a counter must serialise
 * their access.
 */
#include "tqutil/counter.h"

#include <algorithm>

CounterChannel& CounterChannel::operator++() { return *this += 1; }

CounterChannel& CounterChannel::operator+=(const unsigned long& n)
{
    currentValue_ += n;
    // From 0, the steps += 5, -= 3, += 1 leave a current value of 3 and a maximum of 5.
    maxValue_ = std::max(maxValue_, currentValue_);
    return *this;
}

CounterChannel& CounterChannel::operator--() { return *this -= 1; }

CounterChannel& CounterChannel::operator-=(const unsigned long& n)
{
    currentValue_ -= n;
    return *this;
}

CounterChannel& Counter::operator[](const std::string& name)
{
    std::shared_ptr<CounterChannel>& channel = channels_[name];
    if (!channel) channel = std::make_shared<CounterChannel>();
    return *channel;
}

void Counter::getCounters(std::vector<std::string>& names) const
{
    names.clear();
    names.reserve(channels_.size());
    for (const auto& entry : channels_) names.push_back(entry.first);
}

void Counter::ostreamOperator(std::ostream& out)
{
    for (const auto& [name, channel] : channels_)
        out << "Current (max) value of " << name << " : " << channel->getCount() << " (" << channel->getMax() << ")"
            << std::endl;
}

std::ostream& operator<<(std::ostream& out, Counter& counter)
{
    counter.ostreamOperator(out);
    return out;
}
