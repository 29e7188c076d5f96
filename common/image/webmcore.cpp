/*
 * Gives access to the WebM exporter library through one process-wide loader. Creating the loader
 * only records a library name; the first getFunctions call opens the library and resolves its
 * entry points. The same mutex guards creation, loading and the loaded flag.
 */
#include "tqutil/webmcore.h"

#include "tqutil/exception.h"
#include "tqutil/vnlib.h"

#include <mutex>

namespace vnbase {

namespace {

// The process-wide loader; created and loaded under the mutex, so a first use on two threads
// at once is safe. Never destroyed: the library stays open until the process ends.
struct Instance {
    std::mutex mutex;
    std::shared_ptr<WebmCoreLoader> loader;
};

Instance& instance()
{
    static Instance* const value = new Instance;
    return *value;
}

}  // namespace

WebmCoreLoader::WebmCoreLoader(const std::string& name) : m_name(name) {}

void WebmCoreLoader::create(const std::string& name)
{
    Instance& process = instance();
    const std::lock_guard<std::mutex> hold(process.mutex);
    // The first name wins; later calls with another name change nothing.
    if (!process.loader)
        process.loader = std::make_shared<WebmCoreLoader>(name.empty() ? "libtqwebm.so" : name);
}

std::shared_ptr<WebmCoreLoader> WebmCoreLoader::getInstance()
{
    // Must come before the lock below, because create takes the same non-recursive mutex.
    create("");
    Instance& process = instance();
    const std::lock_guard<std::mutex> hold(process.mutex);
    return process.loader;
}

WebmCoreLoader::Functions WebmCoreLoader::getFunctions(const std::shared_ptr<WebmCoreLoader>& loader)
{
    Instance& process = instance();
    const std::lock_guard<std::mutex> hold(process.mutex);
    if (!process.loader || !loader)
        throw Exception("webmcore", 62, "The Webm library has not been initialized.");
    // Loading under the mutex keeps two threads from doing it twice. The caller gets a copy of the
    // table.
    if (!loader->m_loaded)
        loader->load();
    return loader->m_functions;
}

bool WebmCoreLoader::isLoaded()
{
    Instance& process = instance();
    const std::lock_guard<std::mutex> hold(process.mutex);
    // Only looks: it neither creates the loader nor loads the library.
    return process.loader && process.loader->m_loaded;
}

void WebmCoreLoader::load()
{
    m_library = std::make_shared<VnLib>(m_name, true);
    resolveFunctions();
    // Set last, so an exception from opening or resolving leaves it false and the next
    // getFunctions call tries again.
    m_loaded = true;
}

void WebmCoreLoader::resolveFunctions()
{
    m_library->resolve(m_functions.exportWebmAnimation, "export_webm_animation");
    m_library->resolve(m_functions.setWebmFlag, "set_webm_flag");
}

}  // namespace vnbase
