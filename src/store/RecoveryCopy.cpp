/*
 * Saves, loads and removes one diary entry's texts as a compact JSON object in the diary's
 * recovery file, using the diary's side-file calls. One table of keys drives both saving and
 * loading, so the keys written and the keys checked always match. A load accepts the copy only
 * when every key holds a string and the DateID parses as a date.
 */
#include "store/RecoveryCopy.h"

#include "common/Dates.h"
#include "store/Diary.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The entry's texts by their column names.
struct Field
{
    const char16_t* name;
    QString DiaryEntry::*text;
};
// Each pair links a JSON key to the DiaryEntry member it fills, so a text added here is both saved
// and checked on load.
constexpr Field fields[] = {{u"DateID", &DiaryEntry::dateId}, {u"Title", &DiaryEntry::title},
                            {u"Diary", &DiaryEntry::diary},   {u"Weather", &DiaryEntry::weather},
                            {u"Free", &DiaryEntry::free},     {u"Feel", &DiaryEntry::feel}};

} // namespace

bool SaveRecoveryCopy(const Diary& diary, const DiaryEntry& entry, QString* error)
{
    QJsonObject object;
    for (const Field& field : fields)
        object.insert(QString::fromUtf16(field.name), entry.*field.text);
    // Only the six texts are written; the entry's load state is not.
    return diary.writeSideFile(diary.folder().recoveryFile(),
                               QJsonDocument(object).toJson(QJsonDocument::Compact), error);
}

std::optional<DiaryEntry> LoadRecoveryCopy(const Diary& diary)
{
    const std::optional<QByteArray> bytes = diary.readSideFile(diary.folder().recoveryFile());
    if (!bytes)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    DiaryEntry entry;
    for (const Field& field : fields) {
        const QJsonValue value = object.value(QString::fromUtf16(field.name));
        // A missing or non-string key rejects the whole copy rather than leaving one text empty.
        if (!value.isString())
            return std::nullopt;
        entry.*field.text = value.toString();
    }
    // All six keys can be present and still be refused here, when the DateID does not name a date.
    if (!ParseDateId(entry.dateId).isValid())
        return std::nullopt;
    return entry;
}

bool RemoveRecoveryCopy(const Diary& diary)
{
    const QString path = diary.folder().recoveryFile();
    // The call counts as done when the file was removed or was never there.
    return QFile::remove(path) || !QFile::exists(path);
}
