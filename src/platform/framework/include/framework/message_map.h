// Message maps: each class's table of the messages it handles, one entry
// per line in the order the class lists them, chained to its base class's
// table and searched from the most derived class down. An entry binds a
// message (or a command or notification by code and control id, or a
// message reflected back from the parent) to a member function; the ON_
// macros of message_entries.h check the function's signature at compile
// time, so a handler of the wrong type does not build.
//
//     BEGIN_MESSAGE_MAP(CPickerDlg, CHelpDialog)
//         ON_WM_PAINT()
//         ON_BN_CLICKED(IDC_COPY, OnCopy)
//     END_MESSAGE_MAP()
#pragma once

#include "win32/types.h"

#include <type_traits>

class CCmdTarget;

namespace dw::afx {

// What a handler entry receives: the message as it arrived and, for
// commands and notifications, the sending control's id.
struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT id;
};

// Unpacks the message, calls the handler and stores its result; false when
// the handler declined (an _EX handler returning FALSE, a reflected colour
// request answered with no brush), so that the search goes on.
using Thunk = bool (*)(CCmdTarget* target, const Message& message, LRESULT& result);

} // namespace dw::afx

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;            // window message, WM_COMMAND/WM_NOTIFY, or WM_REFLECT_BASE + one
    UINT nCode;               // notification code (16 bits) of WM_COMMAND/WM_NOTIFY entries
    UINT nID;                 // first control id
    UINT nLastID;             // last control id
    const UINT* pnRegistered; // registered message: the variable holding its number
    dw::afx::Thunk pfn;       // null ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)(); // null for the root, CCmdTarget's
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// In the class declaration; leaves the access at protected, as it always has.
#define DECLARE_MESSAGE_MAP()                                                                      \
  protected:                                                                                       \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, 0, nullptr, nullptr }                                                               \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries};                     \
    return &map;                                                                                   \
    }

namespace dw::afx {

template <class T> struct MemberTraits { static constexpr bool is_member_function = false; };
template <class C, class F> struct MemberTraits<F C::*> {
    static constexpr bool is_member_function = std::is_function_v<F>;
    using Class = C;
    using Function = F;
};

// Whether the member function F has exactly the signature that the entry
// kind Sig calls (Sig::Function), in a class derived from Sig::Base.
template <class Sig, auto F>
concept Binds = MemberTraits<decltype(F)>::is_member_function &&
                std::is_same_v < typename MemberTraits<decltype(F)>::Function,
typename Sig::Function >
    &&std::is_base_of_v<typename Sig::Base, typename MemberTraits<decltype(F)>::Class>;

template <class Sig, auto F>
bool call_handler(CCmdTarget* target, const Message& message, LRESULT& result) {
    using Class = typename MemberTraits<decltype(F)>::Class;
    auto* object = static_cast<Class*>(target);
    return Sig::dispatch(message, result, [object](auto... args) { return (object->*F)(args...); });
}

template <class> inline constexpr bool kWrongSignature = false;

// The entry's thunk for handler F, or a compile error naming the mismatch.
template <class Sig, auto F> constexpr Thunk bind() {
    if constexpr (Binds<Sig, F>) {
        return &call_handler<Sig, F>;
    } else {
        static_assert(kWrongSignature<Sig>,
                      "message-map handler does not have the signature its entry requires");
        return nullptr;
    }
}

} // namespace dw::afx

// One table entry; the ON_ macros are made of these.
#define AFX_MSGMAP_ENTRY_OF(message, code, first, last, Sig, member)                               \
    {message,                                                                                      \
     static_cast<UINT>(code),                                                                      \
     static_cast<UINT>(first),                                                                     \
     static_cast<UINT>(last),                                                                      \
     nullptr,                                                                                      \
     ::dw::afx::bind<::dw::afx::sig::Sig, &ThisClass::member>()},
