#pragma once

// The classes that the registered serial factories make, and the input of the targets that read
// them: the first byte's low bit chooses the encoding (encodedinput.h), its other bits the class.
// Selector 0 reads objects one after another by the class ids in the stream; selector k > 0 reads
// one record of the target's class (k - 1) modulo their count, as a reader that knows the class
// does, without the id.
#include "encodedinput.h"
#include "fuzztarget.h"
#include "tqutil/serializable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tqfuzz {

using ClassIds = std::vector<std::string>;

// The geometry kernel's factory, then its stand-in's.
inline const ClassIds& geometryClasses()
{
    static const ClassIds ids = {
        "AssocAttrib", "ExtAssocAttrib", "AssocHistoryAttrib", "Geom0", "Geom1", "Geom1Assembly", "Geom2Assembly",
        "Geom2Virtual", "Geom3Assembly", "Geom3Virtual", "Selection", "GeomManager",
        "TolvexLine2", "TolvexLine3", "TolvexArc2", "TolvexArc3", "TolvexEllipse2", "TolvexEllipse3",
        "TolvexPolyline2", "TolvexPolyline3", "TolvexBezier2", "TolvexBezier3", "TolvexBSpline2", "TolvexBSpline3",
        "TolvexPlane", "TolvexCylinder", "TolvexCone", "TolvexSphere", "TolvexTorus", "TolvexBSplineSurf",
        "TolvexExtrusionSurf", "TolvexRevolutionSurf", "TolvexMappedCurve2", "TolvexMappedCurve3",
        "TolvexMappedSurf", "TolvexPart2", "TolvexPart3",
    };
    return ids;
}

// The base library's factory, the post-processing stand-in's and the data-carrier stand-in's.
inline const ClassIds& carrierClasses()
{
    static const ClassIds ids = {
        "VectorInt", "PostData", "RenderDrawGeom", "RenderDraw1D", "RenderDraw2D", "RenderDraw3D", "RenderGeom1D",
        "RenderGeom2D", "RenderGeom3D", "RenderDrawProj2D", "RenderDrawEdit2D", "RenderMeshCollection",
        "PostDataObject",
    };
    return ids;
}

// The first byte of an input holding one record of the class in the encoding; -1 for a class
// not in the table.
inline int selectorByte(const ClassIds& classes, const std::string& id, unsigned char encoding)
{
    for (std::size_t k = 0; k < classes.size(); ++k)
        if (classes[k] == id) return static_cast<int>(((k + 1) << 1) | encoding);
    return -1;
}

// Every class of the table is made by a registered factory: a start-up check of the target.
inline bool allRegistered(const ClassIds& classes)
{
    for (const std::string& id : classes) {
        try {
            if (!vnbase::Serializable::createEmpty(id)) broken("a factory made no object");
        } catch (const std::exception&) {
            broken("a class of the table is not registered");
        }
    }
    return true;
}

// Reads the input's objects and hands each to use; a refusal ends the reading.
template <typename Use>
void readObjects(const std::uint8_t* data, std::size_t size, const ClassIds& classes, Use use)
{
    if (size == 0) return;
    const std::size_t selector = data[0] >> 1;
    readEncoded(data, size, [&](ISerialStream& in) {
        if (selector == 0) {
            for (;;) use(vnbase::Serializable::deserializePolymorphic(in));
        }
        const std::shared_ptr<vnbase::Serializable> object =
            vnbase::Serializable::createEmpty(classes[(selector - 1) % classes.size()]);
        object->deserializeRaw(in);
        use(object);
    });
}

}  // namespace tqfuzz
