#include "stubrecord.h"

#include "tqdrawedit/desymboldata.h"
#include "tqutil/exception.h"
#include "tqutil/serialstream.h"

namespace {

[[noreturn]] void refuse() { throw vnbase::Exception(__FILE__, __LINE__, "TOLVEX_assertion_failure"); }

int readCount(ISerialStream& in)
{
    int count = 0;
    in >> count;
    if (count < 0) refuse();
    return count;
}

StubRecord::Symbol readSymbol(ISerialStream& in)
{
    StubRecord::Symbol symbol;
    in >> symbol.featureId >> symbol.symbol;
    if (!symbol.symbol) refuse();
    for (int s = readCount(in); s > 0; --s) {
        DrawEditManager::EntitySelection selection;
        in >> selection.type >> selection.objectId >> selection.index >> selection.clickCoord.x() >>
            selection.clickCoord.y();
        symbol.selections.push_back(selection);
    }
    return symbol;
}

}  // namespace

StubRecord::StubRecord(int revision) : DrawEditManagerUpdateData(revision, CGData) {}

void StubRecord::serializeRaw(OSerialStream& out, vnbase::Prop& options) const
{
    DrawEditManagerUpdateData::serializeRaw(out, options);
    out << static_cast<int>(objects.size());
    for (const Object& object : objects) {
        out << object.id << static_cast<int>(object.vertices.size());
        for (const vnvec::DVec2& v : object.vertices) out << v.x() << v.y();
        out << static_cast<int>(object.edges.size());
        for (const Edge& edge : object.edges) {
            out << edge.kind << edge.start << edge.end;
            if (edge.kind == 1) out << edge.centre.x() << edge.centre.y() << edge.radius;
        }
    }
    out << static_cast<int>(symbols.size());
    for (const Symbol& symbol : symbols) {
        out << symbol.featureId << symbol.symbol << static_cast<int>(symbol.selections.size());
        for (const DrawEditManager::EntitySelection& s : symbol.selections)
            out << s.type << s.objectId << s.index << s.clickCoord.x() << s.clickCoord.y();
    }
}

void StubRecord::deserializeRaw(ISerialStream& in)
{
    DrawEditManagerUpdateData::deserializeRaw(in);
    std::vector<Object> read;
    for (int o = readCount(in); o > 0; --o) {
        Object object;
        in >> object.id;
        for (int v = readCount(in); v > 0; --v) {
            double x = 0.0;
            double y = 0.0;
            in >> x >> y;
            object.vertices.emplace_back(x, y);
        }
        const int vertexCount = static_cast<int>(object.vertices.size());
        for (int e = readCount(in); e > 0; --e) {
            Edge edge;
            in >> edge.kind >> edge.start >> edge.end;
            if (edge.kind == 1) in >> edge.centre.x() >> edge.centre.y() >> edge.radius;
            if ((edge.kind != 0 && edge.kind != 1) || edge.start < 0 || edge.start >= vertexCount || edge.end < 0 ||
                edge.end >= vertexCount)
                refuse();
            object.edges.push_back(edge);
        }
        read.push_back(std::move(object));
    }
    std::vector<Symbol> readSymbols;
    for (int s = readCount(in); s > 0; --s) readSymbols.push_back(readSymbol(in));
    objects = std::move(read);
    symbols = std::move(readSymbols);
}

std::string StubRecord::getClassID() const { return CG_CLASS_ID; }

bool StubRecord::supersedesPrevious() const { return true; }

std::shared_ptr<const vnutil::DrawEditManagerUpdateData> StubRecord::tryMerge(
    const std::shared_ptr<const vnutil::DrawEditManagerUpdateData>& next) const
{
    if (next && (next->supersedesPrevious() || next->kind == CGData)) return next;
    return nullptr;
}
