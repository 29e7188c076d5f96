// Natives of com.tolvex.nativejni.post.PostData: the post data workspace, its exchange with
// serialization proxies, the queries of a data set, its updates and the operations forwarded to
// the post library.
#include "frame/postentry.h"

#include "frame/javaconvert.h"
#include "tqutil/jniarrayutil.h"

#include "tqarray/array.h"

#include <jni.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tqjni::postdatajni {

using tqjni::post::dataOf;
using tqjni::post::Frame;
using tqjni::post::overload;
using tqjni::post::storeNew;

namespace {

// The name that site() puts into each entry's site, and so the one that an exception from refuse
// carries. Some natives below have a parameter called source that hides this constant in their own
// bodies. That does no harm, because site() is compiled in this scope and still reads the
// constant.
constexpr const char* source = "postdatajni";

// The line has to come in as an argument: __LINE__ written here would give this line for every
// native. The third member holds the key words, from which refuse takes internalError.
constexpr vnbase::JniSite site(int line) { return {source, line, tqjni::post::keys::xmesh}; }

// Work that can throw, such as resolving a handle or a range check ending in refuse, belongs
// inside the body and not before the call, because a C++ exception must not run out of a native
// method into the JVM. Result is the JNI type and has to be named by the caller, since it cannot
// be deduced from the body argument.
template <typename Result, typename Body>
Result postEntry(JNIEnv* env, int line, Body&& body)
{
    return tqjni::post::entry<Result>(env, site(line), std::forward<Body>(body));
}

// The operation called with the Java arguments, the data set's handle first, in the entry's frame.
template <typename Op, typename... Java>
auto forwardAt(JNIEnv* env, int line, Op op, Java... java)
{
    // op may be a member of PostData or a plain function whose first parameter is a PostData&, as
    // scaleRows and focus below are. Its type must be settled before the call: an overloaded
    // member name alone cannot be deduced for Op, hence the overload<...> wrappers further down.
    return tqjni::post::forward(env, site(line), op, java...);
}

// The member that accessor hands out, replaced by the Java rows or values.
template <typename Member, typename Java>
void writeMember(JNIEnv* env, int line, jobject handle, Member& (PostData::*accessor)(), Java java)
{
    // The accessor returns a reference, so the conversion writes straight into the set's own
    // vector. The handle is resolved while the arguments are evaluated, so a bad handle fails
    // before toCpp starts. The new content is not compared with the other members here, which is
    // why the reads in this file check row lengths themselves.
    postEntry<void>(env, line, [&](const Frame& frame) { toCpp(env, java, (dataOf(frame, handle).*accessor)()); });
}

// An argument outside the range of the entry's own reads: "Internal_error_xmesh_processing" at
// the entry's site, with the detail.
[[noreturn]] void refuse(const Frame& frame, const std::string& detail)
{
    // File and line are those of the frame, so the report points to the native that was called and
    // not to this helper. As the function does not return, its callers need no else branch after
    // it.
    throw vnbase::Exception(frame.site.file, frame.site.line, frame.site.keys.internalError, detail);
}

// The shape shared by P, T and D: the outer index is the row, the inner one the point or element.
// Five points in three dimensions make 3 rows of 5 values in P. The rows are separate vectors, so
// nothing in the type keeps them equally long.
template <typename T>
using Rows = std::vector<std::vector<T>>;

// The index, checked to be below count.
std::size_t checkedIndex(const Frame& frame, const char* what, jint index, std::size_t count)
{
    // The sign is tested before the cast, so the cast sees only values that it keeps. With a count
    // of 3, index 2 passes while 3 and -1 are refused; with a count of 0 every index is refused.
    // The message prints the signed value as Java gave it.
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        refuse(frame, std::string(what) + " " + std::to_string(index) + " is not below " + std::to_string(count));
    return static_cast<std::size_t>(index);
}

// Every row holds at least length values; what() names the entry and the read.
template <typename T, typename What>
void requireRowLength(const Frame& frame, const Rows<T>& rows, std::size_t length, What&& what)
{
    // The first row that is too short is the one reported, and what() runs only then, so passing
    // rows cost no string building. With lengths 5, 5 and 3 and a required length of 4, row 2 of 3
    // values is refused. A table without rows passes for any length.
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].size() < length)
            refuse(frame, what() + " reads past row " + std::to_string(r) + " of " + std::to_string(rows[r].size()) + " values");
}

// The length of the first row, 0 without rows.
template <typename T>
std::size_t firstRowLength(const Rows<T>& rows)
{
    // Later rows are not looked at. A caller that goes on to read them up to this length has to
    // check them first, as transposed and selectedRows do.
    return rows.empty() ? 0 : rows.front().size();
}

// Columns start to end (exclusive) of every row, as one table of the rows' count.
template <typename T>
Array<T, 2> sliceOf(const Frame& frame, const char* name, const Rows<T>& rows, jint start, jint end)
{
    // Both bounds are checked while still signed: once start is not negative and end is not below
    // it, end is not negative either, and the casts and the subtraction below cannot wrap. Equal
    // bounds are allowed and give a table of width 0.
    if (start < 0 || end < start)
        refuse(frame, std::string(name) + ": slice " + std::to_string(start) + " to " + std::to_string(end) + " is not 0 <= start <= end");
    // Rows may be longer than end, and their tail is ignored. The check also holds for an empty
    // slice: start 7 and end 7 on rows of 5 values is refused, although no value would be read.
    requireRowLength(frame, rows, static_cast<std::size_t>(end), [&] {
        return std::string(name) + ": columns " + std::to_string(start) + " to " + std::to_string(end);
    });
    const std::size_t first = static_cast<std::size_t>(start);
    const std::size_t width = static_cast<std::size_t>(end - start);
    Array<T, 2> table(rows.size(), width);
    // The column loop is the outer one because Array keeps each column contiguous, as the offsets
    // in transposed show, so the table is filled in storage order. For start 2 and end 5 the width
    // is 3, and table(r, 0) takes rows[r][2].
    for (std::size_t j = 0; j < width; ++j)
        for (std::size_t r = 0; r < rows.size(); ++r) table(r, j) = rows[r][first + j];
    return table;
}

