/*
 * Implements a tree of strings, lists and records that can be written to and read from XML.
 * ElemTree is a handle on a shared node, and a null node_ stands for an empty tree, which becomes
 * a list or a record when first indexed by number or by name. Calls are forwarded to the node,
 * whose base class throws for operations its kind does not support. Reading picks the node kind
 * from the element's tag, then lets the new node read its own children.
 */
#include "tqutil/elemtree.h"

#include "tqutil/exception.h"
#include "tqutil/nanutil.h"
#include "tqutil/stringutil.h"
#include "tqutil/xmlparser.h"

#include <sstream>
#include <vector>

namespace {

// Exceptions raised through this helper all carry its own line number, so the key is what tells
// them apart.
[[noreturn]] void fail(const char* key) { throw vnbase::Exception(__FILE__, __LINE__, key); }

constexpr const char* notARecord = "Only_record_fields_may_be_referenced_by_name";
constexpr const char* notAList = "Only_list_elements_may_be_referenced_by_index";
constexpr const char* notSized = "Size_is_only_defined_for_list_nodes";

void writeLine(std::ostream& os, const char* tag, const std::string& text)
{
    os << '<' << tag << '>' << vnutil::xmlEscape(text) << "</" << tag << ">\n";
}

// Stands in for a null node. Read back, it is a real record node: still empty, but isRecord() is
// now true and indexing by number throws.
void writeEmptyRecord(std::ostream& os) { os << "<rec>\n</rec>\n"; }

}  // namespace

// A node; what does not apply to a kind throws.
class ElemTreeBase {
public:
    virtual ~ElemTreeBase() = default;
    virtual std::shared_ptr<ElemTreeBase> clone() const = 0;
    virtual ElemTree& operator[](int) { fail(notAList); }
    virtual ElemTree& operator[](const std::string&) { fail(notARecord); }
    virtual ElemTreeFieldIterator fieldBegin() const { fail(notARecord); }
    virtual ElemTreeFieldIterator fieldEnd() const { fail(notARecord); }
    virtual int castToInt() const { fail("Cannot_convert_to_int"); }
    virtual double castToDouble() const { fail("Cannot_convert_to_double"); }
    virtual std::string castToString() const { fail("Cannot_convert_to_string"); }
    virtual bool isEmpty() const = 0;
    virtual bool isRecord() const { return false; }
    virtual bool isList() const { return false; }
    virtual bool isString() const { return false; }
    virtual std::size_t size() const { fail(notSized); }
    virtual void serialize(std::ostream& os) const = 0;
    virtual void deserialize(const XMLElement& element) = 0;
};

namespace {

// Numbers are held as text too and parsed again on each cast, so a cast sees only what the printed
// form kept.
class ElemTreeString : public ElemTreeBase {
public:
    explicit ElemTreeString(std::string text = {}) : text_(std::move(text)) {}

    std::shared_ptr<ElemTreeBase> clone() const override { return std::make_shared<ElemTreeString>(text_); }
    int castToInt() const override { return vnutil::parseInt(text_); }
    double castToDouble() const override { return vnutil::parseDouble(text_); }
    std::string castToString() const override { return text_; }
    bool isEmpty() const override { return text_.empty(); }
    bool isString() const override { return true; }
    void serialize(std::ostream& os) const override { writeLine(os, "str", text_); }
    void deserialize(const XMLElement& element) override { text_ = element.getValue(); }

private:
    std::string text_;
};

class ElemTreeList : public ElemTreeBase {
public:
    ElemTreeList() = default;
    explicit ElemTreeList(const ElemTree& first) : elements_{first} {}

    std::shared_ptr<ElemTreeBase> clone() const override
    {
        auto copy = std::make_shared<ElemTreeList>();
        copy->elements_.reserve(elements_.size());
        // Cloning each element in turn leaves the copy sharing no nested node with this list.
        for (const ElemTree& element : elements_) copy->elements_.push_back(element.clone());
        return copy;
    }

    // Indexing past the end grows the list with empty elements, even if the caller only means to
    // read: index 5 on two elements makes the size 6. Growth can reallocate, so references
    // returned earlier may no longer be valid.
    ElemTree& operator[](int index) override
    {
        // Must come before the cast, which would turn -1 into a huge position.
        if (index < 0) fail("Negative_list_element_index");
        const auto position = static_cast<std::size_t>(index);
        if (position >= elements_.size()) elements_.resize(position + 1);
        return elements_[position];
    }

