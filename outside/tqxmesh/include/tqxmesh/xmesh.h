#pragma once

#include "tqxmesh/export.h"
#include "tqxmesh/fwd.h"
#include "tqxmesh/nativeobjecttag.h"

#include "tqarray/fwd.h"
#include "tqsolver/fwd.h"
#include "tqutil/serializable.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class Geom;
class Mesh;
class PostData;

namespace vnbase {
class Prop;
}
namespace vnmesh {
class MeshBase;
}
namespace vnutil {
class RunInfo;
}

// The extended finite-element model; class id "Xmesh", with an empty raw record. Its shared
// pointer can be exchanged with a proxy's std::shared_ptr<vnbase::Serializable>, the base coming
// first. Every operation records its call, the model first, and obeys armed failures; results
// are the documented defaults or canned results. What one operation sets, another reads back.
class TQXMESH_API Xmesh : public vnbase::Serializable, public std::enable_shared_from_this<Xmesh> {
public:
    Xmesh();
    // Records "Xmesh::~Xmesh"; never throws.
    ~Xmesh() override;
    Xmesh(const Xmesh&) = delete;
    Xmesh& operator=(const Xmesh&) = delete;

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;

    // Default 0.
    int init();
    // A number of its own per model, from 1 up.
    std::int64_t getInstanceId() const;
    void setModelTag(const std::string& tag);
    // What was set, 0 at first.
    void setDofVersion(int version);
    int getDofVersion() const;
    void restoreState(vnbase::Prop& state);
    // Default sizeof(Xmesh).
    std::int64_t getSizeInMemory() const;
    // True while a model lock is held on the model.
    bool isLocked() const;
    // Stores "ninfo" = 1 (an int) into info.
    void xmeshInfoProps(vnbase::Prop& options, vnbase::Prop& info) const;
    void printReport(const std::string& fileName) const;
    static void clearMATLABFunctions();
    // Keeps a copy of provider, the empty one included.
    void setNativeModelEntityProvider(const std::shared_ptr<NativeModelEntityProvider>& provider);
    void addFileResource(const std::string& name, const std::wstring& path);
    // The warnings in the order they came; empty at first.
    std::vector<std::string> getWarnings(bool all) const;
    void clearWarnings(bool all);
    // The variable errors in the order they came; empty at first.
    std::vector<std::string> getVarErrors();

    // Geometries and meshes. A geometry registered under its number keeps its geometry, scale
    // and mesh; the meshes of a number are the registered one, then those set, in order, each
    // with its tag. Geometry tags are kept in the order they came (addGeometry, addUndefGeomTag)
    // with the number they were given for. Handed geometry and mesh pointers are recorded as the
    // pointer's address, the tags as their number and text, the other model as its address. The
    // lists returned by reference stay until the model dies; the caller keeps registrations away
    // while it reads them.
    using TagPairList = std::vector<std::pair<std::int64_t, std::string>>;
    // The kinds of degree of freedom.
    enum Dof_t : int { fieldDof, meshDof, geometryDof, extraDof, particlePositionDof };

