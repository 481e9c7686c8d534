#pragma once

#include <QString>

// A day's attached files live in a sub-folder of the data folder named after the day as
// "YYYY_MM_DD": the DateID with "_" for every "/".
QString AttachmentFolderName(const QString& dateId);
