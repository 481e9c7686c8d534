#include "ui/main/DayFields.h"

#include "res/Template102.h"
#include "store/SearchWordSpans.h"
#include "ui/DialogBuilder.h"
#include "ui/ReadableColours.h"
#include "ui/dialogs/CMyEditDiary.h"
#include "ui/dialogs/CMyEditDiaryBody.h"

#include <QApplication>

DayFields::DayFields(QWidget* window, const MainColours& colours)
    : m_weather(FindControl<CMyEditDiary>(window, MainId::Weather)),
      m_title(FindControl<CMyEditDiary>(window, MainId::Title)),
      m_free(FindControl<CMyEditDiary>(window, MainId::Free)),
      m_feel(FindControl<CMyEditDiary>(window, MainId::Feel)),
      m_body(FindControl<CMyEditDiaryBody>(window, MainId::Body)), m_colours(colours)
{
    for (QWidget* field : all())
        applyColours(field);
}

// The order in which the day view treats its fields.
QList<QWidget*> DayFields::all() const
{
    return {m_weather, m_title, m_free, m_feel, m_body};
}

CMyEditDiary* DayFields::line(DayField field) const
{
    switch (field) {
    case DayField::Title:
        return m_title;
    case DayField::Weather:
        return m_weather;
    case DayField::Free:
        return m_free;
    case DayField::Feel:
        return m_feel;
    case DayField::Diary:
        break;
    }
    return nullptr;
}

QWidget* DayFields::widget(DayField field) const
{
    if (field == DayField::Diary)
        return m_body;
    return line(field);
}

std::optional<DayField> DayFields::fieldOf(const QObject* object) const
{
    for (DayField field : AllDayFields) {
        if (widget(field) == object)
            return field;
    }
    return std::nullopt;
}

void DayFields::show(const DaySession& day)
{
    for (DayField field : AllDayFields) {
        if (field == DayField::Diary)
            m_body->setText(day.text(field));
        else
            line(field)->setText(day.text(field)); // setText is not a change by the user
    }
    setReadOnly(day.editMode() == EditMode::ReadOnly);
    clearMarks();
}

void DayFields::markFoundWords(const QStringList& words, const FieldChecks& searched)
{
    // The search fields come in the day's column order: the title first, then the body.
    m_title->setMarks(searched[0] == 1 ? SearchWordSpans(m_title->text(), words)
                                       : QList<TextSpan>());
    m_body->setMarks(searched[1] == 1 ? SearchWordSpans(m_body->shownText(), words)
                                      : QList<TextSpan>());
}

void DayFields::clearMarks()
{
    m_title->setMarks({});
    m_body->setMarks({});
}

QString DayFields::text(DayField field) const
{
    if (field == DayField::Diary)
        return m_body->text();
    return line(field)->text();
}

void DayFields::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (CMyEditDiary* field : {m_weather, m_title, m_free, m_feel})
        field->setReadOnly(readOnly);
    m_body->setReadOnly(readOnly);
    for (QWidget* field : all())
        applyColours(field);
}

void DayFields::showColours()
{
    for (QWidget* field : all())
        applyColours(field);
}

bool DayFields::isOneLineField(const QObject* object) const
{
    return object == m_weather || object == m_title || object == m_free || object == m_feel;
}

// Both sides of each field's colours are set, so that a dark theme's text never lands on the
// body colour nor the font colour on a dark background. The theme's own colour stays wherever
// it reads, so light themes look as they always did.
void DayFields::applyColours(QWidget* field) const
{
    QPalette palette = QApplication::palette(field);
    if (m_readOnly) {
        const QColor body = ToQColor(m_colours.body);
        palette.setColor(QPalette::Base, body);
        palette.setColor(QPalette::Text, ReadableOn(body, palette.color(QPalette::Text)));
    } else {
        const QColor font = ToQColor(m_colours.font);
        palette.setColor(QPalette::Text, font);
        palette.setColor(QPalette::Base, BackgroundFor(font, palette.color(QPalette::Base)));
    }
    field->setPalette(palette);
}