    void addGeometry(int geomNum, std::shared_ptr<Geom>& geom, double scale, std::shared_ptr<Mesh>& mesh,
                     bool meshed, const std::vector<std::vector<std::string>>& nested,
                     const std::vector<std::string>& names, const NativeObjectTag<Geom>& geomTag,
                     const std::string& text, const NativeObjectTag<Mesh>& meshTag);
    void addUndefGeomTag(int geomNum, const NativeObjectTag<Geom>& tag);
    TagPairList getGeomTagPairs() const;
    // The registered numbers in the order they came.
    const std::vector<int>& getGeomNums() const;
    const TagPairList& getGeomTags() const;
    // The number the tag text was given for; -1 for an unknown text.
    int getGeomNum(const std::string& tag) const;
    void setGeomMap(const std::vector<int>& map);
    // What was set, empty at first.
    const std::vector<int>& getGeomMap();
    // The mesh tags of the number, empty for an unknown one.
    std::shared_ptr<TagPairList> getUsedMeshes(int geomNum) const;
    void setUseInteriorBnd(const bool& use);
    void setMesh(int geomNum, std::shared_ptr<Mesh> mesh, const NativeObjectTag<Mesh>& tag,
                 const std::vector<int>& entities);
    // Mesh index of the number into out; out unchanged past the meshes.
    void getMesh(int geomNum, int index, std::shared_ptr<vnmesh::MeshBase>& out) const;
    bool existGeom(int geomNum) const;
    // The registered geometry into out; an empty one for an unknown number.
    void getGeom(int geomNum, std::shared_ptr<Geom>& out) const;
    // The registered scale, 1 for an unknown number.
    double getGeometryScale(int geomNum) const;
    // The mesh registered with the geometry into out; out unchanged for an unknown number.
    void getMeshGeom(int geomNum, std::shared_ptr<vnmesh::MeshBase>& out) const;
    // Canned, default false.
    bool checkSameGeometries(const Xmesh& other) const;
    bool checkSameGeometry(int geomNum, const Xmesh& other, int otherGeomNum) const;
    // Canned, default the model's space dimension.
    int getSdim(int geomNum) const;
    // The first sdim of "x", "y", "z", each behind the frame name and a "." unless it is empty;
    // one list per frame name, kept by the model.
    const std::vector<std::string>& getGeomSDimNames(int geomNum, std::string frame) const;
    // Canned, default "spatial" and "material".
    std::string getSpatialFrame(int geomNum) const;
    std::string getReferenceFrame(int geomNum) const;
    // For particle positions the first sdim of "px", "py", "pz"; empty for the other kinds.
    std::vector<std::string> xFindDofNames(Dof_t kind) const;
    // Canned, default 0 and false.
    int getNParticles(int geomNum) const;
    bool isParticleGeometry(int geomNum) const;
    void addXDAttachment(int first, int second, const std::vector<int>& from, const std::vector<int>& to);
    void setPointsToAttach(int geomNum, const std::vector<int>& points);
    void setExtraDimension(int geomNum, bool on);
    // The first sdim of "x", "y", "z".
    std::vector<std::string> getDimNames(vnbase::Prop& props);
    // Canned list, default empty.
    std::vector<double> getHorder();

    // Mesh adaptation. Runs are recorded as "fresh" when never started, else "started"; a
    // property set handed as the caller's own pointer is recorded as the pointer's address, one
    // handed as the set as the set's address, a mesh as its address.
    // A new mesh of the model's space dimension; the canned result "empty" gives an empty one.
    std::shared_ptr<vnmesh::MeshBase> getDeformedMesh(vnutil::RunInfo& run, std::shared_ptr<vnbase::Prop>& props);
    void getMeshSizeField(vnutil::RunInfo& run, std::shared_ptr<vnbase::Prop>& field, vnbase::Prop& props);
    void getMeshSizeFieldFromErrorSol(vnutil::RunInfo& run, vnbase::Prop& first, vnbase::Prop& second,
                                      std::shared_ptr<vnbase::Prop>& field);
    // Default 0.
    int getMeshRefinementVectorFromSizeSol(vnutil::RunInfo& run, const Mesh& mesh, std::shared_ptr<vnbase::Prop>& size,
                                           std::shared_ptr<vnbase::Prop>& vector);
    void getMeshRefinementVectorFromErrorSol(vnutil::RunInfo& run, vnbase::Prop& error,
                                             std::shared_ptr<vnbase::Prop>& vector, const Mesh& mesh);

    // The undefined-value reports; names and mesh list are what the tests set, empty at first.
    void getUndefValuesCoord(std::shared_ptr<vnbase::Prop>& coords) const;
    void getUndefValuesCoordVecSize(std::shared_ptr<vnbase::Prop>& sizes) const;
    std::vector<std::vector<std::string>> getUndefValuesNames() const;
    std::vector<std::string> getUndefValuesMeshList() const;

