// Message maps: one declarative table per dialog class of (message,
// notification code, control, handler), searched before the base class's.
#pragma once
#include <cstddef>
#include <cstdint>

#include "qv/platform/dialog.h"

class CQVBaseDialog;

namespace qv {

constexpr int32_t kAnyCode = INT32_MIN;

using MessageHandler = intptr_t (CQVBaseDialog::*)(const DialogMessage&);

struct MessageMapEntry {
    uint32_t message;
    int32_t code;     // notification code, or kAnyCode
    int32_t control;  // control or timer identifier, or kAnyControl
    MessageHandler handler;

    bool Matches(const DialogMessage& m) const {
        return message == m.message && (code == kAnyCode || code == m.code) &&
               (control == kAnyControl || control == m.control);
    }
};

struct MessageMap {
    const MessageMap* base;
    const MessageMapEntry* entries;
    size_t count;
};

// A map row for a handler of a class derived from CQVBaseDialog.
template <class Dialog>
constexpr MessageMapEntry On(uint32_t message, int32_t code, int32_t control,
                             intptr_t (Dialog::*handler)(const DialogMessage&)) {
    return MessageMapEntry{message, code, control, static_cast<MessageHandler>(handler)};
}

// Common rows, named as the messages they route.
template <class Dialog>
constexpr MessageMapEntry OnCommand(int32_t code, int32_t control,
                                    intptr_t (Dialog::*handler)(const DialogMessage&)) {
    return On(Msg::Command, code, control, handler);
}
template <class Dialog>
constexpr MessageMapEntry OnNotify(int32_t code, int32_t control,
                                   intptr_t (Dialog::*handler)(const DialogMessage&)) {
    return On(Msg::Notify, code, control, handler);
}

}  // namespace qv

#define QV_DECLARE_MESSAGE_MAP()                  \
public:                                           \
    static const qv::MessageMap* StaticMessageMap() { return &kMessageMap; } \
                                                  \
protected:                                        \
    const qv::MessageMap* GetMessageMap() const override; \
                                                  \
private:                                          \
    static const qv::MessageMapEntry kMessageEntries[]; \
    static const qv::MessageMap kMessageMap;

#define QV_DEFINE_MESSAGE_MAP(Class, Base, ...)                                           \
    const qv::MessageMapEntry Class::kMessageEntries[] = {__VA_ARGS__};                   \
    const qv::MessageMap Class::kMessageMap = {                                           \
        Base::StaticMessageMap(), Class::kMessageEntries,                                 \
        sizeof(Class::kMessageEntries) / sizeof(Class::kMessageEntries[0])};              \
    const qv::MessageMap* Class::GetMessageMap() const { return &kMessageMap; }