    bool isEmpty() const override { return elements_.empty(); }
    bool isList() const override { return true; }
    std::size_t size() const override { return elements_.size(); }

    void serialize(std::ostream& os) const override
    {
        os << "<arr>\n";
        for (const ElemTree& element : elements_) element.serialize(os, false);
        os << "</arr>\n";
    }

    void deserialize(const XMLElement& element) override
    {
        const int count = element.getNChildren();
        // Appends to what is there; ElemTree::deserialize calls this on a newly made, empty node.
        for (int i = 0; i < count; ++i) {
            elements_.emplace_back();
            elements_.back().deserialize(element.getChild(i));
        }
    }

private:
    std::vector<ElemTree> elements_;
};

// The map keeps fields sorted by name, so iteration and output follow that order, not the order of
// insertion.
class ElemTreeRecord : public ElemTreeBase {
public:
    std::shared_ptr<ElemTreeBase> clone() const override
    {
        auto copy = std::make_shared<ElemTreeRecord>();
        // Names arrive in sorted order, so the end is the right hint and each insertion avoids a
        // search.
        for (const auto& [name, value] : fields_) copy->fields_.emplace_hint(copy->fields_.end(), name, value.clone());
        return copy;
    }

    // Creates an empty field if the name is missing. Unlike list elements, references to fields
    // survive later insertions.
    ElemTree& operator[](const std::string& name) override { return fields_[name]; }
    ElemTreeFieldIterator fieldBegin() const override { return ElemTreeFieldIterator(fields_.begin()); }
    ElemTreeFieldIterator fieldEnd() const override { return ElemTreeFieldIterator(fields_.end()); }
    bool isEmpty() const override { return fields_.empty(); }
    bool isRecord() const override { return true; }

    void serialize(std::ostream& os) const override
    {
        os << "<rec>\n";
        for (const auto& [name, value] : fields_) {
            writeLine(os, "str", name);
            value.serialize(os, false);
        }
        os << "</rec>\n";
    }

    // Children in (name, value) pairs; a repeated name keeps its last value.
    void deserialize(const XMLElement& element) override
    {
        const int count = element.getNChildren();
        // An odd count would leave a name without a value, and the loop would ask for a child past
        // the last.
        if (count % 2 != 0) fail("ElemTree_parse_error");
        for (int i = 0; i < count; i += 2) fields_[element.getChild(i).getValue()].deserialize(element.getChild(i + 1));
    }

private:
    std::map<std::string, ElemTree> fields_;
};

std::shared_ptr<ElemTreeBase> nodeForTag(const std::string& tag)
{
    if (tag == "rec") return std::make_shared<ElemTreeRecord>();
    if (tag == "arr") return std::make_shared<ElemTreeList>();
    if (tag == "str") return std::make_shared<ElemTreeString>();
    throw vnbase::Exception(__FILE__, __LINE__, "ElemTree_parse_error", "Tag", tag);
}

// NaN and infinities get fixed spellings here, so their text does not depend on toString.
std::string elemtreeDoubleText(double value)
{
    if (vnIsNaN(value)) return "NaN";
    if (vnIsInf(value)) return value < 0 ? "-Inf" : "Inf";
    return vnutil::toString(value);
}

}  // namespace

// --- ElemTree ---

ElemTree::ElemTree() = default;

ElemTree::ElemTree(std::shared_ptr<ElemTreeBase> node) : node_(std::move(node)) {}

// Replaces the node instead of editing its text, so another handle on the old node keeps the old
// value. The numeric assignments below end up here as well.
ElemTree& ElemTree::operator=(const std::string& text)
{
    node_ = std::make_shared<ElemTreeString>(text);
    return *this;
}

ElemTree& ElemTree::operator=(const int& value) { return *this = vnutil::toString(value); }

ElemTree& ElemTree::operator=(const double& value) { return *this = elemtreeDoubleText(value); }

