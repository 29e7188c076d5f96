/*
 * Drives Xmesh and XmeshLock and compares their return values and the calls logged by the tqstub
 * recorder. The recorder is shared by the tests and also takes armed failures and canned results,
 * so the fixture clears it before each test.
 */
#include "tqxmesh/xmesh.h"
#include "tqxmesh/xmeshlock.h"

#include "tqutil/prop.h"

#include "stubkit/recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class XmeshStandIn : public ::testing::Test {
protected:
    void SetUp() override { tqstub::clear(); }
};

// The log names a model by a token made from its address, which tells two models apart.
std::string tokenOf(const Xmesh& model) { return tqstub::detail::pointerToken(&model); }

// Proxies hold a model as its serializable base, at the model's own address.
TEST_F(XmeshStandIn, SerializableBaseLiesAtOffsetZero)
{
    auto model = std::make_shared<Xmesh>();
    std::shared_ptr<vnbase::Serializable> base = model;
    // Both pointers go to void first; comparing them as typed pointers would convert one to the
    // other's type and hide an offset.
    EXPECT_EQ(static_cast<const void*>(base.get()), static_cast<const void*>(model.get()));
    EXPECT_EQ(base->getClassID(), "Xmesh");
}

TEST_F(XmeshStandIn, LocksAreRecursivePerModelAndHoldAShare)
{
    auto model = std::make_shared<Xmesh>();
    auto other = std::make_shared<Xmesh>();
    std::weak_ptr<Xmesh> watch = model;
    // The tokens are taken while model still points to the object, since it is reset below. The
    // clear after them drops the entries logged by construction.
    const std::string token = tokenOf(*model);
    const std::string otherToken = tokenOf(*other);
    tqstub::clear();
    {
        XmeshLock outer(*model);
        {
            const XModel postModel(model);
            // A lock taken through an XModel counts on the same model as one taken directly, so
            // the depth is now 2.
            XmeshLock inner(postModel);
            EXPECT_TRUE(model->isLocked());
            EXPECT_FALSE(other->isLocked());
            XmeshLock unrelated(*other);
        }
        EXPECT_TRUE(model->isLocked());
        // postModel is already gone here, so the lock outer alone keeps the model alive.
        model.reset();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
    // The number is the lock depth: it is logged after taking a lock and before releasing one.
    // Locals die in reverse order, so unrelated is released before inner, and the model is
    // destroyed after its last release.
    EXPECT_EQ(tqstub::calls(), (std::vector<std::string>{
                                   "XmeshLock+(" + token + ", 1)", "XmeshLock+(" + token + ", 2)",
                                   "Xmesh::isLocked(" + token + ")", "Xmesh::isLocked(" + otherToken + ")",
                                   "XmeshLock+(" + otherToken + ", 1)", "XmeshLock-(" + otherToken + ", 1)",
                                   "XmeshLock-(" + token + ", 2)", "Xmesh::isLocked(" + token + ")",
                                   "XmeshLock-(" + token + ", 1)", "Xmesh::~Xmesh(" + token + ")"}));
}

TEST_F(XmeshStandIn, AnArmedFailureOfTheLockLeavesTheModelUnlocked)
{
    auto model = std::make_shared<Xmesh>();
    tqstub::failOn("XmeshLock+", "std");
    // When a constructor throws, no destructor runs, so the failed lock has to leave the depth
    // untouched by itself.
    EXPECT_THROW(XmeshLock lock(*model), std::runtime_error);
    EXPECT_FALSE(model->isLocked());
}

TEST_F(XmeshStandIn, WhatIsSetIsReadBack)
{
    auto first = std::make_shared<Xmesh>();
    auto second = std::make_shared<Xmesh>();
    EXPECT_EQ(second->getInstanceId(), first->getInstanceId() + 1);
    EXPECT_EQ(first->getDofVersion(), 0);
    first->setDofVersion(6);
    EXPECT_EQ(first->getDofVersion(), 6);
    EXPECT_EQ(second->getDofVersion(), 0);

    first->addWarning("a");
    first->addWarning("b");
    EXPECT_EQ(first->getWarnings(true), (std::vector<std::string>{"a", "b"}));
    first->clearWarnings(false);
    EXPECT_TRUE(first->getWarnings(false).empty());

    vnbase::Prop options;
    vnbase::Prop info;
    first->xmeshInfoProps(options, info);
    EXPECT_EQ(info.getInt("ninfo"), 1);
    // The answer goes to info alone; options stays as it was.
    EXPECT_FALSE(options.got("ninfo"));
}

TEST_F(XmeshStandIn, CannedResultsReplaceTheDefaults)
{
    auto model = std::make_shared<Xmesh>();
    EXPECT_EQ(model->init(), 0);
    EXPECT_EQ(model->getSizeInMemory(), static_cast<std::int64_t>(sizeof(Xmesh)));
    tqstub::setResult("Xmesh::init", "3");
    // Canned results are given as text and converted when the call is made, so this line itself
    // does not fail.
    tqstub::setResult("Xmesh::getSizeInMemory", "not a number");
    EXPECT_EQ(model->init(), 3);
    // A canned result that is no number fails the call rather than passing unnoticed.
    EXPECT_THROW(model->getSizeInMemory(), std::invalid_argument);
}

}  // namespace
