#include "common/CharacterCount.h"

#include <QTextBoundaryFinder>

namespace {

// A line break is a cluster of its own: CR LF together, any other break alone.
bool startsLineBreak(QChar first)
{
    return first == u'\r' || first == u'\n' || first == QChar::ParagraphSeparator ||
           first == QChar::LineSeparator;
}

} // namespace

qsizetype CountCharacters(const QString& text)
{
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    qsizetype start = 0;
    for (qsizetype end = clusters.toNextBoundary(); end != -1; end = clusters.toNextBoundary()) {
        if (!startsLineBreak(text.at(start)))
            ++count;
        start = end;
    }
    return count;
}
