#include "ui/main/DayFields.h"

#include "res/Template102.h"
#include "ui/DialogBuilder.h"
#include "ui/dialogs/CMyEditDiary.h"
#include "ui/dialogs/CMyEditDiaryBody.h"

#include <QApplication>
#include <QTextDocument>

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

void DayFields::push(const DiaryEntry& entry)
{
    m_weather->setText(entry.weather); // setText leaves a line edit unmodified
    m_title->setText(entry.title);
    m_free->setText(entry.free);
    m_feel->setText(entry.feel);
    m_body->setText(entry.diary);
}

void DayFields::pull(DiaryEntry& entry) const
{
    entry.weather = m_weather->text();
    entry.title = m_title->text();
    entry.free = m_free->text();
    entry.feel = m_feel->text();
    entry.diary = m_body->text();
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

bool DayFields::anyModified() const
{
    return m_weather->isModified() || m_free->isModified() || m_feel->isModified() ||
           m_body->document()->isModified() || m_title->isModified();
}

void DayFields::clearModified()
{
    for (CMyEditDiary* field : {m_weather, m_title, m_free, m_feel})
        field->setModified(false);
    m_body->document()->setModified(false);
}

bool DayFields::isOneLineField(const QObject* object) const
{
    return object == m_weather || object == m_title || object == m_free || object == m_feel;
}

void DayFields::applyColours(QWidget* field) const
{
    QPalette palette = QApplication::palette(field);
    if (m_readOnly) {
        palette.setColor(QPalette::Base, ToQColor(m_colours.body));
    } else {
        palette.setColor(QPalette::Text, ToQColor(m_colours.font));
    }
    field->setPalette(palette);
}
