#pragma once

#include "tqdatacarrier/fwd.h"
#include "tqgeom/tqgeom_export.h"

#include <vector>

namespace vngeom {

// Questions about a 1D geometry answered on its render carrier: curve lengths, curves touching
// an interval or a ball, and the flat render arrays. Stateless; entity numbers are 0-based.
// Failures throw vnbase::Exception of the source "renderdrawgeom1dalgo".
class TQGEOM_API RenderDrawGeom1DAlgo {
public:
    RenderDrawGeom1DAlgo() = delete;

    // The summed interval lengths of the listed curves; 0 for dim 0 and when a listed curve is
    // not valid. A number outside the curve list is "TOLVEX_assertion_failure".
    static double getMeasure(const vndatacarrier::RenderDrawGeom1D& carrier, int dim,
                             const std::vector<int>& entities);
    // 0.
    static double getBndMeasure(const vndatacarrier::RenderDrawGeom1D& carrier, int dim,
                                const std::vector<int>& entities);

    // Whether some listed curve touches the closed interval (xmin, xmax); only dim 1 in the
    // touching mode, else "Invalid entity dimension". A shorter interval is
    // "Invalid_function_argument", a curve number outside the list "TOLVEX_assertion_failure".
    static bool isInBox(const vndatacarrier::RenderDrawGeom1D& carrier, const std::vector<double>& interval, int dim,
                        bool contained, const std::vector<int>& entities);
    // Appends the listed curves that touch the interval, in list order.
    static void findEntitiesInBox(const vndatacarrier::RenderDrawGeom1D& carrier, const std::vector<double>& interval,
                                  int dim, bool contained, const std::vector<int>& entities, std::vector<int>& result);
    // The same on [x - radius, x + radius], x the centre's first value.
    static bool isInBall(const vndatacarrier::RenderDrawGeom1D& carrier, const std::vector<double>& centre,
                         double radius, int dim, bool contained, const std::vector<int>& entities);
    static void findEntitiesInBall(const vndatacarrier::RenderDrawGeom1D& carrier, const std::vector<double>& centre,
                                   double radius, int dim, bool contained, const std::vector<int>& entities,
                                   std::vector<int>& result);

    // Lengths of the index tables: points; segments of the valid curves of two or more vertices; 0.
    static int getMLRenderVtxSize(const vndatacarrier::RenderDrawGeom1D& carrier);
    static int getMLRenderEdgSize(const vndatacarrier::RenderDrawGeom1D& carrier);
    static int getMLRenderTriSize(const vndatacarrier::RenderDrawGeom1D& carrier);
    // One coordinate array (the points, then the interior curve vertices) and five index
    // arrays: point coordinate and number; segment ends and curve number (1-based).
    static void getMLRenderData(const vndatacarrier::RenderDrawGeom1D& carrier,
                                std::vector<std::vector<float>>& coordinates, std::vector<std::vector<int>>& indices);
    // Per listed point its x (dim 0 only): a number outside the point list is
    // "Invalid_function_argument" before the dimension is looked at; another dimension is
    // "Unsupported_dimension" after out was resized to the list.
    static void getRenderVertices(const vndatacarrier::RenderDrawGeom1D& carrier, int dim, std::vector<int>& entities,
                                  std::vector<std::vector<float>>& out);
    // Per listed point the single index 0 (dim 0 only), unchecked.
    static void getRenderElements(const vndatacarrier::RenderDrawGeom1D& carrier, int dim, std::vector<int>& entities,
                                  std::vector<std::vector<int>>& out);
};

}  // namespace vngeom
