#pragma once

#include <QProxyStyle>

// The month calendar draws its own page arrows, as the classic month calendar does. The desktop
// style would look them up in the icon theme and fall back to pictures read from files, which
// cost more at start-up than the rest of the calendar; the program's arrows are a drawn
// triangle in the colour of the month header's text, at any size.
class MonthArrowStyle final : public QProxyStyle
{
    Q_OBJECT
public:
    // Over a new instance of the style named `baseKey`.
    explicit MonthArrowStyle(const QString& baseKey);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override;
};

// Makes it the application's style, over the style the application would have used otherwise;
// before the first calendar is built, whose arrows are set when it is made.
void InstallMonthArrowStyle();
