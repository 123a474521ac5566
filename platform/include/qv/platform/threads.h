// The thread primitives of the DLL family: a lock and a per-thread value.
//
// On Win32 the DLLs link the runtime without winpthreads, so that loading and
// freeing one leaves nothing behind; their code therefore uses no std::mutex,
// std::thread or thread_local. These hold no kernel object: the lock is a slim
// reader/writer lock, the per-thread value one TLS slot that is freed again
// with the object (a static object goes when its DLL is unloaded).
#pragma once
#include <cstdint>

#if !defined(_WIN32)
#include <mutex>
#include <pthread.h>
#endif

namespace qv {

class Lock {
public:
    Lock() = default;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    void Acquire();
    void Release();

private:
#if defined(_WIN32)
    void* srwLock_ = nullptr;  // an SRWLOCK, initialised by zero
#else
    std::mutex mutex_;
#endif
};

// Holds a lock for its lifetime.
class LockGuard {
public:
    explicit LockGuard(Lock& lock) : lock_(lock) { lock_.Acquire(); }
    ~LockGuard() { lock_.Release(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    Lock& lock_;
};

// One pointer per thread, null on a thread that has not set it. The object
// owns nothing the pointer points to.
class ThreadValue {
public:
    ThreadValue();
    ~ThreadValue();
    ThreadValue(const ThreadValue&) = delete;
    ThreadValue& operator=(const ThreadValue&) = delete;

    void* Get() const;
    void Set(void* value);

private:
#if defined(_WIN32)
    uint32_t slot_;
#else
    pthread_key_t key_;
    bool valid_;
#endif
};

}  // namespace qv
