/*
 * Turns the numbers and places that an import reports into Japanese text for the user: the preview
 * before an import, the result after it, and the reason it stopped. ImportPreviewLines writes one
 * line per fact and leaves out a fact whose count is zero or whose list is empty. It reuses
 * UnreadableLines, so both show each place with the same indented line from placeLine.
 * ImportDoneText and ImportFailureText each build one string. The failure text and the stopped
 * text both end in the shared Unchanged sentence. Every date appears as its DateID.
 */
#include "export/ImportText.h"

#include "common/Dates.h"
#include "store/DatabaseErrorText.h"

namespace {

// Days are named one by one up to this many, then counted.
constexpr qsizetype NamedDays = 10;

// Dates are written in the DateID form from MakeDateId, the same form the diary uses for its day
// keys.
QString dayText(QDate date)
{
    return MakeDateId(date);
}

// Names at most NamedDays dates, joined by the ideographic comma, and only counts the rest. For 13
// days, the first 10 are named and the suffix counts 3; an empty list gives an empty string.
QString namedDays(const QList<QDate>& days)
{
    QStringList named;
    for (qsizetype i = 0; i < days.size() && i < NamedDays; ++i)
        named.append(dayText(days[i]));
    QString text = named.join(QChar(0x3001)); // "、"
    if (days.size() > NamedDays)
        text += QStringLiteral(" ほか %1日").arg(days.size() - NamedDays);
    return text;
}

QString placeLine(const ImportPlace& place)
{
    // The two-space indent sets each place under the heading line that counts them.
    return QStringLiteral("  ") + place.text();
}

// Appended to both the failure text and the stopped text, so each one ends by saying the diary was
// left as it was.
const QString Unchanged = QStringLiteral("日記は変わっていません。");

} // namespace

QStringList ImportPreviewLines(const ImportedDiary& source, const ImportPreview& preview)
{
    QStringList lines;
    // The format line is left out when the reader set no format.
    if (source.format)
        lines.append(QStringLiteral("形式：%1").arg(ImportFormatTitle(*source.format)));
    // With no days to import, the date range and the breakdown of new days and days with text are
    // left out.
    if (preview.days == 0) {
        lines.append(QStringLiteral("取り込める日がありません。"));
    } else {
        lines.append(QStringLiteral("取り込める日：%1日（%2～%3）")
                         .arg(preview.days)
                         .arg(dayText(preview.first), dayText(preview.last)));
        lines.append(QStringLiteral("  日記に書いていない日：%1日").arg(preview.newDays));
        lines.append(QStringLiteral("  日記に書いてある日：%1日").arg(preview.daysWithText));
        // Same days are a share of the days with text, so they sit one indent deeper, under that
        // count.
        if (preview.sameDays > 0)
            lines.append(QStringLiteral("    うち %1日は、取り込む内容がすでに書いてあります")
                             .arg(preview.sameDays));
    }
    if (preview.attachments > 0)
        lines.append(QStringLiteral("添付ファイル：%1件").arg(preview.attachments));
    // The count is the full list size even when namedDays names only the first ten.
    if (!preview.beforeStartYear.isEmpty())
        lines.append(QStringLiteral("日記の開始年度（%1年）より前の日：%2日（%3）")
                         .arg(preview.startYear)
                         .arg(preview.beforeStartYear.size())
                         .arg(namedDays(preview.beforeStartYear)));
    if (!preview.afterToday.isEmpty())
        lines.append(QStringLiteral("今日より後の日：%1日（%2）。予定として表示されます")
                         .arg(preview.afterToday.size())
                         .arg(namedDays(preview.afterToday)));
    // Adds nothing when there are no unreadable places, because UnreadableLines then returns an
    // empty list.
    lines.append(UnreadableLines(source));
    if (!source.notes.isEmpty()) {
        lines.append(QStringLiteral("お知らせ：%1件").arg(source.notes.size()));
        for (const ImportPlace& note : source.notes)
            lines.append(placeLine(note));
    }
    return lines;
}

