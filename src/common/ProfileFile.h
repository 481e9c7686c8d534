#pragma once

#include <QString>

// The settings file: a profile text file of "[SECTION]" lines and "key=value" lines, read and
// written one key at a time straight from and to the disk, with the Windows profile rules:
// names match without regard to case, a known key is replaced in place, a new key goes to
// the end of its section and a new section to the end of the file. Reading drops blanks
// around a value and one pair of quotation marks. Every write replaces the file atomically.
// The file is read as UTF-8 (with or without byte order mark), as UTF-16LE behind a byte
// order mark, or else as CP932, the forms the Windows version writes, and written back in the
// form it was read in with every line not written to byte for byte as it was (ProfileLines).
class ProfileFile
{
public:
    explicit ProfileFile(QString path);

    const QString& path() const { return m_path; }

    // The stored text (at most 4095 characters), or `fallback` when the key or file is missing.
    QString getString(const QString& section, const QString& key,
                      const QString& fallback = QString()) const;
    // The stored value's leading number, or `fallback` when the key or file is missing.
    int getInt(const QString& section, const QString& key, int fallback) const;

    // Both return false, with errorString() set, when the file could not be written or the
    // value was refused (see acceptsValue).
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInt(const QString& section, const QString& key, int value);

    // False, with errorString() set, for a value holding a line break: written out, it would
    // end its line and start lines of its own, perhaps a new section.
    bool acceptsValue(const QString& value);

    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
};
