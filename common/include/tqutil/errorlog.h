#pragma once

#include "tqutil/mutex.h"
#include "tqutil/tqutil_export.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vnbase {
class UString;
}

namespace vnutil {

// The handle passed with every message: which module and sub-module writes it.
class TQUTIL_API ModuleErrorLogger {
public:
    ModuleErrorLogger(int moduleIndex, int subModuleIndex);

    int moduleIndex;
    std::uint32_t moduleBit;
    int subModuleIndex;
    std::uint32_t subModuleBit;
};

// The process-wide diagnostic log. Modules register by name; a message is reported when its level
// is at most the active level and both its module and its sub-module are switched on.
// The reporting test reads the settings lock-free (relaxed atomics): a change reaches other threads
// at their next test. Writing a line and changing the target exclude each other.
class TQUTIL_API ErrorLog {
public:
    enum Level : std::int32_t { none = 0, init, error, warning, info, jni_info, debug, mouse_debug };

    // One registered module: its name and the names of its sub-modules.
    class TQUTIL_API Module {
    public:
        Module(std::string name, std::vector<std::string> subNames);
        const std::string& getName() const { return m_name; }
        // The name of sub-module j, or "-" when it has none.
        const std::string& getSubName(unsigned int j) const;
        // Index of the first sub-module of that name, or -1.
        int findSubModule(const std::string& name) const;

        static const std::string noName;

    private:
        std::string m_name;
        std::vector<std::string> m_subNames;
    };

    static constexpr int maxModules = 32;

    static ErrorLog* getInstance();
    ~ErrorLog();
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    // Index of the module of that name, registered now if new; -1 when all slots are taken.
    // subModuleNames ends with an empty text; null means no sub-modules.
    int registerModule(const char* name, const char** subModuleNames);

    bool isReporting(Level level, const ModuleErrorLogger& logger) const
    {
        constexpr auto relaxed = std::memory_order_relaxed;
        const std::uint64_t subModules = m_subModuleSwitches.at(logger.moduleIndex).load(relaxed);
        return level <= m_activeLevel.load(relaxed) && (m_moduleSwitches.load(relaxed) & logger.moduleBit) != 0 &&
               (subModules & logger.subModuleBit) != 0;
    }

    // Writes to the target, if one is set.
    bool log(Level level, const ModuleErrorLogger& logger, const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    // Writes to standard output, whatever the target.
    bool out(Level level, const ModuleErrorLogger& logger, const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    // Traces entry into or exit from a function.
    bool logFunc(Level level, const ModuleErrorLogger& logger, const char* file, int line, const char* function,
                 bool entering, const char* format, ...) __attribute__((format(printf, 8, 9)));
    void logIntern(FILE* stream, Level level, const ModuleErrorLogger& logger, const char* file, int line,
                   const char* text);

    void setReportLevel(Level level);
    Level getReportLevel() const { return m_activeLevel.load(std::memory_order_relaxed); }
    const char* getReportLevelAsString() const { return getReportLevelAsString(m_reportLevel.load()); }
    // "unknown" for a value outside the eight levels.
    static const char* getReportLevelAsString(Level level);
    void setActive(bool on);
    bool isActive() const { return getReportLevel() > none; }
    void lockSettings(bool locked) { m_settingsLocked = locked; }
    void flushAfterEachMessage(bool flush);

    bool setTargetToStdErr();
    bool setTargetToStdOut();
    bool setTargetToFile(const std::string& path);
    void closeTarget();

    void activateAllModuleReporting();
    void deactivateAllModuleReporting();
    void activateModuleReporting(const std::string& module);
    void deactivateModuleReporting(const std::string& module);
    void activateAllSubModuleReporting(const std::string& module);
    void deactivateAllSubModuleReporting(const std::string& module);
    void activateSubModuleReporting(const std::string& module, const std::string& subModule);
    void deactivateSubModuleReporting(const std::string& module, const std::string& subModule);

    // UTF-8 form of the text, or "ERROR in string" when it cannot be converted.
    static std::string stringifyUString(const vnbase::UString& text);
    // a - tol <= b <= a + tol; false for any NaN.
    static bool isEqual(double a, double b, double tol);
    static bool isEqual(float a, float b, float tol);
    // The word in double quotes.
    static const char* boolToStr(bool value);

private:
    ErrorLog();

    // stream null: the target, if one is set.
    void logFormatted(FILE* stream, Level level, const ModuleErrorLogger& logger, const char* file, int line,
                      const char* format, va_list args);
    void writeLine(FILE* stream, Level level, const ModuleErrorLogger& logger, const char* file, int line,
                   const char* text);
    std::shared_ptr<Module> moduleAt(int index);
    bool setTarget(FILE* stream, bool owned, const std::string& name);
    // These need m_targetLock held.
    void applyActive(bool on);
    // Index of the registered module of that name, or -1.
    int findModule(const std::string& name) const;
    void setModuleSwitch(const std::string& module, bool on);
    void setSubModuleSwitches(const std::string& module, std::uint64_t word);
    void setSubModuleSwitch(const std::string& module, const std::string& subModule, bool on);
    void internalLogFileName(const std::string& name);
    void internalLogLevel();
    void internalLogFlush();

    static ErrorLog* m_instance;
    static int m_noOfModules;

    // Guards the modules and their count.
    vnthread::Mutex m_lock;
    std::vector<std::shared_ptr<Module>> m_modules;
    std::atomic<Level> m_reportLevel;
    std::atomic<Level> m_activeLevel;
    std::atomic<std::uint64_t> m_moduleSwitches;
    std::vector<std::atomic<std::uint64_t>> m_subModuleSwitches;
    // Guards the target while it changes or a line goes to it; the pointer is read without it
    // only to skip formatting when there is none.
    std::mutex m_targetLock;
    bool m_ownsTarget;
    std::atomic<FILE*> m_target;
    std::atomic<bool> m_flushAfterEachMessage;
    std::atomic<bool> m_settingsLocked;
};

// The index of the base library's module "util", registered on first use.
TQUTIL_API int getUtilModuleId();

}  // namespace vnutil

// Writes one line through `logger` when the log reports `level` for it; only then is the message formatted.
#define VN_LOG(level, logger, ...)                                                                     \
    do {                                                                                               \
        if (::vnutil::ErrorLog::getInstance()->isReporting(::vnutil::ErrorLog::level, logger))         \
            ::vnutil::ErrorLog::getInstance()->log(::vnutil::ErrorLog::level, logger, __FILE__, __LINE__, \
                                                   __VA_ARGS__);                                       \
    } while (false)