// On an empty tree, t["a"][2] makes a record whose field a is a list of three empty elements. Once
// the kind is set, the other sort of index throws.
ElemTree& ElemTree::operator[](int index)
{
    if (!node_) node_ = std::make_shared<ElemTreeList>();
    return (*node_)[index];
}

ElemTree& ElemTree::operator[](const std::string& name)
{
    if (!node_) node_ = std::make_shared<ElemTreeRecord>();
    return (*node_)[name];
}

// Wraps the present node as the sole element without cloning it. An empty tree becomes a list of
// size 1 holding an empty element, not a list of size 0.
ElemTree& ElemTree::toList()
{
    if (!isList()) node_ = std::make_shared<ElemTreeList>(ElemTree(node_));
    return *this;
}

// An empty string, list or record counts as empty, but a list of empty elements does not.
bool ElemTree::isEmpty() const { return !node_ || node_->isEmpty(); }
bool ElemTree::isRecord() const { return node_ && node_->isRecord(); }
bool ElemTree::isList() const { return node_ && node_->isList(); }
bool ElemTree::isString() const { return node_ && node_->isString(); }

// Being const, this cannot turn a null node into a record as indexing does, so an untouched tree
// throws instead of giving an empty range.
ElemTreeFieldIterator ElemTree::fieldBegin() const
{
    if (!node_) fail(notARecord);
    return node_->fieldBegin();
}

ElemTreeFieldIterator ElemTree::fieldEnd() const
{
    if (!node_) fail(notARecord);
    return node_->fieldEnd();
}

int ElemTree::castToInt() const
{
    if (!node_) fail("Cannot_convert_to_int");
    return node_->castToInt();
}

double ElemTree::castToDouble() const
{
    if (!node_) fail("Cannot_convert_to_double");
    return node_->castToDouble();
}

std::string ElemTree::castToString() const
{
    if (!node_) fail("Cannot_convert_to_string");
    return node_->castToString();
}

std::size_t ElemTree::size() const
{
    if (!node_) fail(notSized);
    return node_->size();
}

ElemTree ElemTree::clone() const { return node_ ? ElemTree(node_->clone()) : ElemTree(); }

void ElemTree::serialize(std::ostream& os, bool header) const
{
    if (header) os << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (node_)
        node_->serialize(os);
    else
        writeEmptyRecord(os);
}

// An unknown tag throws before the assignment, so the old node stays. An error further down leaves
// the new node partly filled.
void ElemTree::deserialize(const XMLElement& element)
{
    node_ = nodeForTag(element.getTag());
    node_->deserialize(element);
}

void ElemTree::deserializeXML(const std::string& text)
{
    std::istringstream in(text);
    XMLParser parser(in);
    // Kept as one statement so that any temporary returned by parse() lives until the tree has
    // been read.
    deserialize(parser.parse().getRoot());
}

// --- ElemTreeFieldIterator ---

ElemTreeFieldIterator::ElemTreeFieldIterator() = default;

ElemTreeFieldIterator::ElemTreeFieldIterator(Position position) : position_(position), valid_(true) {}

// Needs a position taken from a record and not yet at its end. Inserting other fields leaves it
// usable, as map iterators survive insertion.
ElemTreeFieldIterator& ElemTreeFieldIterator::operator++()
{
    ++position_;
    return *this;
}

ElemTreeFieldIterator ElemTreeFieldIterator::operator++(int)
{
    ElemTreeFieldIterator former = *this;
    ++position_;
    return former;
}

// Yields the field's name only; the value is reached by indexing the tree with it.
std::string ElemTreeFieldIterator::operator*() const { return position_->first; }

const std::string* ElemTreeFieldIterator::operator->() const { return &position_->first; }

// Two default-constructed iterators are equal, and one never equals a positioned iterator.
// Positions are compared only when both are set, since comparing unset map iterators is undefined.
bool ElemTreeFieldIterator::equals(const ElemTreeFieldIterator& other) const
{
    if (valid_ != other.valid_) return false;
    return !valid_ || position_ == other.position_;
}

bool operator==(const ElemTreeFieldIterator& a, const ElemTreeFieldIterator& b) { return a.equals(b); }
bool operator!=(const ElemTreeFieldIterator& a, const ElemTreeFieldIterator& b) { return !a.equals(b); }
