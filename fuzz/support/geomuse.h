#pragma once

// What the geometry targets do with an object they read, as a caller would: the entity counts,
// adjacency queries and, for curves and surfaces, their conversions and sample counts; then the
// object is written again in both encodings. A query may refuse; a crash or an oversized
// allocation is the finding.
#include "assocadjinfo.h"
#include "fuzztarget.h"
#include "geom.h"
#include "geommfd.h"
#include "prop.h"
#include "serializable.h"
#include "serialstream.h"
#include "tolvexcurve2.h"
#include "tolvexcurve3.h"
#include "tqarray/array.h"

#include <memory>
#include <sstream>
#include <vector>

namespace tqfuzz {

inline void writeAgain(const vnbase::Serializable& object)
{
    vnbase::Prop options;
    std::vector<char> bytes;
    OSerialBinaryMemoryStream binary(bytes);
    object.serialize(binary, options);
    std::ostringstream text;
    OSerialTextStream textOut(text);
    object.serialize(textOut, options);
}

inline void useGeometry(const Geom& g)
{
    std::vector<int> counts;
    g.getNEnt(counts);
    refusing([&] { g.getNumConComp(); });
    refusing([&] {
        Array<int, 2> table;
        g.getUpDownExt(table);
        g.getEdgVtx(table);
    });
    refusing([&] {
        const AssocAdjInfo adjacency(g);
        std::vector<int> domParts, bndParts;
        adjacency.getPartIDs(domParts, bndParts);
    });
}

// The kernel's save takes every object a reader accepted: only the object's own record may fail.
inline void saveAgain(const std::shared_ptr<Geom>& g)
{
    std::vector<std::shared_ptr<Geom>> one{g};
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    try {
        Geom::save(one, out);
    } catch (const vnbase::Exception& e) {
        if (!e.getFiles().empty() && e.getFile(0) == "geom") broken("an object read is refused by the geometry save");
    } catch (const std::exception&) {
    }
}

inline void use(const std::shared_ptr<vnbase::Serializable>& object)
{
    if (!object) return;
    if (const auto g = std::dynamic_pointer_cast<Geom>(object)) {
        useGeometry(*g);
        saveAgain(g);
    }
    if (const auto* c = dynamic_cast<const TolvexCurve2*>(object.get())) refusing([&] { c->toBSplineCurve(); });
    if (const auto* c = dynamic_cast<const TolvexCurve3*>(object.get())) refusing([&] { c->toBSplineCurve(); });
    if (const auto* m = dynamic_cast<const GeomMfd*>(object.get()))
        refusing([&] { (void)(m->getMeshResPoints(0) + m->getResPoints(0)); });
    refusing([&] { writeAgain(*object); });
}

}  // namespace tqfuzz