// The rows of D at the points, one table row per point: (j, k) is value j of row k.
Array<double, 2> transposed(const Frame& frame, const Rows<double>& data)
{
    // The first row sets the number of points for the whole table. Longer rows are cut to it,
    // shorter ones are refused by the next check, and without data rows the table is 0 by 0.
    const std::size_t points = firstRowLength(data);
    // This must come before the copy, because copy_n reads that many values from each row without
    // looking at the row's size.
    requireRowLength(frame, data, points, [&] { return "getD: transposing " + std::to_string(points) + " points"; });
    Array<double, 2> table(points, data.size());
    // Data row k becomes column k, which starts at offset k * points because the columns lie one
    // after the other. With 2 rows of 3 points, row 1 is copied to offset 3, and its last value
    // lands at offset 5, which is (2, 1).
    for (std::size_t k = 0; k < data.size(); ++k) std::copy_n(data[k].begin(), points, table.data() + k * points);
    return table;
}

// The first m values of the listed rows of D, m the first row's length.
Array<double, 2> selectedRows(const Frame& frame, const Rows<double>& data, const std::vector<int>& rows)
{
    // The length is taken from row 0 of D even when row 0 is not in the list. Without data rows it
    // is 0, and the index check then refuses any listed row.
    const std::size_t points = firstRowLength(data);
    // All indices and lengths are checked in a pass of their own, so the fill loop can index
    // freely and nothing is allocated for the result when the list is refused.
    std::vector<std::size_t> chosen(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A repeated index passes and gets its own table row: with three data rows, the list 2, 0,
        // 2 gives a table of 3 rows in which the first and the last are equal.
        chosen[i] = checkedIndex(frame, "getD: data row", rows[i], data.size());
        // Only listed rows are measured, so a short row elsewhere in D does not stop the call. In
        // transposed, by contrast, one short row anywhere refuses the whole table.
        if (data[chosen[i]].size() < points)
            refuse(frame, "getD: data row " + std::to_string(chosen[i]) + " is shorter than the first");
    }
    Array<double, 2> table(rows.size(), points);
    // Filled column by column like sliceOf, with j the point and i the place in the list, not the
    // number of the data row.
    for (std::size_t j = 0; j < points; ++j)
        for (std::size_t i = 0; i < chosen.size(); ++i) table(i, j) = data[chosen[i]][j];
    return table;
}

// The row's first value, replaced in order by each value that beats the current one; an empty
// row gives none.
template <typename Beats>
double extremeOf(const std::vector<double>& row, double none, Beats beats)
{
    // This has to come before front(), which is undefined on an empty vector.
    if (row.empty()) return none;
    // Starting from the row's own first value and not from none keeps infinities: the minimum of a
    // row holding only infinity is infinity, not the largest double. A comparison with NaN is
    // false, so for the minimum 2, NaN, 1 gives 1, while NaN, 1 stays NaN.
    double extreme = row.front();
    for (double value : row)
        if (beats(value, extreme)) extreme = value;
    return extreme;
}

}  // namespace

// The JVM finds a native by its exported name, so name must match the Java method exactly. An
// overloaded native needs its parameter types after a double underscore, where _2 stands for a
// semicolon, _3 for an opening bracket and _ for a slash: getP__Lcom_tolvex_nativejni_CPointer_2II
// is getP(CPointer, int, int). Changing a Java signature therefore means changing the name here,
// or the call ends in an UnsatisfiedLinkError.
#define POSTDATA_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_post_PostData_##name

// Workspace and lifecycle.

POSTDATA_NATIVE(void, initWS)(JNIEnv* env, jclass, jobject handle, jint a, jint b)
{
    // The frame goes unused because no existing data set is read: the new one is built from a and
    // b in Java's order and put behind the handle.
    postEntry<void>(env, __LINE__, [&](const Frame&) { storeNew(env, handle, [&] { return std::make_shared<PostData>(a, b); }); });
}

// Makes a second data set by copy construction. The source is resolved before storeNew runs, so a
// src without a data set fails before the handle's workspace is touched.
POSTDATA_NATIVE(void, initWSCopy)(JNIEnv* env, jclass, jobject handle, jobject src)
{
    postEntry<void>(env, __LINE__, [&](const Frame& frame) {
        const PostData& original = dataOf(frame, src);
        storeNew(env, handle, [&] { return std::make_shared<PostData>(original); });
    });
}

// A handle whose workspace holds no data set gives the proxy an empty pointer.
POSTDATA_NATIVE(void, initProxy)(JNIEnv* env, jclass, jobject handle, jobject proxy)
{
    postEntry<void>(env, __LINE__, [&](const Frame&) { tqjni::xmesh::initProxy<PostData>(env, handle, proxy); });
}

// An empty proxy leaves the workspace without data set; an object that is not a data set is
// refused and the handle keeps its set.
POSTDATA_NATIVE(void, updateFromProxy)(JNIEnv* env, jclass, jobject handle, jobject proxy)
{
    postEntry<void>(env, __LINE__,
                    [&](const Frame& frame) { tqjni::xmesh::updateFromProxy<PostData>(frame, handle, proxy); });
}

// Frees through the shared cleanup of the handle's workspace, whereas cleanupWSPtr below drops
// just the data set that the workspace holds.
POSTDATA_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    postEntry<void>(env, __LINE__, [&](const Frame&) { tqjni::xmesh::cleanup<PostData>(env, handle); });
}

