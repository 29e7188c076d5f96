#pragma once

#include "serialfactory.h"
#include "serializable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A fixture that leaves a new F as the only registered serial factory for the test's time.
template <typename F>
class OnlyFactoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved_.swap(vnbase::Serializable::factories);
        std::shared_ptr<vnbase::SerialFactory> factory = std::make_shared<F>();
        vnbase::Serializable::addFactory(factory);
    }
    void TearDown() override { saved_.swap(vnbase::Serializable::factories); }

private:
    std::vector<std::shared_ptr<vnbase::SerialFactory>> saved_;
};
