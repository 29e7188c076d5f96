#include "errorlog.h"

#include "../threads/nocancellation.h"
#include "thread.h"
#include "ustring.h"

#include <cstdarg>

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
int utilModuleId = -1;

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
      m_moduleSwitches(0), m_subModuleSwitches(maxModules, allSwitches), m_ownsTarget(false), m_target(nullptr),
      m_flushAfterEachMessage(false), m_settingsLocked(false)
{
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
    if (m_target == nullptr) return true;
    va_list args;
    va_start(args, format);
    logFormatted(m_target, level, logger, file, line, format, args);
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
    logIntern(stream, level, logger, file, line, text);
}

bool ErrorLog::logFunc(Level level, const ModuleErrorLogger& logger, const char* file, int line,
                       const char* function, bool entering, const char* format, ...)
{
    if (m_target == nullptr) return true;
    char text[funcBufferSize];
    const int prefix = snprintf(text, sizeof text, "%s %s: ", entering ? "Entering" : "Leaving", function);
    if (prefix >= 0 && static_cast<std::size_t>(prefix) < sizeof text - 1) {
        va_list args;
        va_start(args, format);
        vsnprintf(text + prefix, sizeof text - prefix, format, args);
        va_end(args);
    }
    logIntern(m_target, level, logger, file, line, text);
    return true;
}

void ErrorLog::logIntern(FILE* stream, Level level, const ModuleErrorLogger& logger, const char* file, int line,
                         const char* text)
{
    const std::string threadName = vnthread::Thread::currentThreadName();
    const char* levelName = getReportLevelAsString(level);
    std::shared_ptr<Module> module;
    if (logger.moduleIndex >= 0 && logger.moduleIndex < maxModules) module = m_modules[logger.moduleIndex];
    vnthread::details::NoCancellation noCancellation;  // lines are written from destructors too
    if (module) {
        fprintf(stream, "%s\t%s\t%s:%s\t%s\t%s;%d\n", threadName.c_str(), levelName, module->getName().c_str(),
                module->getSubName(static_cast<unsigned int>(logger.subModuleIndex)).c_str(), text, file, line);
    } else {
        fprintf(stream, "%s\t%s\tmodule(%d):%d\t%s\t%s;%d\n", threadName.c_str(), levelName, logger.moduleIndex,
                logger.subModuleIndex, text, file, line);
    }
    if (m_flushAfterEachMessage) fflush(stream);
}

void ErrorLog::setReportLevel(Level level)
{
    if (m_settingsLocked) return;
    m_reportLevel = level;
    setActive(true);
    internalLogLevel();
}

const char* ErrorLog::getReportLevelAsString(Level level)
{
    return levelStrings[level];
}

void ErrorLog::setActive(bool on)
{
    m_activeLevel = on && m_target != nullptr ? m_reportLevel : none;
}

void ErrorLog::flushAfterEachMessage(bool flush)
{
    if (m_settingsLocked) return;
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
    if (m_settingsLocked || m_target != nullptr) return false;
    FILE* file = fopen(path.c_str(), "w");
    return file != nullptr && setTarget(file, true, path);
}

bool ErrorLog::setTarget(FILE* stream, bool owned, const std::string& name)
{
    if (m_settingsLocked || m_target != nullptr) return false;
    m_target = stream;
    m_ownsTarget = owned;
    setActive(true);
    internalLogFileName(name);
    return true;
}

void ErrorLog::closeTarget()
{
    if (m_settingsLocked || m_target == nullptr) return;
    setActive(false);
    if (m_ownsTarget) fclose(m_target);
    m_ownsTarget = false;
    m_target = nullptr;
}

void ErrorLog::activateAllModuleReporting()
{
    m_moduleSwitches = allSwitches;
}

void ErrorLog::deactivateAllModuleReporting()
{
    m_moduleSwitches = 0;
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

void ErrorLog::setModuleSwitch(const std::string& module, bool on)
{
    const int i = findModule(module);
    if (i < 0) return;
    if (on) {
        m_moduleSwitches |= bitOf(i);
    } else {
        m_moduleSwitches &= ~std::uint64_t{bitOf(i)};
    }
}

void ErrorLog::setSubModuleSwitches(const std::string& module, std::uint64_t word)
{
    const int i = findModule(module);
    if (i >= 0) m_subModuleSwitches[i] = word;
}

void ErrorLog::setSubModuleSwitch(const std::string& module, const std::string& subModule, bool on)
{
    const int i = findModule(module);
    if (i < 0) return;
    const std::uint64_t bit = bitOf(m_modules[i]->findSubModule(subModule));
    if (on) {
        m_subModuleSwitches[i] |= bit;
    } else {
        m_subModuleSwitches[i] &= ~bit;
    }
}

void ErrorLog::internalLogFileName(const std::string& name)
{
    if (m_target == nullptr) return;
    vnthread::details::NoCancellation noCancellation;  // lines are written from destructors too
    fprintf(m_target, "%s\t%s\terrorlogger:errorlogger\tLogging to \"%s\"\t%s;%d\n",
            vnthread::Thread::currentThreadName().c_str(), levelStrings[init], name.c_str(), __FILE__, __LINE__);
}

void ErrorLog::internalLogLevel()
{
    if (m_target == nullptr) return;
    vnthread::details::NoCancellation noCancellation;  // lines are written from destructors too
    fprintf(m_target, "%s\t%s\terrorlogger:errorlogger\tSetting log level to \"%s\"\t%s;%d\n",
            vnthread::Thread::currentThreadName().c_str(), levelStrings[init], getReportLevelAsString(), __FILE__,
            __LINE__);
}

void ErrorLog::internalLogFlush()
{
    if (m_target == nullptr) return;
    vnthread::details::NoCancellation noCancellation;  // lines are written from destructors too
    fprintf(m_target, "%s\t%s\terrorlogger:errorlogger\tSetting log flush to %s\t%s;%d\n",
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
    if (utilModuleId < 0) utilModuleId = ErrorLog::getInstance()->registerModule("util", nullptr);
    return utilModuleId;
}

}  // namespace vnutil