// Resets the shared pointer held for the handle. The data set is destroyed only if this was its
// last owner; another holder of the same pointer keeps it. Natives that read a data set through
// this handle need a new one stored first.
POSTDATA_NATIVE(void, cleanupWSPtr)(JNIEnv* env, jclass, jobject handle)
{
    postEntry<void>(env, __LINE__, [&](const Frame& frame) { frame.pointer<PostData>(handle).reset(); });
}

// The same data set stays behind the handle and just its own clear() runs, so the handle remains
// usable, unlike after cleanupWSPtr.
POSTDATA_NATIVE(void, clear)(JNIEnv* env, jclass, jobject handle)
{
    postEntry<void>(env, __LINE__, [&](const Frame& frame) { dataOf(frame, handle).clear(); });
}

// The receiving set is resolved first, so if both handles are bad the failure concerns handle and
// not src.
POSTDATA_NATIVE(void, share)(JNIEnv* env, jclass, jobject handle, jobject src)
{
    postEntry<void>(env, __LINE__, [&](const Frame& frame) {
        PostData& set = dataOf(frame, handle);
        set.share(dataOf(frame, src));
    });
}

POSTDATA_NATIVE(jstring, getDescription)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jstring>(env, __LINE__, [&](const Frame& frame) { return toJavaNew(env, dataOf(frame, handle).getDescription()); });
}

// Java has no unsigned long, so the size is cast explicitly to the signed 64-bit type.
POSTDATA_NATIVE(jlong, getSizeInMemory)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jlong>(env, __LINE__,
                            [&](const Frame& frame) { return static_cast<jlong>(dataOf(frame, handle).getSizeInMemory()); });
}

// Counts and single values.

POSTDATA_NATIVE(jint, getSDim)(JNIEnv* env, jclass, jobject handle)
{
    // The space dimension is the number of coordinate rows, so it is 0 while P is empty.
    return postEntry<jint>(env, __LINE__, [&](const Frame& frame) { return static_cast<jint>(dataOf(frame, handle).getP().size()); });
}

// The points of the coordinate rows; without coordinate rows those of the data rows.
POSTDATA_NATIVE(jint, getNPoints)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jint>(env, __LINE__, [&](const Frame& frame) {
        PostData& set = dataOf(frame, handle);
        const auto& coordinates = set.getP();
        // The fallback depends on P having no rows, not on P having no points. With P of 3 rows of
        // 5 values the result is 5; with P empty and data rows of 5 it is 5 as well; but with
        // coordinate rows of length 0 it is 0, whatever D holds.
        return static_cast<jint>(coordinates.empty() ? firstRowLength(set.getD()) : coordinates.front().size());
    });
}

// Measures the first data row and leaves the coordinates out of account, so it can differ from
// getNPoints when P and D disagree. Without data rows it is 0.
POSTDATA_NATIVE(jint, getNPointsD)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jint>(env, __LINE__, [&](const Frame& frame) { return static_cast<jint>(firstRowLength(dataOf(frame, handle).getD())); });
}

// The count comes from the set's own getNElemsT and not from the length of a row of T. The number
// of rows of T is what getNRowsT gives.
POSTDATA_NATIVE(jint, getNElemsT)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jint>(env, __LINE__, [&](const Frame& frame) {
        const PostData& set = dataOf(frame, handle);
        return set.getNElemsT();
    });
}

POSTDATA_NATIVE(jint, getNRowsT)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jint>(env, __LINE__, [&](const Frame& frame) { return static_cast<jint>(dataOf(frame, handle).getT().size()); });
}

// Counts data rows, which is the number of values held per point and not the number of points.
POSTDATA_NATIVE(jint, getNData)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jint>(env, __LINE__, [&](const Frame& frame) { return static_cast<jint>(dataOf(frame, handle).getD().size()); });
}

// This is the length of the grouping vector, not the number of different values in it: a grouping
// of 1, 1, 2 gives 3.
POSTDATA_NATIVE(jint, getNGroups)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jint>(env, __LINE__,
                           [&](const Frame& frame) { return static_cast<jint>(dataOf(frame, handle).getGrouping().size()); });
}

POSTDATA_NATIVE(jdouble, getElemVolume)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jdouble>(env, __LINE__, [&](const Frame& frame) {
        const PostData& set = dataOf(frame, handle);
        return set.getElemVolume();
    });
}

// Read directly from a field of the set, as are the three values after it; no accessor takes part.
POSTDATA_NATIVE(jdouble, getParthstart)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jdouble>(env, __LINE__, [&](const Frame& frame) { return dataOf(frame, handle).parthstart; });
}

POSTDATA_NATIVE(jdouble, getParthmax)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jdouble>(env, __LINE__, [&](const Frame& frame) { return dataOf(frame, handle).parthmax; });
}

POSTDATA_NATIVE(jdouble, getParttend)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jdouble>(env, __LINE__, [&](const Frame& frame) { return dataOf(frame, handle).parttend; });
}

POSTDATA_NATIVE(jint, getPartmaxsteps)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jint>(env, __LINE__, [&](const Frame& frame) { return dataOf(frame, handle).partmaxsteps; });
}

// Whole members, converted from the set's own vectors.

POSTDATA_NATIVE(jobjectArray, getP__Lcom_tolvex_nativejni_CPointer_2)(JNIEnv* env, jclass, jobject handle)
{
    // The Java arrays are filled from the vectors, so writing to them in Java does not change the
    // data set; setP is the way back.
    return postEntry<jobjectArray>(env, __LINE__, [&](const Frame& frame) { return toJavaNew(env, dataOf(frame, handle).getP()); });
}

POSTDATA_NATIVE(jobjectArray, getT__Lcom_tolvex_nativejni_CPointer_2)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jobjectArray>(env, __LINE__, [&](const Frame& frame) { return toJavaNew(env, dataOf(frame, handle).getT()); });
}

