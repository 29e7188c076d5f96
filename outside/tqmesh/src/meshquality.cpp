// The measures and checks of a mesh: values made from the arguments or canned, recorded; the
// checks record only.
#include "tqmesh/mesh.h"

#include "runrecord.h"

#include "stubkit/canned.h"
#include "stubkit/recorder.h"
#include "tqgeom/geom.h"
#include "tqgeom/selectionserializable.h"

#include <string>
#include <vector>

using tqmesh::writeThenRecord;

void Mesh::getVolume(double* out, int n) const
{
    writeThenRecord("Mesh::getVolume", [&] {
        for (int k = 0; k < n; ++k) out[k] = k + 0.5;
    }, this, n);
}

void Mesh::calcQual(double* out, int n, vnbase::Prop& props) const
{
    writeThenRecord("Mesh::calcQual", [&] {
        for (int k = 0; k < n; ++k) out[k] = 1.0 / (k + 1.0);
    }, this, n, &props);
}

void Mesh::getStatistics(int a, const std::vector<int>& entities, std::vector<double>& values, vnbase::Prop& props) const
{
    tqstub::record("Mesh::getStatistics", this, a, entities, &props);
    values = {static_cast<double>(a), static_cast<double>(entities.size())};
}

void Mesh::getQualityDistribution(int a, const std::vector<int>& entities, int b, std::vector<int>& counts,
                                  vnbase::Prop& props) const
{
    tqstub::record("Mesh::getQualityDistribution", this, a, entities, b, &props);
    counts.assign(b > 0 ? static_cast<std::size_t>(b) : 0, 0);
    if (!counts.empty()) counts[0] = static_cast<int>(entities.size());
}

void Mesh::getHGradMax(const std::shared_ptr<const Geom>& geometry, int a, const std::vector<int>& entities,
                       std::vector<double>& values) const
{
    tqstub::record("Mesh::getHGradMax", this, geometry, a, entities);
    values = {static_cast<double>(a)};
}

double Mesh::getMeanElemSize(const std::vector<std::vector<int>>& lists) const
{
    tqstub::record("Mesh::getMeanElemSize", this, lists);
    return tqstub::cannedNumber("Mesh::getMeanElemSize", 1.5);
}

void Mesh::edgeMaxFaceAngle(const std::vector<int>& first, const std::vector<int>& second, const std::vector<int>& third,
                            std::vector<double>& values, bool flag) const
{
    tqstub::record("Mesh::edgeMaxFaceAngle", this, first, second, third, flag);
    values = tqstub::cannedList<double>("Mesh::edgeMaxFaceAngle");
}

void Mesh::getEdgTangentAtVtx(const std::vector<int>& first, const std::vector<int>& second, int k,
                              std::vector<vnvec::DVec3>& tangents) const
{
    tqstub::record("Mesh::getEdgTangentAtVtx", this, first, second, k);
    for (std::size_t i = 0; i < first.size(); ++i)
        tangents.emplace_back(first[i], i < second.size() ? second[i] : 0, k);
}

void Mesh::getEdgParam(std::vector<std::vector<double>>& lists) const
{
    tqstub::record("Mesh::getEdgParam", this);
    lists = tqstub::cannedRows<double>("Mesh::getEdgParam");
}

void Mesh::getControlEntitiesToKeep(const Geom& geometry, std::vector<std::vector<int>>& lists) const
{
    tqstub::record("Mesh::getControlEntitiesToKeep", this, &geometry);
    lists = tqstub::cannedRows("Mesh::getControlEntitiesToKeep");
}

void Mesh::checkValidMesh() const { tqstub::record("Mesh::checkValidMesh", this); }

void Mesh::checkAgainstGeom(const Geom& geometry, bool flag) const
{
    tqstub::record("Mesh::checkAgainstGeom", this, &geometry, flag);
}

void Mesh::checkInvertedElem(vnbase::Prop& first, vnbase::Prop& second) const
{
    tqstub::record("Mesh::checkInvertedElem", this, &first, &second);
}

void Mesh::checkValid() const { tqstub::record("Mesh::checkValid", this); }

void Mesh::checkValid(const std::shared_ptr<const Geom>& geometry) const
{
    tqstub::record("Mesh::checkValid", this, geometry);
}

void Mesh::checkSelections(const std::vector<std::shared_ptr<SelectionSerializable>>& selections,
                           std::vector<int>& result, bool flag) const
{
    tqstub::record("Mesh::checkSelections", this, selections, flag);
    result = {static_cast<int>(selections.size()), flag ? 1 : 0};
}
