#pragma once

#include "tqdrawedit/tqdrawedit_export.h"

class DERenderObject;
class DrawEditManagerImpl;

// Iteration over the existing sketch objects of an implementation, in id order.
class TQDRAWEDIT_API ExistingObjectsIterator {
public:
    ExistingObjectsIterator(DrawEditManagerImpl* impl, int objectId) : impl_(impl), objectId_(objectId) {}
    DERenderObject& operator*() const;
    ExistingObjectsIterator& operator++();
    friend bool operator==(const ExistingObjectsIterator& a, const ExistingObjectsIterator& b)
    {
        return a.objectId_ == b.objectId_;
    }
    int objectId() const { return objectId_; }

private:
    DrawEditManagerImpl* impl_;
    int objectId_;
};

class TQDRAWEDIT_API ExistingObjectsCollection {
public:
    explicit ExistingObjectsCollection(DrawEditManagerImpl* impl) : impl_(impl) {}
    ExistingObjectsIterator begin() const;
    ExistingObjectsIterator end() const;

private:
    DrawEditManagerImpl* impl_;
};

class TQDRAWEDIT_API ExistingObjectsConstIterator {
public:
    ExistingObjectsConstIterator(const DrawEditManagerImpl* impl, int objectId) : impl_(impl), objectId_(objectId) {}
    const DERenderObject& operator*() const;
    ExistingObjectsConstIterator& operator++();
    friend bool operator==(const ExistingObjectsConstIterator& a, const ExistingObjectsConstIterator& b)
    {
        return a.objectId_ == b.objectId_;
    }
    int objectId() const { return objectId_; }

private:
    const DrawEditManagerImpl* impl_;
    int objectId_;
};

class TQDRAWEDIT_API ExistingObjectsConstCollection {
public:
    explicit ExistingObjectsConstCollection(const DrawEditManagerImpl* impl) : impl_(impl) {}
    ExistingObjectsConstIterator begin() const;
    ExistingObjectsConstIterator end() const;

private:
    const DrawEditManagerImpl* impl_;
};
