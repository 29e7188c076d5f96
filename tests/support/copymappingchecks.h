/*
 * Registers global Prop checks for the option keys of mesh copying, on top of those that
 * initializeGeom sets up. Tests call it before they fill a Prop with these keys.
 */
#pragma once

#include "tqgeom/initializegeom.h"
#include "tqutil/listchecks.h"
#include "tqutil/numericchecks.h"
#include "tqutil/prop.h"
#include "tqutil/stringchecks.h"

// The kernel's checks and the checks of the keys that the mesh-copy entries' callers register.
inline void registerCopyMappingChecks()
{
    vngeom::initializeGeom();
    // The new inside the loop gives each key a check object of its own, so no two keys share one.
    for (const char* key : {"source", "target", "sourceedg", "targetedg", "faceInnerPointsIsSet"})
        vnbase::Prop::setCheckGlobal(key, new vnbase::ChkVectorInt());
    // These two keys take ChkAny rather than a typed check.
    for (const char* key : {"edgmap", "faceInnerPoints"})
        vnbase::Prop::setCheckGlobal(key, new vnbase::ChkAny());
    vnbase::Prop::setCheckGlobal("edim", new vnbase::ChkInt(1));
    vnbase::Prop::setCheckGlobal("copydimension", new vnbase::ChkInt(2));
    vnbase::Prop::setCheckGlobal("showmappinghint", new vnbase::ChkInt(1));
    vnbase::Prop::setCheckGlobal("isSeparateSrcTgtMesh", new vnbase::ChkInt(0));
    vnbase::Prop::setCheckGlobal("direction", new vnbase::ChkString("same"));
    vnbase::Prop::setCheckGlobal("copymethod", new vnbase::ChkString("default"));
}
