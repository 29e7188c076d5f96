#pragma once

#include <locale>

// Makes a named locale the global C++ locale for its lifetime; streams made meanwhile take it.
class GlobalLocale {
public:
    explicit GlobalLocale(const char* name) : previous_(std::locale::global(std::locale(name))) {}
    ~GlobalLocale() { std::locale::global(previous_); }
    GlobalLocale(const GlobalLocale&) = delete;
    GlobalLocale& operator=(const GlobalLocale&) = delete;

private:
    std::locale previous_;
};
