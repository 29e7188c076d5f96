#pragma once

#include "tqarray/fwd.h"
#include "tqpost/export.h"
#include "tqutil/serializable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One post data set: point coordinates P (a row per space coordinate, a value per point),
// elements T (element e is column e of every row), data D (a row per quantity, a value per
// point), the grouping, three further shared arrays, the element index and the members of
// particle traces. Every shared member points to a container, empty after construction. Each
// operation records one line "PostData::op(#set, arguments...)" before it answers; the accessors
// record nothing. Those that fill a caller's vector fill it first.
class TQPOST_API PostData : public vnbase::Serializable {
public:
    using Rows = std::vector<std::vector<double>>;
    using IntRows = std::vector<std::vector<int>>;

    // Recorded as PostData::PostData(a, b); the two numbers are kept.
    PostData(int a, int b);
    // Shares P, T, D, grouping, E, N and elind with other; copies the particle members.
    // Recorded as PostData::PostData(#other).
    PostData(const PostData& other);
    PostData& operator=(const PostData&) = delete;
    ~PostData() override;

    // Record: version 0, the two numbers, P, T, D, grouping and the particle members.
    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // Leaves the set as it was when the record is incomplete or of another version; the members
    // read come in new containers, so that sets sharing the old ones keep them.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;

    Rows& getP() { return *P; }
    IntRows& getT() { return *T; }
    Rows& getD() { return *D; }
    std::vector<int>& getGrouping() { return *grouping; }
    std::vector<int>& getElind() { return *elind; }

    // Canned "PostData::getNElemsT", default the length of the first row of T (0 without rows).
    int getNElemsT() const;
    // Canned "PostData::getElemVolume", default 0.
    double getElemVolume() const;
    // Canned "PostData::getDescription", default "PostData a b".
    std::string getDescription() const;
    // Canned "PostData::getSizeInMemory", default 8 bytes per value of P and D and 4 per int of T
    // and grouping.
    std::int64_t getSizeInMemory() const;
    // Every member empty; the shared members point to new empty containers.
    void clear();
    // Afterwards P, T, D, grouping, E, N and elind are other's.
    void share(const PostData& other);
    // Canned "PostData::maxDataNorm", default 0.
    double maxDataNorm(const Array<int, 1>& indices) const;
    // Fill out with the canned list of their operation, default empty.
    void getDMinMax(int k, std::vector<double>& out, bool flag) const;
    void getPMinMaxNoNaN(const Array<int, 1>& indices, std::vector<double>& out) const;
    // Canned "PostData::isEqualMesh", default false.
    bool isEqualMesh(const PostData& other, double tol) const;

    // Updates. Each records only, but setNData(n) makes D hold n rows.
    void setNPoints(int n);
    void setD(const Rows& data, const std::vector<int>& rows, bool flag);
    void setDConditional(double value, int n, const std::vector<int>& rows, const std::vector<int>& points, bool flag);
    void setNData(int n);
    void setDataProj(const std::vector<double>& projection);
    // Canned "PostData::addPoint", default 0.
    int addPoint(const Array<double, 1>& point, const Array<double, 1>& data, int n);

    // Filtering and restructuring. Each records only, but groupSplit gives each data set k of its
    // list the grouping {k}, in a new container.
    void removeNaNInfElems(bool elements, bool points);
    void removeOutsideBox(const Array<double, 1>& box);
    void filterElems(int n, double value);
    void filterElemsThreshold(const PostData& source, int n, const std::vector<int>& rows, double threshold);
    void filterPoints(const std::vector<int>& points);
    void filterPoints(int n, const std::vector<int>& points);
    void filterPointsRandom(int n, double fraction);
    void filterPoints(int n, double low, double high);
    void filterPoints(const std::vector<bool>& keep);
    void filterData(int n, int m, double value);
    void filterDataRows(const Array<int, 1>& rows);
    void filterParticles(double value);
    void sortByCoordinate(int n);
    void sortByData(int n);
    void decomposeEdgeChains();
    void delaunay();
    void createRibbon(int n, int m);
    void generatePointPartition(const PostData& source, int n, const std::vector<int>& rows);
    void invertElements();
    void invertInvertedElements();
    void pack(bool f1, bool f2, bool f3, bool f4, const std::vector<int>& rows);
    void smoothData(const std::vector<int>& rows, const std::vector<int>& points, bool flag, double weight);
    void groupSplit(std::vector<std::shared_ptr<PostData>>& pieces) const;
    void boundary(const PostData& source, bool f1, bool f2, bool f3, bool f4);

    // Combination, copying and coordinate transforms. Each records only; concatSolNum and
    // autoFocusRays first set every value of the vectors they may change to -1, and autoFocusRays
    // fills its result with the canned list of "PostData::autoFocusRays", default empty.
    void scaleElems(const PostData& source, double factor);
    void scalePoints(double factor);
    void scalePoints(const Array<double, 1>& factors);
    void scaleData(double factor);
    void scaleData(double factor, const Array<int, 1>& rows);
    void shiftData(double shift);
    void concatSolNum(std::vector<double>& values, int n, int m, bool flag, const Rows& solutions, int k);
    void concat(const std::vector<std::shared_ptr<PostData>>& sets, bool flag);
    void concat(int n);
    void embed(int n);
    void affineTransform(const Array<double, 2>& matrix, const Array<double, 1>& shift);
    void affineTransformD(const Array<double, 2>& matrix, const Array<double, 1>& shift, const std::vector<int>& rows,
                          const std::vector<int>& targets);
    void copyD(const PostData& source);
    void copyD(const PostData& source, const Array<int, 1>& rows);
    void copyD(const PostData& source, const Array<int, 1>& rows, const Array<int, 1>& targets);
    void copyD(const PostData& source, int n, int m, int k);
    void copyD(const std::vector<std::shared_ptr<PostData>>& sets, const PostData& source, int n);
    void copyNormalsToD(int n);
    void copyPtoD(const PostData& source, const Array<int, 1>& rows);
    void copyDtoP(const PostData& source, const Array<int, 1>& rows);
    void copyP(const PostData& source, int n, int m);
    void copyT(const PostData& source);
    void transposeD(const PostData& source);
    void autoFocusRays(std::vector<double>& first, std::vector<double>& second, int n, std::vector<double>& focus);
    void cylProjection(const Array<double, 1>& axis, const Array<double, 1>& origin, double radius, double angle,
                       const Array<double, 2>& frame);
    void dataProjection(const std::vector<int>& rows, const std::vector<int>& targets, bool flag);

    std::shared_ptr<Rows> P;
    std::shared_ptr<IntRows> T;
    std::shared_ptr<Rows> D;
    std::shared_ptr<std::vector<int>> grouping;
    std::shared_ptr<Rows> E;
    std::shared_ptr<Rows> N;
    std::shared_ptr<std::vector<int>> elind;
    std::vector<double> parttime;
    std::vector<std::vector<double>> partvel;
    std::vector<int> partgroup;
    double parthstart = 0;
    double parthmax = 0;
    double parttend = 0;
    int partmaxsteps = 0;
    std::vector<int> partstill;

private:
    int a_;
    int b_;
};
