#pragma once

#include "tqgeom/tqgeom_export.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class EdgePolygon;
class Geom2Edg;
class Geom3Vtx;
class GeomCurve3;

// The record of one edge of real 3D geometry, implemented by the library that supplies the
// edges. The edge runs over [getStartParam, getEndParam] of its curve, along it (sense +1) or
// against it (-1); an edge may have no curve of its own, and then only its polygon.
class TQGEOM_API Geom3Edg {
public:
    Geom3Edg();
    Geom3Edg(const Geom3Edg&) = delete;
    Geom3Edg& operator=(const Geom3Edg&) = delete;
    virtual ~Geom3Edg();

    virtual const Geom3Vtx* getStartVtx() const = 0;
    virtual const Geom3Vtx* getEndVtx() const = 0;
    // Rows 0 and 1 of the edge-vertex table.
    virtual int getStartVtxIndex() const = 0;
    virtual int getEndVtxIndex() const = 0;
    // Empty for an edge without a curve.
    virtual std::shared_ptr<GeomCurve3> getCurve() const = 0;
    // The curve owned by the record; null without one.
    virtual const GeomCurve3* getRawCurve() const = 0;
    virtual double getStartParam() const = 0;
    virtual double getEndParam() const = 0;
    virtual int getCurveSense() const = 0;
    // Isolated inside a domain, and that domain (negative numbers finite voids).
    virtual bool isIsolInDom() const = 0;
    virtual int getIsolDom() const = 0;
    // Builds the polygon into the cache; the flag is true when a built one is to be replaced.
    virtual void computeEdgePolygon(bool flag, double resTol, double scale) const = 0;
    // "Unsupported_operation_on_this_type_of_object" here.
    virtual void getGeom2Edges(std::vector<std::shared_ptr<Geom2Edg>>& out) const;
    // "Unsupported_operation_on_this_type_of_object" here.
    virtual double getRelTol() const;
    // c_c + 529 c_s + 23 c_e modulo 2^64 from the checksums of the curve and the start and end
    // vertices; "Unsupported_operation_on_this_type_of_object" for an edge without a curve.
    virtual std::uint64_t calculateChecksum() const;

    // The cached polygon; when the cache is empty it is first filled by computeEdgePolygon
    // under the record's mutex, so that concurrent first callers on any threads publish one
    // polygon. A polygon handed out stays valid until the cache is replaced or reset.
    const std::shared_ptr<EdgePolygon>& getPolygon(bool flag, double resTol, double scale) const;
    // computeEdgePolygon with flag true under the record's mutex; not while others read the
    // polygon.
    void rebuildPolygon(double resTol, double scale) const;
    // The first 3D curve of the polygon (getPolygon with false); the polygon's stored failure is
    // thrown; empty for a polygon without 3D curves.
    const std::shared_ptr<GeomCurve3>& getApproxCurve(double resTol, double scale) const;
    // Empties the polygon cache; not while others read it.
    void resetEdgePolygon();
    // The curve's mesh-resolution points, 20 without a curve.
    int getNumMeshResPoints() const;

    bool isIsolated() const { return isIsolInDom(); }
    int getCrvSense() const { return getCurveSense(); }
    const Geom3Vtx* getVtx1() const { return getStartVtx(); }
    const Geom3Vtx* getVtx2() const { return getEndVtx(); }

protected:
    // Written by computeEdgePolygon.
    mutable std::shared_ptr<EdgePolygon> edgePolygon;

private:
    mutable std::mutex polygonLock_;
    // Set with release once the cache is filled through getPolygon, read with acquire.
    mutable std::atomic<bool> published_{false};
};
