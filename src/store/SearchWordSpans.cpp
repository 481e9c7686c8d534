#include "store/SearchWordSpans.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// A run of a word between its "%": A-Z in either case, "_" any one character, the rest as it is.
QRegularExpression segmentPattern(const QString& segment)
{
    QString pattern;
    QString literal;
    const auto flushLiteral = [&] {
        pattern += QRegularExpression::escape(literal);
        literal.clear();
    };
    for (const QChar ch : segment) {
        const char16_t unit = ch.unicode();
        const bool asciiLetter = (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
        if (unit != u'_' && !asciiLetter) {
            literal += ch;
            continue;
        }
        flushLiteral();
        if (unit == u'_')
            pattern += QLatin1Char('.');
        else
            pattern += QLatin1Char('[') + ch.toUpper() + ch.toLower() + QLatin1Char(']');
    }
    flushLiteral();
    return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption);
}

// One run of a word, with the earliest place it was found from the last place it was looked
// for: the places asked for only ever move on, so the text is read once for every run.
class Segment
{
public:
    explicit Segment(const QString& text) : m_pattern(segmentPattern(text)) {}

    bool isValid() const { return m_pattern.isValid(); }

    // The earliest match that starts at `from` or later.
    std::optional<TextSpan> find(const QString& text, qsizetype from)
    {
        if (m_searchedFrom >= 0 && m_searchedFrom <= from && (!m_found || m_found->start >= from))
            return m_found;
        m_searchedFrom = from;
        const QRegularExpressionMatch match = m_pattern.match(text, from);
        m_found = match.hasMatch()
                      ? std::optional<TextSpan>({match.capturedStart(), match.capturedLength()})
                      : std::nullopt;
        return m_found;
    }

private:
    QRegularExpression m_pattern;
    qsizetype m_searchedFrom = -1;
    std::optional<TextSpan> m_found;
};

// Every stretch of `text` that LIKE's "%word%" could match, from each start of the word's first
// run to the earliest end of its last; overlapping ones included ("aa" in "aaa").
void addMatches(const QString& text, const QString& word, QList<TextSpan>& spans)
{
    // The "%" the search puts round every word makes any at its ends, and any doubled, redundant.
    std::vector<Segment> segments;
    for (const QString& run : word.split(QLatin1Char('%'), Qt::SkipEmptyParts))
        segments.emplace_back(run);
    if (segments.empty() || !std::all_of(segments.begin(), segments.end(),
                                         [](const Segment& s) { return s.isValid(); }))
        return;
    qsizetype from = 0;
    while (from < text.size()) {
        std::optional<TextSpan> first = segments.front().find(text, from);
        if (!first)
            return;
        qsizetype end = first->start + first->length;
        for (std::size_t i = 1; i < segments.size(); ++i) {
            const std::optional<TextSpan> next = segments[i].find(text, end);
            if (!next)
                return; // a later start finds no end either
            end = next->start + next->length;
        }
        if (end > first->start)
            spans.append({first->start, end - first->start});
        // One character on, not past the match: a word may overlap itself.
        from = first->start + 1;
        if (from < text.size() && text.at(from).isLowSurrogate())
            ++from;
    }
}

} // namespace

QList<TextSpan> SearchWordSpans(const QString& text, const QStringList& words)
{
    QList<TextSpan> spans;
    for (const QString& word : words)
        addMatches(text, word, spans);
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
