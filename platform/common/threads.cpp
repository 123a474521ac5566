/*
 * Provides an exclusive lock and a pointer slot with a separate value per thread, over SRW locks
 * and TLS on Windows and a mutex and pthread keys elsewhere. If the system has no slot left, reads
 * give null and writes are dropped.
 */
#include "qv/platform/threads.h"

#if defined(_WIN32)
#include <windows.h>

static_assert(sizeof(void*) == sizeof(SRWLOCK), "the lock holds an SRWLOCK");

namespace qv {

// An SRW lock is not recursive: a thread that already holds it must not acquire it again.
void Lock::Acquire() { ::AcquireSRWLockExclusive(reinterpret_cast<PSRWLOCK>(&srwLock_)); }
void Lock::Release() { ::ReleaseSRWLockExclusive(reinterpret_cast<PSRWLOCK>(&srwLock_)); }

ThreadValue::ThreadValue() : slot_(::TlsAlloc()) {}
ThreadValue::~ThreadValue() {
    if (slot_ != TLS_OUT_OF_INDEXES) ::TlsFree(slot_);
}

// TlsGetValue clears the thread's last error on success: callers between an
// API call and its GetLastError must not see that.
void* ThreadValue::Get() const {
    if (slot_ == TLS_OUT_OF_INDEXES) return nullptr;
    const DWORD error = ::GetLastError();
    void* value = ::TlsGetValue(slot_);
    ::SetLastError(error);
    return value;
}

void ThreadValue::Set(void* value) {
    if (slot_ != TLS_OUT_OF_INDEXES) ::TlsSetValue(slot_, value);
}

}  // namespace qv

#else

namespace qv {

void Lock::Acquire() { mutex_.lock(); }
void Lock::Release() { mutex_.unlock(); }

// With no destructor given for the key, a thread's exit does not free its value.
ThreadValue::ThreadValue() : valid_(pthread_key_create(&key_, nullptr) == 0) {}
ThreadValue::~ThreadValue() {
    if (valid_) pthread_key_delete(key_);
}

void* ThreadValue::Get() const { return valid_ ? pthread_getspecific(key_) : nullptr; }

void ThreadValue::Set(void* value) {
    if (valid_) pthread_setspecific(key_, value);
}

}  // namespace qv

#endif
