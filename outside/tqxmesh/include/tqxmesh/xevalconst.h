#pragma once

#include "tqxmesh/export.h"
#include "tqxmesh/fwd.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vnbase {
class Prop;
}

// An evaluator of constant expressions and parameters on a model, with an optional parent. It
// keeps its model and its parent. Every operation records its call, the evaluator first, and
// obeys armed failures; the model, the parent and property sets are recorded as their addresses.
class TQXMESH_API XEvalConst {
public:
    XEvalConst(std::shared_ptr<Xmesh> model, std::shared_ptr<XEvalConst> parent, const std::string& name);
    // Records "XEvalConst::~XEvalConst"; never throws.
    ~XEvalConst();
    XEvalConst(const XEvalConst&) = delete;
    XEvalConst& operator=(const XEvalConst&) = delete;

    void constEval(const std::string& expression, std::shared_ptr<vnbase::Prop> first,
                   std::shared_ptr<vnbase::Prop> second);
    // These five count as changes of the evaluator.
    void removeParameter(const std::string& name);
    void addFunctions(const std::vector<std::string>& names, const std::vector<std::string>& bodies);
    void removeFunctions(const std::vector<std::string>& names);
    void addErrorFunction(const std::string& name, const std::string& body);
    // Appends the row (name, expression) to table; the canned result "empty" leaves it as it is.
    void addParameter(const std::string& name, const std::string& expression,
                      std::vector<std::vector<std::string>>& table);
    // The number of changes, from 0; a canned result replaces it.
    std::int64_t getRevision() const;

private:
    void changed();

    std::shared_ptr<Xmesh> model_;
    std::shared_ptr<XEvalConst> parent_;
    std::string name_;
    std::atomic<std::int64_t> revision_{0};
};
