// A block of whole pages with an access per page, from the system's own
// memory calls (mmap natively, VirtualAlloc on Windows), for tests of the
// memory checks: pages that are read-write, read-only, inaccessible or
// given back.
#pragma once
#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace qv::testing {

enum class PageAccess { None, ReadOnly, ReadWrite, ReadWriteExecute };

class TestPages {
public:
    // count pages, every one read-write; Valid() tells whether they were had.
    explicit TestPages(size_t count) : count_(count) {
#if defined(_WIN32)
        SYSTEM_INFO info{};
        ::GetSystemInfo(&info);
        page_ = info.dwPageSize;
        base_ = static_cast<uint8_t*>(::VirtualAlloc(nullptr, count * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
#else
        page_ = size_t(sysconf(_SC_PAGESIZE));
        void* mapped = mmap(nullptr, count * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = mapped == MAP_FAILED ? nullptr : static_cast<uint8_t*>(mapped);
#endif
    }
    ~TestPages() {
        if (!base_) return;
#if defined(_WIN32)
        ::VirtualFree(base_, 0, MEM_RELEASE);
#else
        munmap(base_, count_ * page_);
#endif
    }
    TestPages(const TestPages&) = delete;
    TestPages& operator=(const TestPages&) = delete;

    bool Valid() const { return base_ != nullptr; }
    size_t PageSize() const { return page_; }
    uint8_t* Page(size_t index) const { return base_ + index * page_; }

    bool SetAccess(size_t index, PageAccess access) {
#if defined(_WIN32)
        const DWORD protections[] = {PAGE_NOACCESS, PAGE_READONLY, PAGE_READWRITE, PAGE_EXECUTE_READWRITE};
        DWORD previous = 0;
        return ::VirtualProtect(Page(index), page_, protections[int(access)], &previous) != 0;
#else
        const int protections[] = {PROT_NONE, PROT_READ, PROT_READ | PROT_WRITE, PROT_READ | PROT_WRITE | PROT_EXEC};
        return mprotect(Page(index), page_, protections[int(access)]) == 0;
#endif
    }

    // The page is given back to the system: no memory is there any more.
    bool Release(size_t index) {
#if defined(_WIN32)
        return ::VirtualFree(Page(index), page_, MEM_DECOMMIT) != 0;
#else
        return munmap(Page(index), page_) == 0;  // the destructor's munmap skips the hole
#endif
    }

private:
    size_t count_;
    size_t page_ = 0;
    uint8_t* base_ = nullptr;
};

}  // namespace qv::testing