// Transposed: one Java row per point of the first data row, one value per data row.
POSTDATA_NATIVE(jobjectArray, getD__Lcom_tolvex_nativejni_CPointer_2Z)(JNIEnv* env, jclass, jobject handle, jboolean transpose)
{
    return postEntry<jobjectArray>(env, __LINE__, [&](const Frame& frame) {
        const auto& data = dataOf(frame, handle).getD();
        // With 2 data rows of 3 points the plain form is a double[2][3] and the transposed one a
        // double[3][2]. The plain form passes rows of unequal length on as they are, while the
        // transposed one refuses a row shorter than the first and cuts longer ones.
        return transpose ? toJavaNew(env, transposed(frame, data)) : toJavaNew(env, data);
    });
}

POSTDATA_NATIVE(jintArray, getGrouping)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jintArray>(env, __LINE__, [&](const Frame& frame) { return toJavaNew(env, dataOf(frame, handle).getGrouping()); });
}

POSTDATA_NATIVE(jintArray, getElind)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jintArray>(env, __LINE__, [&](const Frame& frame) { return toJavaNew(env, dataOf(frame, handle).getElind()); });
}

POSTDATA_NATIVE(jintArray, getPartstill)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jintArray>(env, __LINE__, [&](const Frame& frame) { return toJavaNew(env, dataOf(frame, handle).partstill); });
}

POSTDATA_NATIVE(jdoubleArray, getParttime)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jdoubleArray>(env, __LINE__, [&](const Frame& frame) { return toJavaNew(env, dataOf(frame, handle).parttime); });
}

POSTDATA_NATIVE(jobjectArray, getPartvel)(JNIEnv* env, jclass, jobject handle)
{
    return postEntry<jobjectArray>(env, __LINE__, [&](const Frame& frame) { return toJavaNew(env, dataOf(frame, handle).partvel); });
}

// Slices: columns start to end (exclusive) of every row; rows too short for end, a negative
// start or an end before start are refused.

POSTDATA_NATIVE(jobjectArray, getP__Lcom_tolvex_nativejni_CPointer_2II)(JNIEnv* env, jclass, jobject handle, jint start, jint end)
{
    // With 3 coordinate rows of 10 points, start 4 and end 6 give a double[3][2] holding points 4
    // and 5. The name passed to sliceOf appears only in the refusal text.
    return postEntry<jobjectArray>(env, __LINE__, [&](const Frame& frame) {
        return toJavaNew(env, sliceOf(frame, "getP", dataOf(frame, handle).getP(), start, end));
    });
}

POSTDATA_NATIVE(jobjectArray, getT__Lcom_tolvex_nativejni_CPointer_2II)(JNIEnv* env, jclass, jobject handle, jint start, jint end)
{
    // Here start and end count columns of T; the number of rows stays that of T.
    return postEntry<jobjectArray>(env, __LINE__, [&](const Frame& frame) {
        return toJavaNew(env, sliceOf(frame, "getT", dataOf(frame, handle).getT(), start, end));
    });
}

// Picks a range of points from all data rows. To pick data rows instead, use the getD that takes
// an int[].
POSTDATA_NATIVE(jobjectArray, getD3)(JNIEnv* env, jclass, jobject handle, jint start, jint end)
{
    return postEntry<jobjectArray>(env, __LINE__, [&](const Frame& frame) {
        return toJavaNew(env, sliceOf(frame, "getD3", dataOf(frame, handle).getD(), start, end));
    });
}

// The listed data rows in the given order, repetitions included, each cut to the first row's length.
POSTDATA_NATIVE(jobjectArray, getD__Lcom_tolvex_nativejni_CPointer_2_3I)(JNIEnv* env, jclass, jobject handle, jintArray rows)
{
    return postEntry<jobjectArray>(env, __LINE__, [&](const Frame& frame) {
        const auto& data = dataOf(frame, handle).getD();
        // The index list is converted after the set has been resolved, and its entries are checked
        // in selectedRows. An empty list gives a table without rows.
        return toJavaNew(env, selectedRows(frame, data, tqjni::fromJava<std::vector<int>>(env, rows)));
    });
}

// Value j of every data row.
POSTDATA_NATIVE(jdoubleArray, getDColumn)(JNIEnv* env, jclass, jobject handle, jint j)
{
    return postEntry<jdoubleArray>(env, __LINE__, [&](const Frame& frame) {
        const auto& data = dataOf(frame, handle).getD();
        // The negative case is refused here because requireRowLength takes an unsigned length,
        // which cannot express it.
        if (j < 0) refuse(frame, "getDColumn: point " + std::to_string(j) + " is negative");
        // Reading point j needs j + 1 values, so point 4 needs rows of at least 5. The cast comes
        // before the addition, so the largest int does not overflow. Without data rows the check
        // passes and the result is an array of length 0.
        requireRowLength(frame, data, static_cast<std::size_t>(j) + 1, [&] { return "getDColumn: point " + std::to_string(j); });
        std::vector<double> column(data.size(), 0.0);
        for (std::size_t k = 0; k < data.size(); ++k) column[k] = data[k][static_cast<std::size_t>(j)];
        return toJavaNew(env, column);
    });
}

// Extremes, norms and comparison.

// The smallest value of coordinate row d; a NaN is never taken over a number, one in the first
// place stays; an empty row gives the largest double.
POSTDATA_NATIVE(jdouble, getPMin)(JNIEnv* env, jclass, jobject handle, jint d)
{
    return postEntry<jdouble>(env, __LINE__, [&](const Frame& frame) {
        const auto& coordinates = dataOf(frame, handle).getP();
        // Without coordinate rows each d is refused, so the value for an empty row comes back only
        // for a row that exists but holds no points.
        const auto& row = coordinates[checkedIndex(frame, "getPMin: coordinate row", d, coordinates.size())];
        // The comparison is strict, so an equal value does not replace the current one.
        return extremeOf(row, std::numeric_limits<double>::max(), [](double value, double extreme) { return value < extreme; });
    });
}