    // Element definitions and fields. The three lists of definitions (plain, initial and
    // re-initialisation) grow at their ends; an add returns the positions its definitions take.
    // The getters return the model's own lists, which stay until the model dies; the caller keeps
    // setters away while it reads them. A property set handed as the caller's own pointer is
    // recorded as the pointer's address, one handed as the set as the set's address.
    std::vector<int> addElems(const std::vector<std::string>& specs);
    std::vector<int> addElemInit(std::vector<std::string>& specs);
    std::vector<int> addElemReinit(const std::vector<std::string>& specs, const std::vector<int>& indices, int kind);
    // Definition i replaces the one at indices[i]; an index outside the list, or lists of
    // different lengths, fail with "Internal_error_xmesh_processing" and change nothing.
    void replaceElems(const std::vector<std::string>& specs, const std::vector<int>& indices);
    void replaceElemInit(std::vector<std::string>& specs, const std::vector<int>& indices);
    const std::vector<std::string>& getElemSpecs() const;
    const std::vector<std::string>& getElemInitSpecs() const;
    void setTimeNames(const std::string& name, const std::vector<std::string>& names);
    void setMCaseTags(const std::vector<std::string>& tags);
    const std::vector<std::string>& getMCaseTags() const;
    void setResidMCase(int number, int mcase);
    // What was set for the number, 0 otherwise.
    int getResidMCase(int number) const;
    // The first element of the set's checked "mcase" when it holds a vector of int, else 0.
    int getSolverMCase(const vnbase::Prop& props) const;
    void setFieldNames(const std::vector<std::string>& names);
    const std::vector<std::string>& getFieldNames() const;
    // The public and the internal component names are two separate lists.
    void setFieldCompNames(const std::vector<std::vector<std::string>>& names);
    const std::vector<std::vector<std::string>>& getFieldCompNames() const;
    void setFieldCompNamesInternal(const std::vector<std::vector<std::string>>& names);
    const std::vector<std::vector<std::string>>& getFieldCompNamesInternal() const;
    void setSplitComplex(bool split);
    void setXmeshScopeDot(int number, const std::string& scope);
    void setReconstructions(const std::string& reconstructions);
    // True for a name among the field names.
    bool isVar(int number, const std::string& name) const;
    // Canned, default 1.
    int varExtend();
    // Records the run's address, the set and what the set holds under "blocksize" and "mcase",
    // then reports the operation as the run's progress message.
    void meshExtend(vnutil::RunInfo& run, vnbase::Prop& props);
    // True after meshExtend.
    bool getMeshExtendOK() const;
    // The canned result k (1 or 2, default none) puts a new set holding "replaced" = k into the
    // k-th pointer.
    void parseLSQFile(std::shared_ptr<vnbase::Prop>& first, std::shared_ptr<vnbase::Prop>& second,
                      std::vector<std::string>& names);
    void getLSQtListsAndParams(std::shared_ptr<vnbase::Prop>& first, std::shared_ptr<vnbase::Prop>& second);
    // The canned result 1 puts a new set holding "replaced" = 1 into the pointer.
    void setGlobalPnamesAndValues(std::shared_ptr<vnbase::Prop>& values);

    // Assembly and counts. The options are recorded as the set's address and what it holds under
    // "assemtol", "mcase" and "mcasesrc" ("double v", "ints [n: ...]", "not checked"), the
    // solution and the other model as their addresses, each model with its lock depth.
    // Checks "assemtol" with its default.
    static void assemInitCheck(vnbase::Prop& options);
    void assemInit(const vnbase::Prop& options, Solution& solution);
    // The matrix becomes an empty m by n one for the canned list "m,n" of the operation's name;
    // without one it is left as it came.
    void xMapSolJac(vnutil::RunInfo& run, const vnbase::Prop& options, const Xmesh& other, Sparse& matrix);
    // The matrix as xMapSolJac leaves it; the index array becomes the canned list of
    // "Xmesh::xSORVecMatrix.colind" (empty text none), the pointer left empty without one.
    void xSORVecMatrix(const vnbase::Prop& options, Sparse& matrix, std::shared_ptr<Array<int, 1>>& indices);
    // Canned, default 0; getNStateDofs needs exclusive use of the process.
    int getNDofs(int number, bool all) const;
    int getNStateDofs(int number) const;
    // The list setNGdof gave, empty at first.
    const std::vector<int>& getNGdof() const;
    int getNExplEvents() const;
    int getNImplEvents() const;

