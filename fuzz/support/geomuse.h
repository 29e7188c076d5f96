#pragma once

// What the geometry targets do with an object they read, as a caller would: the entity counts,
// adjacency queries and, for curves and surfaces, their conversions and sample counts; the fields
// of attributes, the entities of selections, the objects of a manager; then the object is written
// again in both encodings. A query may refuse; a crash or an oversized allocation is the finding.
#include "tqgeom/assocadjinfo.h"
#include "tqutil/attribute.h"
#include "fuzztarget.h"
#include "tqgeom/geom.h"
#include "tqgeom/geommanager.h"
#include "tqgeom/geommfd.h"
#include "objectuse.h"
#include "tqutil/serializable.h"
#include "tqgeom/selectionserializable.h"
#include "tqgeom/tolvexcurve2.h"
#include "tqgeom/tolvexcurve3.h"
#include "tqarray/array.h"

#include <memory>
#include <vector>

namespace tqfuzz {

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

inline void useAttribute(vnbase::Attribute& attribute)
{
    for (int i = 0; i < attribute.getNofFields(); ++i)
        if (!attribute.getField(i)) broken("an attribute read has an empty field");
    attribute.fromAny(attribute.toAny());
}

inline void useSelection(SelectionSerializable& selection)
{
    (void)(selection.getEntities().size() + selection.getLabel().size() + selection.getTag().size());
    selection.removeEntities({0});
}

inline void useManager(const GeomManager& manager)
{
    const GeomManager::ObjectTable& objects = manager.getObjects();
    for (auto entry = objects.begin(); entry != objects.end(); ++entry) (void)manager.hasAssoc(entry->first);
    (void)(manager.getVersions().size() + manager.calculateCheckSum());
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
    if (auto* a = dynamic_cast<vnbase::Attribute*>(object.get())) refusing([&] { useAttribute(*a); });
    if (auto* s = dynamic_cast<SelectionSerializable*>(object.get())) refusing([&] { useSelection(*s); });
    if (const auto* m = dynamic_cast<const GeomManager*>(object.get())) refusing([&] { useManager(*m); });
    refusing([&] { writeAgain(*object); });
}

}  // namespace tqfuzz
