#pragma once

#include "tqtolvexgeom/analyticcurve.h"
#include "tqtolvexgeom/analyticsurf.h"

#include <memory>
#include <string>
#include <vector>

namespace tqtolvexgeom {

// A stand-in manifold built on another one, which it shares and never changes: its record is
// the version 0, its own values and the inner manifold's record with its class id (read through
// the stand-in's factory, else the registered ones; nesting deeper than 32 levels is refused);
// its checksum folds the class id, the values and the inner manifold's checksum. Read-safe from
// many threads.
template <typename Base, typename Inner>
class TQTOLVEXGEOM_API OnManifold : public Base {
public:
    std::uint64_t getCheckSum() const override;
    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // "Incompatible_native_file_version" for any version but 0; a record the class refuses
    // leaves the manifold unchanged.
    void deserializeRaw(ISerialStream& in) override;

    const std::shared_ptr<Inner>& getInner() const { return inner_; }
    const std::vector<double>& getValues() const { return values_; }

protected:
    // Checks the values and the inner manifold and sets the manifold up; "Internal_geometry_error"
    // naming the class for a refused input, an empty inner manifold included.
    void assign(const std::vector<double>& values, std::shared_ptr<Inner> inner);
    [[noreturn]] void refuse(const std::string& reason) const;
    // For the concrete classes: check and set up; nothing changes before the input has passed.
    virtual void setUp(const std::vector<double>& values, const Inner& inner) = 0;

private:
    std::vector<double> values_;
    std::shared_ptr<Inner> inner_;
};

extern template class TQTOLVEXGEOM_API OnManifold<RefusingCurve2, TolvexCurve2>;
extern template class TQTOLVEXGEOM_API OnManifold<RefusingCurve3, TolvexCurve3>;
extern template class TQTOLVEXGEOM_API OnManifold<RefusingSurf, TolvexSurf>;
extern template class TQTOLVEXGEOM_API OnManifold<RefusingSurf, TolvexCurve3>;

}  // namespace tqtolvexgeom
