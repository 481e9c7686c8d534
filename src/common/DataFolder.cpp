/*
 * Makes a data folder either as Documents' Velquist sub-folder or from a path taken unchanged.
 */
#include "common/DataFolder.h"

DataFolder::DataFolder(const QString& documents) : m_path(documents + QStringLiteral("/Velquist"))
{
}

DataFolder DataFolder::at(const QString& folder)
{
    DataFolder named;
    named.m_path = folder;
    return named;
}
