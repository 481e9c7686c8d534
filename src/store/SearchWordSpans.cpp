#include "store/SearchWordSpans.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The word as a pattern of LIKE's rule. The "%" the search puts around every word makes any
// at the word's ends redundant, and they would only stretch a mark over unmatched text.
QRegularExpression likePattern(QString word)
{
    while (word.startsWith(QLatin1Char('%')))
        word.remove(0, 1);
    while (word.endsWith(QLatin1Char('%')))
        word.chop(1);
    QString pattern;
    QString literal;
    const auto flushLiteral = [&] {
        pattern += QRegularExpression::escape(literal);
        literal.clear();
    };
    for (const QChar ch : std::as_const(word)) {
        const char16_t unit = ch.unicode();
        const bool asciiLetter = (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
        if (unit != u'%' && unit != u'_' && !asciiLetter) {
            literal += ch;
            continue;
        }
        flushLiteral();
        if (unit == u'%')
            pattern += QStringLiteral(".*?");
        else if (unit == u'_')
            pattern += QLatin1Char('.');
        else
            pattern +=
                QLatin1Char('[') + QChar(ch.toUpper()) + QChar(ch.toLower()) + QLatin1Char(']');
    }
    flushLiteral();
    return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption);
}

void addMatches(const QString& text, const QRegularExpression& pattern, QList<TextSpan>& spans)
{
    qsizetype from = 0;
    while (from < text.size()) {
        const QRegularExpressionMatch match = pattern.match(text, from);
        if (!match.hasMatch())
            return;
        const qsizetype start = match.capturedStart();
        if (match.capturedLength() > 0)
            spans.append({start, match.capturedLength()});
        // One character on, not past the match: a word may overlap itself ("aa" in "aaa").
        from = start + 1;
        if (from < text.size() && text.at(from).isLowSurrogate())
            ++from;
    }
}

} // namespace

QList<TextSpan> SearchWordSpans(const QString& text, const QStringList& words)
{
    QList<TextSpan> spans;
    for (const QString& word : words) {
        const QRegularExpression pattern = likePattern(word);
        if (!pattern.pattern().isEmpty())
            addMatches(text, pattern, spans);
    }
    std::sort(spans.begin(), spans.end(),
              [](const TextSpan& a, const TextSpan& b) { return a.start < b.start; });
    QList<TextSpan> joined;
    for (const TextSpan& span : std::as_const(spans)) {
        if (!joined.isEmpty() && span.start <= joined.last().start + joined.last().length) {
            TextSpan& last = joined.last();
            last.length = std::max(last.start + last.length, span.start + span.length) - last.start;
        } else {
            joined.append(span);
        }
    }
    return joined;
}
