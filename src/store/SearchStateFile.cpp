/*
 * Writes and reads the search dialog's settings as one flat record through ArchiveWriter and
 * ArchiveReader. The field order is fixed and must be the same in both directions. LoadSearchState
 * falls back to the start values whenever reading fails.
 */
#include "store/SearchStateFile.h"

#include "common/WholeFile.h"
#include "store/ArchiveReader.h"
#include "store/ArchiveWriter.h"

QByteArray EncodeSearchState(const SearchState& state)
{
    ArchiveWriter out;
    // This order must match DecodeSearchState field for field, or every later value is read from
    // the wrong bytes.
    out.writeInt32(static_cast<qint32>(state.wordMode));
    out.writeInt32(static_cast<qint32>(state.dateMode));
    for (const qint32 selection : state.selections)
        out.writeInt32(selection);
    out.writeString(state.hitLimit);
    out.writeInt32(state.order);
    for (const int check : state.fieldChecks)
        out.writeInt32(check);
    return out.bytes();
}

std::optional<SearchState> DecodeSearchState(QByteArrayView bytes)
{
    ArchiveReader in(bytes);
    SearchState state;
    qint32 wordMode = 0;
    qint32 dateMode = 0;
    // The modes are cast before `ok` is checked; on a failed read the whole state is discarded
    // anyway.
    bool ok = in.readInt32(wordMode) && in.readInt32(dateMode);
    state.wordMode = static_cast<WordMode>(wordMode);
    state.dateMode = static_cast<DateMode>(dateMode);
    // `ok &&` skips every read after the first one that fails.
    for (qint32& selection : state.selections)
        ok = ok && in.readInt32(selection);
    ok = ok && in.readString(state.hitLimit) && in.readInt32(state.order);
    for (int& check : state.fieldChecks)
        ok = ok && in.readInt32(check);
    if (!ok)
        return std::nullopt;
    return state;
}

SearchState LoadSearchState(const QString& path)
{
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return SearchState();
    // A missing file and undecodable bytes both yield the default state, so the caller cannot tell
    // them apart.
    return DecodeSearchState(*bytes).value_or(SearchState());
}

bool SaveSearchState(const QString& path, const SearchState& state, QString* error)
{
    // The whole state is encoded before the file is replaced.
    return ReplaceWholeFile(path, EncodeSearchState(state), error);
}
