#pragma once

#include "files/JobProgress.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// Records every progress call in order as "range n", "position n", "text ...", "abort on/off";
// `onPosition` runs inside each position report, as the dialog's thread would.
class RecordingProgress final : public JobProgress
{
public:
    void setRange(int total) override { calls.append(QStringLiteral("range %1").arg(total)); }
    void setPosition(int position) override
    {
        calls.append(QStringLiteral("position %1").arg(position));
        if (onPosition)
            onPosition(position);
    }
    void setStatusText(const QString& text) override
    {
        calls.append(QStringLiteral("text ") + text);
    }
    void setAbortEnabled(bool enabled) override
    {
        calls.append(enabled ? QStringLiteral("abort on") : QStringLiteral("abort off"));
    }
    // The status texts only, in order.
    QStringList texts() const;

    QStringList calls;
    std::function<void(int)> onPosition;
};

// Scratch folders live beside the test program, on the build's own disk, where extended
// attributes work even when the system's temporary folder refuses them.
QString ScratchTemplate();

// `path` in the file system's bytes, as the walks take it.
QByteArray Native(const QString& path);

// Writes `content` at `path`, creating the folders above it.
void WriteFile(const QString& path, const QByteArray& content);
void WriteFile(const QByteArray& nativePath, const QByteArray& content);
QByteArray ReadFile(const QString& path);
// Sets the modification time to whole `seconds` since the epoch.
void SetModified(const QString& path, qint64 seconds);
void SetModified(const QByteArray& nativePath, qint64 seconds);

// A file name from a Windows archive: "表計算シート.txt" in CP932, where 表 and ソ end in
// the byte of "\\" and nothing is valid UTF-8.
extern const QByteArray Cp932FileName;
// A folder name of the same kind: "ソフト".
extern const QByteArray Cp932FolderName;
qint64 ModifiedNanoseconds(const QString& path);

// Every entry below `root` without following links: relative path (a name that is not UTF-8
// decoded as CP932) -> kind, permissions,
// modification time and content (or link target). Equal snapshots mean byte-for-byte equal
// trees.
QMap<QString, QByteArray> Snapshot(const QString& root);
// The same, leaving out modification times and permissions of folders, which copies do not keep.
QMap<QString, QByteArray> ContentSnapshot(const QString& root);
// The same, leaving out the files' permissions too, which a restore makes its own.
QMap<QString, QByteArray> RestoredSnapshot(const QString& root);

// True when files in `folder` can carry user extended attributes.
bool KeepsExtendedAttributes(const QString& folder);

// The names in `folder`, hidden ones too, sorted by their characters (capitals first).
QStringList Names(const QString& folder);

// Leaves the database as a crash in the middle of a large write would: uncommitted pages in
// the file and the hot journal that undoes them beside it. False when the writer failed.
bool CrashDuringWrite(const QString& database);
