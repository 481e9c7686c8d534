#pragma once

#include "import/ImportedDiary.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The attachments of an import on their way into the days' folders. Each is first copied into a
// hidden staging folder inside the data folder, so that a failure, a stop or a kill before the
// days are written leaves no day folder touched; once the days are written the staged files are
// renamed into their days' folders (the same disk, so nothing is copied twice), never replacing
// a file that is there. The staging folder goes with the object, and one that a killed import
// left behind is removed by the next.
class ImportAttachments
{
public:
    explicit ImportAttachments(QString dataFolder);
    ~ImportAttachments();
    Q_DISABLE_COPY_MOVE(ImportAttachments)

    // Removes the staging folders left in `dataFolder` by imports that were killed. Imports never
    // run side by side (one program, one modal import), so none of them is in use.
    static void RemoveLeftovers(const QString& dataFolder);

    // Copies `attachment` of `day` into the staging folder; false, with `reason` in Japanese,
    // when it cannot be read or written. A second file of the same name on the same day is
    // the same photo named twice: it is kept once.
    bool stage(QDate day, const ImportAttachment& attachment, QString* reason);
    qsizetype stagedCount() const { return m_staged.size(); }

    struct Placed
    {
        qsizetype moved = 0;
        qsizetype kept = 0;   // a file of that name was in the day's folder already, and stays
        QStringList problems; // "path: reason" of each file that could not be put in place
    };
    // Moves the staged files of `days` into their days' folders, making a folder where needed.
    Placed putInPlace(const QSet<QDate>& days);

private:
    QString stagingFolder();

    const QString m_dataFolder;
    QString m_staging; // made at the first stage()
    struct Staged
    {
        QDate day;
        QString name;
    };
    QList<Staged> m_staged;
    QSet<QDate> m_dayFolders; // the day folders made inside the staging folder
};