// The counterpart of getPMin, with the same index check and the same treatment of NaN. For an
// empty row the two together give a minimum above the maximum, by which a caller can tell that
// there were no points.
POSTDATA_NATIVE(jdouble, getPMax)(JNIEnv* env, jclass, jobject handle, jint d)
{
    return postEntry<jdouble>(env, __LINE__, [&](const Frame& frame) {
        const auto& coordinates = dataOf(frame, handle).getP();
        const auto& row = coordinates[checkedIndex(frame, "getPMax: coordinate row", d, coordinates.size())];
        // The negated max() is needed here: min() of a floating-point type is its smallest
        // positive normal value, not its lowest one.
        return extremeOf(row, -std::numeric_limits<double>::max(), [](double value, double extreme) { return value > extreme; });
    });
}

// Works through a const reference, so just const members of the set can be called from here.
POSTDATA_NATIVE(jdouble, getDataMaxNorm)(JNIEnv* env, jclass, jobject handle, jintArray indices)
{
    return postEntry<jdouble>(env, __LINE__, [&](const Frame& frame) {
        const PostData& set = dataOf(frame, handle);
        return set.maxDataNorm(tqjni::fromJava<Array<int, 1>>(env, indices));
    });
}

POSTDATA_NATIVE(jdoubleArray, getDMinMax)(JNIEnv* env, jclass, jobject handle, jint k, jboolean flag)
{
    return postEntry<jdoubleArray>(env, __LINE__, [&](const Frame& frame) {
        const PostData& set = dataOf(frame, handle);
        std::vector<double> values;
        // The operation fills values, which starts empty, so the length of the Java array is
        // whatever the operation leaves. Comparing with JNI_FALSE turns any nonzero jboolean into
        // true.
        set.getDMinMax(k, values, flag != JNI_FALSE);
        return toJavaNew(env, values);
    });
}

POSTDATA_NATIVE(jdoubleArray, getPMinMaxNoNaN)(JNIEnv* env, jclass, jobject handle, jintArray indices)
{
    return postEntry<jdoubleArray>(env, __LINE__, [&](const Frame& frame) {
        const PostData& set = dataOf(frame, handle);
        // Converted after the set has been resolved, so a bad handle is reported before a bad
        // index array.
        const auto chosen = tqjni::fromJava<Array<int, 1>>(env, indices);
        std::vector<double> values;
        set.getPMinMaxNoNaN(chosen, values);
        return toJavaNew(env, values);
    });
}

POSTDATA_NATIVE(jboolean, isEqualMesh)(JNIEnv* env, jclass, jobject handle, jobject other, jdouble tol)
{
    // The explicit return type makes the lambda give a jboolean, the type the entry returns to
    // Java. Both handles must hold a data set, the first being resolved first.
    return postEntry<jboolean>(env, __LINE__, [&](const Frame& frame) -> jboolean {
        const PostData& set = dataOf(frame, handle);
        return set.isEqualMesh(dataOf(frame, other), tol);
    });
}

// Updates.

POSTDATA_NATIVE(void, setP)(JNIEnv* env, jclass, jobject handle, jobjectArray rows)
{
    // Reading and writing go through the same getP. The parameter type of writeMember asks for the
    // non-const accessor, whose reference is what gets overwritten.
    writeMember(env, __LINE__, handle, &PostData::getP, rows);
}

POSTDATA_NATIVE(void, setNPoints)(JNIEnv* env, jclass, jobject handle, jint n) { forwardAt(env, __LINE__, &PostData::setNPoints, handle, n); }

POSTDATA_NATIVE(void, setT)(JNIEnv* env, jclass, jobject handle, jobjectArray rows)
{
    writeMember(env, __LINE__, handle, &PostData::getT, rows);
}

// This overload replaces D as a whole. The one after it hands rows, indices and flag to
// PostData::setD, which decides what they change.
POSTDATA_NATIVE(void, setD__Lcom_tolvex_nativejni_CPointer_2_3_3D)(JNIEnv* env, jclass, jobject handle, jobjectArray rows)
{
    writeMember(env, __LINE__, handle, &PostData::getD, rows);
}

POSTDATA_NATIVE(void, setD__Lcom_tolvex_nativejni_CPointer_2_3_3D_3IZ)(JNIEnv* env, jclass, jobject handle, jobjectArray rows,
                                                              jintArray indices, jboolean flag)
{
    forwardAt(env, __LINE__, &PostData::setD, handle, rows, indices, flag);
}

// Row r of D holds the values of a (none for a null array); D grows with empty rows up to r. A
// negative r is refused before D is touched.
POSTDATA_NATIVE(void, setDRow)(JNIEnv* env, jclass, jobject handle, jdoubleArray values, jint r)
{
    postEntry<void>(env, __LINE__, [&](const Frame& frame) {
        PostData& set = dataOf(frame, handle);
        if (r < 0) refuse(frame, "setDRow: data row " + std::to_string(r) + " is negative");
        // The Java array is converted before D is resized, so a conversion that throws leaves D as
        // it was.
        auto row = tqjni::fromJava<std::vector<double>>(env, values);
        auto& data = set.getD();
        const auto index = static_cast<std::size_t>(r);
        // D grows but does not shrink. With 2 rows and r = 4 it is resized to 5, rows 2 and 3 stay
        // empty and row 4 takes the values; r = 2 simply appends. Such empty rows make a later
        // transposed getD refuse if the first row holds values.
        if (index >= data.size()) data.resize(index + 1);
        data[index] = std::move(row);
    });
}

// Every value of row r of D becomes x; a row that D does not have is refused.
POSTDATA_NATIVE(void, setDRow2)(JNIEnv* env, jclass, jobject handle, jint r, jdouble x)
{
    postEntry<void>(env, __LINE__, [&](const Frame& frame) {
        auto& data = dataOf(frame, handle).getD();
        auto& row = data[checkedIndex(frame, "setDRow2: data row", r, data.size())];
        // The row keeps its length, so an empty row stays empty. Unlike setDRow, this does not add
        // rows to D.
        std::fill(row.begin(), row.end(), x);
    });
}

