#pragma once

#include "common/DataContext.h"
#include "store/DaySession.h"
#include "store/SearchRequest.h"

#include <QDate>
#include <QRect>
#include <QString>

class Diary;
class QWidget;
class ResultListModel;

// What the parts of the main window may ask of it: the few operations through which the day
// view, the result area, the commands and the start-up checks work together without knowing
// each other.
class MainWindow
{
public:
    // The window itself: the parent of the parts' dialogs and the holder of their controls.
    virtual QWidget* widget() = 0;
    // The diary the window shows: every read and write of the parts goes through it.
    virtual Diary& diary() = 0;
    // The data folder, the settings file and the safety copies' root.
    virtual DataContext& context() = 0;

    // The day view.
    // Moves to the day of a DateID text after asking about unsaved changes; a text that is
    // not three parts joined by "/", or names no day of the calendar, does nothing.
    virtual void GoToDay(const QString& dateId) = 0;
    virtual bool HasUnsavedChanges() const = 0;
    // "... のデータは変更されてます、保存しますか？" for the shown day.
    virtual QString UnsavedChangesText() const = 0;
    // The Save button and F12: the button goes grey and a changed day is written; false when
    // that save failed.
    virtual bool SaveCommand() = 0;
    // Marks a search's words in the shown day's title and body, in those it looked in, until
    // the user edits or another day is shown.
    virtual void MarkFoundWords(const QStringList& words, const FieldChecks& searched) = 0;
    virtual EditMode editMode() const = 0;
    // The shown day's editing: what is stored, what the user changed.
    virtual const DaySession& day() const = 0;

    // The day selected on the calendar.
    virtual QDate selectedDate() const = 0;

    // The result area: listings fill the list through resultRows, then call ShowResultArea,
    // which shows the area when it is hidden.
    virtual ResultListModel& resultRows() = 0;
    virtual void ShowResultArea() = 0;

    // "BackUp".
    virtual void OnBackUp() = 0;

    // The window's place: its height with the result area hidden, and its outer rectangle,
    // frame included, by the frame measured when the window was placed.
    virtual int collapsedHeight() const = 0;
    virtual QRect OuterGeometry() const = 0;
    virtual void SetOuterGeometry(const QRect& outer) = 0;

protected:
    ~MainWindow() = default;
};
