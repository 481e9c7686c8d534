#pragma once

#include "store/DaySession.h"
#include "store/SearchRequest.h"
#include "ui/main/MainColours.h"

#include <QList>

#include <optional>

class CMyEditDiary;
class CMyEditDiaryBody;
class QObject;
class QWidget;

// The five fields of the day view: weather 2000, title 2013, 枠1 2037, 枠2 2041 and the body
// 1003. Editable fields show the font colour on the theme's field background (on white where
// that shows it better); read-only ones the theme's text colour on the body colour (black or
// white where that would not read).
class DayFields
{
public:
    // Finds the fields among `window`'s controls. `colours` are the window's, which stay its
    // own: after changing them it calls showColours().
    DayFields(QWidget* window, const MainColours& colours);

    // Shows the day's texts and edit mode, without marks; this is not a change by the user.
    void show(const DaySession& day);
    // Marks the found words in the title and the body, in those of the two the search looked
    // in; replaces earlier marks.
    void markFoundWords(const QStringList& words, const FieldChecks& searched);
    void clearMarks();
    // The field's text as the diary stores it: the body's line breaks as CR LF.
    QString text(DayField field) const;
    QWidget* widget(DayField field) const;
    // The field a widget is, if it is one.
    std::optional<DayField> fieldOf(const QObject* object) const;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void showColours();

    CMyEditDiary* weather() const { return m_weather; }
    CMyEditDiaryBody* body() const { return m_body; }
    // True for the four one-line fields.
    bool isOneLineField(const QObject* object) const;

private:
    void applyColours(QWidget* field) const;
    QList<QWidget*> all() const;
    CMyEditDiary* line(DayField field) const;

    CMyEditDiary* m_weather;
    CMyEditDiary* m_title;
    CMyEditDiary* m_free;
    CMyEditDiary* m_feel;
    CMyEditDiaryBody* m_body;
    const MainColours& m_colours;
    bool m_readOnly = false;
};
