#pragma once

#include "tqutil/tqutil_export.h"
#include "tqutil/vnboost.h"

#include "tqarray/fwd.h"
#include "tqsolver/fwd.h"

#include <complex>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace vnbase {

class UString;

// A value check of the property sets: accepts or refuses a given value and brings an
// accepted one into its canonical type, supplies a default, describes what it accepts.
// A refusal is the false result of parse and leaves the value exactly as it was.
// Checks are immutable once built and are shared by the registry and property sets.
class TQUTIL_API Check {
public:
    virtual bool parse(vnboost::any& value) const = 0;
    // Replaces the value by the default and answers true when there is one.
    virtual bool getDefault(vnboost::any& value) const = 0;
    // Replaces text by the sentence describing the accepted values.
    virtual void typeDescr(std::string& text) const = 0;
    // Replace out by the valid strings, or their descriptions, where the check has them.
    virtual void validStrings(std::vector<std::string>& /*out*/) const {}
    virtual void descriptions(std::vector<std::string>& /*out*/) const {}
    virtual ~Check() = default;
};

namespace detail {
class PropImpl;
}

// Property set: named values, each valid (written by the program with the setters) or
// given but not yet validated (written from outside with the initialisers, under the name
// completed against the global registry of checks). Readers see valid values only.
// Copy construction duplicates the entries (values held by shared pointer stay shared);
// assignment shares the whole set.
class TQUTIL_API Prop {
public:
    Prop();
    // Alternating names and texts, each stored with initany.
    explicit Prop(const std::vector<std::string>& namesAndValues);
    Prop(const Prop& other);
    Prop& operator=(const Prop& other);
    ~Prop();

    // Takes over every entry of other, keeping the entries of names other lacks.
    void copy(const Prop& other);

    void setany(const std::string& name, const vnboost::any& value);
    void setany(const std::string& name, vnboost::any&& value);
    template <typename T>
    void set(const std::string& name, const T& value)
    {
        // A value of the same type is overwritten where it is held.
        if constexpr (std::is_nothrow_copy_assignable_v<T>) {
            if (vnboost::any* held = validateHeld(name, typeid(T))) {
                *vnboost::any_cast<T>(held) = value;
                return;
            }
        }
        setany(name, vnboost::any(value));
    }

    void initany(const std::string& name, const vnboost::any& value);
    void initany(const std::string& name, vnboost::any&& value);
    template <typename T>
    void init(const std::string& name, const T& value)
    {
        initany(name, vnboost::any(value));
    }

    const vnboost::any& getAny(const std::string& name) const;
    const vnboost::any& getAnyUnchecked(const std::string& name) const;
    template <typename T>
    T get(const std::string& name) const
    {
        return heldAs<T>(name);
    }

    bool got(const std::string& name) const;
    bool is(const std::string& name, const vnboost::typeindex::stl_type_index& type) const;

    void remove(const std::string& name);
    void clear(const std::string& name);
    void clearAll();
    std::vector<std::string> getPropNames() const;

    int getInt(const std::string& name) const { return get<int>(name); }
    double getDouble(const std::string& name) const { return get<double>(name); }
    std::complex<double> getDcmplx(const std::string& name) const { return get<std::complex<double>>(name); }
    std::string getString(const std::string& name) const { return get<std::string>(name); }
    std::wstring getWString(const std::string& name) const { return get<std::wstring>(name); }
    UString getUString(const std::string& name) const;
    std::vector<std::string> getVectorString(const std::string& name) const
    {
        return get<std::vector<std::string>>(name);
    }
    std::vector<std::wstring> getVectorWString(const std::string& name) const
    {
        return get<std::vector<std::wstring>>(name);
    }
    std::vector<UString> getVectorUString(const std::string& name) const;
    std::vector<std::vector<std::string>> getVector2DString(const std::string& name) const
    {
        return get<std::vector<std::vector<std::string>>>(name);
    }
    std::vector<int> getVectorInt(const std::string& name) const { return get<std::vector<int>>(name); }
    std::vector<std::vector<int>> getVector2Int(const std::string& name) const
    {
        return get<std::vector<std::vector<int>>>(name);
    }
    const std::vector<std::vector<int>>& getVector2IntReference(const std::string& name) const
    {
        return heldAs<std::vector<std::vector<int>>>(name);
    }
    std::vector<double> getVectorDouble(const std::string& name) const { return get<std::vector<double>>(name); }
    std::vector<std::vector<double>> getVector2Double(const std::string& name) const
    {
        return get<std::vector<std::vector<double>>>(name);
    }
    std::shared_ptr<Array<double, 2>> getArray2DDouble(const std::string& name) const
    {
        return get<std::shared_ptr<Array<double, 2>>>(name);
    }
    std::shared_ptr<Array<int, 2>> getArray2DInt(const std::string& name) const
    {
        return get<std::shared_ptr<Array<int, 2>>>(name);
    }
    std::shared_ptr<Array<int, 1>> getArrayInt(const std::string& name) const
    {
        return get<std::shared_ptr<Array<int, 1>>>(name);
    }
    std::shared_ptr<std::vector<Sparse>> getVectorSparse(const std::string& name) const
    {
        return get<std::shared_ptr<std::vector<Sparse>>>(name);
    }