POSTDATA_NATIVE(void, setDConditional)(JNIEnv* env, jclass, jobject handle, jdouble x, jint n, jintArray rows, jintArray points,
                              jboolean flag)
{
    forwardAt(env, __LINE__, &PostData::setDConditional, handle, x, n, rows, points, flag);
}

POSTDATA_NATIVE(void, setNData)(JNIEnv* env, jclass, jobject handle, jint n) { forwardAt(env, __LINE__, &PostData::setNData, handle, n); }

POSTDATA_NATIVE(void, setDataProj)(JNIEnv* env, jclass, jobject handle, jdoubleArray projection)
{
    forwardAt(env, __LINE__, &PostData::setDataProj, handle, projection);
}

POSTDATA_NATIVE(void, setGrouping)(JNIEnv* env, jclass, jobject handle, jintArray grouping)
{
    writeMember(env, __LINE__, handle, &PostData::getGrouping, grouping);
}

// The number returned is the operation's own result, passed back through forwardAt.
POSTDATA_NATIVE(jint, addPoint)(JNIEnv* env, jclass, jobject handle, jdoubleArray point, jdoubleArray data, jint n)
{
    return forwardAt(env, __LINE__, &PostData::addPoint, handle, point, data, n);
}

// Filtering and restructuring.

POSTDATA_NATIVE(void, removeNaNInfElems)(JNIEnv* env, jclass, jobject handle, jboolean f1, jboolean f2)
{
    forwardAt(env, __LINE__, &PostData::removeNaNInfElems, handle, f1, f2);
}

POSTDATA_NATIVE(void, removeOutsideBox)(JNIEnv* env, jclass, jobject handle, jdoubleArray box)
{
    forwardAt(env, __LINE__, &PostData::removeOutsideBox, handle, box);
}

POSTDATA_NATIVE(void, filterElems)(JNIEnv* env, jclass, jobject handle, jint n, jdouble x)
{
    forwardAt(env, __LINE__, &PostData::filterElems, handle, n, x);
}

// The parameter source is the handle of a second data set. Inside this body it hides the file-name
// constant of the same name, which forwardAt still reaches through site().
POSTDATA_NATIVE(void, filterElemsThreshold)(JNIEnv* env, jclass, jobject handle, jobject source, jint n, jintArray rows, jdouble x)
{
    forwardAt(env, __LINE__, &PostData::filterElemsThreshold, handle, source, n, rows, x);
}

// Four C++ overloads of filterPoints are reached under four different Java names, so these natives
// need no signature in their exported names. On the C++ side overload<...> has to spell out the
// parameter list, as the bare member name would be ambiguous.
POSTDATA_NATIVE(void, filterPoints)(JNIEnv* env, jclass, jobject handle, jintArray points)
{
    forwardAt(env, __LINE__, overload<void(const std::vector<int>&)>(&PostData::filterPoints), handle, points);
}

POSTDATA_NATIVE(void, filterPoints2)(JNIEnv* env, jclass, jobject handle, jint n, jintArray points)
{
    forwardAt(env, __LINE__, overload<void(int, const std::vector<int>&)>(&PostData::filterPoints), handle, n, points);
}

POSTDATA_NATIVE(void, filterPointsRandom)(JNIEnv* env, jclass, jobject handle, jint n, jdouble x)
{
    forwardAt(env, __LINE__, &PostData::filterPointsRandom, handle, n, x);
}

POSTDATA_NATIVE(void, filterPoints4)(JNIEnv* env, jclass, jobject handle, jint n, jdouble x, jdouble y)
{
    forwardAt(env, __LINE__, overload<void(int, double, double)>(&PostData::filterPoints), handle, n, x, y);
}

// One flag per Java element, past the first 64 too; a null array gives none.
POSTDATA_NATIVE(void, filterPoints5)(JNIEnv* env, jclass, jobject handle, jbooleanArray keep)
{
    forwardAt(env, __LINE__, overload<void(const std::vector<bool>&)>(&PostData::filterPoints), handle, keep);
}

POSTDATA_NATIVE(void, filterData)(JNIEnv* env, jclass, jobject handle, jint n, jint m, jdouble x)
{
    forwardAt(env, __LINE__, &PostData::filterData, handle, n, m, x);
}

POSTDATA_NATIVE(void, filterDataRows)(JNIEnv* env, jclass, jobject handle, jintArray rows)
{
    forwardAt(env, __LINE__, &PostData::filterDataRows, handle, rows);
}

POSTDATA_NATIVE(void, filterParticles)(JNIEnv* env, jclass, jobject handle, jdouble x)
{
    forwardAt(env, __LINE__, &PostData::filterParticles, handle, x);
}

POSTDATA_NATIVE(void, sortByCoordinate)(JNIEnv* env, jclass, jobject handle, jint n)
{
    forwardAt(env, __LINE__, &PostData::sortByCoordinate, handle, n);
}

POSTDATA_NATIVE(void, sortByData)(JNIEnv* env, jclass, jobject handle, jint n) { forwardAt(env, __LINE__, &PostData::sortByData, handle, n); }

POSTDATA_NATIVE(void, decomposeEdgeChains)(JNIEnv* env, jclass, jobject handle)
{
    forwardAt(env, __LINE__, &PostData::decomposeEdgeChains, handle);
}

POSTDATA_NATIVE(void, delaunay)(JNIEnv* env, jclass, jobject handle) { forwardAt(env, __LINE__, &PostData::delaunay, handle); }

POSTDATA_NATIVE(void, createRibbon)(JNIEnv* env, jclass, jobject handle, jint n, jint m)
{
    forwardAt(env, __LINE__, &PostData::createRibbon, handle, n, m);
}

