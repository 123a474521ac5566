// The headless open-file dialog, answered from queued answers instead of a
// user, and global memory blocks that count what is still allocated.
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <unordered_set>

#include "qv/headless/headless.h"
#include "qv/platform/system.h"

namespace qv {
namespace headless {
namespace {

// One answer: a path to choose, or nothing for Cancel.
struct OpenFileState {
    // Used up from the front, one per dialog shown, so answers apply in the order they were
    // queued.
    std::deque<std::optional<std::string>> answers;
    int shown = 0;
    OpenFileDialogSeen last;
};

// Each thread has its own queue, count and last request: an answer queued on one thread is not
// seen by a dialog run on another, and no lock is needed.
OpenFileState& ThisThread() {
    thread_local OpenFileState state;
    return state;
}

struct GlobalBlocks {
    std::mutex lock;
    std::unordered_set<void*> live;
    size_t foreignFrees = 0;
};

GlobalBlocks& Blocks() {
    static GlobalBlocks* blocks = new GlobalBlocks;  // outlives every static destructor
    return *blocks;
}

}  // namespace

void AnswerNextOpenFile(const std::string& path) { ThisThread().answers.emplace_back(path); }
void CancelNextOpenFile() { ThisThread().answers.emplace_back(std::nullopt); }
void ClearOpenFileAnswers() { ThisThread().answers.clear(); }
int TotalOpenFileDialogCount() { return ThisThread().shown; }
OpenFileDialogSeen LastOpenFileDialog() { return ThisThread().last; }

OpenFileOutcome RunOpenFileDialog(void* owner, const char* title, char* fileBuffer, uint32_t bufferSize) {
    OpenFileState& state = ThisThread();
    // Counted and recorded before any answer is looked at, so cancelled and too long outcomes show
    // up here too.
    ++state.shown;
    state.last = {owner, title ? title : "", bufferSize};
    // With nothing queued the dialog acts as cancelled instead of waiting for a user.
    if (state.answers.empty()) return OpenFileOutcome::Cancelled;
    const std::optional<std::string> answer = std::move(state.answers.front());
    // The answer is removed before it is checked, so one that turns out too long is used up as
    // well and does not come back for the next dialog.
    state.answers.pop_front();
    if (!answer) return OpenFileOutcome::Cancelled;
    // The terminating null needs room too: a path of 9 characters fits a bufferSize of 10, while 9
    // gives TooLong and leaves the buffer untouched.
    if (!fileBuffer || answer->size() + 1 > bufferSize) return OpenFileOutcome::TooLong;
    std::memcpy(fileBuffer, answer->c_str(), answer->size() + 1);
    return OpenFileOutcome::Chosen;
}

size_t LiveGlobalBlockCount() {
    std::lock_guard<std::mutex> guard(Blocks().lock);
    return Blocks().live.size();
}

size_t ForeignGlobalFreeCount() {
    std::lock_guard<std::mutex> guard(Blocks().lock);
    return Blocks().foreignFrees;
}

}  // namespace headless

void* GlobalAllocBlock(size_t size) {
    // A request for zero bytes still allocates one, so null means only that the allocation failed.
    // The block starts zeroed.
    void* block = std::calloc(1, size ? size : 1);
    if (!block) return nullptr;
    headless::GlobalBlocks& blocks = headless::Blocks();
    std::lock_guard<std::mutex> guard(blocks.lock);
    blocks.live.insert(block);
    return block;
}

void GlobalFreeBlock(void* block) {
    if (!block) return;
    headless::GlobalBlocks& blocks = headless::Blocks();
    {
        std::lock_guard<std::mutex> guard(blocks.lock);
        // The address leaves the set before the memory is released. The other way round, another
        // thread could be given the same address in between and have its new entry erased here.
        if (blocks.live.erase(block) == 0) {
            ++blocks.foreignFrees;  // not ours, or freed twice: leave it alone
            return;
        }
    }
    std::free(block);
}

}  // namespace qv
