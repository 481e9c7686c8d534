#include "common/DataFolder.h"

DataFolder::DataFolder(const QString& documents) : m_path(documents + QStringLiteral("/Velquist"))
{
}

DataFolder DataFolder::At(const QString& folder)
{
    DataFolder result;
    result.m_path = folder;
    return result;
}
