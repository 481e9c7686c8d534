/*
 * Writes one entry to the database, inserting or updating according to its load state, and shows
 * each failure and each new insert in a message box.
 */
#include "store/SaveEntry.h"

#include "common/Messages.h"
#include "store/DiaryTable.h"

namespace {

void tell(const QString& text)
{
    ShowMessage(text, ApplicationName(), MessageIcon::Exclamation);
}

QString withCode(const QString& text, int code)
{
    // The code goes on its own line, e.g. code 5 adds "エラー番号： 5" under the text.
    return text + QStringLiteral("\nエラー番号： %1").arg(code);
}

} // namespace

bool SaveEntry(const QString& databasePath, DiaryEntry& entry)
{
    if (entry.loadState == LoadStateNoRow) {
        const int result = InsertEntry(databasePath, entry);
        // Success is a result equal to LoadStateNoRow, the same test the update path uses.
        if (result != LoadStateNoRow) {
            tell(withCode(QStringLiteral("新規登録できません。"), result));
            return false;
        }
        // The entry now has a row, so its next save updates it instead of inserting again.
        entry.loadState = LoadStateRowFound;
        tell(QStringLiteral("新規登録しました。"));
        return true;
    }
    if (entry.loadState == LoadStateRowFound) {
        int changedRows = 0;
        int result = UpdateEntry(databasePath, entry, &changedRows);
        // The row vanished since it was loaded: write it anew rather than lose the text.
        if (result == LoadStateNoRow && changedRows == 0)
            result = InsertEntry(databasePath, entry);
        if (result != LoadStateNoRow) {
            tell(withCode(QStringLiteral("編集保存できません。"), result));
            return false;
        }
        return true;
    }
    // Any other load state saves nothing, and the state itself is shown as the code.
    tell(withCode(QStringLiteral("フラグエラーで、保存処理できません。"), entry.loadState));
    return false;
}
