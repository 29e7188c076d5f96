#pragma once

#include "storedrecord.h"
#include "tqutil/prop.h"
#include "tqutil/serializable.h"
#include "tqutil/serialstream.h"
#include "tqutil/utilserialfactory.h"
#include "tqutil/vectorint.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// For its lifetime the base library's factory is the only registered one; the process's
// registry is restored afterwards.
class ScopedUtilFactory {
public:
    ScopedUtilFactory()
    {
        saved_.swap(vnbase::Serializable::factories);
        std::shared_ptr<vnbase::SerialFactory> factory = std::make_shared<vnutil::UtilSerialFactory>();
        vnbase::Serializable::addFactory(factory);
    }
    ~ScopedUtilFactory() { saved_.swap(vnbase::Serializable::factories); }
    ScopedUtilFactory(const ScopedUtilFactory&) = delete;
    ScopedUtilFactory& operator=(const ScopedUtilFactory&) = delete;

private:
    std::vector<std::shared_ptr<vnbase::SerialFactory>> saved_;
};

class UtilFactoryTest : public testing::Test {
private:
    ScopedUtilFactory factory_;
};

inline std::shared_ptr<vnutil::VectorInt> vectorInt(std::vector<int> ints)
{
    auto shared = std::make_shared<std::vector<int>>(std::move(ints));
    return std::make_shared<vnutil::VectorInt>(shared);
}

// The ints of a record that must be a VectorInt.
inline std::vector<int> intsOf(const std::shared_ptr<vnbase::Serializable>& object)
{
    auto record = std::dynamic_pointer_cast<vnutil::VectorInt>(object);
    if (!record || !record->getVector()) {
        ADD_FAILURE() << "no VectorInt with a vector";
        return {};
    }
    return *record->getVector();
}

// A record of another class than VectorInt, made by no registered factory.
class OtherRecord : public vnbase::Serializable {
public:
    void serializeRaw(OSerialStream& out, vnbase::Prop&) const override { out << value; }
    void deserializeRaw(ISerialStream& in) override { in >> value; }
    std::string getClassID() const override { return "OtherRecord"; }
    int value = 0;
};
