#pragma once

#include <QString>

// The number of characters a reader sees in `text`: Japanese is not counted in words. A
// character is a grapheme cluster, so a letter with its combining marks, a surrogate pair or
// an emoji sequence counts once; line breaks (CR LF, CR, LF and the paragraph and line
// separators) are not counted.
qsizetype CountCharacters(const QString& text);
