#include "tqmesh/threemfwriter.h"

#include "meshfile.h"

#include "stubkit/recorder.h"
#include "tqmesh/mesh.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <zip.h>

#include <string>
#include <vector>

namespace {

constexpr const char* threeMFWriterSource = "threemfwriter";

const char* const contentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"model\" ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/>"
    "</Types>\n";

const char* const packageRelations =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
    "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/>"
    "</Relationships>\n";

void appendTriangle(std::string& text, int a, int b, int c)
{
    text += "<triangle v1=\"";
    tqmesh::appendNumber(text, static_cast<long long>(a));
    text += "\" v2=\"";
    tqmesh::appendNumber(text, static_cast<long long>(b));
    text += "\" v3=\"";
    tqmesh::appendNumber(text, static_cast<long long>(c));
    text += "\"/>\n";
}

std::string modelOf(const Mesh& mesh)
{
    const auto n = static_cast<std::size_t>(mesh.getNumMeshVtx());
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<model unit=\"millimeter\" xml:lang=\"en-US\" "
                       "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\">\n"
                       "<resources>\n<object id=\"1\" type=\"model\">\n<mesh>\n<vertices>\n";
    for (std::size_t v = 0; v < n; ++v) {
        const char* names[3] = {"<vertex x=\"", "\" y=\"", "\" z=\""};
        for (std::size_t d = 0; d < 3; ++d) {
            text += names[d];
            tqmesh::appendNumber(text, tqmesh::coordinate(mesh, v, d));
        }
        text += "\"/>\n";
    }
    text += "</vertices>\n<triangles>\n";
    for (const auto& t : tqmesh::surfaceTriangles(mesh)) appendTriangle(text, t[0], t[1], t[2]);
    text += "</triangles>\n</mesh>\n</object>\n</resources>\n<build>\n<item objectid=\"1\"/>\n</build>\n</model>\n";
    return text;
}

// A package being written; discarded, leaving the path as it was, unless closed.
class ZipPackage {
public:
    explicit ZipPackage(const std::string& path) : path_(path)
    {
        int error = 0;
        archive_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!archive_) throw vnbase::Exception(threeMFWriterSource, __LINE__, "Cannot_open_file", path_);
    }
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;
    ~ZipPackage()
    {
        if (archive_) zip_discard(archive_);
    }

    // The text must live until close.
    void add(const char* name, const std::string& text)
    {
        zip_source_t* source = zip_source_buffer(archive_, text.data(), text.size(), 0);
        if (!source || zip_file_add(archive_, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (source) zip_source_free(source);
            throw vnbase::Exception(threeMFWriterSource, __LINE__, "Error_writing_file", zip_strerror(archive_));
        }
    }

    void close()
    {
        if (zip_close(archive_) < 0) throw vnbase::Exception(threeMFWriterSource, __LINE__, "Cannot_open_file", path_);
        archive_ = nullptr;
    }

private:
    std::string path_;
    zip_t* archive_;
};

}  // namespace

namespace vnmesh {

void ThreeMFWriter::writeMesh(const vnbase::Prop& props, const std::shared_ptr<Mesh>& mesh)
{
    tqstub::record("vnmesh::ThreeMFWriter::writeMesh", &props, mesh);
    const std::string path = props.getString("filename");
    const std::string types = contentTypes;
    const std::string relations = packageRelations;
    const std::string model = modelOf(*mesh);
    ZipPackage package(path);
    package.add("[Content_Types].xml", types);
    package.add("_rels/.rels", relations);
    package.add("3D/3dmodel.model", model);
    package.close();
}

}  // namespace vnmesh
