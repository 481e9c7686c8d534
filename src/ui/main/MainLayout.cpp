/*
 * measure records each control's designed place together with what it must keep, all taken against
 * the window's size at that moment. The list keeps its right and bottom margins and the stretched
 * fields their right margins. The label and field that follow the right border keep their distance
 * from it, and the bottom-row buttons get a share of the width. apply rebuilds every place from
 * those stored values for each new client size, so no change carries over to the next. It does
 * nothing before measure has run. A control that is not found is measured as an empty rectangle
 * and is not moved.
 */
#include "ui/main/MainLayout.h"

#include "res/Template102.h"
#include "ui/DialogBuilder.h"

#include <QWidget>

#include <algorithm>

namespace {

QRect placeOf(const QWidget* window, int id)
{
    const QWidget* control = FindControl<QWidget>(window, id);
    return control ? control->geometry() : QRect();
}

// The new left edge of a proportional control: its share of the width, truncated, but never
// left of its designed place.
int shareOf(int designedLeft, int clientWidth, double share)
{
    // A button designed at 400 with a share of 0.84 gets max(400, 504) = 504 in a window 600 wide.
    // In a window 450 wide, 378 falls back to 400.
    return std::max(designedLeft, static_cast<int>(clientWidth * share));
}

void moveControl(QWidget* window, int id, QRect place)
{
    if (QWidget* control = FindControl<QWidget>(window, id))
        control->setGeometry(place);
}

} // namespace

void MainLayout::measure(const QWidget* window)
{
    const QSize client = window->size();
    m_listPlace = placeOf(window, MainId::ResultList);
    // A list running from 10 to 590 in a window 600 wide keeps a right margin of 10.
    m_listRightMargin = client.width() - (m_listPlace.left() + m_listPlace.width());
    m_listBottomMargin = client.height() - (m_listPlace.top() + m_listPlace.height());

    const int stretched[] = {MainId::Body, MainId::Title, MainId::Weather};
    for (int i = 0; i < 3; ++i) {
        const QRect place = placeOf(window, stretched[i]);
        m_stretched[i] = {stretched[i], place, client.width() - (place.left() + place.width())};
    }
    const int fromRight[] = {MainId::FreeLabel, MainId::Free};
    for (int i = 0; i < 2; ++i) {
        const QRect place = placeOf(window, fromRight[i]);
        m_fromRight[i] = {fromRight[i], place, client.width() - place.left()};
    }
    const std::pair<int, double> proportional[] = {
        {MainId::Close, 0.84},         {MainId::Minimise, 0.76},  {MainId::Save, 0.62},
        {MainId::ReadOnlyRadio, 0.54}, {MainId::EditRadio, 0.47},
    };
    for (int i = 0; i < 5; ++i) {
        const auto& [id, share] = proportional[i];
        m_proportional[i] = {id, placeOf(window, id), share};
    }
    m_yearsLabel = placeOf(window, MainId::YearsPastLabel);
    m_yearsBox = placeOf(window, MainId::YearsPastBox);
    m_yearsButton = placeOf(window, MainId::YearsPastButton);
    m_toggleButton = placeOf(window, MainId::ToggleResults);
    m_measured = true;
}

void MainLayout::apply(QWidget* window, QSize client) const
{
    if (!m_measured)
        return;
    const int cx = client.width();
    const int cy = client.height();

    QRect list = m_listPlace;
    // Only the width and height change, so the top-left corner stays where it was designed.
    list.setWidth(cx - m_listRightMargin - list.left());
    list.setHeight(cy - m_listBottomMargin - list.top());
    moveControl(window, MainId::ResultList, list); // its last column follows by itself

    for (const Stretched& control : m_stretched) {
        QRect place = control.place;
        place.setWidth(cx - control.rightMargin - place.left());
        moveControl(window, control.id, place);
    }
    for (const FromRight& control : m_fromRight)
        moveControl(
            window, control.id,
            control.place.translated(cx - control.distanceFromRight - control.place.left(), 0));
    for (const Proportional& control : m_proportional) {
        const int left = shareOf(control.place.left(), cx, control.share);
        moveControl(window, control.id, control.place.translated(left - control.place.left(), 0));
    }

    // The years-past group follows its label: box 4 pixels left of it, button 2 left of the box.
    const int labelLeft = shareOf(m_yearsLabel.left(), cx, 0.38);
    moveControl(window, MainId::YearsPastLabel,
                m_yearsLabel.translated(labelLeft - m_yearsLabel.left(), 0));
    // Both the box and the button are clamped to their designed left edges, so in a narrow window
    // each stays where it was designed.
    const int boxLeft = std::max(m_yearsBox.left(), labelLeft - m_yearsBox.width() - 4);
    moveControl(window, MainId::YearsPastBox,
                m_yearsBox.translated(boxLeft - m_yearsBox.left(), 0));
    const int buttonLeft = std::max(m_yearsButton.left(), boxLeft - m_yearsButton.width() - 2);
    moveControl(window, MainId::YearsPastButton,
                m_yearsButton.translated(buttonLeft - m_yearsButton.left(), 0));

    // The results toggle moves on its own, at a fifth of the width.
    const int toggleLeft = shareOf(m_toggleButton.left(), cx, 0.2);
    moveControl(window, MainId::ToggleResults,
                m_toggleButton.translated(toggleLeft - m_toggleButton.left(), 0));
}
