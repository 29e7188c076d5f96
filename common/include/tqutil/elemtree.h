#pragma once

#include "tqutil/tqutil_export.h"

#include <cstddef>
#include <map>
#include <memory>
#include <ostream>
#include <string>

class ElemTreeBase;
class ElemTreeFieldIterator;
class XMLElement;

// A dynamic value: empty, a text, a list or a record of named values, to any depth. A handle
// to a shared node: copies share it, clone() copies deeply. Numbers are kept as text. The XML
// form uses the elements "str", "arr" and "rec".
class TQUTIL_API ElemTree {
public:
    ElemTree();

    // Each makes a new text node.
    ElemTree& operator=(const std::string& text);
    ElemTree& operator=(const int& value);
    // "NaN", "Inf" and "-Inf" for the non-finite values.
    ElemTree& operator=(const double& value);

    // An empty tree first becomes a list; the list grows to hold index. The reference stays
    // valid until the list grows.
    ElemTree& operator[](int index);
    // An empty tree first becomes a record; a missing field is added empty.
    ElemTree& operator[](const std::string& name);
    // Wraps anything but a list into a one-element list.
    ElemTree& toList();

    // True for the empty tree and an empty text, list or record.
    bool isEmpty() const;
    bool isRecord() const;
    bool isList() const;
    bool isString() const;

    // The field names of a record in byte order.
    ElemTreeFieldIterator fieldBegin() const;
    ElemTreeFieldIterator fieldEnd() const;

    int castToInt() const;
    double castToDouble() const;
    std::string castToString() const;
    std::size_t size() const;

    ElemTree clone() const;

    // One element per line; the empty tree is written as an empty record.
    void serialize(std::ostream& os, bool header) const;
    // Replaces the node by the value the element describes; attributes are ignored.
    void deserialize(const XMLElement& element);
    // text is a whole document with the header line.
    void deserializeXML(const std::string& text);

private:
    explicit ElemTree(std::shared_ptr<ElemTreeBase> node);

    std::shared_ptr<ElemTreeBase> node_;
};

// A position among a record's fields; dereferencing gives the field name.
class TQUTIL_API ElemTreeFieldIterator {
public:
    using Position = std::map<std::string, ElemTree>::const_iterator;

    ElemTreeFieldIterator();
    explicit ElemTreeFieldIterator(Position position);

    ElemTreeFieldIterator& operator++();
    ElemTreeFieldIterator operator++(int);
    std::string operator*() const;
    const std::string* operator->() const;
    bool equals(const ElemTreeFieldIterator& other) const;

private:
    Position position_{};
    bool valid_ = false;
};

TQUTIL_API bool operator==(const ElemTreeFieldIterator& a, const ElemTreeFieldIterator& b);
TQUTIL_API bool operator!=(const ElemTreeFieldIterator& a, const ElemTreeFieldIterator& b);
