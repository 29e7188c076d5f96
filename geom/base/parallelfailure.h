#pragma once

#include "tqutil/exception.h"
#include "tqutil/parallelexception.h"

#include <exception>
#include <new>
#include <string>

namespace parallelfailure {

// Runs work; a failure is kept in failure instead of leaving, as the system's error: a
// vnbase::Exception as it is, std::bad_alloc as "Out_of_memory_geometry_processing", another
// std::exception as "Internal_error_geometry_processing" with its text as detail, anything
// else as "Internal_error_geometry_processing" alone (source and line the caller's).
template <typename Work>
void runKeepingFailure(vnbase::ParallelException& failure, const char* source, int line, const Work& work)
{
    try {
        work();
    } catch (const vnbase::Exception& e) {
        failure.storeException(e);
    } catch (const std::bad_alloc&) {
        failure.storeException(vnbase::Exception(source, line, "Out_of_memory_geometry_processing"));
    } catch (const std::exception& e) {
        failure.storeException(
            vnbase::Exception(source, line, "Internal_error_geometry_processing", std::string(e.what())));
    } catch (...) {
        failure.storeException(vnbase::Exception(source, line, "Internal_error_geometry_processing"));
    }
}

}  // namespace parallelfailure