QStringList UnreadableLines(const ImportedDiary& source)
{
    if (source.unreadable.isEmpty())
        return {};
    QStringList lines{
        QStringLiteral("読めなかった所（取り込みません）：%1か所").arg(source.unreadable.size())};
    for (const ImportPlace& place : source.unreadable)
        lines.append(placeLine(place));
    return lines;
}

QString ImportDoneText(const ImportOutcome& outcome)
{
    // New days are always reported, even when there are 0; the other counts appear only when
    // positive.
    QStringList parts{QStringLiteral("日記に書いていなかった日 %1日").arg(outcome.newDays)};
    if (outcome.joinedDays > 0)
        parts.append(QStringLiteral("書き足した日 %1日").arg(outcome.joinedDays));
    if (outcome.skippedDays > 0)
        parts.append(QStringLiteral("飛ばした日 %1日").arg(outcome.skippedDays));
    if (outcome.sameDays > 0)
        parts.append(QStringLiteral("すでに書いてあった日 %1日").arg(outcome.sameDays));
    QString text =
        QStringLiteral("取り込みました：") + parts.join(QChar(0x3001)) + QStringLiteral("。");
    // The attachment line appears if any attachment was copied or kept, so the copied count can be
    // 0. With 0 copied and 2 kept, it says 0 were put in place and that 2 were left as they were.
    if (outcome.attachmentsCopied > 0 || outcome.attachmentsKept > 0) {
        text += QStringLiteral("\n添付ファイル %1件を日付のフォルダに入れました。")
                    .arg(outcome.attachmentsCopied);
        if (outcome.attachmentsKept > 0)
            text += QStringLiteral("同じ名前のファイルがあった %1件は、元のままです。")
                        .arg(outcome.attachmentsKept);
    }
    if (!outcome.attachmentProblems.isEmpty()) {
        text += QStringLiteral("\n次の添付ファイルは、日付のフォルダに入れられませんでした：");
        for (const QString& problem : outcome.attachmentProblems)
            text += QStringLiteral("\n  ") + problem;
    }
    if (!outcome.keptAs.isEmpty())
        text += QStringLiteral("\n取り込む前の日記は、次の場所に残してあります（設定の復元実行で"
                               "戻せます）：\n") +
                outcome.keptAs;
    return text;
}

QString ImportFailureText(const ImportFailure& failure)
{
    QString why;
    switch (failure.kind) {
    case ImportFailure::Kind::NoPlaceToKeep:
        why = QStringLiteral("取り込む前の日記を残す場所がありません。");
        break;
    case ImportFailure::Kind::SafetyCopyFailed:
        why = QStringLiteral("取り込む前の日記のコピーを取れませんでした。\n%1\n%2")
                  .arg(failure.path, failure.detail);
        break;
    case ImportFailure::Kind::AttachmentNotCopied:
        why = QStringLiteral("添付ファイルをコピー出来ませんでした。\n%1：%2")
                  .arg(failure.path, failure.detail);
        break;
    case ImportFailure::Kind::DiaryNotWritten:
        // A missing database gets a fixed sentence instead of DatabaseErrorText; the error code is
        // printed in either case.
        why = QStringLiteral("日記に書き込めませんでした。\nエラー番号： %1\n%2")
                  .arg(failure.error.code)
                  .arg(failure.error.failure == DiaryFailure::Missing
                           ? QStringLiteral("日記のデータベースがありません")
                           : DatabaseErrorText(failure.error.code));
        break;
    }
    // The reason is followed by the stopped sentence and then Unchanged, so every failure text
    // ends in the sentence its declaration promises.
    return why + QStringLiteral("\n取り込みを中止しました。") + Unchanged;
}

QString ImportStoppedText()
{
    return QStringLiteral("取り込みを中止しました。") + Unchanged;
}
