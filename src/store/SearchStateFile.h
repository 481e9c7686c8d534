#pragma once

#include "store/SearchRequest.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

// The search dialog's settings as searchCheck.sr keeps them between runs.
struct SearchState
{
    WordMode wordMode = WordMode::AllWords;
    DateMode dateMode = DateMode::ByDate;
    // Positions of the selected items of the word year, word month, date year, date month and
    // date day boxes (0 is "全"); positions, not texts, so a new year at the top shifts them.
    std::array<qint32, 5> selections = {0, 0, 0, 0, 0};
    QString hitLimit = QStringLiteral("100");
    qint32 order = 0;
    FieldChecks fieldChecks = {1, 1, 0, 0, 0};

    friend bool operator==(const SearchState&, const SearchState&) = default;
};

// Little-endian, no header: the two modes, the five positions, the hit limit as a string
// record, the order and the five field checks; 62 bytes with the hit limit "100".
QByteArray EncodeSearchState(const SearchState& state);
// nullopt when the bytes end before the last field or hold no string record where one
// belongs. Values are taken as read, without range checks; bytes after the last field are
// ignored.
std::optional<SearchState> DecodeSearchState(QByteArrayView bytes);

// The stored state, or the start values when the file is missing, short or damaged.
SearchState LoadSearchState(const QString& path);
// On failure the file is left as it was and `error` (if given) says why.
bool SaveSearchState(const QString& path, const SearchState& state, QString* error = nullptr);
