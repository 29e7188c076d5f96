/*
 * Lets range-based loops visit the objects that exist while skipping unused ids. begin and ++ pass
 * a candidate id to advanceToExistingObject, which moves it on to an id in use, and dereferencing
 * looks that id up. The end is the size of the id vector, so the advance must stop exactly there
 * when nothing is left.
 */
#include "existingobjects.h"

#include "draweditmanagerimpl.h"

namespace {

template <typename Impl>
int firstExistingFrom(const Impl* impl, int objectId)
{
    impl->advanceToExistingObject(objectId);
    return objectId;
}

}  // namespace

DERenderObject& ExistingObjectsIterator::operator*() const { return impl_->getObject(objectId_); }

ExistingObjectsIterator& ExistingObjectsIterator::operator++()
{
    // Without the + 1 the search would find the current object again.
    objectId_ = firstExistingFrom(impl_, objectId_ + 1);
    return *this;
}

ExistingObjectsIterator ExistingObjectsCollection::begin() const { return {impl_, firstExistingFrom(impl_, 0)}; }

ExistingObjectsIterator ExistingObjectsCollection::end() const { return {impl_, impl_->getObjectIdVecSize()}; }

const DERenderObject& ExistingObjectsConstIterator::operator*() const { return impl_->getObject(objectId_); }

ExistingObjectsConstIterator& ExistingObjectsConstIterator::operator++()
{
    objectId_ = firstExistingFrom(impl_, objectId_ + 1);
    return *this;
}

ExistingObjectsConstIterator ExistingObjectsConstCollection::begin() const
{
    return {impl_, firstExistingFrom(impl_, 0)};
}

ExistingObjectsConstIterator ExistingObjectsConstCollection::end() const
{
    return {impl_, impl_->getObjectIdVecSize()};
}