    void setInt(const std::string& name, int value) { set(name, value); }
    void setDouble(const std::string& name, double value) { set(name, value); }
    void setDcmplx(const std::string& name, std::complex<double> value) { set(name, value); }
    void setString(const std::string& name, const std::string& value) { set(name, value); }
    void setWString(const std::string& name, const std::wstring& value) { set(name, value); }
    void setVectorString(const std::string& name, const std::vector<std::string>& value) { set(name, value); }
    void setVectorWString(const std::string& name, const std::vector<std::wstring>& value) { set(name, value); }
    void setVector2DString(const std::string& name, const std::vector<std::vector<std::string>>& value)
    {
        set(name, value);
    }
    void setVectorInt(const std::string& name, const std::vector<int>& value) { set(name, value); }
    void setVector2Int(const std::string& name, const std::vector<std::vector<int>>& value) { set(name, value); }
    void setVectorDouble(const std::string& name, const std::vector<double>& value) { set(name, value); }
    void setVector2Double(const std::string& name, const std::vector<std::vector<double>>& value)
    {
        set(name, value);
    }
    void setArray2DDouble(const std::string& name, std::shared_ptr<Array<double, 2>> value) { set(name, value); }
    void setArrayDouble(const std::string& name, const Array<double, 1>& value);

    void initInt(const std::string& name, int value) { init(name, value); }
    void initDouble(const std::string& name, double value) { init(name, value); }
    void initDcmplx(const std::string& name, std::complex<double> value) { init(name, value); }
    void initString(const std::string& name, const std::string& value) { init(name, value); }
    void initVectorString(const std::string& name, const std::vector<std::string>& value) { init(name, value); }
    void initVector2DString(const std::string& name, const std::vector<std::vector<std::string>>& value)
    {
        init(name, value);
    }
    void initArray2DDouble(const std::string& name, std::shared_ptr<Array<double, 2>> value) { init(name, value); }

    bool isInt(const std::string& name) const { return isType<int>(name); }
    bool isDouble(const std::string& name) const { return isType<double>(name); }
    bool isDcmplx(const std::string& name) const { return isType<std::complex<double>>(name); }
    bool isString(const std::string& name) const { return isType<std::string>(name); }
    bool isVectorString(const std::string& name) const { return isType<std::vector<std::string>>(name); }
    bool isVectorInt(const std::string& name) const { return isType<std::vector<int>>(name); }
    bool isVector2Int(const std::string& name) const { return isType<std::vector<std::vector<int>>>(name); }
    bool isVectorDouble(const std::string& name) const { return isType<std::vector<double>>(name); }
    bool isArray2DDouble(const std::string& name) const { return isType<std::shared_ptr<Array<double, 2>>>(name); }
    bool isProp(const std::string& name) const { return isType<std::shared_ptr<Prop>>(name); }
    bool isSolution(const std::string& name) const { return isType<std::shared_ptr<Solution>>(name); }

    // The global registry of checks. Each check passed in is adopted; names are exact.
    static void setCheckGlobal(const std::string& name, Check* check);
    static void appendCheckGlobal(const std::string& name, Check* check);
    static void setNoCheckGlobal(const std::string& name);
    static void getAllPropNames(std::vector<std::string>& names);
    static std::string typeDescrGlobal(const std::string& name);
    static void validStringsGlobal(const std::string& name, std::vector<std::string>& out);
    static void descriptionsGlobal(const std::string& name, std::vector<std::string>& out);

    // The registered name that the lower-cased name equals or uniquely begins.
    std::string getCanName(const std::string& name) const;
    // Attaches a check that replaces the global checks of the name for this entry.
    void setCheck(const std::string& name, Check* check);
    // Validates the unchecked value of the name; supplies a default to an absent one
    // when useDefault is set.
    void check(const std::string& name, bool useDefault);
    void checkAllNoDefaults();
    // Fails naming every value that was given and never validated.
    void assertChecked() const;
    std::string typeDescr(const std::string& name) const;
    void validStrings(const std::string& name, std::vector<std::string>& out) const;
    void descriptions(const std::string& name, std::vector<std::string>& out) const;

private:
    template <typename T>
    bool isType(const std::string& name) const
    {
        return is(name, vnboost::typeindex::type_id<T>());
    }

    template <typename T>
    const T& heldAs(const std::string& name) const
    {
        const vnboost::any& value = getAny(name);
        const T* held = vnboost::any_cast<T>(&value);
        if (held == nullptr)
            failWrongType(name, vnboost::typeindex::type_id<T>().pretty_name());
        return *held;
    }

    // The value of an entry that holds a value of the type, the entry then marked valid; null,
    // with nothing changed, when there is no such entry.
    vnboost::any* validateHeld(const std::string& name, const std::type_info& type);

    [[noreturn]] static void failWrongType(const std::string& name, const std::string& typeName);

    std::shared_ptr<detail::PropImpl> impl_;
};

// Lower-cases in place with the C library's tolower; wide characters above 255 stay.
TQUTIL_API void tolower(std::string& text);
TQUTIL_API void tolower(std::wstring& text);

// The n zero-terminated strings that follow the count.
TQUTIL_API std::vector<std::string> mkVecStr(int n, ...);
TQUTIL_API void mkVecStr(std::vector<std::string>& out, int n, ...);

}  // namespace vnbase
