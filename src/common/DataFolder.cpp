#include "common/DataFolder.h"

DataFolder::DataFolder(const QString& documents) : m_path(documents + QStringLiteral("/Velquist"))
{
}
