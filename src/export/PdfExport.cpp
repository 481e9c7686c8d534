/*
 * Draws days onto A4 PDF pages through QPdfWriter and QPainter. PageFlow keeps a running vertical
 * position on the current page. drawDay wraps each paragraph into a QTextLayout as wide as the
 * page and passes it to PageFlow::draw, which starts a new page line by line as needed.
 * WritePdfExport sets the page layout before it builds PageFlow, because the flow reads the page
 * size only once. It then makes three fonts from the settings, measures one text line, draws each
 * day and reports progress.
 */
#include "export/PdfExport.h"

#include "export/ExportText.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Used when the settings give no positive point size.
constexpr int DefaultPoints = 11;

// Lays lines out down the page and starts a new page when the next one does not fit.
class PageFlow
{
public:
    // The page width and height are read once, so the writer's page layout must already be set.
    PageFlow(QPdfWriter& writer, QPainter& painter)
        : m_writer(writer), m_painter(painter), m_width(writer.width()), m_height(writer.height())
    {
    }

    // The lines of one paragraph of `text` wrapped to the page width.
    std::unique_ptr<QTextLayout> layOut(const QString& text, const QFont& font) const
    {
        // The layout is created on the writer so that its font metrics match the PDF's resolution.
        auto layout = std::make_unique<QTextLayout>(text, font, &m_writer);
        QTextOption option;
        // This wrap mode can break a run with no spaces, as Japanese text usually is, at the
        // margin.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->beginLayout();
        // Every line gets the full page width; createLine returns an invalid line once the text
        // runs out.
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine())
            line.setLineWidth(m_width);
        layout->endLayout();
        return layout;
    }

    qreal remaining() const { return m_height - m_y; }
    bool atPageTop() const { return m_y == 0; }

    void newPage()
    {
        m_writer.newPage();
        m_y = 0;
    }

    // Does nothing at the top of a page, so a new page never opens with a gap. It is capped at the
    // page height, so remaining() does not go below zero.
    void skip(qreal space)
    {
        if (!atPageTop())
            m_y = std::min(m_y + space, qreal(m_height));
    }

    void draw(const QTextLayout& layout)
    {
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // A line taller than the page is still drawn at the top of a page rather than forcing
            // page after page.
            if (m_y + line.height() > m_height && !atPageTop())
                newPage();
            // line.y() is the line's offset inside its layout; subtracting it places the line at
            // m_y.
            line.draw(&m_painter, QPointF(0, m_y - line.y()));
            m_y += line.height();
        }
    }

    void rule(qreal gap)
    {
        m_y += gap;
        m_painter.drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
        m_y += gap;
    }

private:
    QPdfWriter& m_writer;
    QPainter& m_painter;
    int m_width;
    int m_height;
    qreal m_y = 0;
};

QFont makeFont(const LookSettings& look, int extraPoints, bool bold)
{
    QFont font(look.face);
    font.setPointSize((look.points > 0 ? look.points : DefaultPoints) + extraPoints);
    font.setBold(bold);
    return font;
}

void drawDay(PageFlow& flow, const DiaryEntry& day, const QFont& headingFont,
             const QFont& titleFont, const QFont& textFont, qreal lineHeight)
{
    // Space before each day, which skip drops at the top of a page.
    flow.skip(lineHeight);
    const auto heading = flow.layOut(DayHeading(day.dateId), headingFont);
    // The heading never stands alone at the foot of a page.
    const qreal headingHeight = heading->boundingRect().height();
    // Needs room for the heading plus two text lines. With a heading of 26 and lineHeight 20, a
    // day starts on a new page unless 66 remains.
    if (flow.remaining() < headingHeight + 2 * lineHeight && !flow.atPageTop())
        flow.newPage();
    flow.draw(*heading);
    flow.rule(lineHeight / 6);

    // Title, fields and body lines are collected in that order, and each stored line becomes a
    // paragraph, so each line break starts a new line.
    std::vector<std::pair<QString, const QFont*>> paragraphs;
    if (!day.title.isEmpty()) {
        for (const QString& line : TextLines(day.title))
            paragraphs.emplace_back(line, &titleFont);
    }
    const QString fields = DayFieldsText(day);
    if (!fields.isEmpty()) {
        for (const QString& line : TextLines(fields))
            paragraphs.emplace_back(line, &textFont);
    }
    if (!day.diary.isEmpty()) {
        for (const QString& line : TextLines(day.diary))
            paragraphs.emplace_back(line, &textFont);
    }
    for (const auto& [text, font] : paragraphs)
        flow.draw(*flow.layOut(text, *font));
}

} // namespace

WriteEnd WritePdfExport(const QList<DiaryEntry>& days, const LookSettings& look, QIODevice& device,
                        const ExportProgress& progress)
{
    QPdfWriter writer(&device);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));
    writer.setTitle(QStringLiteral("Velquist 日記"));
    writer.setCreator(QStringLiteral("Velquist"));
    QPainter painter;
    if (!painter.begin(&writer))
        return WriteEnd::WriteFailed;
    const QFont headingFont = makeFont(look, 2, true);
    const QFont titleFont = makeFont(look, 1, true);
    const QFont textFont = makeFont(look, 0, false);
    PageFlow flow(writer, painter);
    // The height of one text-font line, measured from one character, sets the spacing before days,
    // the gap around the rule and the room kept below a heading.
    const qreal lineHeight = flow.layOut(QStringLiteral("あ"), textFont)->boundingRect().height();
    for (qsizetype i = 0; i < days.size(); ++i) {
        drawDay(flow, days[i], headingFont, titleFont, textFont, lineHeight);
        // Progress gets the number of days drawn so far; when it returns false, the painter is
        // ended so the writer finishes what is drawn.
        if (progress && !progress(i + 1)) {
            painter.end();
            return WriteEnd::Stopped;
        }
    }
    return painter.end() ? WriteEnd::Done : WriteEnd::WriteFailed;
}
