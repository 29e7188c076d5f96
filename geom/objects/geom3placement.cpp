/*
 * Gives a work plane from a circular edge and a homogeneous matrix from two sets of points, both
 * on top of helpers that report failure by returning false.
 */
#include "tqgeom/geom3.h"

#include "tqarray/array.h"
#include "tqgeom/copymapping3.h"
#include "tqutil/exception.h"

Array<double, 2> Geom3::circularEdgeWorkPlane(int edg, bool flag) const
{
    if (edg < 0 || edg >= getNumEdg())
        throw vnbase::Exception("geom3", __LINE__, "Edge_index_not_valid");
    Array<double, 2> plane(3, 3);
    if (!getWorkPlaneFromCircularEdge(edg, plane, flag))
        throw vnbase::Exception("geom3", __LINE__, "You_must_specify_a_circular_edge");
    return plane;
}

bool Geom3::getTransformation(const double (*p)[3], const double (*q)[3], Array<double, 2>& t, bool mirror) const
{
    vngeom::CopyMapping3 mapping(*this);
    // On failure t keeps its old contents, so callers have to test the result.
    if (!mapping.computeTransformation(p[0], q[0], mirror))
        return false;
    mapping.getMatrixHom(t);
    return true;
}
