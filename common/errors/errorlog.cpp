#include "tqutil/errorlog.h"

#include "../threads/nocancellation.h"
#include "tqutil/thread.h"
#include "tqutil/ustring.h"

#include <cstdarg>
#include <iterator>

namespace vnutil {

namespace {

constexpr std::uint64_t allSwitches = 0xFFFFFFFFull;
constexpr std::size_t messageBufferSize = 10000;
constexpr std::size_t funcBufferSize = 1000;

const char* const levelStrings[] = {"none", "init", "error", "warning", "info", "jni_info", "debug", "mouse_debug"};

std::uint32_t bitOf(int index)
{
    return index >= 0 && index < ErrorLog::maxModules ? std::uint32_t{1} << index : 0;
}

// The base library's module index; -1 until "util" is registered.
std::atomic<int> utilModuleId{-1};

constexpr auto relaxed = std::memory_order_relaxed;

}  // namespace

ModuleErrorLogger::ModuleErrorLogger(int moduleIndex_, int subModuleIndex_)
    : moduleIndex(moduleIndex_), moduleBit(bitOf(moduleIndex_)), subModuleIndex(subModuleIndex_),
      subModuleBit(bitOf(subModuleIndex_))
{
}

const std::string ErrorLog::Module::noName = "-";

ErrorLog::Module::Module(std::string name, std::vector<std::string> subNames)
    : m_name(std::move(name)), m_subNames(std::move(subNames))
{
}

const std::string& ErrorLog::Module::getSubName(unsigned int j) const
{
    return j < m_subNames.size() ? m_subNames[j] : noName;
}

int ErrorLog::Module::findSubModule(const std::string& name) const
{
    for (std::size_t j = 0; j < m_subNames.size(); ++j) {
        if (m_subNames[j] == name) return static_cast<int>(j);
    }
    return -1;
}

ErrorLog* ErrorLog::m_instance = nullptr;
int ErrorLog::m_noOfModules = 0;

ErrorLog* ErrorLog::getInstance()
{
    if (m_instance == nullptr) m_instance = new ErrorLog();
    return m_instance;
}

ErrorLog::ErrorLog()
    : m_lock(true, false), m_modules(maxModules), m_reportLevel(none), m_activeLevel(none),
      m_moduleSwitches(0), m_subModuleSwitches(maxModules), m_ownsTarget(false), m_target(nullptr),
      m_flushAfterEachMessage(false), m_settingsLocked(false)
{
    for (auto& word : m_subModuleSwitches) word.store(allSwitches, relaxed);
    activateAllModuleReporting();
}

ErrorLog::~ErrorLog()
{
    closeTarget();
    m_instance = nullptr;
    m_noOfModules = 0;
}

int ErrorLog::registerModule(const char* name, const char** subModuleNames)
{
    vnthread::LockGuard guard(m_lock);
    const int existing = findModule(name);
    if (existing >= 0) return existing;
    if (m_noOfModules >= maxModules) return -1;
    std::vector<std::string> subNames;
    for (const char** sub = subModuleNames; sub != nullptr && **sub != '\0'; ++sub) subNames.emplace_back(*sub);
    const int index = m_noOfModules++;
    m_modules[index] = std::make_shared<Module>(name, std::move(subNames));
    return index;
}

int ErrorLog::findModule(const std::string& name) const
{
    for (int i = 0; i < m_noOfModules; ++i) {
        if (m_modules[i] && m_modules[i]->getName() == name) return i;
    }
    return -1;
}

bool ErrorLog::log(Level level, const ModuleErrorLogger& logger, const char* file, int line, const char* format, ...)
{
    if (m_target.load(relaxed) == nullptr) return true;
    va_list args;
    va_start(args, format);
    logFormatted(nullptr, level, logger, file, line, format, args);
    va_end(args);
    return true;
}

bool ErrorLog::out(Level level, const ModuleErrorLogger& logger, const char* file, int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    logFormatted(stdout, level, logger, file, line, format, args);
    va_end(args);
    return true;
}

void ErrorLog::logFormatted(FILE* stream, Level level, const ModuleErrorLogger& logger, const char* file, int line,
                            const char* format, va_list args)
{
    char text[messageBufferSize];
    vsnprintf(text, sizeof text, format, args);
    writeLine(stream, level, logger, file, line, text);
}

bool ErrorLog::logFunc(Level level, const ModuleErrorLogger& logger, const char* file, int line,
                       const char* function, bool entering, const char* format, ...)
{
    if (m_target.load(relaxed) == nullptr) return true;
    char text[funcBufferSize];
    const int prefix = snprintf(text, sizeof text, "%s %s: ", entering ? "Entering" : "Leaving", function);
    if (prefix >= 0 && static_cast<std::size_t>(prefix) < sizeof text - 1) {
        va_list args;
        va_start(args, format);
        vsnprintf(text + prefix, sizeof text - prefix, format, args);
        va_end(args);
    }
    writeLine(nullptr, level, logger, file, line, text);
    return true;
}

void ErrorLog::logIntern(FILE* stream, Level level, const ModuleErrorLogger& logger, const char* file, int line,
                         const char* text)
{
    writeLine(stream, level, logger, file, line, text);
}

std::shared_ptr<ErrorLog::Module> ErrorLog::moduleAt(int index)
{
    if (index < 0 || index >= maxModules) return nullptr;
    vnthread::LockGuard guard(m_lock);
    return m_modules[index];
}

void ErrorLog::writeLine(FILE* stream, Level level, const ModuleErrorLogger& logger, const char* file, int line,
                         const char* text)
{
    const std::string threadName = vnthread::Thread::currentThreadName();
    const char* levelName = getReportLevelAsString(level);
    const std::shared_ptr<Module> module = moduleAt(logger.moduleIndex);
    vnthread::details::NoCancellation noCancellation;  // lines are written from destructors too
    const std::lock_guard target(m_targetLock);
    if (stream == nullptr) stream = m_target.load(relaxed);
    if (stream == nullptr) return;
    if (module) {
        fprintf(stream, "%s\t%s\t%s:%s\t%s\t%s;%d\n", threadName.c_str(), levelName, module->getName().c_str(),
                module->getSubName(static_cast<unsigned int>(logger.subModuleIndex)).c_str(), text, file, line);
    } else {
        fprintf(stream, "%s\t%s\tmodule(%d):%d\t%s\t%s;%d\n", threadName.c_str(), levelName, logger.moduleIndex,
                logger.subModuleIndex, text, file, line);
    }
    if (m_flushAfterEachMessage.load(relaxed)) fflush(stream);
}

void ErrorLog::setReportLevel(Level level)
{
    if (m_settingsLocked) return;
    vnthread::details::NoCancellation noCancellation;
    const std::lock_guard target(m_targetLock);
    m_reportLevel = level;
    applyActive(true);
    internalLogLevel();
}

const char* ErrorLog::getReportLevelAsString(Level level)
{
    if (level < none || level >= static_cast<int>(std::size(levelStrings))) return "unknown";
    return levelStrings[level];
}

void ErrorLog::setActive(bool on)
{
    const std::lock_guard target(m_targetLock);
    applyActive(on);
}

void ErrorLog::applyActive(bool on)
{
    m_activeLevel.store(on && m_target.load(relaxed) != nullptr ? m_reportLevel.load() : none, relaxed);
}

void ErrorLog::flushAfterEachMessage(bool flush)
{
    if (m_settingsLocked) return;
    vnthread::details::NoCancellation noCancellation;
    const std::lock_guard target(m_targetLock);
    m_flushAfterEachMessage = flush;
    internalLogFlush();
}

bool ErrorLog::setTargetToStdErr()
{
    return setTarget(stderr, false, "stderr");
}

bool ErrorLog::setTargetToStdOut()
{
    return setTarget(stdout, false, "stdout");
}

bool ErrorLog::setTargetToFile(const std::string& path)
{
    if (m_settingsLocked || m_target.load(relaxed) != nullptr) return false;
    FILE* file = fopen(path.c_str(), "w");
    if (file == nullptr) return false;
    if (setTarget(file, true, path)) return true;
    fclose(file);  // another target came first
    return false;
}

bool ErrorLog::setTarget(FILE* stream, bool owned, const std::string& name)
{
    if (m_settingsLocked) return false;
    vnthread::details::NoCancellation noCancellation;
    const std::lock_guard target(m_targetLock);
    if (m_target.load(relaxed) != nullptr) return false;
    m_target.store(stream, relaxed);
    m_ownsTarget = owned;
    applyActive(true);
    internalLogFileName(name);
    return true;
}

void ErrorLog::closeTarget()
{
    if (m_settingsLocked) return;
    vnthread::details::NoCancellation noCancellation;
    const std::lock_guard target(m_targetLock);
    FILE* stream = m_target.load(relaxed);
    if (stream == nullptr) return;
    applyActive(false);
    if (m_ownsTarget) fclose(stream);
    m_ownsTarget = false;
    m_target.store(nullptr, relaxed);
}

void ErrorLog::activateAllModuleReporting()
{
    m_moduleSwitches.store(allSwitches, relaxed);
}

void ErrorLog::deactivateAllModuleReporting()
{
    m_moduleSwitches.store(0, relaxed);
}

void ErrorLog::activateModuleReporting(const std::string& module)
{
    setModuleSwitch(module, true);
}

void ErrorLog::deactivateModuleReporting(const std::string& module)
{
    setModuleSwitch(module, false);
}

void ErrorLog::activateAllSubModuleReporting(const std::string& module)
{
    setSubModuleSwitches(module, allSwitches);
}

void ErrorLog::deactivateAllSubModuleReporting(const std::string& module)
{
    setSubModuleSwitches(module, 0);
}

void ErrorLog::activateSubModuleReporting(const std::string& module, const std::string& subModule)
{
    setSubModuleSwitch(module, subModule, true);
}

void ErrorLog::deactivateSubModuleReporting(const std::string& module, const std::string& subModule)
{
    setSubModuleSwitch(module, subModule, false);
}

namespace {

void setBits(std::atomic<std::uint64_t>& word, std::uint64_t bits, bool on)
{
    if (on) {
        word.fetch_or(bits, relaxed);
    } else {
        word.fetch_and(~bits, relaxed);
    }
}

}  // namespace

void ErrorLog::setModuleSwitch(const std::string& module, bool on)
{
    vnthread::LockGuard guard(m_lock);
    const int i = findModule(module);
    if (i >= 0) setBits(m_moduleSwitches, bitOf(i), on);
}

void ErrorLog::setSubModuleSwitches(const std::string& module, std::uint64_t word)
{
    vnthread::LockGuard guard(m_lock);
    const int i = findModule(module);
    if (i >= 0) m_subModuleSwitches[i].store(word, relaxed);
}

void ErrorLog::setSubModuleSwitch(const std::string& module, const std::string& subModule, bool on)
{
    vnthread::LockGuard guard(m_lock);
    const int i = findModule(module);
    if (i >= 0) setBits(m_subModuleSwitches[i], bitOf(m_modules[i]->findSubModule(subModule)), on);
}

void ErrorLog::internalLogFileName(const std::string& name)
{
    FILE* target = m_target.load(relaxed);
    if (target == nullptr) return;
    fprintf(target, "%s\t%s\terrorlogger:errorlogger\tLogging to \"%s\"\t%s;%d\n",
            vnthread::Thread::currentThreadName().c_str(), levelStrings[init], name.c_str(), __FILE__, __LINE__);
}

void ErrorLog::internalLogLevel()
{
    FILE* target = m_target.load(relaxed);
    if (target == nullptr) return;
    fprintf(target, "%s\t%s\terrorlogger:errorlogger\tSetting log level to \"%s\"\t%s;%d\n",
            vnthread::Thread::currentThreadName().c_str(), levelStrings[init], getReportLevelAsString(), __FILE__,
            __LINE__);
}

void ErrorLog::internalLogFlush()
{
    FILE* target = m_target.load(relaxed);
    if (target == nullptr) return;
    fprintf(target, "%s\t%s\terrorlogger:errorlogger\tSetting log flush to %s\t%s;%d\n",
            vnthread::Thread::currentThreadName().c_str(), levelStrings[init], boolToStr(m_flushAfterEachMessage),
            __FILE__, __LINE__);
}

std::string ErrorLog::stringifyUString(const vnbase::UString& text)
{
    std::string utf8;
    if (!text.getUtf8Str(utf8)) return "ERROR in string";
    return utf8.c_str();  // without the terminating zero byte
}

bool ErrorLog::isEqual(double a, double b, double tol)
{
    return a - tol <= b && b <= a + tol;
}

bool ErrorLog::isEqual(float a, float b, float tol)
{
    return a - tol <= b && b <= a + tol;
}

const char* ErrorLog::boolToStr(bool value)
{
    return value ? "\"true\"" : "\"false\"";
}

int getUtilModuleId()
{
    int id = utilModuleId.load(relaxed);
    if (id < 0) {
        id = ErrorLog::getInstance()->registerModule("util", nullptr);
        utilModuleId.store(id, relaxed);
    }
    return id;
}

}  // namespace vnutil
