#include "tqdatacarrier/renderdrawedit2d.h"

#include "checkedindex.h"
#include "tqutil/serialstream.h"

#include <cstddef>
#include <utility>

namespace vndatacarrier {

namespace {

constexpr const char* renderdrawedit2dSource = "renderdrawedit2d";

// A count of the record, each counted item taking at least minBytes; a negative count is
// "TOLVEX_assertion_failure".
std::size_t readEditCount(ISerialStream& in, std::size_t minBytes, int line)
{
    int n = 0;
    in >> n;
    const std::size_t count = detail::checkedCount(n, renderdrawedit2dSource, line);
    in.checkAvailable(count, minBytes);
    return count;
}

}  // namespace

RenderDrawEdit2D::Edge::Edge(int degree, std::vector<CtrlPoint> points, bool modified, bool deleted)
    : degree_(degree), points_(std::move(points)), modified_(modified), deleted_(deleted)
{
}

double RenderDrawEdit2D::Edge::getCtrlXCoord(int i) const
{
    return detail::checkedAt(points_, i, renderdrawedit2dSource, __LINE__).x;
}

double RenderDrawEdit2D::Edge::getCtrlYCoord(int i) const
{
    return detail::checkedAt(points_, i, renderdrawedit2dSource, __LINE__).y;
}

double RenderDrawEdit2D::Edge::getCtrlWeight(int i) const
{
    return detail::checkedAt(points_, i, renderdrawedit2dSource, __LINE__).weight;
}

RenderDrawEdit2D::RenderDrawEdit2D(int id) : RenderDrawGeom(0, id, {}) {}

RenderDrawEdit2D::~RenderDrawEdit2D() = default;

std::string RenderDrawEdit2D::getClassID() const { return "RenderDrawEdit2D"; }

std::shared_ptr<RenderDrawGeom> RenderDrawEdit2D::duplicate() const { return std::make_shared<RenderDrawEdit2D>(*this); }

int RenderDrawEdit2D::getSDim() const { return 2; }

const RenderDrawEdit2D::Edge& RenderDrawEdit2D::getEdge(int i) const
{
    return detail::checkedAt(edges_, i, renderdrawedit2dSource, __LINE__);
}

const RenderDrawEdit2D::Vertex& RenderDrawEdit2D::getVertex(int i) const
{
    return detail::checkedAt(vertices_, i, renderdrawedit2dSource, __LINE__);
}

void RenderDrawEdit2D::clear()
{
    edges_.clear();
    vertices_.clear();
}

void RenderDrawEdit2D::serializeRaw(OSerialStream& out, vnbase::Prop& options) const
{
    RenderDrawGeom::serializeRaw(out, options);
    out << static_cast<int>(vertices_.size());
    for (const Vertex& v : vertices_) out << v.modified << v.x << v.y;
    out << static_cast<int>(edges_.size());
    for (const Edge& e : edges_) {
        out << e.getDegree() << e.isModified() << e.isDeleted() << e.getNumCtrlPoints();
        for (const CtrlPoint& p : e.getCtrlPoints()) out << p.x << p.y << p.weight;
    }
}

void RenderDrawEdit2D::deserializeRaw(ISerialStream& in)
{
    RenderDrawEdit2D read;
    read.RenderDrawGeom::deserializeRaw(in);
    const std::size_t nv = readEditCount(in, 1 + 2 * sizeof(double), __LINE__);
    for (std::size_t i = 0; i < nv; ++i) {
        Vertex v;
        in >> v.modified >> v.x >> v.y;
        read.vertices_.push_back(v);
    }
    const std::size_t ne = readEditCount(in, 2 * sizeof(int) + 2, __LINE__);
    for (std::size_t e = 0; e < ne; ++e) {
        int degree = 0;
        bool modified = false;
        bool deleted = false;
        in >> degree >> modified >> deleted;
        const std::size_t np = readEditCount(in, 3 * sizeof(double), __LINE__);
        std::vector<CtrlPoint> points;
        for (std::size_t k = 0; k < np; ++k) {
            CtrlPoint p;
            in >> p.x >> p.y >> p.weight;
            points.push_back(p);
        }
        read.edges_.emplace_back(degree, std::move(points), modified, deleted);
    }
    type = read.type;
    id = read.id;
    label = std::move(read.label);
    edges_ = std::move(read.edges_);
    vertices_ = std::move(read.vertices_);
}

}  // namespace vndatacarrier
