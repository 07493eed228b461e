// The first file a thread could not read or write.
#include "kit/io_failure.h"

#include <cstring>

#include "kit/text_codec.h"

#include "kit/poison.h"

namespace {

thread_local cIoFailureScope* tInnermost = nullptr;

}  // namespace

cIoFailureScope::cIoFailureScope() : outer_(tInnermost) { tInnermost = this; }

cIoFailureScope::~cIoFailureScope() { tInnermost = outer_; }

void NoteIoFailure(std::wstring_view path, int error, bool writing) {
    if (!tInnermost || tInnermost->first_) return;
    tInnermost->first_ = sIoFailure{std::wstring(path), error, writing};
}

std::wstring SystemErrorText(int error) {
    if (error == 0) return L"unknown error";
    char buffer[256] = {};
    // The GNU strerror_r: thread-safe, and it returns the text (which may lie outside the buffer).
    return DecodeUtf8(::strerror_r(error, buffer, sizeof buffer));
}