POSTDATA_NATIVE(void, generatePointPartition)(JNIEnv* env, jclass, jobject handle, jobject source, jint n, jintArray rows)
{
    forwardAt(env, __LINE__, &PostData::generatePointPartition, handle, source, n, rows);
}

POSTDATA_NATIVE(void, invertElements)(JNIEnv* env, jclass, jobject handle) { forwardAt(env, __LINE__, &PostData::invertElements, handle); }

POSTDATA_NATIVE(void, invertInvertedElements)(JNIEnv* env, jclass, jobject handle)
{
    forwardAt(env, __LINE__, &PostData::invertInvertedElements, handle);
}

// The four flags have the same type and are passed on by position, so the compiler does not notice
// if two are swapped; their order must match both the Java declaration and PostData::pack.
POSTDATA_NATIVE(void, pack)(JNIEnv* env, jclass, jobject handle, jboolean f1, jboolean f2, jboolean f3, jboolean f4, jintArray rows)
{
    forwardAt(env, __LINE__, &PostData::pack, handle, f1, f2, f3, f4, rows);
}

POSTDATA_NATIVE(void, smoothData)(JNIEnv* env, jclass, jobject handle, jintArray rows, jintArray points, jboolean f, jdouble x)
{
    forwardAt(env, __LINE__, &PostData::smoothData, handle, rows, points, f, x);
}

// The sets of the handles of l are the pieces; h's set is not changed.
POSTDATA_NATIVE(void, splitByGroup)(JNIEnv* env, jclass, jobject handle, jobjectArray pieces)
{
    // The Java name and the C++ name differ here: the operation is groupSplit. The array holds
    // handles, not numbers.
    forwardAt(env, __LINE__, &PostData::groupSplit, handle, pieces);
}

// The set behind source is a separate argument from the set behind handle on which the operation
// is called. The four flags go on by position, as in pack.
POSTDATA_NATIVE(void, boundary)(JNIEnv* env, jclass, jobject handle, jobject source, jboolean f1, jboolean f2, jboolean f3, jboolean f4)
{
    forwardAt(env, __LINE__, &PostData::boundary, handle, source, f1, f2, f3, f4);
}

// Combination, copying and coordinate transforms.

POSTDATA_NATIVE(void, scaleElems)(JNIEnv* env, jclass, jobject handle, jobject source, jdouble x)
{
    forwardAt(env, __LINE__, &PostData::scaleElems, handle, source, x);
}

POSTDATA_NATIVE(void, scalePoints)(JNIEnv* env, jclass, jobject handle, jdouble x)
{
    // The single factor and the array of factors are two overloads of scalePoints. Java tells them
    // apart by name, C++ by the type given to overload.
    forwardAt(env, __LINE__, overload<void(double)>(&PostData::scalePoints), handle, x);
}

POSTDATA_NATIVE(void, scalePoints2)(JNIEnv* env, jclass, jobject handle, jdoubleArray factors)
{
    forwardAt(env, __LINE__, overload<void(const Array<double, 1>&)>(&PostData::scalePoints), handle, factors);
}

POSTDATA_NATIVE(void, scaleData__Lcom_tolvex_nativejni_CPointer_2D)(JNIEnv* env, jclass, jobject handle, jdouble x)
{
    forwardAt(env, __LINE__, overload<void(double)>(&PostData::scaleData), handle, x);
}

// The int[] comes first from Java, the factor first to the operation.
POSTDATA_NATIVE(void, scaleData__Lcom_tolvex_nativejni_CPointer_2_3ID)(JNIEnv* env, jclass, jobject handle, jintArray rows, jdouble x)
{
    // The plus sign turns the captureless lambda into an ordinary function pointer, whose
    // parameter types can be read like those of a member. The right scaleData is picked inside by
    // the types of factor and chosen, so overload<...> is not needed.
    constexpr auto scaleRows = +[](PostData& set, const Array<int, 1>& chosen, double factor) { set.scaleData(factor, chosen); };
    forwardAt(env, __LINE__, scaleRows, handle, rows, x);
}

POSTDATA_NATIVE(void, shiftData)(JNIEnv* env, jclass, jobject handle, jdouble x) { forwardAt(env, __LINE__, &PostData::shiftData, handle, x); }

// The seventh Java parameter is not read; whatever the operation leaves in its copy of u stays native.
POSTDATA_NATIVE(void, concatSolNum)(JNIEnv* env, jclass, jobject handle, jdoubleArray values, jint n, jint m, jboolean f,
                           jobjectArray solutions, jint, jint k)
{
    // The unnamed jint has to keep its place in the parameter list: without it, k would receive
    // the seventh Java argument in place of the eighth.
    forwardAt(env, __LINE__, &PostData::concatSolNum, handle, values, n, m, f, solutions, k);
}

POSTDATA_NATIVE(void, concat__Lcom_tolvex_nativejni_CPointer_2_3Lcom_tolvex_nativejni_CPointer_2Z)(JNIEnv* env, jclass, jobject handle,
                                                                                         jobjectArray sets, jboolean f)
{
    // The array of handles becomes a vector of shared pointers, so the sets in it have an owner
    // for as long as that vector lives.
    forwardAt(env, __LINE__, overload<void(const std::vector<std::shared_ptr<PostData>>&, bool)>(&PostData::concat), handle, sets, f);
}

POSTDATA_NATIVE(void, concat__Lcom_tolvex_nativejni_CPointer_2I)(JNIEnv* env, jclass, jobject handle, jint n)
{
    forwardAt(env, __LINE__, overload<void(int)>(&PostData::concat), handle, n);
}

POSTDATA_NATIVE(void, embed)(JNIEnv* env, jclass, jobject handle, jint n) { forwardAt(env, __LINE__, &PostData::embed, handle, n); }

