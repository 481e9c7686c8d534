#pragma once

#include <QString>
#include <QStringList>

// The DateIDs of the attachment folders in `dataFolder` whose year, month and day parts equal
// the given filters (an empty filter restricts nothing), in the order the folder lists them.
// Any folder with a ten-character name counts: its parts are the texts around the first two
// "_", so a name that is not a date gives a DateID that matches no row.
QStringList BuildAttachmentDateList(const QString& dataFolder, const QString& year,
                                    const QString& month, const QString& day);
