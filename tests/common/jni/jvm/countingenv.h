#pragma once

#include <jni.h>

#include <cstddef>
#include <unordered_set>

// A JNIEnv that forwards the calls the converters make to the thread's real environment and keeps
// account of them: local references made and not deleted, pins not released, and calls other than
// cleanup made while a Java exception is pending. One may be active per process at a time.
class CountingEnv {
public:
    explicit CountingEnv(JNIEnv* real);
    CountingEnv(const CountingEnv&) = delete;
    CountingEnv& operator=(const CountingEnv&) = delete;
    ~CountingEnv();

    JNIEnv* env() { return &fake_; }
    JNIEnv* real() const { return real_; }

    const std::unordered_set<jobject>& liveRefs() const { return refs_; }
    int livePins() const { return pins_; }
    int callsWhilePending() const { return callsWhilePending_; }
    int calls() const { return calls_; }

    static CountingEnv& active();

    void countCall(bool cleanup);
    void made(jobject ref);
    void deleted(jobject ref) { refs_.erase(ref); }
    void pinned(bool done) { pins_ += done ? 1 : 0; }
    void released() { --pins_; }

private:
    JNIEnv fake_;
    JNIEnv* real_;
    std::unordered_set<jobject> refs_;
    int pins_ = 0;
    int callsWhilePending_ = 0;
    int calls_ = 0;
};
