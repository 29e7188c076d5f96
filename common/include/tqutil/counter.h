#pragma once

#include "tqutil/tqutil_export.h"

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// A named count that goes up and down and remembers the highest value an increase left.
class TQUTIL_API CounterChannel {
public:
    CounterChannel& operator++();
    CounterChannel& operator+=(const unsigned long& n);
    CounterChannel& operator--();
    CounterChannel& operator-=(const unsigned long& n);
    unsigned long getCount() const { return currentValue_; }
    unsigned long getMax() const { return maxValue_; }

private:
    unsigned long currentValue_ = 0;
    unsigned long maxValue_ = 0;
};

// Diagnostic counters by name; a channel appears on first access and lives as long as the
// Counter. One thread at a time.
class TQUTIL_API Counter {
public:
    CounterChannel& operator[](const std::string& name);
    // Replaces names by the channel names in ascending order.
    void getCounters(std::vector<std::string>& names) const;
    // One line per channel: "Current (max) value of <name> : <value> (<max>)".
    void ostreamOperator(std::ostream& out);

private:
    std::map<std::string, std::shared_ptr<CounterChannel>> channels_;
};

TQUTIL_API std::ostream& operator<<(std::ostream& out, Counter& counter);
