#pragma once

#include "tqpost/export.h"

#include <memory>
#include <vector>

class PostData;

// Spot diagrams of ray traces, recorded as "PostSpotDiagramMaker::op(#maker, arguments...)"; the
// constructors record their arguments. Each annotation query answers the canned table of its
// operation (rows separated by ";", values by ","), by default no rows. The maker keeps no share
// of the data set it was made over.
class TQPOST_API PostSpotDiagramMaker {
public:
    using Table = std::vector<std::vector<double>>;

    // Keeps its copy of the field indices.
    PostSpotDiagramMaker(std::shared_ptr<PostData> data, std::vector<int> fields, int n, int m, double w, double x,
                         double y, double z, bool f, bool g);
    PostSpotDiagramMaker(std::shared_ptr<PostData> data, double w, double x, double y, double z, bool f, bool g);
    ~PostSpotDiagramMaker() = default;

    Table getAnnotationAverage(std::vector<int> fields, int n);
    Table getAnnotationMinMax(int n, int m);
    Table getAnnotationSpotSizeRMS(int n);
    Table getAnnotationSpotSizeMax(int n);
    Table getAnnotationLocalCoords(int n);
    void updatePostDataCoords(std::shared_ptr<PostData> data);

private:
    std::vector<int> fields_;
    std::vector<int> rayFields_;
    std::vector<double> wavelengths_;
    std::vector<double> weights_;
    std::vector<double> centroid_;
    std::vector<std::vector<double>> spotPoints_;
    std::vector<std::vector<int>> fieldRays_;
};
