#pragma once

#include "tqutil/serialfactory.h"
#include "tqutil/serializable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A fixture that leaves a new object of each F, in order, as the only registered serial
// factories for the test's time.
template <typename... F>
class OnlyFactoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved_.swap(vnbase::Serializable::factories);
        (add(std::make_shared<F>()), ...);
    }
    void TearDown() override { saved_.swap(vnbase::Serializable::factories); }

private:
    static void add(std::shared_ptr<vnbase::SerialFactory> factory) { vnbase::Serializable::addFactory(factory); }

    std::vector<std::shared_ptr<vnbase::SerialFactory>> saved_;
};
