#pragma once

#include "store/DiaryResult.h"

#include <QString>

#include <optional>
#include <type_traits>

// Why a call on the diary failed, in words for a message: "日記が他のプログラムで使用中です"
// for a busy one, and so on.
QString DiaryFailureReason(const DiaryError& error);

// Tells the user that `what` failed ("検索できませんでした。") and why, with the error number.
// A busy diary is offered to be tried again, since the other program may let go of it: true
// when the user chose to try again.
bool TellDiaryFailure(const QString& what, const DiaryError& error);

// Runs `read` (a call on the diary) until it succeeds or the user, told why it failed, does not
// try again; nullopt then.
template <typename Read>
auto ReadOrTell(const QString& what, Read read)
    -> std::optional<std::decay_t<decltype(read().value())>>
{
    for (;;) {
        const auto result = read();
        if (result.ok())
            return result.value();
        if (!TellDiaryFailure(what, result.error()))
            return std::nullopt;
    }
}
