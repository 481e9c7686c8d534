#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The settings file's lines as they were read, and the form they were read in, so that a write
// gives back every line it did not change byte for byte, in the same encoding and line ends.
// A file the Windows version reads stays one it reads: CP932 stays CP932 while every character
// fits, else it becomes UTF-16LE with a byte order mark; UTF-16LE stays so; UTF-8, with or
// without its mark, stays UTF-8, and so does a new file.

enum class ProfileEncoding
{
    Utf8,
    Utf8WithMark,
    Utf16LE, // always behind its mark
    Cp932,
};

struct ProfileLine
{
    QString text;                    // without its line end
    std::optional<QByteArray> bytes; // as read, without its line end; none once made or changed
    bool crLf = false;               // ends in CR LF rather than LF
};

struct ProfileLines
{
    QList<ProfileLine> lines;
    ProfileEncoding encoding = ProfileEncoding::Utf8;
    bool crLf = false;    // the line end of lines added
    bool finalEnd = true; // whether the last line has a line end
};

// Reads the file as this program or the Windows version writes it: UTF-8 (a mark allowed),
// UTF-16LE behind a mark, or CP932; text that is none of them whole is read line by line, and a
// line that is neither UTF-8 nor CP932 keeps its bytes (its text then only serves to find keys).
ProfileLines DecodeProfileLines(const QByteArray& bytes);

// A line changed or added: text in the profile's line end.
ProfileLine NewProfileLine(const ProfileLines& profile, const QString& text);

QByteArray EncodeProfileLines(const ProfileLines& profile);