POSTDATA_NATIVE(void, affineTransform)(JNIEnv* env, jclass, jobject handle, jobjectArray matrix, jdoubleArray shift)
{
    forwardAt(env, __LINE__, &PostData::affineTransform, handle, matrix, shift);
}

POSTDATA_NATIVE(void, affineTransformD)(JNIEnv* env, jclass, jobject handle, jobjectArray matrix, jdoubleArray shift, jintArray rows,
                               jintArray targets)
{
    forwardAt(env, __LINE__, &PostData::affineTransformD, handle, matrix, shift, rows, targets);
}

// The first of five copyD natives, which pair with five C++ overloads. Each pairing is fixed in
// two places, the Java signature inside the exported name and the C++ one given to overload, so a
// changed parameter has to be changed in both.
POSTDATA_NATIVE(void, copyD__Lcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2)(JNIEnv* env, jclass, jobject handle,
                                                                                     jobject source)
{
    forwardAt(env, __LINE__, overload<void(const PostData&)>(&PostData::copyD), handle, source);
}

POSTDATA_NATIVE(void, copyD__Lcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2_3I)(JNIEnv* env, jclass, jobject handle,
                                                                                        jobject source, jintArray rows)
{
    forwardAt(env, __LINE__, overload<void(const PostData&, const Array<int, 1>&)>(&PostData::copyD), handle, source, rows);
}

POSTDATA_NATIVE(void, copyD__Lcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2_3I_3I)(JNIEnv* env, jclass, jobject handle,
                                                                                           jobject source, jintArray rows,
                                                                                           jintArray targets)
{
    constexpr auto copyRows = overload<void(const PostData&, const Array<int, 1>&, const Array<int, 1>&)>(&PostData::copyD);
    forwardAt(env, __LINE__, copyRows, handle, source, rows, targets);
}

// The three ints are passed on in Java's order. They share one type, so nothing but their position
// tells them apart.
POSTDATA_NATIVE(void, copyD__Lcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2III)(JNIEnv* env, jclass, jobject handle,
                                                                                        jobject source, jint n, jint m, jint k)
{
    forwardAt(env, __LINE__, overload<void(const PostData&, int, int, int)>(&PostData::copyD), handle, source, n, m, k);
}

// The list is built before s is read.
POSTDATA_NATIVE(void, copyD__Lcom_tolvex_nativejni_CPointer_2_3Lcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2I)(
    JNIEnv* env, jclass, jobject handle, jobjectArray sets, jobject source, jint n)
{
    // The order of this signature is that of the Java arguments: the list of sets, then the single
    // set, then the number. Because both sides agree, no adapter like scaleRows is needed.
    constexpr auto copyFromList =
        overload<void(const std::vector<std::shared_ptr<PostData>>&, const PostData&, int)>(&PostData::copyD);
    forwardAt(env, __LINE__, copyFromList, handle, sets, source, n);
}

POSTDATA_NATIVE(void, copyNormalsToD)(JNIEnv* env, jclass, jobject handle, jint n)
{
    forwardAt(env, __LINE__, &PostData::copyNormalsToD, handle, n);
}

POSTDATA_NATIVE(void, copyPtoD)(JNIEnv* env, jclass, jobject handle, jobject source, jintArray rows)
{
    forwardAt(env, __LINE__, &PostData::copyPtoD, handle, source, rows);
}

POSTDATA_NATIVE(void, copyDtoP)(JNIEnv* env, jclass, jobject handle, jobject source, jintArray rows)
{
    forwardAt(env, __LINE__, &PostData::copyDtoP, handle, source, rows);
}

POSTDATA_NATIVE(void, copyP)(JNIEnv* env, jclass, jobject handle, jobject source, jint n, jint m)
{
    forwardAt(env, __LINE__, &PostData::copyP, handle, source, n, m);
}

POSTDATA_NATIVE(void, copyT)(JNIEnv* env, jclass, jobject handle, jobject source) { forwardAt(env, __LINE__, &PostData::copyT, handle, source); }

// Runs the operation on the handle's own set. The transposing getD, by contrast, builds a table
// for Java and leaves D unchanged.
POSTDATA_NATIVE(void, transposeD)(JNIEnv* env, jclass, jobject handle, jobject source)
{
    forwardAt(env, __LINE__, &PostData::transposeD, handle, source);
}

// The focus that the operation puts into a new vector, as a new double[]; what it leaves in
// its copies of u and v stays native.
POSTDATA_NATIVE(jdoubleArray, autoFocusRays)(JNIEnv* env, jclass, jobject handle, jdoubleArray first, jdoubleArray second, jint n)
{
    // autoFocusRays delivers its result in a fourth parameter for which Java has no argument. The
    // adapter supplies an empty vector for it and returns that, so forwardAt sees a function with
    // a result. u and v are non-const references, matching the lvalues passed on to the operation.
    constexpr auto focus = +[](PostData& set, std::vector<double>& u, std::vector<double>& v, int count) {
        std::vector<double> result;
        set.autoFocusRays(u, v, count, result);
        return result;
    };
    // The vector returned by focus is what reaches Java as a double[], its length being the number
    // of values the operation stored.
    return forwardAt(env, __LINE__, focus, handle, first, second, n);
}

// The parameter frame is a Java array passed on as the last argument; it has nothing to do with
// the Frame that the entry bodies receive.
POSTDATA_NATIVE(void, cylProjection)(JNIEnv* env, jclass, jobject handle, jdoubleArray axis, jdoubleArray origin, jdouble x, jdouble y,
                            jobjectArray frame)
{
    forwardAt(env, __LINE__, &PostData::cylProjection, handle, axis, origin, x, y, frame);
}

POSTDATA_NATIVE(void, dataProjection)(JNIEnv* env, jclass, jobject handle, jintArray rows, jintArray targets, jboolean f)
{
    forwardAt(env, __LINE__, &PostData::dataProjection, handle, rows, targets, f);
}

}  // namespace tqjni::postdatajni