    // Post evaluation. Each operation records the model and its lock depth first; a property set
    // handed as the caller's own pointer is recorded as the pointer's address, post data as the
    // set's address followed by its owners during the call, the run as its address. An operation
    // given a run reports its name as the run's progress message.
    void postEval(const std::vector<std::string>& names, std::shared_ptr<vnbase::Prop>& props,
                  std::shared_ptr<PostData> data, vnutil::RunInfo& run);
    void postCoord(std::shared_ptr<vnbase::Prop>& first, std::shared_ptr<vnbase::Prop>& second);
    void postParticlePlot(std::shared_ptr<vnbase::Prop>& props, std::shared_ptr<PostData> data, vnutil::RunInfo& run);
    // The vectors are recorded as they come; then vector k (1 to 3) becomes the canned list of
    // "Xmesh::postMinMax.k" where there is one.
    void postMinMax(const std::vector<std::string>& first, const std::vector<std::string>& second,
                    std::shared_ptr<vnbase::Prop>& props, std::vector<double>& minima, std::vector<double>& maxima,
                    std::vector<double>& third, vnutil::RunInfo& run);
    void postInt(const std::vector<std::string>& names, std::shared_ptr<vnbase::Prop>& first,
                 std::shared_ptr<vnbase::Prop>& second, vnutil::RunInfo& run);
    void postSum(const std::vector<std::string>& names, std::shared_ptr<vnbase::Prop>& first,
                 std::shared_ptr<vnbase::Prop>& second, vnutil::RunInfo& run);
    // Canned, default 1.
    int createTempDatabase();
    void disposeTempDatabase(int number);
    void xSetConst(const std::string& name, const std::string& value, int number);
    // The two sets as their addresses.
    void createSplineApproximation(vnbase::Prop& first, vnbase::Prop& second);
    // Records the two lists and the flag; the pairs become (first[i], second[i]) over the shorter
    // list, the scratch list stays as it came.
    static void decomposeEdgesToChains(std::vector<std::pair<int, int>>& pairs, std::vector<int>& scratch,
                                       const std::vector<int>& first, const std::vector<int>& second, bool flag);
    // A new interpolator on the model, which it keeps alive. Records the lock depth, the caller's
    // own pointer, the matrix's row and column counts and its elements in storage order.
    std::shared_ptr<PostInterp> createPostInterp(std::shared_ptr<vnbase::Prop>& props, const Array<double, 2>& points);

    // For tests: what the model keeps, filled and read without recording.
    void addWarning(const std::string& warning);
    void addVarError(const std::string& error);
    std::shared_ptr<NativeModelEntityProvider> getNativeModelEntityProvider() const;
    // 3 at first.
    void setSDim(int sdim);
    // Set while no getNGdof runs.
    void setNGdof(std::vector<int> counts);
    void setUndefValues(std::vector<std::vector<std::string>> names, std::vector<std::string> meshList);

private:
    friend class XmeshLock;
    friend class PostInterp;

    const std::int64_t instanceId_;
    std::atomic<int> dofVersion_{0};
    mutable std::mutex mutex_;
    std::string modelTag_;
    std::vector<std::string> warnings_;
    std::vector<std::string> varErrors_;
    std::shared_ptr<NativeModelEntityProvider> provider_;
    std::atomic<int> sdim_{3};
    std::vector<std::vector<std::string>> undefNames_;
    std::vector<std::string> undefMeshList_;
    struct Geometry {
        std::shared_ptr<Geom> geom;
        double scale;
        std::shared_ptr<Mesh> mesh;
    };
    std::map<int, Geometry> geometries_;
    std::vector<int> geomNums_;
    TagPairList geomTags_;
    std::map<std::string, int> geomNumOfTag_;
    std::map<int, std::vector<std::shared_ptr<Mesh>>> meshes_;
    std::map<int, TagPairList> meshTags_;
    std::vector<int> geomMap_;
    mutable std::map<std::string, std::vector<std::string>> sdimNames_;
    std::vector<std::string> elemSpecs_;
    std::vector<std::string> elemInitSpecs_;
    std::vector<std::string> elemReinitSpecs_;
    std::vector<std::string> mcaseTags_;
    std::map<int, int> residMCase_;
    std::vector<std::string> fieldNames_;
    std::vector<std::vector<std::string>> fieldCompNames_;
    std::vector<std::vector<std::string>> fieldCompNamesInternal_;
    std::atomic<bool> meshExtended_{false};
    std::vector<int> ngdof_;
    // The model lock and its depth.
    mutable std::recursive_mutex lock_;
    mutable std::atomic<int> lockDepth_{0};
};
